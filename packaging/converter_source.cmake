# Run by CPack after it has written the release zip: writes the converter's
# source archive beside it, Velmora-<version>-converter-source.zip, with the
# files of converter/ (the pinned tarballs, the build script, the pinned list,
# the licence texts) in one folder, and those of taglib/ in its folder taglib/,
# so that whoever publishes the zip can publish the exact source of its
# ffmpeg.exe and of the TagLib in Velmora.exe from the same place. Two builds
# of the same commit give the same archive byte for byte.
set(folder_name "${CPACK_VELMORA_CONVERTER_SOURCE_NAME}")
set(archive "${CPACK_PACKAGE_DIRECTORY}/${folder_name}.zip")
set(staging "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/converter-source")
file(REMOVE_RECURSE "${staging}")
# Each file of a source folder at its place below a folder of the archive.
function(stage_sources root files into)
    foreach(source ${files})
        file(RELATIVE_PATH inside "${root}" "${source}")
        get_filename_component(inside_folder "${inside}" DIRECTORY)
        file(COPY "${source}" DESTINATION "${into}/${inside_folder}")
    endforeach()
endfunction()
stage_sources("${CPACK_VELMORA_CONVERTER_SOURCE_ROOT}" "${CPACK_VELMORA_CONVERTER_SOURCE_FILES}"
              "${staging}/${folder_name}")
# The source of the TagLib linked into Velmora.exe, in its folder taglib/, so
# that it is published from the same place.
stage_sources("${CPACK_VELMORA_TAGLIB_SOURCE_ROOT}" "${CPACK_VELMORA_TAGLIB_SOURCE_FILES}"
              "${staging}/${folder_name}/taglib")
# Written as the release zip is, with the same time for every entry.
set(velmora_source_folder "${CPACK_VELMORA_SOURCE_FOLDER}")
include("${CMAKE_CURRENT_LIST_DIR}/source_date.cmake")
file(REMOVE "${archive}")
execute_process(COMMAND "${CPACK_VELMORA_PYTHON}" "${CPACK_VELMORA_WRITE_ZIP}" "${archive}"
                        "${staging}/${folder_name}" "${velmora_source_date}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not write ${archive}")
endif()
message(STATUS "Converter source archive: ${archive} generated.")
