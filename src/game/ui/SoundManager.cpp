#include "game/ui/SoundManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "game/ui/SoundClips.h"

namespace mk {

namespace {

void Log(const char* line, const std::exception& e) { Com01::ShowLog(std::string(line) + e.what(), true, 1); }

template <class W>
W* Widget(const char* name) {
  Node* n = Engine::runtime ? Engine::scene().Find(name) : nullptr;
  return n ? n->Get<W>() : nullptr;
}

// The widget of a field, looked up again while the field is empty (a panel built later).
template <class W>
W& Need(W*& field, const char* name) {
  if (!field) field = Widget<W>(name);
  if (!field) throw std::runtime_error(std::string("no widget ") + name);
  return *field;
}

bool AnyOpenList(const Node& n) {
  if (!n.active || n.destroyed()) return false;
  if (const Dropdown* d = n.Get<Dropdown>(); d && d->expanded) return true;
  for (const auto& c : n.children())
    if (AnyOpenList(*c)) return true;
  return false;
}

// True when a press at the point reaches a control that answers it, as the runtime decides.
bool PressesControl(const Runtime& runtime, Vec2 at) {
  Scene& scene = Engine::scene();
  if (AnyOpenList(scene.canvas())) return true;  // an open list takes the next tap
  for (Node* n = runtime.HitTestCanvas(at); n; n = n->parent()) {
    if (const Button* b = n->Get<Button>()) return b->interactable;
    if (const Toggle* t = n->Get<Toggle>()) return t->interactable;
    if (n->Get<Dropdown>()) return true;
  }
  return false;
}

}  // namespace

void SoundManager::OnAwake() {
  device_ = Audio::current ? Audio::current : &silent_;
  efxSource.device = device_;
  musicSource.device = device_;
  musicSource.clip = &SoundClips::Music();
  musicSource.loop = true;
  BindWidgets();
  // In the background the game stands still, and so does its sound.
  if (Engine::runtime)
    Engine::runtime->onPause.push_back([](bool background) {
      if (SoundManager::instance) SoundManager::instance->audio().SetPaused(background);
    });
}

void SoundManager::BindWidgets() {
  toggleBGM = Widget<Toggle>("toggleBGM");
  toggleEffect = Widget<Toggle>("toggleEffect");
  toggleTest = Widget<Toggle>("toggleTest");
  toggleItemShow = Widget<Toggle>("toggleItemShow");
  dropLang = Widget<Dropdown>("dropLang");
}

void SoundManager::Update(float) {
  if (duplicate || !Engine::runtime) return;
  // The device opens after the first picture (so it never holds up the window); what was asked
  // of the silent stand-in until then moves over.
  if (Audio::current && device_ != Audio::current) {
    const bool music = musicSource.isPlaying();
    device_ = efxSource.device = musicSource.device = Audio::current;
    if (music) musicSource.Play();
  }
  const Runtime& runtime = *Engine::runtime;
  bool pressed = false;
  std::vector<int> held;
  for (const Touch& t : Engine::runtime->input().touches) {
    const bool wasDown = std::find(heldTouches_.begin(), heldTouches_.end(), t.id) != heldTouches_.end();
    if (t.phase != TouchPhase::Ended) held.push_back(t.id);
    // A touch new this frame (begun, or begun and ended within it) that began on a widget.
    if (wasDown || !t.overUi) continue;
    if (!pressed && PressesControl(runtime, t.startPos)) pressed = true;
  }
  heldTouches_ = std::move(held);
  if (pressed) SoundSfx(SoundClips::Tap());
}

float SoundManager::RandomPitch() {
  return Random::Float(lowPitchRange, highPitchRange);
}

void SoundManager::StartBGM() { musicSource.Play(); }

void SoundManager::StopBGM() { musicSource.Stop(); }

void SoundManager::PlaySingle(const AudioClip& clip) {
  efxSource.clip = &clip;
  efxSource.Play();
}

void SoundManager::SoundSfx(const AudioClip& clip) {
  if (!ClsData::G_SoundEffectFlag) return;
  efxSource.pitch = RandomPitch();
  efxSource.clip = &clip;
  efxSource.Play();
}

void SoundManager::RandomizeSfx(const std::vector<const AudioClip*>& clips) {
  if (clips.empty()) return;
  const AudioClip* clip = clips[size_t(Random::Int(0, int(clips.size()) - 1))];
  if (!clip) return;
  efxSource.pitch = RandomPitch();
  efxSource.clip = clip;
  efxSource.Play();
}

void SoundManager::SaleSfx() {
  if (Engine::runtime) {
    const double now = Engine::time();
    if (now - lastSale_ < kSaleGap) return;
    lastSale_ = now;
  }
  SoundSfx(SoundClips::Sale());
}

void SoundManager::BGMToggle(bool) {
  try {
    const bool on = Need(toggleBGM, "toggleBGM").isOn;
    if (on == ClsData::G_SoundBgmFlag) return;
    ClsData::G_SoundBgmFlag = on;
    FileSettingSave();
    if (on) StartBGM();
    else StopBGM();
  } catch (const std::exception& e) {
    Log("ClsSetting::BGMToggle error=", e);
  }
}

void SoundManager::SoundEffToggle(bool) {
  try {
    const bool on = Need(toggleEffect, "toggleEffect").isOn;
    if (on == ClsData::G_SoundEffectFlag) return;
    ClsData::G_SoundEffectFlag = on;
    FileSettingSave();
  } catch (const std::exception& e) {
    Log("ClsSetting::SoundEffToggle error=", e);
  }
}

void SoundManager::TestModeToggle(bool) {
  try {
    const bool on = Need(toggleTest, "toggleTest").isOn;
    if (on == ClsData::G_TestMode) return;
    ClsData::G_TestMode = on;
    FileSettingSave();
  } catch (const std::exception& e) {
    Log("ClsSetting::TestModeToggle error=", e);
  }
}

void SoundManager::ItemShowToggle(bool) {
  try {
    const bool on = Need(toggleItemShow, "toggleItemShow").isOn;
    if (on == ClsData::G_ItemShowMode) return;
    ClsData::G_ItemShowMode = on;
    FileSettingSave();
  } catch (const std::exception& e) {
    Log("ClsSetting::NoShowToggle error=", e);
  }
}

void SoundManager::LangSelect(int) {
  try {
    // Stored only: the texts were built at start-up and change with the next launch.
    const int lang = Need(dropLang, "dropLang").value;
    if (lang == ClsData::G_LangSelect) return;
    ClsData::G_LangSelect = lang;
    FileSettingSave();
  } catch (const std::exception& e) {
    Log("ClsSetting::LangSelect error=", e);
  }
}

void SoundManager::FileSetting() {
  try {
    BindWidgets();
    // The widgets take the values without telling their handlers, so nothing is written. A
    // language the list does not have (a damaged file) shows as English, which the texts use.
    if (dropLang) {
      const int lang = ClsData::G_LangSelect;
      dropLang->SetValueWithoutNotify(lang >= 0 && lang < int(dropLang->options.size()) ? lang : 0);
    }
    if (toggleEffect) toggleEffect->SetIsOnWithoutNotify(ClsData::G_SoundEffectFlag);
    if (ClsData::G_SoundBgmFlag) {
      StartBGM();
      if (toggleBGM) toggleBGM->SetIsOnWithoutNotify(true);
    } else {
      StopBGM();
      if (toggleBGM) toggleBGM->SetIsOnWithoutNotify(false);
    }
    if (toggleTest) toggleTest->SetIsOnWithoutNotify(ClsData::G_TestMode);
    if (toggleItemShow) toggleItemShow->SetIsOnWithoutNotify(ClsData::G_ItemShowMode);
  } catch (const std::exception& e) {
    Log("ClsBtnClick::FileSetting=", e);
  }
}

void SoundManager::FileSettingSave() {
  try {
    std::string text;
    text += ClsData::G_SoundBgmFlag ? "1" : "0";
    text += ClsData::G_SoundEffectFlag ? "1" : "0";
    // One digit, as the reader expects; a number that has none would shift the fields after it.
    const int lang = ClsData::G_LangSelect;
    text += lang >= 0 && lang <= 9 ? char('0' + lang) : '0';
    text += ClsData::G_TestMode ? "1" : "0";
    text += "1";
    text += ClsData::G_ItemShowMode ? "1" : "0";
    SaveFile::Write(ClsData::G_RootPAthpersistentDataPath + savefile::kSettings, {text}, "ClsSetting::WriteG_FileGame error=");
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsSetting::WriteG_FileGame error=") + e.what(), true, 1);
  }
}

}  // namespace mk
