#pragma once
// The game's state as JSON, every shared field under its own name: for scripted runs and tests.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mk {

// Builds the dump's document in order: objects and arrays opened and closed as they are
// written, every value under its key (no key inside an array).
class JsonWriter {
 public:
  JsonWriter();
  void BeginObject(const std::string& key = {});
  void EndObject();
  void BeginArray(const std::string& key = {});
  void EndArray();
  void String(const std::string& key, const std::string& value) { Put(key, value); }
  void Bool(const std::string& key, bool v) { Put(key, v); }
  void Int(const std::string& key, long long v) { Put(key, v); }
  // Whole values are written as integers (as they read); not-a-number and infinities as null.
  void Float(const std::string& key, double v);
  std::string str() const;

 private:
  using Json = nlohmann::ordered_json;
  void Put(const std::string& key, Json value);
  Json& Slot(const std::string& key);
  Json root_;
  std::vector<Json*> open_;
};

struct StateDump {
  // Further sections (floor, factory list, research list) register here as they are built.
  static inline std::vector<std::function<void(JsonWriter&)>> sections;
  static std::string Json();
};

}  // namespace mk
