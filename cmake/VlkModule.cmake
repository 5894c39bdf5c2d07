# Build helpers shared by every folder.
#
#   vlk_module(<name> DEF <module.def> [SOURCES ...] [LIBS ...])
#       One deliverable: a shared module <name>.so in VLK_MODULE_DIR, loaded by the binder by its
#       8-character name. Its module header is generated from the .def file at build time.
#   vlk_test(<name> SOURCES ... [LIBS ...] [MODULES ...])
#       One GoogleTest executable under CTest; MODULES are built before it runs.
#   vlk_fuzz(<name>_fuzz SOURCES ... [LIBS ...])
#       A libFuzzer target, built only in the fuzz build (VLK_FUZZ); scripts/fuzz runs every one
#       on its seed corpus fuzz/corpus/<name>_fuzz beside its source.
#   vlk_unity(<target>)
#       Unity build for the large one-routine-per-file libraries (VLK_UNITY).

function(vlk_unity target)
  if(VLK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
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

function(vlk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;MODULES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_MODULES)
    add_dependencies(${name} ${T_MODULES})
  endif()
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
