#pragma once
// The device as SDL sees it: the per-user data folder, the preferred language, opening URLs.

#include <string>

#include "platform/host.h"
#include "platform/runtime.h"

namespace mk {

class SdlHost : public Host {
 public:
  // dataDir replaces the per-user folder when not empty; systemLang replaces the device language.
  SdlHost(Runtime& runtime, std::string dataDir, std::string systemLang);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void SetResolution(int, int, bool) override {}  // the window is made for the portrait canvas already
  void SetTargetFrameRate(int fps) override { frameRate_ = fps; }
  std::string DeviceLanguage() const override { return language_; }
  std::string PersistentDataPath() const override { return dataPath_; }
  std::string VersionName() const override;
  void OpenURL(const std::string& url) override;
  void Quit() override { runtime_.RequestQuit(); }
  // A headless run opens no browser: it reports the address on stderr instead.
  void SetHeadless(bool headless) { headless_ = headless; }

 private:
  Runtime& runtime_;
  std::string dataPath_, language_, error_;
  int frameRate_ = 60;
  bool headless_ = false;
};

}  // namespace mk
