# SPDX-License-Identifier: MIT
# Run by `cmake --install`: writes the desktop entry of the installed tool, whose paths are known
# only now. Expects QPT_INSTALL_FOLDER, QPT_ICON_NAME and QPT_DESKTOP_TEMPLATE.
get_filename_component(folder "${CMAKE_INSTALL_PREFIX}/${QPT_INSTALL_FOLDER}" ABSOLUTE)

# A desktop entry's string values escape a backslash as two.
function(qpt_desktop_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Exec takes the program as a quoted argument: inside the quotes ", `, $ and \ carry a backslash,
# a literal % is doubled, and then the string escaping above applies to the whole.
set(program "${folder}/qptconfigurator")
string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" program "${program}")
string(REPLACE "%" "%%" program "${program}")
qpt_desktop_string(QPT_DESKTOP_EXEC "\"${program}\"")
qpt_desktop_string(QPT_DESKTOP_PATH "${folder}")
qpt_desktop_string(QPT_DESKTOP_ICON "${folder}/${QPT_ICON_NAME}")

set(entry "$ENV{DESTDIR}${folder}/qptconfigurator.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${QPT_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
