# The zip for Windows users: `cmake --build <tree> --target package` writes
# Velmora-<version>-win32.zip into the build tree. It unpacks to one folder
# that works where it lands: the program, the converter it runs beside it,
# both licences and the Korean guide.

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

velmora_package_text(${CMAKE_SOURCE_DIR}/docs/사용법.txt 사용법.txt MARK)
velmora_package_text(${CMAKE_SOURCE_DIR}/LICENSE LICENSE.txt)
velmora_package_text(${CMAKE_CURRENT_LIST_DIR}/ffmpeg-README.txt ffmpeg-README.txt)
# The converter's licence as Debian's base system carries it.
velmora_package_text(/usr/share/common-licenses/GPL-3 ffmpeg-COPYING.GPLv3.txt)
add_custom_target(velmora_package_texts ALL DEPENDS ${velmora_package_text_files})

install(TARGETS Velmora RUNTIME DESTINATION . COMPONENT velmora_package)
# The pinned converter build the tests run (ffmpeg-README.txt says which).
if(NOT VELMORA_WINDOWS_CONVERTER)
    message(FATAL_ERROR "VELMORA_WINDOWS_CONVERTER names no converter for the package")
endif()
install(PROGRAMS ${VELMORA_WINDOWS_CONVERTER} DESTINATION . RENAME ffmpeg.exe
        COMPONENT velmora_package)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Velmora-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Only the package's own files, whatever else may come to have install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Velmora;velmora_package;/")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/utf8_locale.cmake)
# A source package, should anyone make one, holds the sources only.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/node_modules/" "/\\.git/")
include(CPack)
