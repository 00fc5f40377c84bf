# What the Windows build takes from elsewhere than Debian's Windows libraries: Debian packages
# tinygltf as a Linux shared library and GoogleTest as a Linux archive, so both are built here
# from their sources with the cross compiler. zlib is Debian's own Windows build.

# 64-bit file sizes in the C library's stat and fstat.
add_compile_definitions(_FILE_OFFSET_BITS=64 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                        _USE_MATH_DEFINES)  # M_PI, as glibc gives it
# GCC 12 warns of overlapping copies inside std::string that cannot happen (GCC bug 105329),
# in this target's library only.
add_compile_options(-Wno-restrict)

# The header-only libraries (nanoflann, tinygltf with the JSON and image headers it needs from
# nlohmann-json3-dev and libstb-dev) are seen through a folder that holds only them: the
# build machine's /usr/include must not reach the cross compiler.
set(kav_tinygltf_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${kav_tinygltf_headers})
foreach(header /usr/include/nanoflann.hpp /usr/include/tiny_gltf.h /usr/include/nlohmann
        /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h)
  if(NOT EXISTS ${header})
    message(FATAL_ERROR "${header} is missing: scripts/setup installs it")
  endif()
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${kav_tinygltf_headers}/${name} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${kav_tinygltf_headers})
# tinygltf's implementation, once.
file(WRITE ${CMAKE_BINARY_DIR}/tinygltf_implementation.cpp
     "#define TINYGLTF_IMPLEMENTATION\n#define STB_IMAGE_IMPLEMENTATION\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <tiny_gltf.h>\n")
add_library(kav_tinygltf STATIC ${CMAKE_BINARY_DIR}/tinygltf_implementation.cpp)
target_include_directories(kav_tinygltf SYSTEM PUBLIC ${kav_tinygltf_headers})
target_compile_options(kav_tinygltf PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS kav_tinygltf)

# Eigen (libeigen3-dev) is headers only: the same folder shows its Eigen/ to the cross compiler.
if(NOT EXISTS /usr/include/eigen3/Eigen)
  message(FATAL_ERROR "/usr/include/eigen3/Eigen is missing: scripts/setup installs it")
endif()
file(CREATE_LINK /usr/include/eigen3/Eigen ${kav_tinygltf_headers}/Eigen SYMBOLIC)
add_library(kav_eigen INTERFACE)
target_include_directories(kav_eigen SYSTEM INTERFACE ${kav_tinygltf_headers})
add_library(Eigen3::Eigen ALIAS kav_eigen)

if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endif()
