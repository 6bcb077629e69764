#pragma once
// The game's sounds, all made in code: five short effects and a 24-second music loop
// (eight bars of warm pads, soft plucks and a light bass, C major, 80 beats a minute).
// Each clip is made the first time a device asks for its samples.

#include <string>

#include "platform/audio.h"

namespace mk {

struct SoundClips {
  static const AudioClip& Tap();               // any button: a short soft tick
  static const AudioClip& Build();             // a work cell is built: a thump and a chime
  static const AudioClip& Sale();              // an item is sold: a quiet coin
  static const AudioClip& ResearchDone();      // a rising arpeggio
  static const AudioClip& ConstructionDone();  // a small fanfare
  static const AudioClip& Music();             // loops without a seam

  static constexpr double kMusicSeconds = 24.0;

  // Makes every clip now (from any thread), rather than when each first plays.
  static void Prepare();

  // Writes a clip as a 16-bit mono WAV file, to listen to it outside the game; false with
  // the reason when it cannot.
  static bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error = nullptr);
};

}  // namespace mk
