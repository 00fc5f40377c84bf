# Precompiled headers: a matter of build time only. Each target that has them names its headers
# in a block of its own (marked "precompiled headers"). -DKAV_PRECOMPILED_HEADERS=OFF builds
# without them, which shows whether every file includes what it uses.
option(KAV_PRECOMPILED_HEADERS "Precompile the Qt, GoogleTest and standard headers" ON)

function(kav_precompiled_headers target)
  if(KAV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    # GCC 12 then reports its own std::string code (-Warray-bounds, -Wstringop-overflow: false
    # alarms that it keeps quiet about in system headers): headers read from a precompiled one
    # lose that mark. The libraries have no precompiled headers, and a build without them still
    # warns about every file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endif()
endfunction()
