# Where the installed files go; cmake/Install.cmake installs them there.
#
# The programs and the companion library keep the build tree's arrangement (side by side, as the
# programs load the library from their own folder) in a folder of their own, reached through
# links in the command folder; the help pages go with the architecture-independent data.
set(KASANERU_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/kasaneru)
set(KASANERU_INSTALL_HELPDIR ${CMAKE_INSTALL_DATADIR}/kasaneru/help)

function(kasaneru_full_path variable path)
  if(IS_ABSOLUTE "${path}")
    set(${variable} "${path}" PARENT_SCOPE)
  else()
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()

# The installed help folder seen from the installed programs' folder. Relative, so that it holds
# for whatever prefix the files are finally installed under (the package uses /usr).
kasaneru_full_path(program_full "${KASANERU_INSTALL_PROGRAMDIR}")
kasaneru_full_path(help_full "${KASANERU_INSTALL_HELPDIR}")
file(RELATIVE_PATH KASANERU_HELP_FROM_PROGRAMDIR "${program_full}" "${help_full}")
