# The layering check: every #include "..." of a file under src/ must name a file of a target that the
# including file's target links (directly, or through what those links hand on). The map of which
# target owns which files and what it may include comes from CMake (zt_write_layer_map).
#
#   cmake -DZT_LAYER_MAP=<map> -DZT_SOURCE_ROOT=<src> -DZT_SCRATCH_DIR=<dir> -P CheckLayers.cmake
#
# Before the real tree it checks a small scratch tree with one upward include, so a check that has
# stopped catching anything fails instead of passing.

cmake_minimum_required(VERSION 3.25)

# Look-ups keyed by path: a path is not a valid variable reference, its hash is.
macro(_zt_key kind path out)
  string(MD5 ${out} "${path}")
  set(${out} "_zt_${kind}_${${out}}")
endmacro()

# Loads a map written by zt_write_layer_map into this scope as owner look-ups. A file or folder
# several targets build from (a library and the program built on it, two fuzz programs) has them
# all as owners.
macro(_zt_load_map map_file)
  include(${map_file})
  foreach(t IN LISTS ZT_LAYER_TARGETS)
    foreach(f IN LISTS ZT_LAYER_FILES_${t})
      _zt_key(file "${f}" key)
      list(APPEND ${key} ${t})
    endforeach()
    foreach(d IN LISTS ZT_LAYER_DIRS_${t})
      _zt_key(dir "${d}" key)
      list(APPEND ${key} ${t})
    endforeach()
  endforeach()
endmacro()

# The targets that own a file: those listing it, else those owning its nearest folder.
function(_zt_owner file out)
  set(owner "")
  _zt_key(file "${file}" key)
  if(DEFINED ${key})
    set(owner ${${key}})
  else()
    cmake_path(GET file PARENT_PATH dir)
    while(NOT dir STREQUAL source_root)
      _zt_key(dir "${dir}" key)
      if(DEFINED ${key})
        set(owner ${${key}})
        break()
      endif()
      cmake_path(GET dir PARENT_PATH parent)
      if(parent STREQUAL dir)
        break()
      endif()
      set(dir ${parent})
    endwhile()
  endif()
  set(${out} ${owner} PARENT_SCOPE)
endfunction()

# Sets <out> to one line per include that reaches a target its file's target does not link.
function(zt_check_layers map_file source_root out)
  _zt_load_map(${map_file})
  set(violations "")
  file(GLOB_RECURSE files ${source_root}/*.h ${source_root}/*.hpp ${source_root}/*.inl
                          ${source_root}/*.c ${source_root}/*.cpp)
  foreach(file IN LISTS files)
    _zt_owner(${file} owners)
    if(NOT owners)
      continue()  # a folder no target builds from
    endif()
    cmake_path(GET file PARENT_PATH here)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${source_root} OUTPUT_VARIABLE shown)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
      # The compiler's order for quoted includes: beside the file, then the source root.
      cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${here} NORMALIZE OUTPUT_VARIABLE target_file)
      if(NOT EXISTS ${target_file})
        cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${source_root} NORMALIZE OUTPUT_VARIABLE target_file)
        if(NOT EXISTS ${target_file})
          continue()  # not one of ours
        endif()
      endif()
      _zt_owner(${target_file} included_owners)
      if(NOT included_owners)
        continue()
      endif()
      # The file must be fit for every target it is built into; the included file may belong to
      # any target that one links.
      foreach(owner IN LISTS owners)
        set(reachable FALSE)
        foreach(included_owner IN LISTS included_owners)
          if(included_owner IN_LIST ZT_LAYER_ALLOWED_${owner})
            set(reachable TRUE)
          endif()
        endforeach()
        if(NOT reachable)
          string(REPLACE ";" " " allowed "${ZT_LAYER_ALLOWED_${owner}}")
          string(REPLACE ";" " " included_owners "${included_owners}")
          string(CONCAT violation "${shown}: #include \"${name}\" belongs to ${included_owners}, "
                                  "but ${owner} may include only: ${allowed}")
          list(APPEND violations "${violation}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${violations}" PARENT_SCOPE)
endfunction()

# A scratch tree where low/ sits below high/ and a header-only table target: one include goes up.
function(zt_check_scratch_tree scratch_dir)
  set(root ${scratch_dir}/src)
  file(REMOVE_RECURSE ${scratch_dir})
  file(WRITE ${root}/low/Low.h "#include <vector>\n#include \"high/High.h\"\n#include \"high/Table.h\"\n"
                               "#include \"Other.h\"\n#include \"low/Other.h\"\n")
  file(WRITE ${root}/low/Other.h "\n")
  file(WRITE ${root}/low/Low.cpp "#include \"low/Low.h\"\n")
  file(WRITE ${root}/high/High.h "#include \"low/Low.h\"\n#include \"high/Table.h\"\n")
  file(WRITE ${root}/high/High.cpp "#include \"high/High.h\"\n")
  file(WRITE ${root}/high/Table.h "\n")
  file(WRITE ${scratch_dir}/layers.cmake
       "set(ZT_LAYER_TARGETS low high table)\n"
       "set(ZT_LAYER_ALLOWED_low low table)\n"
       "set(ZT_LAYER_FILES_low ${root}/low/Low.cpp)\n"
       "set(ZT_LAYER_DIRS_low ${root}/low)\n"
       "set(ZT_LAYER_ALLOWED_high high low table)\n"
       "set(ZT_LAYER_FILES_high ${root}/high/High.cpp)\n"
       "set(ZT_LAYER_DIRS_high ${root}/high)\n"
       "set(ZT_LAYER_ALLOWED_table table)\n"
       "set(ZT_LAYER_FILES_table ${root}/high/Table.h)\n"
       "set(ZT_LAYER_DIRS_table)\n")
  zt_check_layers(${scratch_dir}/layers.cmake ${root} violations)
  list(LENGTH violations count)
  if(NOT count EQUAL 1 OR NOT violations MATCHES "^low/Low.h: #include \"high/High.h\" belongs to high, ")
    message(FATAL_ERROR "The layering check missed the upward include of its scratch tree "
                        "(or flagged more); it found:\n${violations}")
  endif()
  file(REMOVE_RECURSE ${scratch_dir})
endfunction()

foreach(var IN ITEMS ZT_LAYER_MAP ZT_SOURCE_ROOT ZT_SCRATCH_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayers.cmake needs -D${var}=...")
  endif()
endforeach()
zt_check_scratch_tree(${ZT_SCRATCH_DIR})
zt_check_layers(${ZT_LAYER_MAP} ${ZT_SOURCE_ROOT} violations)
if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes that reach above their layer:\n${text}")
endif()
message(STATUS "Every include stays within its layer.")
