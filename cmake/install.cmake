# SPDX-License-Identifier: MIT
# Installs the tool into a simulator's installation, which is the prefix:
#
#   cmake --install build --prefix "/path/to/Quellport"
#
# gives <prefix>/qptconfigurator/qptconfigurator, one level below the folder that holds qpt.exe,
# where the tool looks for ../localUser.ini, ../content and ../qpt.exe; beside it the module of the
# joystick stand-ins (libqptsdlinput.so), a desktop entry and its icon. The desktop entry names the installed program by its absolute path, so it is
# written when the prefix is known, at install time.
set(QPT_INSTALL_FOLDER qptconfigurator)

install(TARGETS qptconfigurator RUNTIME DESTINATION ${QPT_INSTALL_FOLDER})
# Beside the program, which loads it from its own folder when it first needs a joystick.
install(TARGETS qptsdlinputmodule LIBRARY DESTINATION ${QPT_INSTALL_FOLDER})

# The icon is rendered from the same drawing as the window icon; the renderer needs only Python.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(qpt_icon ${CMAKE_BINARY_DIR}/install/qptconfigurator.png)
  add_custom_command(OUTPUT ${qpt_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/resources/svgraster.py png
            ${PROJECT_SOURCE_DIR}/resources/qpt_icon.svg ${qpt_icon} 256 256
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/qpt_icon.svg ${PROJECT_SOURCE_DIR}/resources/svgraster.py
    COMMENT "Rendering the desktop entry's icon"
    VERBATIM)
  add_custom_target(qptconfigurator_icon ALL DEPENDS ${qpt_icon})
else()
  # Desktops take an SVG icon as well.
  set(qpt_icon ${CMAKE_BINARY_DIR}/install/qptconfigurator.svg)
  configure_file(${PROJECT_SOURCE_DIR}/resources/qpt_icon.svg ${qpt_icon} COPYONLY)
endif()
get_filename_component(qpt_icon_name ${qpt_icon} NAME)
install(FILES ${qpt_icon} DESTINATION ${QPT_INSTALL_FOLDER})

# The entry is written by installdesktopentry.cmake, which gets these values first.
install(CODE "
  set(QPT_INSTALL_FOLDER \"${QPT_INSTALL_FOLDER}\")
  set(QPT_ICON_NAME \"${qpt_icon_name}\")
  set(QPT_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/cmake/qptconfigurator.desktop.in\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/installdesktopentry.cmake)
