#pragma once
// The game's icons: one painter each, painted once and kept, and put in the picture registry
// under their names. A screen shows an icon by naming it: style::Picture(..., IconName(Icon::Close)).
//
// Two looks live side by side: white glyphs that take the colour of the badge or tab they sit
// on (information panel, help pages, top-bar buttons), and coloured pictures for the menus,
// bars and popups. An icon that both show is painted in each look on purpose.

#include <cstdint>

#include "platform/picture.h"

namespace mk {

enum class Icon : uint8_t {
  // White glyphs on 96 px.
  InfoGlyph,
  SettingsGlyph,
  CloseGlyph,
  FactoryGlyph,
  BlueprintGlyph,
  LayoutGlyph,
  ClockGlyph,
  UserGlyph,
  CoinGlyph,
  DoubleGlyph,
  AdGlyph,
  GridGlyph,
  BuildGlyph,
  RotateGlyph,
  DeleteGlyph,
  ResearchGlyph,
  MoveGlyph,
  ChartGlyph,
  // Coloured pictures on 128 px; the "Dark" ones are for light backgrounds.
  Build,
  Rotate,
  Delete,
  Factory,
  FactoryDark,
  Research,
  Info,
  InfoDark,
  Close,
  Ok,
  Boost,
  // Padlocks: over a blueprint tile (gold), a research row (steel), a locked work cell
  // (light, on dark), an achievement badge (light, 128 px).
  LockGold,
  LockSteel,
  LockLight,
  LockBadge,
  // Clocks in ink: the factory card's build time and the research row's time.
  ClockMuted,
  ClockInk,
  kCount
};

// The registry name of an icon (IconName(Icon::Close)).
const char* IconName(Icon icon);

// The icon's picture, painted the first time it is asked for. Safe from any thread.
const Picture& IconPicture(Icon icon);

// Puts every icon that the registry does not hold yet.
void RegisterIcons(PictureRegistry& pictures);

// A padlock's shape and colours in pixels of the picture it is painted on: the shackle (a ring
// whose lower half the body covers), the body, the keyhole and its slot beneath. `rim`, when
// not transparent, outlines shackle and body in a darker colour first.
struct PadlockLook {
  struct Box {
    float x = 0, y = 0, w = 0, h = 0, radius = 0;
  };
  Vec2 ring;
  float ringRadius = 0, ringWidth = 0;
  Color shackle;
  Box body;
  Color bodyColor;
  Vec2 hole;
  float holeRadius = 0;
  Color holeColor;
  Box slot{};  // none when its height is 0; square corners when its radius is 0
  Color rim{0, 0, 0, 0};
  float rimRingWidth = 0;
  Box rimBody{};
};
// The one padlock painter: the icons above and pictures with a padlock in them (the cover of
// a factory that is not built).
void PaintPadlock(Raster& r, const PadlockLook& look);

}  // namespace mk
