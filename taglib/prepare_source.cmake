# Makes TagLib's source tree afresh: checks both files against their pinned
# sums, unpacks the orig tarball, and applies Debian's patches in the order
# of debian/patches/series, each with its own -p level (1 unless the series
# gives one). A patch that does not apply cleanly stops the build.
#   cmake -DORIG=<orig.tar.gz> -DORIG_SHA256=<sum> -DDEBIAN=<debian.tar.xz>
#         -DDEBIAN_SHA256=<sum> -DPATCH=<patch program> -DSOURCE=<tree>
#         -DWORK=<folder> -P prepare_source.cmake
foreach(part ORIG DEBIAN)
    file(SHA256 "${${part}}" found)
    if(NOT found STREQUAL "${${part}_SHA256}")
        message(FATAL_ERROR "${${part}} has the SHA-256 sum ${found}, not the pinned ${${part}_SHA256}")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}" "${SOURCE}")
# Unpacked files get the current time, so that no object built from an
# earlier tree looks newer than its source.
file(ARCHIVE_EXTRACT INPUT "${ORIG}" DESTINATION "${WORK}/orig" TOUCH)
file(GLOB unpacked LIST_DIRECTORIES true "${WORK}/orig/*")
list(LENGTH unpacked count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "${ORIG} does not hold one top folder")
endif()
file(RENAME "${unpacked}" "${SOURCE}")

file(ARCHIVE_EXTRACT INPUT "${DEBIAN}" DESTINATION "${WORK}/debian")
set(patches "${WORK}/debian/debian/patches")
file(STRINGS "${patches}/series" series)
set(applied 0)
foreach(line IN LISTS series)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    separate_arguments(fields UNIX_COMMAND "${line}")
    list(GET fields 0 name)
    set(level -p1)
    list(LENGTH fields count)
    if(count GREATER 1)
        list(GET fields 1 level)
    endif()
    execute_process(COMMAND "${PATCH}" ${level} --forward --batch --no-backup-if-mismatch
                            -i "${patches}/${name}"
                    WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Debian's patch ${name} does not apply to TagLib's tarball")
    endif()
    math(EXPR applied "${applied} + 1")
endforeach()
if(applied EQUAL 0)
    message(FATAL_ERROR "debian/patches/series of ${DEBIAN} names no patch")
endif()
message(STATUS "Applied ${applied} patches of Debian's series")

# Debian builds against its own package of utf8-cpp, which the first patch
# makes TagLib include as <utf8/checked.h> from the system's headers; here the
# tarball's own copy of those headers serves, as 3rdparty/utf8/, which the
# build puts on the include path.
file(COPY "${SOURCE}/3rdparty/utf8-cpp/" DESTINATION "${SOURCE}/3rdparty/utf8")
