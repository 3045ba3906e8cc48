# The zip for Windows users: `cmake --build <tree> --target package` writes
# Velmora-<version>-win32.zip into the build tree. It unpacks to one folder
# that works where it lands: the program, the converter it runs beside it
# (built from source in converter/), the licences and the Korean guide. The
# same target writes the converter's source archive beside the zip,
# Velmora-<version>-converter-source.zip (converter_source.cmake).

set(velmora_package_texts ${CMAKE_BINARY_DIR}/package-texts)
set(velmora_package_text_files)

# A text file of the package, made from its source on every build with CRLF
# line ends and, with MARK, a UTF-8 byte-order mark (see windows_text.cmake).
function(velmora_package_text source name)
    cmake_parse_arguments(PARSE_ARGV 2 text "MARK" "" "")
    set(made ${velmora_package_texts}/${name})
    add_custom_command(OUTPUT ${made}
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DTARGET=${made} -DMARK=${text_MARK}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows_text.cmake
        DEPENDS ${source} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows_text.cmake
        COMMENT "Package text ${name}"
        VERBATIM)
    install(FILES ${made} DESTINATION . COMPONENT velmora_package)
    set(velmora_package_text_files ${velmora_package_text_files} ${made} PARENT_SCOPE)
endfunction()

# The Korean guide, under a name of printable ASCII as every name in the zip
# (write_zip.py): a Korean file name would read as the unpacker's code page
# makes it, garbled in Windows 7's compressed folders.
velmora_package_text(${CMAKE_SOURCE_DIR}/docs/사용법.txt README-ko.txt MARK)
velmora_package_text(${CMAKE_SOURCE_DIR}/LICENSE LICENSE.txt)
# The notices of the compilers' runtime libraries that both programs carry.
velmora_package_text(${CMAKE_CURRENT_LIST_DIR}/mingw-runtime-COPYING.txt mingw-runtime-COPYING.txt)
# The converter's licence texts as FFmpeg's and LAME's source trees carry them.
velmora_package_text(${CMAKE_SOURCE_DIR}/converter/licences/ffmpeg-COPYING.LGPLv2.1
                     ffmpeg-COPYING.LGPLv2.1.txt)
velmora_package_text(${CMAKE_SOURCE_DIR}/converter/licences/lame-COPYING lame-COPYING.txt)

# The converter's note: its versions, configure lines and source archive.
set(velmora_converter_source_name Velmora-${PROJECT_VERSION}-converter-source)
set(velmora_converter_readme ${velmora_package_texts}/ffmpeg-README.source.txt)
list(GET VELMORA_CONVERTER_RECORDS 0 velmora_ffmpeg_configuration)
list(GET VELMORA_CONVERTER_RECORDS 1 velmora_lame_configuration)
add_custom_command(OUTPUT ${velmora_converter_readme}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/ffmpeg-README.txt.in
            -DTARGET=${velmora_converter_readme}
            -DFFMPEG_CONFIGURATION_FILE=${velmora_ffmpeg_configuration}
            -DLAME_CONFIGURATION_FILE=${velmora_lame_configuration}
            -DFFMPEG_VERSION=${VELMORA_FFMPEG_VERSION} -DLAME_VERSION=${VELMORA_LAME_VERSION}
            -DFFMPEG_TARBALL=${VELMORA_FFMPEG_TARBALL} -DFFMPEG_SHA256=${VELMORA_FFMPEG_SHA256}
            -DLAME_TARBALL=${VELMORA_LAME_TARBALL} -DLAME_SHA256=${VELMORA_LAME_SHA256}
            -DSOURCE_ARCHIVE=${velmora_converter_source_name}.zip
            -P ${CMAKE_CURRENT_LIST_DIR}/converter_readme.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ffmpeg-README.txt.in ${CMAKE_CURRENT_LIST_DIR}/converter_readme.cmake
            ${VELMORA_CONVERTER_RECORDS}
    COMMENT "Package text ffmpeg-README.txt from the converter's build"
    VERBATIM)
velmora_package_text(${velmora_converter_readme} ffmpeg-README.txt)
add_custom_target(velmora_package_texts ALL DEPENDS ${velmora_package_text_files})
add_dependencies(velmora_package_texts velmora_converter)

install(TARGETS Velmora RUNTIME DESTINATION . COMPONENT velmora_package)
install(PROGRAMS ${VELMORA_RELEASE_CONVERTER} DESTINATION . COMPONENT velmora_package)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Velmora-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Only the package's own files, whatever else may come to have install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Velmora;velmora_package;/")
# The zip written again so that it depends on its files alone, then the
# converter's source archive beside it.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/release_zip.cmake
    ${CMAKE_CURRENT_LIST_DIR}/converter_source.cmake)
find_package(Python3 COMPONENTS Interpreter)
set(CPACK_VELMORA_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_VELMORA_WRITE_ZIP ${CMAKE_CURRENT_LIST_DIR}/write_zip.py)
set(CPACK_VELMORA_SOURCE_FOLDER ${CMAKE_SOURCE_DIR})
set(CPACK_VELMORA_CONVERTER_SOURCE_NAME ${velmora_converter_source_name})
set(CPACK_VELMORA_CONVERTER_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/converter)
set(CPACK_VELMORA_CONVERTER_SOURCE_FILES ${VELMORA_CONVERTER_SOURCE_FILES})
# A source package, should anyone make one, holds the sources only.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/node_modules/" "/\\\\.git/")
include(${CMAKE_CURRENT_LIST_DIR}/taglib.cmake)
include(CPack)
