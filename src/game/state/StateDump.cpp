/*
 * Writes the game's state as one indented JSON text. JsonWriter grows a tree and keeps a stack of
 * the containers still open; each value goes into the innermost one, so every Begin needs its End.
 * The Put overloads choose the JSON form by C++ type, and StateDump::Json runs them over the field
 * list before adding the other sections.
 */
#include "game/state/StateDump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/state/Engine.h"
#include "game/state/ClsData.h"
#include "game/state/IncomeHistory.h"

namespace mk {

JsonWriter::JsonWriter() : root_(nullptr) {}

// Inside an array the key is ignored, which is why elements are written with an empty one. Inside
// an object, a key used twice overwrites its first value.
JsonWriter::Json& JsonWriter::Slot(const std::string& key) {
  if (open_.empty()) return root_;
  Json& parent = *open_.back();
  if (parent.is_array()) {
    parent.push_back(nullptr);
    return parent.back();
  }
  return parent[key];
}

void JsonWriter::Put(const std::string& key, Json value) { Slot(key) = std::move(value); }

void JsonWriter::BeginObject(const std::string& key) {
  Json& j = Slot(key);
  j = Json::object();
  open_.push_back(&j);  // nothing is added to its parent while it is open: the address holds
}
void JsonWriter::EndObject() { open_.pop_back(); }
void JsonWriter::BeginArray(const std::string& key) {
  Json& j = Slot(key);
  j = Json::array();
  open_.push_back(&j);
}
void JsonWriter::EndArray() { open_.pop_back(); }

// NaN and infinity become null, as JSON has no form for them. Whole values lose their fraction,
// 3.0 giving 3; below 9e15 a double still holds every integer exactly.
void JsonWriter::Float(const std::string& key, double v) {
  if (!std::isfinite(v)) return Put(key, nullptr);
  if (v == std::floor(v) && std::fabs(v) < 9e15) return Put(key, static_cast<long long>(v));
  // Nine significant digits: a float's own precision, not its double's noise.
  char buf[40];
  // The float 0.1 is 0.10000000149011612 as a double and comes out as 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", v);
  Put(key, std::strtod(buf, nullptr));
}

std::string JsonWriter::str() const { return root_.dump(2); }

namespace {
void Put(JsonWriter& w, const char* k, bool v) { w.Bool(k, v); }
void Put(JsonWriter& w, const char* k, int v) { w.Int(k, v); }
void Put(JsonWriter& w, const char* k, float v) { w.Float(k, v); }
void Put(JsonWriter& w, const char* k, const Decimal& v) { w.String(k, v.ToString()); }
void Put(JsonWriter& w, const char* k, const std::string& v) { w.String(k, v); }
void Put(JsonWriter& w, const char* k, const ClsData::BoolArray17& v) {
  w.BeginArray(k);
  for (bool b : v) w.Bool({}, b);
  w.EndArray();
}
void Put(JsonWriter& w, const char* k, const ClsData::CellMarks& v) {
  w.BeginObject(k);
  for (auto& [idx, on] : v) w.Bool(std::to_string(idx), on);
  w.EndObject();
}
void Put(JsonWriter& w, const char* k, const ClsData::StringList& v) {
  w.BeginArray(k);
  for (auto& s : v) w.String({}, s);
  w.EndArray();
}
}  // namespace

std::string StateDump::Json() {
  JsonWriter w;
  w.BeginObject();
  w.BeginObject("ClsData");
// Each entry of the list expands to one Put under the field's own name, so a field of a new type
// needs an overload above.
#define MK_CLSDATA_FIELD(type, name, init) Put(w, #name, ClsData::name);
#include "game/state/ClsDataFields.def"
#undef MK_CLSDATA_FIELD
  w.EndObject();
  IncomeHistory::Dump(w);
  // Where the floor camera looks: a drag or a key moves it.
  if (Engine::runtime) {
    const Camera& cam = Engine::runtime->scene().camera;
    w.BeginObject("Camera");
    w.Float("x", cam.position.x);
    w.Float("y", cam.position.y);
    w.Float("size", cam.orthographicSize);
    w.EndObject();
  }
  // Each section writes into the outer object and must close whatever it opens, or the EndObject
  // below would close the wrong container.
  for (auto& section : sections) section(w);
  w.EndObject();
  return w.str() + "\n";
}

}  // namespace mk
