# TagLib, linked into Velmora.exe under the MPL 1.1, in the release: its
# licence text in the zip (taglib-COPYING.MPL.txt, as TagLib's tarball carries
# it), and taglib/ (the tarball, Debian's patch archive, the build) in the
# converter's source archive beside the zip, as its folder taglib/
# (converter_source.cmake). ffmpeg-README.txt says so.
velmora_package_text(${CMAKE_SOURCE_DIR}/taglib/licences/COPYING.MPL taglib-COPYING.MPL.txt)
add_custom_target(velmora_taglib_package_text DEPENDS ${velmora_package_texts}/taglib-COPYING.MPL.txt)
add_dependencies(velmora_package_texts velmora_taglib_package_text)

set(CPACK_VELMORA_TAGLIB_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/taglib)
set(CPACK_VELMORA_TAGLIB_SOURCE_FILES ${VELMORA_TAGLIB_FILES})
