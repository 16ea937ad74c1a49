# Deployment settings: identifiers of outside services and the save cipher's key and IV.
# They are compiled into one generated header and never printed.
set(SNOWLARK_VERSION_TEXT "${PROJECT_VERSION}" CACHE STRING "Version text shown to the player")
# The maker's web host, without scheme or path: the about panel opens its pages over HTTPS.
set(SNOWLARK_MAKER_WEB_HOST "quillmoth.example" CACHE STRING "Host of the maker's web pages")

# The save file's AES-128 key and CBC IV: their 16 ASCII bytes are the key and the IV. A save file
# can only be read back by a build with the values that wrote it. Checked here, never echoed.
set(SNOWLARK_SAVE_AES_KEY "WinterLarkPlumes" CACHE STRING "Save file AES key: 16 ASCII letters")
set(SNOWLARK_SAVE_AES_IV "Snow2Drift7Hill9" CACHE STRING "Save file AES IV: 16 ASCII letters and digits")
mark_as_advanced(SNOWLARK_SAVE_AES_KEY SNOWLARK_SAVE_AES_IV)
# Fails the configuration when a cipher setting does not have its form; the value is not shown.
function(snowlark_check_cipher_setting name pattern form)
  string(LENGTH "${${name}}" length)
  if(NOT length EQUAL 16 OR NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} must be exactly 16 ${form}")
  endif()
endfunction()
snowlark_check_cipher_setting(SNOWLARK_SAVE_AES_KEY "^[A-Za-z]+$" "ASCII letters")
snowlark_check_cipher_setting(SNOWLARK_SAVE_AES_IV "^[A-Za-z0-9]+$" "ASCII letters and digits")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/engine/BuildSettings.h @ONLY)
