#pragma once
// The addresses the rate and privacy buttons open: settings of the build (see game/CMakeLists.txt).
#ifndef REDOUBT_STORE_PAGE_PREFIX
#error "REDOUBT_STORE_PAGE_PREFIX is a build setting"
#endif
#ifndef REDOUBT_PRIVACY_POLICY_URL
#error "REDOUBT_PRIVACY_POLICY_URL is a build setting"
#endif

// The store's details page of an app: this prefix followed by the app's store identifier.
inline constexpr const char* kStorePagePrefix = REDOUBT_STORE_PAGE_PREFIX;
inline constexpr const char* kPrivacyPolicyUrl = REDOUBT_PRIVACY_POLICY_URL;
