// The main window's settings and the eye icon drawn from its pixel table.
#include <gtest/gtest.h>

#include "app.hpp"

using namespace ostmere;

// Pins the main window's fixed settings and compares the generated icon, pixel by pixel, with a
// picture drawn in text. Neither test opens a window.
TEST(Window, Settings) {
  auto w = app::main_window();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Ostmere");
  EXPECT_EQ(w.inner.width, 1440);
  EXPECT_EQ(w.inner.height, 900);
  EXPECT_EQ(w.minimum.width, 880);
  EXPECT_EQ(w.minimum.height, 620);
  EXPECT_EQ(w.background_rgb, 0xF6F3ECu);
  EXPECT_EQ(w.start_path, "/index.html");
  EXPECT_EQ(w.icon_size, 16);
}

TEST(Window, EyeIconPixels) {
  auto rgba = app::window_icon();
  // Four bytes per pixel, row by row from the top. The pixel at x 5, y 4 starts at (4 * 16 + 5) *
  // 4 = 276.
  ASSERT_EQ(rgba.size(), 16u * 16u * 4u);
  std::string drawn;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const auto* p = &rgba[(y * 16 + x) * 4];
      EXPECT_EQ(p[3], 255);
      if (p[0] == 0x11 && p[1] == 0x11 && p[2] == 0x11) {
        drawn += 'X';
      } else {
        // Every pixel that is not dark must have exactly the window's background colour, 0xF6F3EC,
        // so any third colour fails.
        EXPECT_TRUE(p[0] == 0xF6 && p[1] == 0xF3 && p[2] == 0xEC) << x << "," << y;
        drawn += 'o';
      }
    }
    drawn += '\n';
  }
  const std::string blank = "oooooooooooooooo\n";
  // Four blank rows, nine drawn and three blank make the 16 rows.
  EXPECT_EQ(drawn, blank + blank + blank + blank +
                       "ooooXXXXXXXXXooo\n"
                       "oooXXXXXXXXXXXoo\n"
                       "ooXXXoXXXXXoXXXo\n"
                       "ooXooXXXXXXXooXo\n"
                       "ooXooXXooXXXooXo\n"
                       "ooXXoXXooXXXoXXo\n"
                       "ooXXXoXXXXXoXXXo\n"
                       "oooXXXXXXXXXXXoo\n"
                       "oooooXXXXXXXoooo\n" +
                       blank + blank + blank);
}
