# Warnings, sanitizers and the fuzz build's instrumentation, applied to every target of the tree.
add_compile_options(-Wall -Wextra -Werror)

if(VK_SANITIZE)
  set(VK_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${VK_SANITIZER_FLAGS})
  add_link_options(${VK_SANITIZER_FLAGS})
endif()

if(VK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VK_FUZZ needs clang (libFuzzer)")
  endif()
  # Line tables only: a crash report names its lines without the size of full debug information.
  set(VK_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
      -gline-tables-only)
  add_compile_options(${VK_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# vk_compile_only_in_fuzz_build(): the fuzz build compiles the tests and benchmarks for clang's
# warnings and never runs them, so their folders drop the fuzzers' instrumentation, which would
# double their compile time for nothing, and compile without optimization or debug information:
# clang's warnings come from its front end and do not change with the optimizer. NDEBUG stays as
# the build type sets it, so that the same code is compiled and warned about. They still link the
# sanitizers' runtime, which the instrumented libraries need.
function(vk_compile_only_in_fuzz_build)
  if(VK_FUZZ)
    get_property(options DIRECTORY PROPERTY COMPILE_OPTIONS)
    list(REMOVE_ITEM options ${VK_FUZZ_FLAGS})
    set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${options} -O0)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    foreach(flags CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_C_FLAGS_${config} CMAKE_CXX_FLAGS_${config})
      string(REGEX REPLACE "(^| )-(O|g)[^ ]*" "" value "${${flags}}")
      set(${flags} "${value}" PARENT_SCOPE)
    endforeach()
  endif()
endfunction()
