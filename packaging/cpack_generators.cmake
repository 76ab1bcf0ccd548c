# Read by CPack for each package it makes: the parts of the installation that package holds.
# Debian keeps a package's licence in its copyright file, beside a Debian changelog; an RPM
# keeps it under /usr/share/licenses, marked as its licence, and has a changelog of its own.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_JACKREPORT_BINARY_DIR};jackreport;program;/"
    "${CPACK_JACKREPORT_BINARY_DIR};jackreport;debian;/")
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_JACKREPORT_BINARY_DIR};jackreport;program;/"
    "${CPACK_JACKREPORT_BINARY_DIR};jackreport;licence;/")
endif()
