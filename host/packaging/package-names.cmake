# CPack, per package: the portable archive is named for what it is.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGE_FILE_NAME "Ostmere-${CPACK_PACKAGE_VERSION}-Linux-portable")
endif()
