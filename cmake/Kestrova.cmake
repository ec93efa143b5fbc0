# The standard library's headers most files include: parsing them takes a
# file longer than compiling its own code. With KESTROVA_PCH (the full runs,
# scripts/test) each target compiles them once, with any further headers
# given, into a precompiled header that each of its files is given first.
set(KESTROVA_PCH_HEADERS <algorithm> <array> <cctype> <cerrno> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <functional> <map> <memory> <set> <string> <string_view> <unordered_map> <utility> <vector>)
function(kestrova_pch target)
  if(KESTROVA_PCH)
    target_precompile_headers(${target} PRIVATE ${KESTROVA_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# kestrova_library_pch(target): the same for a library's optimised code,
# with clang only. gcc 12 takes the standard library's code in a
# precompiled header for the project's own and reports its false alarms in
# inlined std::string code as errors (stringop-overflow, array-bounds); it
# would gain little anyway, most of its optimised compile being code
# generation.
function(kestrova_library_pch target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    kestrova_pch(${target})
  endif()
endfunction()

# kestrova_library(folder [EXCLUDE regex] [DEPENDS lib...])
# Builds every .cpp below <folder>/ (program entry points excluded: files
# named main.cpp; and paths matching EXCLUDE) into the static library
# kestrova_<folder>.
function(kestrova_library folder)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.c")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(deps)
  foreach(d ${ARG_DEPENDS})
    list(APPEND deps kestrova_${d})
  endforeach()
  if(sources)
    add_library(kestrova_${folder} STATIC ${sources})
    target_include_directories(kestrova_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(kestrova_${folder} PUBLIC ${deps})
    kestrova_library_pch(kestrova_${folder})
  else()
    add_library(kestrova_${folder} INTERFACE)
    target_include_directories(kestrova_${folder} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(kestrova_${folder} INTERFACE ${deps})
  endif()
endfunction()

# The test programs' own code: never optimised, which halves its compile
# time; the code under test keeps its build's optimisation (the Release
# test run is there for faults that show only in optimised code). Without
# optimisation gcc cannot bound the numbers a test formats and warns of
# truncation at every small buffer; the product code still checks. (clang
# has no such warning, nor the option.) The fuzzers' coverage counters
# belong in the code under test; the tests' own code would only compile
# slower with them.
function(kestrova_test_options target)
  target_compile_options(${target} PRIVATE -O0 $<$<CXX_COMPILER_ID:GNU>:-Wno-format-truncation>)
  if(KESTROVA_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# kestrova_tests(folder)
# Every .cpp below tests/<folder>/ makes one test program <folder>_tests,
# linked with the folder's library; its GoogleTest cases are run by CTest.
function(kestrova_tests folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  # The store's fixture is a library of its own (kestrova_test_fixture).
  list(FILTER sources EXCLUDE REGEX "/tests/store/(Fixture|WriteFailures|FailingCalls|PowerCut)\\.cpp$")
  if(NOT sources)
    return()
  endif()
  # What every test program links (tests/support) is compiled once, for all.
  if(NOT TARGET kestrova_test_support)
    file(GLOB support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
    add_library(kestrova_test_support OBJECT ${support})
    target_link_libraries(kestrova_test_support PUBLIC kestrova_testing GTest::gtest)
    target_include_directories(kestrova_test_support PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    kestrova_test_options(kestrova_test_support)
  endif()
  add_executable(${folder}_tests ${sources})
  target_link_libraries(${folder}_tests PRIVATE kestrova_${folder} kestrova_testing kestrova_test_support GTest::gtest
                        GTest::gtest_main GTest::gmock)
  target_include_directories(${folder}_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # The tests' own code is thin (kestrova_test_options).
  kestrova_test_options(${folder}_tests)
  # CTest starts a sanitizer test program once per test: as a position-
  # dependent program it skips two million start-up relocations of its
  # instrumented data, a third of its start-up time.
  if(KESTROVA_SANITIZE OR KESTROVA_FUZZ)
    target_link_options(${folder}_tests PRIVATE -no-pie)
  endif()
  # GoogleTest's headers take a test file longer to compile than most of its
  # own code; the full runs (scripts/test) compile them once per program.
  kestrova_pch(${folder}_tests <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream>)
  kestrova_add_gtests(${folder}_tests)
endfunction()

# kestrova_add_gtests(program)
# Registers a GoogleTest program with CTest: one CTest test per GoogleTest
# case, or, with KESTROVA_TEST_SHARDS=N, N CTest tests that each run every
# Nth case in one process. A sanitizer program takes most of a second to
# start and to check for leaks at its end, longer than most cases take, so
# the full runs (scripts/test) shard; a failing shard's output names its case.
function(kestrova_add_gtests program)
  if(KESTROVA_TEST_SHARDS GREATER 0)
    # Cases sharing a process can meet leaks of other libraries that one case
    # alone never shows (tests/lsan.supp).
    set(leaks "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
    math(EXPR last "${KESTROVA_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${program}_${shard} COMMAND ${program})
      set_tests_properties(${program}_${shard} PROPERTIES TIMEOUT 1800
        ENVIRONMENT "KESTROVA_HEADLESS=1;${leaks};GTEST_TOTAL_SHARDS=${KESTROVA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "KESTROVA_HEADLESS=1" TIMEOUT 300)
  endif()
endfunction()

# With KESTROVA_UNITY (the full runs, scripts/test) each target compiles its
# files in batches of neighbours, one compile per batch: the headers a batch
# shares are read once, and the inline and template code they share is
# generated and optimised once, where a cold build spent most of its time
# doing both again for every file. cmake/UnityGroups.py makes the batches and
# keeps apart the files that would clash as one (the same file-local name, a
# macro left defined, a using-directive, a #pragma), so a new file needs no
# entry: it is batched at the next configure. Files with options of their own
# (a definition), those marked SKIP_UNITY_BUILD_INCLUSION (a system header's
# macros the script cannot see) and generated ones compile alone. A cold run
# on a small machine is bound by the compilers' total time, not by the
# longest batch: batches of about 8000 lines take a tenth less of it than
# batches of 3000.
option(KESTROVA_UNITY "Compile each target's files in batches (full runs)" OFF)
set(KESTROVA_UNITY_LINES 8000 CACHE STRING "About this many source lines per batch (KESTROVA_UNITY)")
function(kestrova_unity target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files)
  foreach(s ${sources})
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    # A generated file exists only after the first build: batched at a
    # later configure it would change its batch, and all that follows.
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR NOT EXISTS ${path} OR generated)
      continue()
    endif()
    get_source_file_property(defs ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(opts ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(defs OR opts OR alone)
      continue()
    endif()
    list(APPEND files ${path})
  endforeach()
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/UnityGroups.py ${KESTROVA_UNITY_LINES} ${CMAKE_SOURCE_DIR}
                  ${files} OUTPUT_VARIABLE groups RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake/UnityGroups.py failed for ${target}")
  endif()
  string(REGEX MATCHALL "[0-9]+" groups "${groups}")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # gcc takes the files a batch includes for headers, and a type in a header
  # that holds one of its file's unnamed-namespace types for a fault (the
  # type would differ in each file including it). In a batch it is the
  # file's own type, as in the everyday build, which still warns of it.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(path group IN ZIP_LISTS files groups)
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${group})
  endforeach()
endfunction()

# Batches every target of the given folders (after all their sources are
# added). A folder this build leaves out (the fuzz targets' without the
# tests) has no targets to batch.
function(kestrova_unity_targets)
  if(NOT KESTROVA_UNITY)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(added DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder ${ARGN})
    if(NOT folder STREQUAL CMAKE_SOURCE_DIR AND NOT folder IN_LIST added)
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      kestrova_unity(${target})
    endforeach()
  endforeach()
endfunction()
