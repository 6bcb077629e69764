#pragma once
// Reading the remote database's answer to the version question: the body of
// GET <database>/Fversion.json is the value as JSON, a string such as "1.4.2" with its quotes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace mk {

// Longest version text accepted; anything longer is not a version and is ignored.
inline constexpr size_t kMaxVersionText = 32;

// The value of a JSON text that is exactly one string (white space around allowed), escapes
// decoded to UTF-8; nullopt for anything else.
std::optional<std::string> DecodeJsonString(std::string_view json);

// The version text of an answer; nullopt when there was no answer, the status is not 2xx, the
// body is empty or null, or the value is not a string of at most kMaxVersionText bytes without
// control characters.
std::optional<std::string> VersionFromAnswer(const HttpResponse& answer);

}  // namespace mk
