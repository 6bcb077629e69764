#pragma once
// Addresses and identifiers that are settings of the build (CMake cache variables), with the
// run-time override of the remote database address.

#include <string>

#ifndef MEKANOVA_FIREBASE_PATH
#define MEKANOVA_FIREBASE_PATH ""
#endif
#ifndef MEKANOVA_APP_URL
#define MEKANOVA_APP_URL ""
#endif
#ifndef MEKANOVA_PROMO_URL
#define MEKANOVA_PROMO_URL ""
#endif

namespace mk {

struct ServiceSettings {
  // The remote key-value database read by the version check; empty: no check. `--remote-db`
  // replaces it for one run.
  static inline std::string remoteDb = MEKANOVA_FIREBASE_PATH;
  // The game's own store page, opened by the update popup's OK.
  static inline std::string appUrl = MEKANOVA_APP_URL;
  // The store page of the other app that the promotion bubble advertises; empty: no bubble.
  static inline std::string promoUrl = MEKANOVA_PROMO_URL;
  // Time-outs of the version check's request. A slow network must not hold the check open
  // for long; tests shorten them.
  static inline long versionConnectTimeoutMs = 5000;
  static inline long versionTotalTimeoutMs = 10000;
};

}  // namespace mk
