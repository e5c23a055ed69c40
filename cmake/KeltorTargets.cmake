# One static, position-independent library per source folder, one test program per library built from
# that folder's tests/, and one libFuzzer program per parser of outside input in that folder's fuzz/.
# Sources are picked up by pattern so that a new file needs no edit here.

set(ZT_SHUFFLE_SEEDS 1 2 3 CACHE STRING "Seeds of the whole-program shuffled runs of each test program")

function(zt_add_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  # Relative paths, so that a checkout below a folder called tests/ or fuzz/ keeps its sources.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "^(tests|fuzz)/")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# Every test file of the folder goes into one program; ctest sees each test case on its own (label
# "unit"), and the whole program again in shuffled order once per seed of ZT_SHUFFLE_SEEDS (label
# "shuffle"), which catches a test that leans on what an earlier one left behind.
# THREADED names the test cases ("Suite.Name") that start threads: each also becomes a ctest test
# labelled "threaded", which the ThreadSanitizer preset runs.
function(zt_add_tests name)
  if(NOT ZT_BUILD_TESTS OR NOT TARGET ${name})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS;THREADED" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(program ${name}_tests)
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE ${name} testsupport GTest::gtest_main GTest::gmock ${ARG_LINKS})
  # Tests that compare against recorded files find them beside their sources.
  target_compile_definitions(${program} PRIVATE ZT_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS unit)

  foreach(seed IN LISTS ZT_SHUFFLE_SEEDS)
    add_test(NAME ${program}.shuffle.${seed} COMMAND ${program} --gtest_shuffle --gtest_random_seed=${seed})
    set_tests_properties(${program}.shuffle.${seed} PROPERTIES LABELS shuffle TIMEOUT 600)
  endforeach()

  foreach(test_case IN LISTS ARG_THREADED)
    add_test(NAME threaded.${test_case} COMMAND ${program} --gtest_filter=${test_case})
    # A name that no longer matches a test would otherwise pass having run nothing.
    set_tests_properties(threaded.${test_case} PROPERTIES
      LABELS threaded TIMEOUT 300 FAIL_REGULAR_EXPRESSION "Running 0 tests")
  endforeach()
endfunction()

# A libFuzzer program built from fuzz/<name>.cpp beside the library's sources. Under ctest (label
# "fuzz") it runs for ZT_FUZZ_SECONDS from its seed corpus fuzz/corpus/<name without "fuzz_">; new
# inputs it finds go to the build folder, never into the sources.
function(zt_add_fuzz name)
  if(NOT ZT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  string(REGEX REPLACE "^fuzz_" "" corpus ${name})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(found ${CMAKE_CURRENT_BINARY_DIR}/fuzz-found/${corpus})
  file(MAKE_DIRECTORY ${found})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ZT_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10
                   ${found} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()

# --- Layers -------------------------------------------------------------------------------------
# The layering test checks each #include "..." under src/ against the libraries the including target
# links. What a target may include is read here from the targets themselves, so CMake stays the one
# place that declares the layers; the map goes to a file that cmake/CheckLayers.cmake reads.

function(_zt_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zt_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The target and everything its usage requirements hand on (PUBLIC and INTERFACE links, recursively).
function(_zt_usage_closure target known out)
  set(closure ${target})
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link IN_LIST known)  # "$<LINK_ONLY:...>" (a private link) never matches
      _zt_usage_closure(${link} "${known}" below)
      list(APPEND closure ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

function(zt_write_layer_map source_dir map_file)
  _zt_targets_below(${source_dir} all_targets)
  set(known "")
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|INTERFACE_LIBRARY)$")
      list(APPEND known ${target})
    endif()
  endforeach()

  set(content "# Generated by zt_write_layer_map (cmake/KeltorTargets.cmake); do not edit.\n")
  string(APPEND content "set(ZT_LAYER_TARGETS ${known})\n")
  foreach(target IN LISTS known)
    get_target_property(type ${target} TYPE)
    get_target_property(home ${target} SOURCE_DIR)
    if(type STREQUAL "INTERFACE_LIBRARY")
      # A header-only target owns the files of its header set, not a folder.
      get_target_property(files ${target} HEADER_SET)
      set(dirs "")
      set(links "")
    else()
      get_target_property(sources ${target} SOURCES)
      set(files "")
      set(dirs ${home})
      foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${home} NORMALIZE OUTPUT_VARIABLE source)
        list(APPEND files ${source})
        # Every folder between a source and the target's own folder belongs to the target, so that
        # headers beside the sources (and in parent folders of sub-folders) find their owner.
        cmake_path(GET source PARENT_PATH dir)
        cmake_path(IS_PREFIX home "${dir}" NORMALIZE inside)
        while(inside AND NOT dir STREQUAL home)
          list(APPEND dirs ${dir})
          cmake_path(GET dir PARENT_PATH dir)
          cmake_path(IS_PREFIX home "${dir}" NORMALIZE inside)
        endwhile()
      endforeach()
      list(REMOVE_DUPLICATES dirs)
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    set(allowed ${target})
    foreach(link IN LISTS links)
      if(link IN_LIST known)
        _zt_usage_closure(${link} "${known}" below)
        list(APPEND allowed ${below})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    string(APPEND content "set(ZT_LAYER_ALLOWED_${target} ${allowed})\n")
    string(APPEND content "set(ZT_LAYER_FILES_${target} ${files})\n")
    string(APPEND content "set(ZT_LAYER_DIRS_${target} ${dirs})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${map_file} CONTENT "${content}")
endfunction()
