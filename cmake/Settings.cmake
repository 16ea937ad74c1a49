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
# AdMob: the app id and the ad-unit ids (the defaults are AdMob's public test ids). A setting set
# to UNSET is left out of the build: the game then refuses to load that kind of ad. An empty
# unit id is kept as the empty text (the shipped rewarded video has none).
set(SNOWLARK_ADMOB_APP_ID "ca-app-pub-3940256099942544~3347511713" CACHE STRING "AdMob app id")
set(SNOWLARK_AD_UNIT_BANNER_ID "ca-app-pub-3940256099942544/6300978111" CACHE STRING "AdMob unit id of the bottom banner")
set(SNOWLARK_AD_UNIT_BANNER_RECTANGLE_ID "ca-app-pub-3940256099942544/6300978112" CACHE STRING "AdMob unit id of the medium rectangle")
set(SNOWLARK_AD_UNIT_REWARD_VIDEO_ID "" CACHE STRING "AdMob unit id of the rewarded video (empty in the shipped game)")
set(SNOWLARK_AD_UNIT_INTERSTITIAL_ID "ca-app-pub-3940256099942544/1033173712" CACHE STRING "AdMob unit id of the interstitial")
# Google Play Games leaderboard of best scores, and the Flurry analytics key (20 upper-case
# letters and digits).
set(SNOWLARK_LEADERBOARD_ID "CgkIsnowlarkEAIQAQ" CACHE STRING "Leaderboard id of the best scores")
# The online leaderboard (snowlark-server) the desktop submits to, e.g. http://lark.example:8080;
# empty: none unless --leaderboard names one. The page always uses its own origin unless told.
set(SNOWLARK_LEADERBOARD_SERVER "" CACHE STRING "Address of the online leaderboard server for the desktop")
set(SNOWLARK_FLURRY_API_KEY "Q7M2K9X4T1B8N5V3R6C0" CACHE STRING "Flurry analytics API key")
# The store page the rating prompt opens.
set(SNOWLARK_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=jp.quillmoth.snowlark" CACHE STRING "Store page of the game")
mark_as_advanced(SNOWLARK_ADMOB_APP_ID SNOWLARK_AD_UNIT_BANNER_ID SNOWLARK_AD_UNIT_BANNER_RECTANGLE_ID SNOWLARK_AD_UNIT_REWARD_VIDEO_ID
                 SNOWLARK_AD_UNIT_INTERSTITIAL_ID SNOWLARK_LEADERBOARD_ID SNOWLARK_FLURRY_API_KEY)

# Checks a setting against its form and sets <name>_CXX to a C++ expression for it: the quoted
# text, or nullptr when it is UNSET and may be. The value is never shown.
function(snowlark_id_setting name pattern form may_be_unset)
  set(value "${${name}}")
  if(may_be_unset AND value STREQUAL "UNSET")
    set(${name}_CXX "nullptr" PARENT_SCOPE)
    return()
  endif()
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${name} must be ${form}")
  endif()
  set(${name}_CXX "\"${value}\"" PARENT_SCOPE)
endfunction()
snowlark_id_setting(SNOWLARK_ADMOB_APP_ID "^ca-app-pub-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]~[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$"
                    "ca-app-pub-, 16 digits, a tilde and 10 digits, or UNSET" ON)
set(ad_unit_form "^ca-app-pub-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]/[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
set(ad_unit_text "ca-app-pub-, 16 digits, a slash and 10 digits, or UNSET")
snowlark_id_setting(SNOWLARK_AD_UNIT_BANNER_ID "${ad_unit_form}" "${ad_unit_text}" ON)
snowlark_id_setting(SNOWLARK_AD_UNIT_BANNER_RECTANGLE_ID "${ad_unit_form}" "${ad_unit_text}" ON)
snowlark_id_setting(SNOWLARK_AD_UNIT_INTERSTITIAL_ID "${ad_unit_form}" "${ad_unit_text}" ON)
snowlark_id_setting(SNOWLARK_AD_UNIT_REWARD_VIDEO_ID "(^$)|(${ad_unit_form})" "empty, ${ad_unit_text}" ON)
snowlark_id_setting(SNOWLARK_LEADERBOARD_ID "^[A-Za-z0-9_-]+$" "letters, digits, - and _" OFF)
snowlark_id_setting(SNOWLARK_FLURRY_API_KEY "^[A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9]$"
                    "20 upper-case letters and digits" OFF)
if(NOT SNOWLARK_STORE_PAGE_URL MATCHES "^https://[A-Za-z0-9./?=_&-]+$")
  message(FATAL_ERROR "SNOWLARK_STORE_PAGE_URL must be an https address")
endif()
# Where a shared run's link points: the page that plays it, the run following as "#run=...".
set(SNOWLARK_SHARE_LINK_BASE "https://quillmoth.example/snowlark/" CACHE STRING "Address of the page a shared run's link opens")
if(NOT SNOWLARK_SHARE_LINK_BASE MATCHES "^https?://[A-Za-z0-9.:/_~-]+$")
  message(FATAL_ERROR "SNOWLARK_SHARE_LINK_BASE must be an http or https address without a query or a fragment")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/engine/BuildSettings.h @ONLY)
