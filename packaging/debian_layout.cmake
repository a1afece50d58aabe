# Run by CPack after it stages the install and before it builds the Debian package: Debian
# keeps games in /usr/games, so the program moves there from /usr/bin (a prefix install keeps
# PREFIX/bin, which is on the user's PATH).
file(GLOB staged_roots LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(root IN LISTS staged_roots)
  set(from "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/bin")
  if(IS_DIRECTORY "${from}")
    file(MAKE_DIRECTORY "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/games")
    file(GLOB programs "${from}/*")
    foreach(program IN LISTS programs)
      get_filename_component(name "${program}" NAME)
      file(RENAME "${program}" "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/games/${name}")
    endforeach()
    file(REMOVE_RECURSE "${from}")
  endif()
endforeach()
