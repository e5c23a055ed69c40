# One static, position-independent library per source folder, and one test program per library
# built from that folder's tests/. Sources are picked up by pattern so that a new file needs no edit here.

function(zt_add_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  # Relative paths, so that a checkout inside a folder named "tests" still finds its sources.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "(^|/)tests/")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# Every test file of the folder goes into one program; ctest sees each test case on its own.
function(zt_add_tests name)
  if(NOT ZT_BUILD_TESTS OR NOT TARGET ${name})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${name} testsupport GTest::gtest_main GTest::gmock ${ARG_LINKS})
  # Tests that compare against recorded files find them beside their sources.
  target_compile_definitions(${name}_tests PRIVATE ZT_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
