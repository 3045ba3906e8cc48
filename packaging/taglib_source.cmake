# Run by CPack after the converter's source archive is written
# (converter_source.cmake): adds the files of taglib/ to it, in its folder
# taglib/, so that the source of the TagLib in Velmora.exe is published from
# the same place as the converter's.
set(folder_name "${CPACK_VELMORA_CONVERTER_SOURCE_NAME}")
set(archive "${CPACK_PACKAGE_DIRECTORY}/${folder_name}.zip")
set(staging "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/taglib-source")
if(NOT EXISTS "${archive}")
    message(FATAL_ERROR "No converter source archive ${archive} to add TagLib's source to")
endif()
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${archive}" WORKING_DIRECTORY "${staging}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not unpack ${archive}")
endif()
foreach(source ${CPACK_VELMORA_TAGLIB_SOURCE_FILES})
    file(RELATIVE_PATH inside "${CPACK_VELMORA_TAGLIB_SOURCE_ROOT}" "${source}")
    get_filename_component(inside_folder "${inside}" DIRECTORY)
    file(COPY "${source}" DESTINATION "${staging}/${folder_name}/taglib/${inside_folder}")
endforeach()
file(REMOVE "${archive}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${archive}" --format=zip "${folder_name}"
                WORKING_DIRECTORY "${staging}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not write ${archive}")
endif()
message(STATUS "TagLib's source added to ${archive}")
