# Precompiled headers: a matter of build time only. Each target that has them names its headers
# in a block of its own (marked "precompiled headers"). -DKAV_PRECOMPILED_HEADERS=OFF builds
# without them, which shows whether every file includes what it uses.
option(KAV_PRECOMPILED_HEADERS "Precompile the Qt, GoogleTest and standard headers" ON)

function(kav_precompiled_headers target)
  if(KAV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    # GCC 12 then reports its own std::string code (-Warray-bounds, -Wstringop-overflow,
    # -Wstringop-overread: false alarms that it keeps quiet about in system headers): headers
    # read from a precompiled one lose that mark. The libraries have no precompiled headers,
    # and a build without them still warns about every file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                              -Wno-stringop-overread)
    endif()
  endif()
endfunction()

# Unity builds of the test programs: a matter of build time only, like the precompiled headers.
# The test files share their headers (GoogleTest, Qt, the layers), so compiling them a batch at
# a time in one unit parses and instantiates that code once per batch instead of once per file.
# Off by default (changing one test file then recompiles its whole batch); on in CI's builds
# (scripts/test, scripts/build-windows with CI=true) and the sanitized build. Helpers in
# anonymous namespaces must therefore be named apart across the files of one test program: in
# one unit, a second definition fails to compile, and an overload of another file's helper
# would be chosen silently.
option(KAV_UNITY_TESTS "Compile each test program a batch of files at a time" OFF)
set(KAV_UNITY_BATCH_SIZE 16 CACHE STRING "Test files per unity batch")

function(kav_unity_tests target)
  if(KAV_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${KAV_UNITY_BATCH_SIZE})
  endif()
endfunction()
