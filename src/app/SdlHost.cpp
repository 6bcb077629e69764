/*
 * Settles the data folder and language once, at construction, so later calls only return stored
 * values, and passes web addresses on to SDL.
 */
#include "app/SdlHost.h"

#include <cstdio>

#include <SDL.h>

namespace mk {

SdlHost::SdlHost(Runtime& runtime, std::string dataDir, std::string systemLang)
    : runtime_(runtime), dataPath_(std::move(dataDir)), language_(std::move(systemLang)) {
  if (dataPath_.empty()) {
    char* pref = SDL_GetPrefPath("Mekanova", "Mekanova");
    // The early return leaves language_ unresolved, so check ok() before using the host.
    if (!pref) {
      error_ = std::string("no per-user data folder: ") + SDL_GetError();
      return;
    }
    // SDL ends this path with a separator, which the loop below strips.
    dataPath_ = pref;
    SDL_free(pref);
  }
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
  if (language_.empty()) {
    language_ = "en";
    // Most preferred comes first; one SDL_free releases the strings too, so copy before it.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
      if (locales[0].language) language_ = locales[0].language;
      SDL_free(locales);
    }
  }
}

std::string SdlHost::VersionName() const { return MEKANOVA_VERSION; }

void SdlHost::OpenURL(const std::string& url) {
  // Only web addresses leave the game; anything else could start a local program.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
  if (headless_) {
    std::fprintf(stderr, "mekanova: open %s\n", url.c_str());
    return;
  }
  SDL_OpenURL(url.c_str());
}

}  // namespace mk
