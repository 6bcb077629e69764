#pragma once
// Small readers of the game's state dump (scripts write it with `dump FILE`), through a real
// JSON parser.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mk::test {

namespace dumpjson {
using Json = nlohmann::ordered_json;

inline Json Parse(const std::string& text) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  return j.is_discarded() ? Json() : j;
}

// The first member called `name`, depth first in document order; null when there is none.
inline const Json* Find(const Json& j, const std::string& name) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == name) return &it.value();
      if (const Json* found = Find(it.value(), name)) return found;
    }
  } else if (j.is_array()) {
    for (const Json& child : j)
      if (const Json* found = Find(child, name)) return found;
  }
  return nullptr;
}

inline std::string Text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
}  // namespace dumpjson

// The first value of "name" in json, strings without their quotes; empty when absent.
inline std::string Field(const std::string& json, const std::string& name) {
  const dumpjson::Json doc = dumpjson::Parse(json);
  const dumpjson::Json* v = dumpjson::Find(doc, name);
  return v ? dumpjson::Text(*v) : std::string();
}

// The elements of the first array `key`, each as its own JSON text.
inline std::vector<std::string> Entries(const std::string& json, const std::string& key) {
  std::vector<std::string> out;
  const dumpjson::Json doc = dumpjson::Parse(json);
  const dumpjson::Json* v = dumpjson::Find(doc, key);
  if (v && v->is_array())
    for (const dumpjson::Json& e : *v) out.push_back(e.dump());
  return out;
}

}  // namespace mk::test
