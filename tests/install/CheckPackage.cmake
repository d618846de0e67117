# Makes the Debian package as a user would (cpack -G DEB in the build folder) and checks
# what it holds and asks for: the program, its desktop files and manual page under /usr,
# the Qt libraries it links among its dependencies (found by dpkg-shlibdeps) and Qt's
# window-system plugins, which no link shows; then the program unpacked from it runs.
#   cmake -DCPACK=... -DBUILD_DIR=... -DWORK=... -P CheckPackage.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${WORK}" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages "${WORK}/quorvell_*.deb")
if(NOT result EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack made no package (${result}):\n${output}")
endif()
list(GET packages 0 package)

execute_process(COMMAND dpkg-deb --field "${package}" Depends OUTPUT_VARIABLE depends)
foreach(wanted libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libstdc++6
               qt6-qpa-plugins)
  string(FIND "${depends}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not depend on ${wanted}: ${depends}")
  endif()
endforeach()
# Nothing needed only to build: headers, the test framework, JSON's header library.
foreach(unwanted -dev gtest nlohmann)
  string(FIND "${depends}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the package depends on a build-only package (${unwanted}): ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents "${package}" OUTPUT_VARIABLE contents)
foreach(installed ./usr/bin/quorvell ./usr/share/applications/quorvell.desktop
                  ./usr/share/icons/hicolor/scalable/apps/quorvell.svg
                  ./usr/share/mime/packages/quorvell-family.xml
                  ./usr/share/man/man1/quorvell.1)
  string(FIND "${contents}" " ${installed}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${installed}:\n${contents}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -x "${package}" "${WORK}/root" RESULT_VARIABLE result)
execute_process(COMMAND "${WORK}/root/usr/bin/quorvell" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE help)
string(FIND "${help}" "usage: quorvell" at)
if(NOT result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the packaged program's --help failed (${result}): ${help}")
endif()
file(REMOVE_RECURSE "${WORK}")
