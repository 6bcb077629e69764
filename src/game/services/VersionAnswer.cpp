#include "game/services/VersionAnswer.h"

#include <nlohmann/json.hpp>

namespace mk {

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimJson(std::string_view s) {
  while (!s.empty() && IsJsonSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsJsonSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> DecodeJsonString(std::string_view json) {
  // A version is one short string: a body of another shape is not parsed at all.
  const std::string_view s = TrimJson(json);
  if (s.size() < 2 || s.front() != '"') return std::nullopt;
  const nlohmann::json value = nlohmann::json::parse(s, nullptr, /*allow_exceptions=*/false);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<std::string> VersionFromAnswer(const HttpResponse& answer) {
  if (!answer.received || answer.status < 200 || answer.status > 299) return std::nullopt;
  const std::string_view body = TrimJson(answer.body);
  if (body.empty() || body == "null") return std::nullopt;
  std::optional<std::string> text = DecodeJsonString(body);
  if (!text || text->size() > kMaxVersionText) return std::nullopt;
  for (unsigned char c : *text)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return text;
}

}  // namespace mk
