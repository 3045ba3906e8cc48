# Writes ffmpeg-README.txt for the package from its template, with the
# versions, tarballs and sums of the pinned sources and the configure lines
# that the converter's build recorded.
#   cmake -DTEMPLATE=<.in> -DTARGET=<file> -DFFMPEG_CONFIGURATION_FILE=<file>
#         -DLAME_CONFIGURATION_FILE=<file> -DFFMPEG_VERSION=... -DLAME_VERSION=...
#         -DFFMPEG_TARBALL=... -DFFMPEG_SHA256=... -DLAME_TARBALL=... -DLAME_SHA256=...
#         -DSOURCE_ARCHIVE=<name> -P converter_readme.cmake
file(STRINGS "${FFMPEG_CONFIGURATION_FILE}" FFMPEG_CONFIGURATION LIMIT_COUNT 1)
file(STRINGS "${LAME_CONFIGURATION_FILE}" LAME_CONFIGURATION LIMIT_COUNT 1)
if(FFMPEG_CONFIGURATION STREQUAL "" OR LAME_CONFIGURATION STREQUAL "")
    message(FATAL_ERROR "The converter's build recorded no configure line")
endif()
configure_file("${TEMPLATE}" "${TARGET}" @ONLY)
