# Warnings, sanitizers and the fuzz build's instrumentation, applied to every target of the tree.
add_compile_options(-Wall -Wextra -Werror)

# VK_FUZZ sets VK_SANITIZE (CMakeLists.txt), so the fuzz targets and the tests of that build run
# under the same checks.
if(VK_SANITIZE)
  set(VK_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${VK_SANITIZER_FLAGS})
  add_link_options(${VK_SANITIZER_FLAGS})
endif()

# The fuzzers' coverage instrumentation goes on the code they reach: every library of the tree. The
# fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt); any other program that links an
# instrumented library gets the sanitizer runtime's do-nothing coverage callbacks. The tests drop the
# instrumentation for their own code (vk_without_fuzz_coverage); the benchmarks, only compiled in a
# sanitized build, drop it with the sanitizers' (bench/CMakeLists.txt).
if(VK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VK_FUZZ needs clang (libFuzzer)")
  endif()
  set(VK_FUZZ_FLAGS -fsanitize=fuzzer-no-link)
  add_compile_options(${VK_FUZZ_FLAGS})
endif()

# vk_without_fuzz_coverage(): the current folder's targets are compiled without the fuzzers'
# coverage instrumentation. Nothing fuzzes the tests' own code, and the callbacks at every branch
# and comparison would slow the tests and their build for nothing.
function(vk_without_fuzz_coverage)
  if(VK_FUZZ)
    get_property(options DIRECTORY PROPERTY COMPILE_OPTIONS)
    list(REMOVE_ITEM options ${VK_FUZZ_FLAGS})
    set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${options})
  endif()
endfunction()
