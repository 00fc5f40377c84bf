# `cpack` in the build folder makes a Debian package of what `cmake --install` lays out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavernis)
set(CPACK_PACKAGE_VENDOR "Kavernis")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bone assignment editor for Varnholt creature models")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kavernis)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavernis developers <maintainers@kavernis.example.org>")
set(CPACK_PACKAGE_DESCRIPTION
    "Kavernis opens the skinned creature models (.vhm) of the game Varnholt,\n"
    "shows the skin in an interactive 3D view and lets the user decide which\n"
    "single bone moves each skin vertex: by hand, by mirroring one half onto\n"
    "the other, or by nearest bone. The result is saved back into the model,\n"
    "or moved through a weights file (.wif).\n"
    "\n"
    "kavernis-cli does the same work without a display, for asset pipelines:\n"
    "it converts, checks, mirrors, auto-assigns, exports to glTF, imports\n"
    "weights and renders models. A sample creature is installed in\n"
    "/usr/share/kavernis/samples.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kavernis.example.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian ships programs without their symbols; the build folder keeps them for debugging.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies (Qt, Mesa, libpng, tinygltf) are read from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not seen in the programs: the window system plug-in and Mesa.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libgl1-mesa-dri")
include(CPack)
