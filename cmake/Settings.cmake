# Deployment settings: identifiers of outside services and the save cipher's key and IV.
# They are compiled into one generated header and never printed.
set(SNOWLARK_VERSION_TEXT "${PROJECT_VERSION}" CACHE STRING "Version text shown to the player")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/engine/BuildSettings.h @ONLY)
