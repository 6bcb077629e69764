#include "platform/web/host.h"

#include <utility>

#include "platform/web/page.h"

namespace mk::web {

WebHost::WebHost(Runtime& runtime, std::string dataPath, std::string language, std::string version)
    : runtime_(runtime), dataPath_(std::move(dataPath)), language_(std::move(language)), version_(std::move(version)) {
  if (language_.empty()) language_ = BrowserLanguage();
}

void WebHost::OpenURL(const std::string& url) { OpenUrl(url); }

}  // namespace mk::web
