# cmake --install: laid out as Linux desktop games are. The program in bin, its data as it
# ships (the package and the loose music, build/packed/data) in share/deredizidivo/data,
# where the program looks for it from its own folder, a desktop entry for the menus and
# the icon in the hicolor theme.
install(TARGETS deredizidivo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GAME_PACKED_DATA_DIR}/ DESTINATION ${GAME_INSTALL_DATA_DIR})
install(FILES ${GAME_DATA_DIR}/gfx/icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME deredizidivo.png)
# The entry names the program by its full path under the prefix given at install time. It is
# made beside the install script, where the install keeps its manifest too.
install(CODE "
    set(GAME_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/deredizidivo\")
    set(GAME_ENTRY_IN ${CMAKE_SOURCE_DIR}/cmake/deredizidivo.desktop.in)
    set(GAME_ENTRY_OUT \"\${CMAKE_CURRENT_LIST_DIR}/install/deredizidivo.desktop\")
    set(GAME_ENTRY_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    include(${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake)
")

# cmake --build build --target uninstall: removes what the last install from this build folder
# put down (its install_manifest.txt) and the game's own folders; folders shared with other
# programs stay.
set(GAME_OWN_FOLDER ${CMAKE_INSTALL_DATADIR}/deredizidivo)
configure_file(${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake.in ${CMAKE_BINARY_DIR}/cmake_uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/cmake_uninstall.cmake VERBATIM)
