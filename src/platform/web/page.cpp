#include "platform/web/page.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace mk::web {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void (*gReady)(bool) = nullptr;

}  // namespace

std::string UrlDecode(const std::string& t) {
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '+') {
      out += ' ';
    } else if (t[i] == '%' && i + 2 < t.size() && HexValue(t[i + 1]) >= 0 && HexValue(t[i + 2]) >= 0) {
      out += char(HexValue(t[i + 1]) * 16 + HexValue(t[i + 2]));
      i += 2;
    } else {
      out += t[i];
    }
  }
  return out;
}

std::map<std::string, std::string> ParseFragment(const std::string& fragment) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  while (pos <= fragment.size()) {
    size_t amp = fragment.find('&', pos);
    if (amp == std::string::npos) amp = fragment.size();
    const std::string part = fragment.substr(pos, amp - pos);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      if (eq == std::string::npos) out[UrlDecode(part)] = "";
      else out[UrlDecode(part.substr(0, eq))] = UrlDecode(part.substr(eq + 1));
    }
    pos = amp + 1;
  }
  return out;
}

// The strings cross as UTF-8 in memory the C side frees; nothing of them is evaluated.
EM_JS(char*, mk_js_fragment, (), {
  var h = window.location.hash || "";
  if (h.charAt(0) == "#") h = h.substring(1);
  return allocateUTF8(h);
});

EM_JS(char*, mk_js_language, (), {
  var l = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
  return allocateUTF8(String(l));
});

EM_JS(void, mk_js_open, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

EM_JS(void, mk_js_console, (const char* line, int error), {
  var s = UTF8ToString(line);
  if (error) console.error(s); else console.log(s);
});

EM_JS(void, mk_js_mount, (const char* folder), {
  var f = UTF8ToString(folder);
  try { FS.mkdir(f); } catch (e) {}
  FS.mount(IDBFS, {}, f);
  Module.mkStorage = { busy: false, again: false };
});

EM_JS(void, mk_js_load, (), {
  FS.syncfs(true, function(err) {
    if (err) console.error("mekanova: the saved game could not be read from the browser's storage: " + err);
    Module._mk_web_storage_loaded(err ? 0 : 1);
  });
});

EM_JS(void, mk_js_sync, (), {
  var s = Module.mkStorage;
  if (!s) return;
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  var run = function() {
    s.again = false;
    FS.syncfs(false, function(err) {
      if (err) console.error("mekanova: the game could not be saved to the browser's storage: " + err);
      if (s.again) run(); else s.busy = false;
    });
  };
  run();
});

EM_JS(int, mk_js_synced, (), {
  var s = Module.mkStorage;
  return (!s || (!s.busy && !s.again)) ? 1 : 0;
});

std::string Fragment() {
  char* s = mk_js_fragment();
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

std::string BrowserLanguage() {
  char* s = mk_js_language();
  std::string l = s ? s : "";
  std::free(s);
  // "ja-JP" -> "ja"; the game's own table decides what it does with a language it lacks.
  l = l.substr(0, l.find_first_of("-_"));
  for (char& c : l) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return l.empty() ? "en" : l;
}

void OpenUrl(const std::string& url) {
  // Only web addresses leave the game (a javascript: address would run in this page).
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
  mk_js_open(url.c_str());
}

void ConsoleLine(const std::string& line, bool error) { mk_js_console(line.c_str(), error ? 1 : 0); }

double NowMs() { return emscripten_get_now(); }

void MountStorage(const std::string& folder) { mk_js_mount(folder.c_str()); }

void LoadStorage(void (*ready)(bool)) {
  gReady = ready;
  mk_js_load();
}

void RequestSync() { mk_js_sync(); }
bool Synced() { return mk_js_synced() != 0; }

}  // namespace mk::web

extern "C" EMSCRIPTEN_KEEPALIVE void mk_web_storage_loaded(int ok) {
  if (auto ready = mk::web::gReady) {
    mk::web::gReady = nullptr;
    ready(ok != 0);
  }
}
