# SPDX-License-Identifier: MIT
# Fails when a file above platform/ includes what only the platform layer may see:
#
#   cmake -DQPT_SOURCE_ROOT=<tree> -P layerboundaries.cmake
#
# SDL2, POSIX and X11 headers belong to the stand-ins below platform/, the Windows headers to
# platform/'s own headers (win32.h, directinput.h, xinput.h, ...). Those are included from above,
# so they are held to the rule too. settings/, joystick/ and controller/ are free of Qt, and so are
# platform/'s own headers.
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
set(qt_reason "but this layer is free of Qt")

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
if(NOT gui_files OR NOT core_files OR NOT interface_headers)
  message("no sources below ${QPT_SOURCE_ROOT}: the check would pass on nothing")
  message(FATAL_ERROR "nothing to check")
endif()

set(crossings "")
qpt_check("${gui_files}" sdl_posix windows)
qpt_check("${core_files}" sdl_posix windows qt)
# On Windows the interface headers include the system's headers, and only those.
qpt_check("${interface_headers}" sdl_posix qt)

if(crossings)
  foreach(crossing IN LISTS crossings)
    message("${crossing}")
  endforeach()
  list(LENGTH crossings count)
  message(FATAL_ERROR "${count} include(s) cross a layer boundary")
endif()
