// The main window's settings, its fit to the screen, what is remembered of it and where, and the eye icon
// drawn from its pixel table.
#include <gtest/gtest.h>

#include <map>

#include "app.hpp"

using namespace ostmere;

// Pins the window's default settings and the functions that work on them: fitting a wanted size to
// a screen, writing and reading the remembered state, choosing the profile folders, and producing
// the icon's pixels. Each test calls these with plain values and compares the result, without
// opening a window. Environment variables are handed in through a lookup function, so each case
// decides which ones are set.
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

TEST(Window, FitsTheScreen) {
  struct Case {
    const char* what;
    platform::Size wanted, area, inner, minimum;
  };
  // Each side is capped by the screen and raised to the minimum on its own: 1440x900 on 1280x770
  // becomes 1280x770, and 400x300 becomes 880x620. On an 800x600 screen the minimum shrinks too,
  // or it would force the window past the edges. An area of 0x0 means the screen is unknown and
  // leaves the size alone.
  const Case cases[] = {
      {"fits as it is", {1440, 900}, {1920, 1200}, {1440, 900}, {880, 620}},
      {"a 1280-wide screen", {1440, 900}, {1280, 770}, {1280, 770}, {880, 620}},
      {"remembered from a larger screen", {3000, 2000}, {1600, 1000}, {1600, 1000}, {880, 620}},
      {"below the minimum", {400, 300}, {1920, 1200}, {880, 620}, {880, 620}},
      {"a screen below the minimum", {1440, 900}, {800, 600}, {800, 600}, {800, 600}},
      {"no known screen", {3000, 2000}, {0, 0}, {3000, 2000}, {880, 620}},
  };
  for (const Case& c : cases) {
    // Only the inner size is replaced, so the minimum going in is the default 880x620.
    auto window = app::main_window();
    window.inner = c.wanted;
    auto fitted = app::fit_to_screen(window, c.area);
    EXPECT_EQ(fitted.inner.width, c.inner.width) << c.what;
    EXPECT_EQ(fitted.inner.height, c.inner.height) << c.what;
    EXPECT_EQ(fitted.minimum.width, c.minimum.width) << c.what;
    EXPECT_EQ(fitted.minimum.height, c.minimum.height) << c.what;
  }
}

TEST(Window, RememberedStateRoundTripsAndRefusesGarbage) {
  auto back = app::parse_window_state(app::window_state_text({{1234, 777}, true}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size.width, 1234);
  EXPECT_EQ(back->size.height, 777);
  EXPECT_TRUE(back->maximized);
  // A carriage return before the newline is tolerated, though the trailing space in "width=1000 "
  // below is refused.
  auto crlf = app::parse_window_state("width=1000\r\nheight=700\r\nmaximized=0\r\n");
  ASSERT_TRUE(crlf);
  EXPECT_EQ(crlf->size.width, 1000);
  EXPECT_FALSE(crlf->maximized);
  // A missing or empty height, a sign, zero, trailing characters as in "1e3", and numbers that are
  // too large each reject the whole text, so no half-read state comes back.
  for (const char* bad :
       {"", "width=1000", "width=1000\nheight=", "width=-5\nheight=700", "width=0\nheight=700", "width=1e3\nheight=700",
        "width=99999999999\nheight=700", "width=1000 \nheight=700", "width=40000\nheight=700", "\xff\xfe"}) {
    EXPECT_FALSE(app::parse_window_state(bad)) << bad;
  }
}

TEST(Window, ProfileFollowsTheScroll) {
  auto vars = [](std::map<std::string, std::string> m) {
    // The map is captured by value, so the returned lookup keeps its own copy after the argument
    // is gone.
    return [m](const char* name) -> std::optional<std::string> {
      auto it = m.find(name);
      return it == m.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  };
  auto installed =
      app::profile_for("/home/u/.local/share/Ostmere/save/scroll.json", "/usr/bin", vars({{"HOME", "/home/u"}}));
  // The web folder sits beside the game's own: dropping Ostmere/save/scroll.json from the scroll
  // path leaves /home/u/.local/share, to which org.ostmere.Ostmere is added.
  EXPECT_EQ(installed.web_data, "/home/u/.local/share/org.ostmere.Ostmere");
  EXPECT_EQ(installed.web_cache, "/home/u/.cache/org.ostmere.Ostmere");
  EXPECT_EQ(installed.window_state, "/home/u/.local/share/org.ostmere.Ostmere/window.ini");
  auto cached = app::profile_for("/d/Ostmere/save/scroll.json", "/usr/bin",
                                 vars({{"HOME", "/home/u"}, {"XDG_CACHE_HOME", "/c"}}));
  EXPECT_EQ(cached.web_cache, "/c/org.ostmere.Ostmere");
  auto relative =
      app::profile_for("/d/Ostmere/save/scroll.json", "/usr/bin", vars({{"HOME", "/home/u"}, {"XDG_CACHE_HOME", "c"}}));
  // A relative XDG_CACHE_HOME such as "c" is ignored, as the XDG base directory rules require, and
  // the cache falls back to .cache under HOME.
  EXPECT_EQ(relative.web_cache, "/home/u/.cache/org.ostmere.Ostmere");
  auto appdata =
      app::profile_for("/a/Ostmere/save/scroll.json", "/usr/bin", vars({{"APPDATA", "/a"}, {"HOME", "/home/u"}}));
  // With APPDATA set to the root the scroll lies under, the cache goes inside the web folder, and
  // HOME is not used.
  EXPECT_EQ(appdata.web_cache, "/a/org.ostmere.Ostmere/cache");
  // Portable: everything stays in the folder beside the executable.
  auto portable =
      app::profile_for("/media/stick/Ostmere/save/scroll.json", "/media/stick/Ostmere", vars({{"HOME", "/home/u"}}));
  EXPECT_EQ(portable.web_data, "/media/stick/Ostmere/save/web");
  EXPECT_EQ(portable.web_cache, "/media/stick/Ostmere/save/web/cache");
  // In the portable layout window.ini lies directly in save, next to the web folder and not inside
  // it as in the installed layout.
  EXPECT_EQ(portable.window_state, "/media/stick/Ostmere/save/window.ini");
}

TEST(Window, EyeIconPixels) {
  auto rgba = app::window_icon();
  ASSERT_EQ(rgba.size(), 16u * 16u * 4u);
  std::string drawn;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Pixels are stored row by row with four bytes each, so x=4, y=4, the first dark pixel,
      // starts at byte (4 * 16 + 4) * 4 = 272.
      const auto* p = &rgba[(y * 16 + x) * 4];
      EXPECT_EQ(p[3], 255);
      if (p[0] == 0x11 && p[1] == 0x11 && p[2] == 0x11) {
        drawn += 'X';
      } else {
        // Anything not dark must be exactly the window's background colour 0xF6F3EC, so a third
        // colour fails even though it is drawn as 'o'.
        EXPECT_TRUE(p[0] == 0xF6 && p[1] == 0xF3 && p[2] == 0xEC) << x << "," << y;
        drawn += 'o';
      }
    }
    drawn += '\n';
  }
  const std::string blank = "oooooooooooooooo\n";
  // Four blank rows, nine drawn rows and three blank rows make up the 16.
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
