# The installed layout and the Debian package.
#
#   <libdir>/kasaneru/       kasaneru, kasaneru-cli, libkasa.so side by side: the programs load
#                            the companion library from their own folder (/proc/self/exe, so the
#                            links below lead there)
#   <bindir>/kasaneru        relative links into that folder
#   <bindir>/kasaneru-cli
#   <datadir>/kasaneru/help/ the help pages (help/CMakeLists.txt)
#   <datadir>/applications/kasaneru.desktop, <datadir>/icons/hicolor/scalable/apps/kasaneru.svg

set(kasaneru_programs kasaneru-cli)
if(KASANERU_BUILD_GUI)
  list(PREPEND kasaneru_programs kasaneru)
endif()

install(TARGETS ${kasaneru_programs} RUNTIME DESTINATION ${KASANERU_INSTALL_PROGRAMDIR})
install(TARGETS kasa LIBRARY DESTINATION ${KASANERU_INSTALL_PROGRAMDIR})

# Relative links, so that a staged install (DESTDIR, the package) points at its own files.
kasaneru_full_path(bin_full "${CMAKE_INSTALL_BINDIR}")
kasaneru_full_path(program_full "${KASANERU_INSTALL_PROGRAMDIR}")
file(RELATIVE_PATH link_target "${bin_full}" "${program_full}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(link_folder "${CMAKE_INSTALL_BINDIR}")
else()
  # The prefix of the install itself, which the package sets to /usr.
  set(link_folder "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
foreach(program ${kasaneru_programs})
  install(CODE "
    set(link \"\$ENV{DESTDIR}${link_folder}/${program}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    message(STATUS \"Installing: \${link} -> ${link_target}/${program}\")
    file(CREATE_LINK \"${link_target}/${program}\" \"\${link}\" SYMBOLIC)
  ")
endforeach()

if(KASANERU_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/data/kasaneru.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/src/ui/icons/kasaneru.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# cpack -G DEB: the libraries the programs and libkasa.so link come from dpkg-shlibdeps; the
# rest is what they start or reach at run time without linking it.
set(CPACK_PACKAGE_NAME kasaneru)
set(CPACK_PACKAGE_VENDOR komorebi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kasaneru Lite: backup of folders and files (Japanese UI)")
set(CPACK_PACKAGE_DESCRIPTION
  "Kasaneru Lite copies new and changed files of chosen folders and files into one destination,
by hand, on a timer, at a time of day or at start-up, optionally mirroring deletions. Every
copied, failed and deleted file is logged. kasaneru-cli shows, dry-runs and runs the same backup
patterns from a terminal or cron.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kasaneru Lite developers <kasaneru@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open opens folders, help pages and (by default) the log file; Qt draws the program's SVG
# icons through the plugin of libqt6svg6; GVfs reaches network shares.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, libqt6svg6, gvfs, gvfs-backends, gvfs-fuse")
# A Japanese font for the interface, the Wayland platform plugin, a search tool for the search
# commands (the file manager stands in without one).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "catfish | kfind")
include(CPack)
