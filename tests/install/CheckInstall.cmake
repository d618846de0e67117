# Installs the build into a fresh folder, as `cmake --install` does for a user, and checks
# that the desktop finds what it needs: the program, a menu entry that starts it on a file
# with our icon, and a family-file type that the entry offers to open.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake

file(REMOVE_RECURSE "${PREFIX}")
set(ENV{DESTDIR} "")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(installed bin/quorvell share/applications/quorvell.desktop
                  share/icons/hicolor/scalable/apps/quorvell.svg
                  share/mime/packages/quorvell-family.xml
                  share/man/man1/quorvell.1 share/doc/quorvell/README.md)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/quorvell.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=quorvell %f" "Icon=quorvell")
  list(FIND entry "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks '${line}'")
  endif()
endforeach()
file(READ "${PREFIX}/share/mime/packages/quorvell-family.xml" types)
string(REGEX MATCH "mime-type type=\"([^\"]+)\"" ignored "${types}")
set(type "${CMAKE_MATCH_1}")
file(READ "${PREFIX}/share/applications/quorvell.desktop" text)
string(FIND "${text}" "MimeType=${type};" offered)
if(type STREQUAL "" OR offered EQUAL -1)
  message(FATAL_ERROR "the desktop entry does not offer the family type '${type}'")
endif()

# The manual page: every form of the command line, from the README, in the synopsis.
file(READ "${PREFIX}/share/man/man1/quorvell.1" manual)
foreach(form "quorvell \\-\\-snapshot OUT.png" "quorvell \\-\\-check" ".SH SYNOPSIS" ".SH DESCRIPTION")
  string(FIND "${manual}" "${form}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks '${form}'")
  endif()
endforeach()

find_program(validate desktop-file-validate)
if(validate)
  execute_process(COMMAND ${validate} "${PREFIX}/share/applications/quorvell.desktop"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate refuses the entry")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
