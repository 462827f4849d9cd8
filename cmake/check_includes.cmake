cmake_minimum_required(VERSION 3.25)
# Checks that each core folder includes only its own headers and those of the folders below it:
# song and toolkit stand alone; the music and the text pieces (numbers, positions, note names, an
# event's row) build on the song; the views on those three; the MIDI export on the text pieces and
# the music, never on the views; the file writer on the song's refusals; the sound on the MIDI
# export and the file writer (for its audio file); the archive (whole folders of songs) on the
# MIDI export and the file writer; the form on all of them; sondump on the song, its music, text,
# views, export, archive and sound, not on the form or the toolkit. A library's private
# header lies beside its sources. Run with
#   cmake -DSOURCE_DIR=<project> -P cmake/check_includes.cmake
set(allowed_about about)
set(allowed_song song)
set(allowed_toolkit toolkit)
set(allowed_music music song)
set(allowed_text text song)
set(allowed_views views text music song)
set(allowed_midi midi text music song)
set(allowed_sound sound output midi text music song)
set(allowed_output output song)
set(allowed_archive archive output midi text music song)
set(allowed_app app about sound archive midi output views text music song toolkit)
set(allowed_sondump sondump about sound archive midi output views text music song)

set(faults "")
set(dir_sondump tools/sondump)
foreach(folder about song music text toolkit views midi sound output archive app sondump)
  if(NOT DEFINED dir_${folder})
    set(dir_${folder} ${folder})
  endif()
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${dir_${folder}}/*.h" "${SOURCE_DIR}/${dir_${folder}}/*.cpp")
  # The window's folder lies inside app/ but above it.
  list(FILTER sources EXCLUDE REGEX "^${SOURCE_DIR}/app/qt/")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      # A library's own private header, beside its sources, is named without a folder.
      string(REGEX MATCH "^#include \"([^\"/]+)\"" beside "${line}")
      get_filename_component(here "${source}" DIRECTORY)
      if(beside AND EXISTS "${here}/${CMAKE_MATCH_1}")
        continue()
      endif()
      string(REGEX REPLACE "^#include \"([^\"/]+)/.*" "\\1" included "${line}")
      if(included STREQUAL line OR NOT included IN_LIST allowed_${folder})
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
        list(APPEND faults "${where}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "includes against the folders' order:\n  ${listed}")
endif()
