# SPDX-License-Identifier: MIT
# Fails when a file includes what its layer may not see:
#
#   cmake -DQPT_SOURCE_ROOT=<tree> -P layerboundaries.cmake
#
# SDL2, POSIX and X11 headers belong to the stand-ins below platform/, the Windows headers to
# platform/'s own headers (win32.h, directinput.h, xinput.h, ...). Those are included from above,
# so they are held to the rule too. Qt belongs to platform/qt/, config_dialog/ and app/ only. Among
# the project's own folders, a file includes only the folders its layer may use (the table below).
cmake_policy(VERSION 3.25)
if(NOT QPT_SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DQPT_SOURCE_ROOT=<tree> -P layerboundaries.cmake")
endif()

# The kinds of header, each with what the message says about it.
set(sdl_posix "^SDL[^/]*\\.h$" "^SDL2/" "^(sys|netinet|arpa|linux|xcb|X11)/"
  "^(unistd|fcntl|dirent|pthread|dlfcn|poll|termios|pwd|grp|spawn|sched|semaphore|libgen|glob|fnmatch|strings|syslog|netdb)\\.h$")
set(sdl_posix_reason "which only the stand-ins in platform/ may include")
set(windows "^(windows|shlobj|shlwapi|process|io|direct|dinput|xinput)\\.h$")
set(windows_reason "which only the Windows form of platform/'s headers may include")
set(qt "^Q[A-Za-z0-9]*$" "^Qt[A-Za-z0-9]*/" "^q[a-z0-9_]+\\.h$" "^ui_.*\\.h$")
set(qt_reason "but this layer is free of Qt (Qt belongs to platform/qt/, config_dialog/ and app/)")

# Who may include whom among the project's own folders: a layer (a folder, or one file that is an
# exception in its folder) and the layers whose headers its files may include. "platform" is
# platform/'s own headers; each folder below it is a layer of its own. A file belongs to the
# longest entry that holds it, and so does an included name.
set(may_include
  "settings|settings platform"
  "joystick|joystick settings platform"
  "controller|controller joystick settings platform"
  "config_dialog|config_dialog controller joystick settings platform"
  "app|app config_dialog controller joystick settings platform"
  "app/main.cpp|app config_dialog controller joystick settings platform platform/qt"
  "platform|platform"
  "platform/posix|platform/posix platform"
  "platform/sdl|platform/sdl platform"
  "platform/standin|platform/standin platform"
  "platform/win32|platform/win32 platform"
  "platform/qt|platform/qt platform")
# Folders of the tree that no file of the program includes from.
set(outside_the_program tests bench fuzz resources demo)

# Every #include of a file, the name between <> or "", one list element each.
function(qpt_includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The layer of a path inside the tree: the longest entry of may_include that is the path itself or
# a folder holding it; "" for none.
function(qpt_layer_of path out)
  set(found "")
  foreach(rule IN LISTS may_include)
    string(REGEX REPLACE "\\|.*" "" layer "${rule}")
    string(LENGTH "${layer}" length)
    string(LENGTH "${found}" found_length)
    if((path STREQUAL layer OR path MATCHES "^${layer}/") AND length GREATER found_length)
      set(found "${layer}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# What the message says a layer may include: its entries, "platform" as platform/'s own headers.
function(qpt_allowed_text allowed out)
  set(words "")
  foreach(layer IN LISTS allowed)
    if(layer STREQUAL "platform")
      list(APPEND words "platform/'s own headers")
    else()
      list(APPEND words "${layer}/")
    endif()
  endforeach()
  list(JOIN words ", " text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# qpt_check_project(<files>): adds to `crossings` every include of those files of one of the
# project's own folders that the including file's layer may not use.
function(qpt_check_project files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${QPT_SOURCE_ROOT}" "${file}")
    qpt_layer_of("${shown}" from)
    set(allowed "")
    foreach(rule IN LISTS may_include)
      if(rule MATCHES "^${from}\\|")
        string(REGEX REPLACE "^[^|]*\\|" "" allowed "${rule}")
        string(REPLACE " " ";" allowed "${allowed}")
      endif()
    endforeach()
    qpt_includes_of("${file}" names)
    foreach(name IN LISTS names)
      string(REGEX REPLACE "/.*" "" top "${name}")
      if(NOT name MATCHES "/" OR NOT top IN_LIST outside_the_program)
        qpt_layer_of("${name}" to)
        if(to STREQUAL "" OR to IN_LIST allowed)
          continue()
        endif()
      endif()
      qpt_allowed_text("${allowed}" text)
      list(APPEND crossings "${shown} includes <${name}>, but ${from}/ may include only ${text}")
    endforeach()
  endforeach()
  set(crossings "${crossings}" PARENT_SCOPE)
endfunction()

# qpt_check(<files> <kind>...): adds to `crossings` every include of those files of one of the kinds.
function(qpt_check files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${QPT_SOURCE_ROOT}" "${file}")
    qpt_includes_of("${file}" names)
    foreach(name IN LISTS names)
      foreach(kind IN LISTS ARGN)
        foreach(pattern IN LISTS ${kind})
          if(name MATCHES "${pattern}")
            list(APPEND crossings "${shown} includes <${name}>, ${${kind}_reason}")
            break()
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  set(crossings "${crossings}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE gui_files "${QPT_SOURCE_ROOT}/app/*.h" "${QPT_SOURCE_ROOT}/app/*.cpp"
     "${QPT_SOURCE_ROOT}/config_dialog/*.h" "${QPT_SOURCE_ROOT}/config_dialog/*.cpp")
file(GLOB_RECURSE core_files
     "${QPT_SOURCE_ROOT}/settings/*.h" "${QPT_SOURCE_ROOT}/settings/*.cpp"
     "${QPT_SOURCE_ROOT}/joystick/*.h" "${QPT_SOURCE_ROOT}/joystick/*.cpp"
     "${QPT_SOURCE_ROOT}/controller/*.h" "${QPT_SOURCE_ROOT}/controller/*.cpp")
file(GLOB interface_headers "${QPT_SOURCE_ROOT}/platform/*.h")
file(GLOB_RECURSE platform_files "${QPT_SOURCE_ROOT}/platform/*.h" "${QPT_SOURCE_ROOT}/platform/*.cpp")
file(GLOB_RECURSE platform_qt_files "${QPT_SOURCE_ROOT}/platform/qt/*")
set(standin_files ${platform_files})
if(platform_qt_files)
  list(REMOVE_ITEM standin_files ${platform_qt_files})
endif()
if(NOT gui_files OR NOT core_files OR NOT interface_headers)
  message("no sources below ${QPT_SOURCE_ROOT}: the check would pass on nothing")
  message(FATAL_ERROR "nothing to check")
endif()

set(crossings "")
qpt_check("${gui_files}" sdl_posix windows)
qpt_check("${core_files}" sdl_posix windows qt)
# On Windows the interface headers include the system's headers, and only those.
qpt_check("${interface_headers}" sdl_posix)
qpt_check("${standin_files}" qt)
qpt_check_project("${gui_files};${core_files};${platform_files}")

if(crossings)
  foreach(crossing IN LISTS crossings)
    message("${crossing}")
  endforeach()
  list(LENGTH crossings count)
  message(FATAL_ERROR "${count} include(s) cross a layer boundary")
endif()
