# Run by CPack after it has written the release zip, before it copies the zip
# into the build tree: writes the zip again from the files CPack staged, with
# write_zip.py, so that two builds of the same commit give the same zip byte
# for byte (CPack's own records the builder's user, the build's clock and the
# staging folder's listing order). Every entry carries the time of the commit
# (source_date.cmake).
set(velmora_source_folder "${CPACK_VELMORA_SOURCE_FOLDER}")
include("${CMAKE_CURRENT_LIST_DIR}/source_date.cmake")
if(NOT CPACK_VELMORA_PYTHON)
    message(FATAL_ERROR "Writing the release zip needs Python 3 (Debian's python3), "
                        "which CMake did not find")
endif()
list(LENGTH CPACK_PACKAGE_FILES packages)
if(NOT packages EQUAL 1)
    message(FATAL_ERROR "Expected CPack to write one zip, not: ${CPACK_PACKAGE_FILES}")
endif()
execute_process(COMMAND "${CPACK_VELMORA_PYTHON}" "${CPACK_VELMORA_WRITE_ZIP}" "${CPACK_PACKAGE_FILES}"
                        "${CPACK_TEMPORARY_DIRECTORY}" "${velmora_source_date}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not write ${CPACK_PACKAGE_FILES} again")
endif()
