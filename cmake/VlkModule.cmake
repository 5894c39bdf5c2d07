# Build helpers shared by every folder.
#
#   vlk_module(<name> DEF <module.def> [SOURCES ...] [LIBS ...] [NO_UNITY] [FUZZED])
#       One deliverable: a shared module <name>.so in VLK_MODULE_DIR, loaded by the binder by its
#       8-character name. Its module header is generated from the .def file at build time.
#       FUZZED: a fuzz target runs its code, which the sanitizer build then optimises as it does
#       the libraries.
#   vlk_test(<name> SOURCES ... [LIBS ...] [MODULES ...] [PATHS <variable> <path> ...]
#            [TEST_PROPERTIES <property> <value> ...] [ALONE <Suite.Case> ...] [NO_UNITY])
#       One GoogleTest executable under CTest, its cases run in shards (VLK_TEST_SHARDS) or an
#       entry each; MODULES are built before it runs. TEST_PROPERTIES are set on each of its
#       entries. An ALONE case runs in a process of its own. Each PATHS pair
#       becomes `extern const char* const <variable>`, declared in the generated header
#       "vlk_test_paths.h" and defined in a generated source of its own: the folders of the
#       checkout and the build stay out of every other compile line, which ccache then reuses
#       from a clone at another path.
#   vlk_fuzz(<name>_fuzz SOURCES ... [LIBS ...])
#       A libFuzzer target, built only where VLK_FUZZ is on (the clang sanitizer build): its own
#       sources over the libraries it links, never the libraries' sources again. scripts/fuzz runs
#       every one on its seed corpus fuzz/corpus/<name>_fuzz beside its source.
#   vlk_unity(<target> [BATCH <n>])
#       Unity build (VLK_UNITY) for a library of many small files, <n> files to a unit (default
#       32). Sized for 2 cores: few units keep the headers parsed once per unit, while every library
#       still has several so that no single unit holds a build up.
#
# Every module and test program is a unity build too (batches of VLK_UNITY_FILES files), unless
# NO_UNITY says it still holds files that clash. The rule for a new file: names of internal
# linkage (anonymous namespace, static) must be distinct from those of every other file of the
# same target, and no file may bring such a name in with a using-declaration that another file
# defines for itself. Suffix a file's own helper with what the file is about, or share one
# definition in a header.
#
# A test program or benchmark that takes all of a module's sources links the objects the module
# is built from instead (vlk_module_objects): each source is compiled once, with the module's
# flags.

# Each unit parses the standard headers and compiles their inline code once more, so wider units
# cost less in all: units of 16 compile a module or test program in a fifth less than units of 8.
# A file that clashes with another of its target is kept out of the units
# (SKIP_UNITY_BUILD_INCLUSION), a target whose files clash in many places keeps smaller units.
set(VLK_UNITY_FILES 16 CACHE STRING "Files to a unity unit of a module or test program")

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
  cmake_parse_arguments(M "NO_UNITY;FUZZED" "DEF" "SOURCES;LIBS" ${ARGN})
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
  # Its own object, so that the others can serve a test program (vlk_module_objects) and a change
  # of the stamp recompiles it alone.
  set_source_files_properties(${gen} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(NOT M_NO_UNITY)
    vlk_unity(${name} BATCH ${VLK_UNITY_FILES})
  endif()
  if(VLK_SANITIZE AND NOT M_FUZZED)
    # Its tests run it on small models, where the sanitizers' optimised code gains less time than
    # the optimiser costs: a module unoptimised compiles in under half the time.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set(sources)
  foreach(source ${M_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND sources ${source})
    set_property(GLOBAL PROPERTY VLK_MODULE_OF_${source} ${name})
  endforeach()
  set_target_properties(${name} PROPERTIES VLK_SOURCES "${sources}" VLK_LIBS "${M_LIBS}")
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

# Sets <sources_var> to <sources> with every module whose sources are all among them replaced by
# the objects the module is built from (without its module header), and <libs_var> to what those
# need: a test program or benchmark that takes a module's sources links the module's objects
# instead of compiling its sources again.
function(vlk_module_objects sources_var libs_var)
  set(sources)
  set(modules)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    get_property(module GLOBAL PROPERTY VLK_MODULE_OF_${path})
    list(APPEND sources ${path})
    if(module)
      list(APPEND modules ${module})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  set(libs)
  foreach(module ${modules})
    get_target_property(module_sources ${module} VLK_SOURCES)
    set(all ON)
    foreach(source ${module_sources})
      if(NOT source IN_LIST sources)
        set(all OFF)
      endif()
    endforeach()
    if(all)
      list(REMOVE_ITEM sources ${module_sources})
      list(APPEND sources "$<FILTER:$<TARGET_OBJECTS:${module}>,EXCLUDE,_module_header\\.cpp\\.o>")
      get_target_property(module_libs ${module} VLK_LIBS)
      list(APPEND libs vlkhost_core ${module_libs})
    endif()
  endforeach()
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${libs_var} ${libs} PARENT_SCOPE)
endfunction()

# Shards (VLK_TEST_SHARDS): a test program's cases run a few processes at a time, as the test
# command does in both builds; otherwise each case is an entry of its own.
if(VLK_SANITIZE)
  option(VLK_TEST_SHARDS "Run each test program's cases in shards" ON)
else()
  option(VLK_TEST_SHARDS "Run each test program's cases in shards" OFF)
endif()

function(vlk_test name)
  cmake_parse_arguments(T "NO_UNITY" "" "SOURCES;LIBS;MODULES;PATHS;TEST_PROPERTIES;ALONE" ${ARGN})
  set(paths_sources)
  if(T_PATHS)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_paths)
    set(decls "#pragma once\n// Generated by vlk_test(): where ${name} finds its data.\n")
    set(defs "#include \"vlk_test_paths.h\"\n")
    while(T_PATHS)
      list(POP_FRONT T_PATHS variable path)
      string(APPEND decls "extern const char* const ${variable};\n")
      string(APPEND defs "const char* const ${variable} = \"${path}\";\n")
    endwhile()
    file(CONFIGURE OUTPUT ${dir}/vlk_test_paths.h CONTENT "${decls}" @ONLY)
    file(CONFIGURE OUTPUT ${dir}/vlk_test_paths.cpp CONTENT "${defs}" @ONLY)
    set(paths_sources ${dir}/vlk_test_paths.cpp)
  endif()
  vlk_module_objects(sources module_libs ${T_SOURCES})
  add_executable(${name} ${sources} ${paths_sources})
  if(paths_sources)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_paths)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${module_libs} GTest::gtest GTest::gmock
                        GTest::gtest_main)
  if(T_MODULES)
    add_dependencies(${name} ${T_MODULES})
  endif()
  vlk_test_code(${name})
  if(NOT T_NO_UNITY)
    vlk_unity(${name} BATCH ${VLK_UNITY_FILES})
  endif()
  if(NOT TARGET vlk_test_pch)
    # GoogleTest's header, parsed once for all test programs instead of once per file.
    add_executable(vlk_test_pch ${CMAKE_SOURCE_DIR}/cmake/test_pch.cpp)
    target_link_libraries(vlk_test_pch PRIVATE GTest::gtest GTest::gtest_main)
    target_precompile_headers(vlk_test_pch PRIVATE <gtest/gtest.h>)
    vlk_test_code(vlk_test_pch)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang's precompiled header holds the paths of this build: ccache keys its users on the
      # checksum beside it instead (pch_external_checksum), which holds none.
      set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/vlk_test_pch.dir/cmake_pch.hxx.pch)
      add_custom_command(TARGET vlk_test_pch POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DPCH=${pch} -DCOMPILER=${CMAKE_CXX_COMPILER}
                -P ${CMAKE_SOURCE_DIR}/cmake/pch_checksum.cmake
        VERBATIM)
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM vlk_test_pch)
  # Its objects are built once the header and its checksum are.
  add_dependencies(${name} vlk_test_pch)
  if(NOT VLK_TEST_SHARDS)
    # One entry per case, named after it, so that `ctest -R 'program\.Suite'` picks cases out.
    gtest_discover_tests(${name} TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "VLK_MODULE_PATH=${VLK_MODULE_DIR}" ${T_TEST_PROPERTIES})
    return()
  endif()
  # A process costs more to start than most cases take to run, far more under the sanitizers: the
  # cases run in shards, one process each, about one shard per test file. A shard prints each case
  # that fails in full. A case that needs a process of its own (ALONE, its full name) has an entry
  # of its own and is left out of the shards.
  set(test_files ${T_SOURCES})
  list(FILTER test_files INCLUDE REGEX "_test\\.cpp$")
  list(LENGTH test_files shards)
  if(shards LESS 1)
    set(shards 1)
  endif()
  set(shard_filter)
  if(T_ALONE)
    list(JOIN T_ALONE ":" alone)
    set(shard_filter --gtest_filter=-${alone})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.shard${shard} COMMAND ${name} --gtest_brief=1 ${shard_filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name}.shard${shard} PROPERTIES
      ENVIRONMENT "VLK_MODULE_PATH=${VLK_MODULE_DIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
      ${T_TEST_PROPERTIES})
  endforeach()
  # The entry fails when its case did not pass: a name that no longer matches one, or a case that
  # skipped, would otherwise leave the case out of every process unseen.
  foreach(case ${T_ALONE})
    add_test(NAME ${name}.${case} COMMAND ${name} --gtest_brief=1 --gtest_filter=${case}
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name}.${case} PROPERTIES ENVIRONMENT "VLK_MODULE_PATH=${VLK_MODULE_DIR}"
      FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests\\." ${T_TEST_PROPERTIES})
  endforeach()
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
