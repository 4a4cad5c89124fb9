# Installing the game: the program, its generated Data, and what a desktop needs to offer it
# (the menu entry, the icon in three sizes, AppStream metadata with screenshots, the man
# page). `make install` and `make uninstall` at the top drive this; PREFIX and DESTDIR are
# honoured as usual.
include(GNUInstallDirs)

set(QM_APP_ID org.quillmoor.Quillmoor)
set(QM_RELEASE_DATE "2026-12-13" CACHE STRING "Date of this release (metadata, man page)")
set(QM_HOMEPAGE_URL "https://quillmoor.example" CACHE STRING
    "The project's home page; the metadata's screenshots are its docs/ pictures")

# The installed program finds its Data by this path from its own folder, so a staged or
# moved install works without being told where it landed.
file(RELATIVE_PATH QM_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/quillmoor")
target_compile_definitions(qm_win PRIVATE QM_DATA_FROM_BIN="${QM_DATA_FROM_BIN}")
target_compile_definitions(qm_game PRIVATE QM_VERSION="${PROJECT_VERSION}")

# Screenshots made by `make screenshots` (docs/NAME.png) and their captions; a picture not
# made yet is left out of the metadata.
set(QM_SCREENSHOTS
    "title|The title screen"
    "stage1|Stage 1: the fenced yard"
    "stage2|Stage 2: the kitchen"
    "stage3|Stage 3: open ground"
    "boss1|The afro-haired mouse, boss of the yard"
    "boss2|The hovering mouse, boss of the kitchen"
    "boss3|The warship, boss of open ground")
set(QM_METAINFO_SCREENSHOTS "")
# New pictures in docs/ reach the metadata at the next build.
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/docs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs)
endif()
set(_kind " type=\"default\"")
foreach(entry ${QM_SCREENSHOTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 caption)
  if(EXISTS "${CMAKE_SOURCE_DIR}/docs/${name}.png")
    string(APPEND QM_METAINFO_SCREENSHOTS
           "    <screenshot${_kind}>\n"
           "      <caption>${caption}</caption>\n"
           "      <image>${QM_HOMEPAGE_URL}/docs/${name}.png</image>\n"
           "    </screenshot>\n")
    set(_kind "")
  endif()
endforeach()
if(QM_METAINFO_SCREENSHOTS)
  set(QM_METAINFO_SCREENSHOTS "  <screenshots>\n${QM_METAINFO_SCREENSHOTS}  </screenshots>\n")
endif()

set(QM_MAN_DATADIR "${CMAKE_INSTALL_FULL_DATADIR}/quillmoor")
configure_file(dist/${QM_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${QM_APP_ID}.metainfo.xml
               @ONLY)
configure_file(dist/quillmoor.6.in ${CMAKE_BINARY_DIR}/dist/quillmoor.6 @ONLY)

install(TARGETS quillmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The icons are installed into the theme below, not with the game's Data.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Data DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmoor
        PATTERN Icon EXCLUDE)
install(FILES dist/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/Data/Icon/quillmoor_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QM_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/${QM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/quillmoor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
