#pragma once
// Music and sound effects, and the settings in their widgets.

#include <random>
#include <vector>

#include "game/state/Engine.h"
#include "platform/audio.h"
#include "platform/random.h"

namespace mk {

class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  AudioSource efxSource{AudioChannel::Effects};
  AudioSource musicSource{AudioChannel::Music};
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;
  // The settings panel's widgets (found by name when the controller is created).
  Toggle* toggleBGM = nullptr;
  Toggle* toggleEffect = nullptr;
  Toggle* toggleTest = nullptr;
  Toggle* toggleItemShow = nullptr;
  Dropdown* dropLang = nullptr;

  void OnAwake() override;
  // A soft tap for every press of a button, toggle or list.
  void Update(float dt) override;

  void StartBGM();
  void StopBGM();
  // Plays the clip whatever the effects switch says.
  void PlaySingle(const AudioClip& clip);
  // Plays the clip at a random pitch, only while effects are on.
  void SoundSfx(const AudioClip& clip);
  // One of the clips, each as likely, at a random pitch, whatever the effects switch says.
  void RandomizeSfx(const std::vector<const AudioClip*>& clips);

  // Take the value from their widget (the argument is not used) and store it.
  void BGMToggle(bool value);
  void SoundEffToggle(bool value);
  void TestModeToggle(bool value);
  void ItemShowToggle(bool value);
  void LangSelect(int value);

  // Pushes the settings into the widgets and starts or stops the music.
  void FileSetting();
  // Writes the settings file.
  void FileSettingSave();

  // The sale sound, for the floor's outputs: quiet, and at most one every kSaleGap seconds
  // of game time however many items are sold.
  void SaleSfx();
  static constexpr double kSaleGap = 0.3;

  // The device in use: the app's (Audio::current) or the silent one that notes every request.
  Audio& audio() { return *device_; }
  SilentAudio& silent() { return silent_; }
  // The game's shared generator (platform/random.h); tests reseed it through here.
  std::mt19937& random = Random::Generator();

 private:
  void BindWidgets();
  float RandomPitch();

  SilentAudio silent_;
  Audio* device_ = &silent_;
  double lastSale_ = -1e9;
  std::vector<int> heldTouches_;  // touches already down in the last frame
};

}  // namespace mk
