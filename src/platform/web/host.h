#pragma once
// The device as the browser sees it: the language, the persistent data folder (IDBFS), opening
// addresses, quitting.

#include <string>

#include "platform/host.h"
#include "platform/runtime.h"

namespace mk::web {

class WebHost : public Host {
 public:
  // language replaces the browser's when not empty.
  WebHost(Runtime& runtime, std::string dataPath, std::string language, std::string version);
  void SetResolution(int, int, bool) override {}  // the page's canvas is the portrait canvas already
  void SetTargetFrameRate(int) override {}        // the browser's animation frames set the pace
  std::string DeviceLanguage() const override { return language_; }
  std::string PersistentDataPath() const override { return dataPath_; }
  std::string VersionName() const override { return version_; }
  void OpenURL(const std::string& url) override;
  void Quit() override { runtime_.RequestQuit(); }

 private:
  Runtime& runtime_;
  std::string dataPath_, language_, version_;
};

}  // namespace mk::web
