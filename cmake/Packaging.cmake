# A Debian package of the installed files, made by CPack: `cpack --config build/normal/CPackConfig.cmake`
# (scripts/package does it and runs lintian on the result).
include(GNUInstallDirs)

# Debian's policy: a copyright file and a compressed changelog in the package's documentation.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonview)
set(CPACK_PACKAGE_VENDOR "sonview developers")
set(CPACK_PACKAGE_CONTACT "sonview developers <developers@sonview.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for sequencer song files (*.SON)")
# CPack puts the summary first and indents these lines; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "sonview opens the song files of a music sequencer and shows what they hold,
exact to the byte: a load report, the arrangement, the pattern behind each
entry, the events of each track, a piano roll of the music and a
colour-coded map of the raw bytes. It plays a track or a pattern through
FluidSynth.

sondump prints the same views as text, draws the piano roll as SVG, renders
the music to WAV files and checks folders of songs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The shared libraries' dependencies are found by dpkg. FluidSynth is opened only to play or
# render, and says so when it is missing: it is recommended with a General MIDI SoundFont (the
# virtual package every GM SoundFont provides), which is what it plays with. On a Wayland
# desktop the window runs natively with Qt's Wayland platform, and through XWayland without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libfluidsynth3, sf2-soundfont-gm, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
