#pragma once
// Addresses and identifiers that are settings of the build (CMake cache variables), with the
// run-time override of the remote database address.

#include <string>

#ifndef MEKANOVA_FIREBASE_PATH
#define MEKANOVA_FIREBASE_PATH ""
#endif

namespace mk {

struct ServiceSettings {
  // The remote key-value database read by the version check; empty: no check. `--remote-db`
  // replaces it for one run.
  static inline std::string remoteDb = MEKANOVA_FIREBASE_PATH;
};

}  // namespace mk
