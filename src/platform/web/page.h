#pragma once
// What the page gives the game and takes from it: the options in the address's fragment
// (`mekanova.html#lang=ja&script=...`), lines on the browser's console, the device language,
// opening an address, the browser's back button, persistent storage (IDBFS) for the saves.

#include <map>
#include <optional>
#include <string>

namespace mk::web {

// The fragment split at "&" into name=value pairs, each value URL-decoded ("%XX", "+" a
// blank). A name without "=" maps to "". It is the page user's own input: the game reads it
// as data only (options, script lines), nothing of it is ever run as code.
std::map<std::string, std::string> ParseFragment(const std::string& fragment);
// "%41" -> "A", "+" -> " "; a "%" not followed by two hex digits stays as it is.
std::string UrlDecode(const std::string& text);

// The address's fragment without "#", or "".
std::string Fragment();
// The browser's first preferred language as a two-letter code ("en" when it has none).
std::string BrowserLanguage();
// Opens an http(s) address in a new tab, without a way back to this page; other addresses are ignored.
void OpenUrl(const std::string& url);
// One line on the browser's console (console.log, or console.error when `error`).
void ConsoleLine(const std::string& line, bool error = false);
// Milliseconds since the page's navigation began (performance.now()).
double NowMs();

// Persistent storage: the IDBFS folder mounted at `folder`. Load copies what the browser keeps
// into it and then calls `ready` (false with a console line when the storage could not be read:
// the game then starts without saves, as on a first start). RequestSync copies the folder back,
// soon; requests during a copy are folded into one more copy after it. Synced() is true when no
// copy is running or waiting.
void MountStorage(const std::string& folder);
void LoadStorage(void (*ready)(bool ok));
void RequestSync();
bool Synced();

}  // namespace mk::web
