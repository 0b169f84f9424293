# suite_test_binary(name SOURCES file... [LIBRARIES target...] [RUNS executable...])
#
# A GoogleTest binary of one tests/ folder, its tests registered with CTest.
# A binary that RUNS executables holds end-to-end tests: the executables are
# built before it, and its tests carry the label e2e (ctest -L e2e selects
# them, ctest -LE e2e leaves them out). Nothing is made without BUILD_TESTING.
function(suite_test_binary name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 test "" "" "SOURCES;LIBRARIES;RUNS")
  if(test_UNPARSED_ARGUMENTS OR NOT test_SOURCES)
    message(FATAL_ERROR "suite_test_binary(${name} SOURCES ... [LIBRARIES ...] [RUNS ...])")
  endif()
  add_executable(${name} ${test_SOURCES})
  suite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${test_LIBRARIES} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SUITE_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(labels)
  if(test_RUNS)
    add_dependencies(${name} ${test_RUNS})
    set(labels LABELS e2e)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120 ${labels})
endfunction()

# suite_test_library(name SOURCES file... LIBRARIES target...)
#
# A static library of fixtures shared by test binaries, made only with
# BUILD_TESTING; its LIBRARIES are linked PUBLIC.
function(suite_test_library name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 support "" "" "SOURCES;LIBRARIES")
  if(support_UNPARSED_ARGUMENTS OR NOT support_SOURCES)
    message(FATAL_ERROR "suite_test_library(${name} SOURCES ... [LIBRARIES ...])")
  endif()
  add_library(${name} STATIC ${support_SOURCES})
  target_link_libraries(${name} PUBLIC ${support_LIBRARIES})
  suite_warnings(${name})
endfunction()
