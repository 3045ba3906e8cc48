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

# TagLib's text and byte types can be written to a std::ostream, a debugging
# aid Velmora never uses; its headers include <iostream> for it. Each file
# that includes <iostream> starts the standard streams at the program's start,
# and the operators alone bring the C++ library's streams and its whole locale
# code (every facet, for char and wchar_t) into the program: about 700 KB of
# Velmora.exe, and the streams' start-up in every run. The headers include
# <ostream> instead (the operators stay declared),
# and the three operators' definitions are left out. Only the debug listener
# writes to std::cerr; it keeps <iostream>, and a release build never links it.
function(replace_in_source file old new)
    file(READ "${SOURCE}/${file}" text)
    string(FIND "${text}" "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} no longer holds: ${old}")
    endif()
    string(REPLACE "${old}" "${new}" text "${text}")
    file(WRITE "${SOURCE}/${file}" "${text}")
endfunction()
foreach(file taglib/toolkit/tstring.h taglib/toolkit/tbytevector.h taglib/toolkit/tstringlist.h
             taglib/toolkit/tbytevector.cpp taglib/mpeg/id3v2/id3v2synchdata.cpp
             taglib/mpeg/id3v2/id3v2header.cpp taglib/s3m/s3mfile.cpp taglib/ape/apefooter.cpp)
    replace_in_source(${file} "#include <iostream>" "#include <ostream>")
endforeach()
replace_in_source(taglib/toolkit/tbytevector.cpp [=[std::ostream &operator<<(std::ostream &s, const TagLib::ByteVector &v)
{
  for(unsigned int i = 0; i < v.size(); i++)
    s << v[i];
  return s;
}]=] "")
replace_in_source(taglib/toolkit/tstring.cpp [=[std::ostream &operator<<(std::ostream &s, const TagLib::String &str)
{
  s << str.to8Bit();
  return s;
}]=] "")
replace_in_source(taglib/toolkit/tstringlist.cpp [=[std::ostream &operator<<(std::ostream &s, const StringList &l)
{
  s << l.toString();
  return s;
}]=] "")
