# SPDX-License-Identifier: MIT
# Fails when a C or C++ file of the tree differs from what clang-format makes of it with the
# tree's .clang-format, and names each such file:
#
#   cmake -DQPT_SOURCE_ROOT=<tree> -DCLANG_FORMAT=<program> -P formatcheck.cmake
if(NOT QPT_SOURCE_ROOT OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DQPT_SOURCE_ROOT=<tree> -DCLANG_FORMAT=<program> -P formatcheck.cmake")
endif()

# Symbolic links are not followed: a Wine prefix in a build folder links its Z: drive to /.
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${QPT_SOURCE_ROOT}"
  "${QPT_SOURCE_ROOT}/*.cpp" "${QPT_SOURCE_ROOT}/*.h" "${QPT_SOURCE_ROOT}/*.c")
# Build folders hold generated code, not ours.
list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.git)/")
if(NOT files)
  message(FATAL_ERROR "no C or C++ files found below ${QPT_SOURCE_ROOT}")
endif()

set(differing "")
foreach(file IN LISTS files)
  execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror "${file}" WORKING_DIRECTORY "${QPT_SOURCE_ROOT}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    list(APPEND differing "${file}")
  endif()
endforeach()

if(differing)
  list(LENGTH differing count)
  list(JOIN differing "\n  " shown)
  message(FATAL_ERROR "${count} file(s) differ from .clang-format (clang-format -i FILE mends them):\n  ${shown}")
endif()
list(LENGTH files count)
message(STATUS "${count} files as .clang-format has them")
