# CPack, before it packs: the portable archive is one folder holding the executable and the marker
# "portable.txt" beside it (the scroll then lives in that folder); the desktop's files are left out, as
# nothing installs them from there. Other packages are packed as installed.
if(NOT CPACK_GENERATOR STREQUAL "TGZ")
  return()
endif()
set(folder "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT EXISTS "${folder}/bin/ostmere")
  message(FATAL_ERROR "portable: no bin/ostmere in ${folder}")
endif()
file(RENAME "${folder}/bin/ostmere" "${folder}/ostmere")
file(REMOVE_RECURSE "${folder}/bin" "${folder}/share")
file(WRITE "${folder}/portable.txt"
  "This folder is a portable Ostmere: the scroll is kept in the folder \"save\" beside the program.\n"
  "Delete this file to keep it in your user data folder instead.\n")
