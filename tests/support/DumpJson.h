#pragma once
// Small readers of the game's state dump (scripts write it with `dump FILE`).

#include <regex>
#include <string>
#include <vector>

namespace mk::test {

// The first value of "name" in json, without quotes; empty when absent.
inline std::string Field(const std::string& json, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + name + "\": \"?([^\",\\n]*)\"?"))) return {};
  return m[1];
}

// The objects of the top-level array `key`, each as its own text.
inline std::vector<std::string> Entries(const std::string& json, const std::string& key) {
  std::vector<std::string> out;
  size_t at = json.find("\"" + key + "\": [");
  if (at == std::string::npos) return out;
  at = json.find('[', at) + 1;
  int depth = 0;
  size_t start = 0;
  for (size_t i = at; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {  // skip strings, which may hold braces
      for (++i; i < json.size() && json[i] != '"'; ++i)
        if (json[i] == '\\') ++i;
      continue;
    }
    if (c == '{' && depth++ == 0) start = i;
    if (c == '}' && --depth == 0) out.push_back(json.substr(start, i - start + 1));
    if (c == ']' && depth == 0) break;
  }
  return out;
}

}  // namespace mk::test
