# `cpack` in the build folder makes a Debian package of what `cmake --install` lays out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavernis)
set(CPACK_PACKAGE_VENDOR "Kavernis")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bone assignment editor for Varnholt creature models")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kavernis)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavernis developers <kavernis@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies (Qt, Mesa, libpng, tinygltf) are read from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not seen in the programs: the window system plug-in and Mesa.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libgl1-mesa-dri")
include(CPack)
