# cmake -DBUILD_DIR=… -DPREFIX=… -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected bin/belvira share/applications/belvira.desktop
             share/icons/hicolor/scalable/apps/belvira.svg)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/belvira.png)
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The menu entry: how the desktop names, files and starts the program.
file(STRINGS ${PREFIX}/share/applications/belvira.desktop lines ENCODING UTF-8)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Belvira" "Exec=belvira" "Icon=belvira"
             "Categories=Education;")
  list(FIND lines "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "belvira.desktop lacks the line ${line}")
  endif()
endforeach()
list(FILTER lines INCLUDE REGEX "^Comment=.*(ı|ş|ğ|ü|ö|ç)")
if(NOT lines)
  message(FATAL_ERROR "belvira.desktop has no Turkish comment")
endif()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/belvira.desktop
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${output}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
