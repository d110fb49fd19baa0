# The rewarded-video advert identifiers, as the advertising service issues them. Build settings:
# override any of them with -D at configure time. Included from game/CMakeLists.txt.
set(REDOUBT_ADS_APP_ID "ca-app-pub-5832671048216493~7419032586" CACHE STRING "Application identifier at the advertising service")
set(REDOUBT_ADS_REWARDED_UNIT_ID "ca-app-pub-5832671048216493/2950416738" CACHE STRING "Rewarded-video unit identifier")
set(REDOUBT_ADS_TEST_DEVICE_ID "6F3A9C21D84E07B5A1C3E92F4D6B8071" CACHE STRING "Test device (32 hexadecimal digits)")
set(REDOUBT_ADS_KEYWORD "war shooter game" CACHE STRING "Keyword of every ad request")
if(NOT REDOUBT_ADS_TEST_DEVICE_ID MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "REDOUBT_ADS_TEST_DEVICE_ID must be hexadecimal digits")
endif()
string(LENGTH "${REDOUBT_ADS_TEST_DEVICE_ID}" _ads_device_len)
if(NOT _ads_device_len EQUAL 32)
  message(FATAL_ERROR "REDOUBT_ADS_TEST_DEVICE_ID must be 32 hexadecimal digits")
endif()
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/services/ads_settings.cpp PROPERTIES COMPILE_DEFINITIONS
  "REDOUBT_ADS_APP_ID=\"${REDOUBT_ADS_APP_ID}\";REDOUBT_ADS_REWARDED_UNIT_ID=\"${REDOUBT_ADS_REWARDED_UNIT_ID}\";REDOUBT_ADS_TEST_DEVICE_ID=\"${REDOUBT_ADS_TEST_DEVICE_ID}\";REDOUBT_ADS_KEYWORD=\"${REDOUBT_ADS_KEYWORD}\"")
