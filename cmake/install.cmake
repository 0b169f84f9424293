# What `cmake --install` puts where (doc/install.md's "What goes where" lists
# every file, and scripts/package checks an install against that list), and
# the Debian package CPack makes of it.

# The directories made by an install or in the package are 0755 whatever
# the builder's umask (under umask 002 they would be 0775).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The programs, from wherever their folders define them.
set(SUITE_INSTALLED_PROGRAMS avpl avlx avduat avrt avlib avplcsv avkeys avdemo)
install(TARGETS ${SUITE_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF printer's module, loaded by the printing programs (cmake/programs.cmake).
install(TARGETS avpdf LIBRARY DESTINATION ${SUITE_MODULE_DIR})
# `cmake --build --target programs`: those programs and the module alone, not
# the tests (what scripts/demo starts).
add_custom_target(programs)
add_dependencies(programs ${SUITE_INSTALLED_PROGRAMS} avpdf)

# The manual pages of man/, compressed as the system's own are (gzip -n keeps
# the name and time out, so the same page gives the same bytes). One page
# a program, and avsuite(7).
set(SUITE_MANUAL_PAGES)
foreach(program ${SUITE_INSTALLED_PROGRAMS})
  list(APPEND SUITE_MANUAL_PAGES ${program}.1)
endforeach()
list(APPEND SUITE_MANUAL_PAGES avsuite.7)
set(SUITE_COMPRESSED_PAGES)
foreach(page ${SUITE_MANUAL_PAGES})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/man/${page} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND SUITE_COMPRESSED_PAGES ${compressed})
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The package's change log, compressed as Debian keeps it.
set(SUITE_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${SUITE_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${SUITE_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(manual_pages ALL DEPENDS ${SUITE_COMPRESSED_PAGES} ${SUITE_CHANGELOG})

install(FILES README.md packaging/copyright ${SUITE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME data-sources.md)
# The pages the README links to, and its pictures, where its links find them.
install(FILES doc/csv.md doc/install.md doc/keys.md doc/logbook-files.md doc/modem.md doc/navigation-data.md
  doc/paper-logbook.png doc/printing.md doc/settings.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
install(FILES doc/pictures/duat-briefing.png doc/pictures/duat-dial.png doc/pictures/export-listing.png
  doc/pictures/export-selection.png doc/pictures/logbook.png doc/pictures/menu.png doc/pictures/print-selection.png
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc/pictures)
# The phone-book examples of avduat's built-in modem: a weather briefing
# program and the entries that start it and an SSH board.
install(FILES doc/examples/avphone.dat doc/examples/weather-briefing DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The demo's navigation data, which avdemo builds the libraries from.
install(FILES data/airports.csv data/users.csv data/vors.csv DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})

# The Debian package: cpack -G DEB in a build configured for /usr (scripts/package).
set(SUITE_PACKAGE_MAINTAINER "Pilot suite developers <pilot-suite@example.org>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pilot logbook, navigation library export and weather briefing terminal")
set(CPACK_PACKAGE_DESCRIPTION "Full-screen, keyboard-driven terminal programs for private pilots,
drawn on an 80 x 25 colour text screen in any terminal:
 - avpl, the pilot logbook: profile, hour totals, currency figures,
   flight entry and the printed paper logbook;
 - avlx, the export of the airport, user airport and VOR libraries
   to the printer, a sorted text file or the screen;
 - avduat, a serial-modem terminal with a dialing directory that
   captures a weather briefing and prints it;
 - avrt, the menu that starts them; avlib, which builds the
   navigation libraries from CSV files; avplcsv, which writes the
   logbook as CSV for today's logbooks; avkeys, a key tester; and
   avdemo, which lays out a demonstration logbook and libraries.
Each program has a manual page; avsuite(7) tells the files, drives,
printers and terminals they share.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font of the PDF reports (pdf:DIR), found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# The terminal descriptions beyond the few of ncurses-base, without which the
# programs refuse those terminal types: alacritty, putty, st-256color and
# many others in ncurses-term, kitty's own (xterm-kitty) in kitty-terminfo,
# which a system reached over ssh from kitty lacks.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ncurses-term, kitty-terminfo")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
