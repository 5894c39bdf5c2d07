# Build helpers shared by every folder.
#
#   vlk_module(<name> DEF <module.def> [SOURCES ...] [LIBS ...])
#       One deliverable: a shared module <name>.so in VLK_MODULE_DIR, loaded by the binder by its
#       8-character name. Its module header is generated from the .def file at build time.
#   vlk_test(<name> SOURCES ... [LIBS ...] [MODULES ...])
#       One GoogleTest executable under CTest; MODULES are built before it runs.
#   vlk_fuzz(<name>_fuzz SOURCES ... [LIBS ...])
#       A libFuzzer target, built only where VLK_FUZZ is on (the clang sanitizer build): its own
#       sources over the libraries it links, never the libraries' sources again. scripts/fuzz runs
#       every one on its seed corpus fuzz/corpus/<name>_fuzz beside its source.
#   vlk_unity(<target> [BATCH <n>])
#       Unity build (VLK_UNITY) for a library of many small files, <n> files to a unit (default
#       32). Sized for 2 cores: few units keep the headers parsed once per unit, while every library
#       still has several so that no single unit holds a build up.

function(vlk_unity target)
  cmake_parse_arguments(U "" "BATCH" "" ${ARGN})
  if(NOT U_BATCH)
    set(U_BATCH 32)
  endif()
  if(VLK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${U_BATCH})
  endif()
endfunction()

function(vlk_module name)
  cmake_parse_arguments(M "" "DEF" "SOURCES;LIBS" ${ARGN})
  get_filename_component(def ${M_DEF} ABSOLUTE)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${name}_module_header.cpp)
  # Regenerated whenever the module's own sources change, so the stamp is the build time.
  add_custom_command(OUTPUT ${gen}
    COMMAND vlkmhdr ${def} ${gen}
    DEPENDS vlkmhdr ${def} ${M_SOURCES}
    COMMENT "Module header of ${name}"
    VERBATIM)
  add_library(${name} MODULE ${M_SOURCES} ${gen})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        LIBRARY_OUTPUT_DIRECTORY ${VLK_MODULE_DIR})
  target_link_libraries(${name} PRIVATE vlkhost_core ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY VLK_MODULES ${name})
endfunction()

# The test code itself is built to compile quickly: the code under test keeps the build's own
# flags. Unoptimised, test code compiles in half the time under the sanitizers, which still check
# it; libFuzzer's coverage serves no test. In the release build -Og keeps it quick to run.
function(vlk_test_code target)
  if(VLK_SANITIZE OR VLK_FUZZ)
    target_compile_options(${target} PRIVATE -O0)
    if(VLK_FUZZ)
      target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  elseif(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -Og -g1)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # ccache can keep what uses a clang precompiled header only when it carries no time stamp.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

function(vlk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;MODULES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_MODULES)
    add_dependencies(${name} ${T_MODULES})
  endif()
  vlk_test_code(${name})
  if(NOT TARGET vlk_test_pch)
    # GoogleTest's header, parsed once for all test programs instead of once per file.
    add_executable(vlk_test_pch ${CMAKE_SOURCE_DIR}/cmake/test_pch.cpp)
    target_link_libraries(vlk_test_pch PRIVATE GTest::gtest GTest::gtest_main)
    target_precompile_headers(vlk_test_pch PRIVATE <gtest/gtest.h>)
    vlk_test_code(vlk_test_pch)
  endif()
  target_precompile_headers(${name} REUSE_FROM vlk_test_pch)
  gtest_discover_tests(${name} TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "VLK_MODULE_PATH=${VLK_MODULE_DIR}")
endfunction()

function(vlk_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VLK_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()
