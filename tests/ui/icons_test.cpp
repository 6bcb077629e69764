/*
 * Checks the icon pictures pixel by pixel, without starting the game. The tests walk the Icon
 * values as plain numbers, look at each name and picture, and then see that RegisterIcons files
 * them in a PictureRegistry without replacing what is there. The last test paints padlocks with
 * PaintPadlock into small pictures and reads single pixels to prove the order of the layers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ui/Icons.h"
#include "platform/picture.h"

namespace mk {
namespace {

// Icon values are used as 0 to kIconCount - 1, with kCount as the end mark, so an icon added
// before it is tested without further change.
constexpr int kIconCount = int(Icon::kCount);

// Compares alpha too, so a transparent pixel never passes for an opaque one of the same colour.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(IconsTest, EveryIconHasItsOwnNameAndAPictureOnAClearGround) {
  std::set<std::string> names;
  for (int i = 0; i < kIconCount; ++i) {
    const Icon icon = Icon(i);
    const std::string name = IconName(icon);
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << "two icons share the name";
    const Picture& p = IconPicture(icon);
    ASSERT_GT(p.width, 0);
    // The pixel count has to match the size before the corners are read, hence an ASSERT that ends
    // the test.
    ASSERT_EQ(p.pixels.size(), size_t(p.width) * size_t(p.height));
    bool painted = false;
    // One fully opaque pixel is enough; an empty or merely faint picture fails.
    for (uint32_t px : p.pixels) painted = painted || UnpackRgba(px).a == 255;
    EXPECT_TRUE(painted);
    // The button or badge under an icon shows through around it.
    for (auto [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
      EXPECT_EQ(PixelAt(p, x, y).a, 0) << "corner " << x << "," << y;
  }
}

// Covers the values in front of Icon::Build only, so the order of the enum matters: an icon with
// colours of its own must not be placed before Build.
TEST(IconsTest, GlyphsAreWhiteSoTheImageColourTintsThem) {
  for (int i = 0; i < int(Icon::Build); ++i) {
    SCOPED_TRACE(IconName(Icon(i)));
    int coloured = 0;
    for (uint32_t px : IconPicture(Icon(i)).pixels) {
      const Color c = UnpackRgba(px);
      // Clear pixels may hold any colour since they are not seen; half transparent edge pixels
      // must be white as well.
      if (c.a > 0 && (c.r != 255 || c.g != 255 || c.b != 255)) ++coloured;
    }
    EXPECT_EQ(coloured, 0);
  }
}

TEST(IconsTest, RegisteringPutsEachIconOnceUnderItsName) {
  PictureRegistry registry;
  registry.Put(IconName(Icon::Close), MakePicture(1, 1));  // a picture already there stays
  RegisterIcons(registry);
  EXPECT_EQ(registry.size(), size_t(kIconCount));
  // Width 1 proves that the placeholder put in first is still there; the loop below skips Close
  // for the same reason.
  EXPECT_EQ(registry.Get(IconName(Icon::Close))->width, 1);
  for (int i = 0; i < kIconCount; ++i) {
    if (Icon(i) == Icon::Close) continue;
    const Picture* p = registry.Get(IconName(Icon(i)));
    ASSERT_NE(p, nullptr) << IconName(Icon(i));
    EXPECT_EQ(p->pixels, IconPicture(Icon(i)).pixels) << IconName(Icon(i));
  }
  // Again: nothing is put, so no drawn copy is made to refresh.
  const int generation = registry.generation();
  RegisterIcons(registry);
  EXPECT_EQ(registry.generation(), generation);
}

TEST(IconsTest, PadlockLiesInLayersRimShackleBodyKeyhole) {
  const Color rim = Color::Rgb(0x102030), shackle = Color::Rgb(0x405060), body = Color::Rgb(0xA0B0C0),
              hole = Color::Rgb(0x000000);
  struct Case {
    const char* what;
    PadlockLook look;
    int x, y;  // a pixel well inside the part
    Color expected;
  };
  // With these numbers the parts overlap. Pixel (30, 50) lies about 20 from the ring's centre,
  // inside the shackle's band of 14.5 to 23.5, and also inside the body, which spans x 20 to 76
  // and y 42 to 86. It must come out in the body colour.
  const PadlockLook plain{.ring = {48, 40},
                          .ringRadius = 19,
                          .ringWidth = 9,
                          .shackle = shackle,
                          .body = {20, 42, 56, 44, 9},
                          .bodyColor = body,
                          .hole = {48, 60},
                          .holeRadius = 7,
                          .holeColor = hole,
                          .slot = {45, 60, 6, 14, 0}};
  PadlockLook rimmed = plain;
  rimmed.rim = rim;
  // The wider ring reaches to 26.5 from the centre (19 + 7.5) and the shackle to 23.5, so pixel
  // (47, 15), about 24.5 away, shows the rim alone.
  rimmed.rimRingWidth = 15;
  rimmed.rimBody = {16, 38, 64, 52, 10};
  PadlockLook noSlot = plain;
  // An empty slot paints nothing, so the body stays visible below the keyhole.
  noSlot.slot = {};
  const Case cases[] = {
      {"shackle top", plain, 47, 21, shackle},
      {"body over the shackle's lower half", plain, 30, 50, body},
      {"keyhole over the body", plain, 47, 59, hole},
      {"slot below the keyhole", plain, 47, 71, hole},
      {"no slot: body there", noSlot, 47, 71, body},
      {"rim outside the shackle", rimmed, 47, 15, rim},
      {"rim round the body", rimmed, 17, 70, rim},
      {"rimmed shackle keeps its colour", rimmed, 47, 21, shackle},
  };
  for (const Case& c : cases) {
    Picture p = MakePicture(96, 96);
    Raster r(p);
    PaintPadlock(r, c.look);
    const Color got = PixelAt(p, c.x, c.y);
    EXPECT_TRUE(SameColor(got, c.expected)) << c.what << ": got " << int(got.r) << "," << int(got.g) << ","
                                            << int(got.b) << "," << int(got.a);
  }
}

}  // namespace
}  // namespace mk
