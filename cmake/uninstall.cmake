# Removes exactly the files the last `cmake --install` of this build put in place, as its
# install_manifest.txt lists them, under the same DESTDIR (taken from the environment, as
# the install does), then the game's own data folders once they are empty. Folders shared
# with other programs (bin, the icon theme, the menu) stay.
# Run as: DESTDIR=... cmake -DMANIFEST=<build>/install_manifest.txt -P uninstall.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${MANIFEST}")
  message(STATUS "Nothing to uninstall: ${MANIFEST} does not exist")
  return()
endif()
# Whole lines, Japanese file names included.
file(STRINGS "${MANIFEST}" files ENCODING UTF-8)
set(data_roots "")
foreach(f ${files})
  set(f "$ENV{DESTDIR}${f}")
  if(NOT IS_DIRECTORY "${f}" AND (EXISTS "${f}" OR IS_SYMLINK "${f}"))
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  # <...>/share/quillmoor/Data/...: the game's own folder tree.
  if(f MATCHES "^(.*/quillmoor)/Data/")
    list(APPEND data_roots "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES data_roots)
foreach(root ${data_roots})
  # Deepest folders first; a folder someone else put files in is kept.
  file(GLOB_RECURSE dirs LIST_DIRECTORIES true "${root}/*")
  list(SORT dirs ORDER DESCENDING)
  foreach(d ${dirs} "${root}")
    if(IS_DIRECTORY "${d}")
      execute_process(COMMAND rmdir "${d}" ERROR_QUIET) # fails, harmlessly, unless empty
    endif()
  endforeach()
endforeach()
file(REMOVE "${MANIFEST}")
