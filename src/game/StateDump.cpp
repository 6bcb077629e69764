#include "game/StateDump.h"

#include <cmath>
#include <cstdio>

#include "game/Engine.h"
#include "game/state/ClsData.h"
#include "game/state/IncomeHistory.h"

namespace mk {

std::string JsonWriter::Quote(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': o += "\\\""; break;
      case '\\': o += "\\\\"; break;
      case '\n': o += "\\n"; break;
      case '\r': o += "\\r"; break;
      case '\t': o += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += char(c);
        }
    }
  }
  return o + "\"";
}

void JsonWriter::Key(const std::string& key) {
  if (!first_.empty()) {
    if (!first_.back()) out_ += ",";
    first_.back() = false;
    out_ += "\n";
    out_.append(first_.size() * 2, ' ');
  }
  if (!key.empty()) out_ += Quote(key) + ": ";
}

void JsonWriter::BeginObject(const std::string& key) {
  Key(key);
  out_ += "{";
  first_.push_back(true);
}
void JsonWriter::EndObject() {
  first_.pop_back();
  out_ += "}";
}
void JsonWriter::BeginArray(const std::string& key) {
  Key(key);
  out_ += "[";
  first_.push_back(true);
}
void JsonWriter::EndArray() {
  first_.pop_back();
  out_ += "]";
}
void JsonWriter::Raw(const std::string& key, const std::string& rawValue) {
  Key(key);
  out_ += rawValue;
}
void JsonWriter::String(const std::string& key, const std::string& value) { Raw(key, Quote(value)); }
void JsonWriter::Float(const std::string& key, double v) {
  if (!std::isfinite(v)) return Raw(key, "null");
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  Raw(key, buf);
}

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
  for (auto& section : sections) section(w);
  w.EndObject();
  return w.str() + "\n";
}

}  // namespace mk
