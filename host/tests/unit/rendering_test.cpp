// The web view's drawing path where there is no graphics device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/rendering.hpp"

using namespace ostmere::platform;

namespace {
std::filesystem::path scratch(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("ostmere-rendering-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TEST(Rendering, RenderNodeIsFoundOnlyWhenOpenable) {
  EXPECT_FALSE(has_render_node("/nonexistent/dri"));
  auto dir = scratch("dri");
  EXPECT_FALSE(has_render_node(dir));
  std::ofstream(dir / "card0") << "";  // a display device alone draws nothing off screen
  EXPECT_FALSE(has_render_node(dir));
  std::ofstream(dir / "renderD128") << "";
  EXPECT_TRUE(has_render_node(dir));
  if (::geteuid() != 0) {  // permissions do not bind the superuser
    ::chmod((dir / "renderD128").c_str(), 0);
    EXPECT_FALSE(has_render_node(dir));
  }
  std::filesystem::remove_all(dir);
}

TEST(Rendering, SharedMemoryOnlyWithoutRenderNodeAndWhenThePlayerChoseNothing) {
  auto set = rendering_setting(false, nullptr);
  ASSERT_TRUE(set.has_value());
  EXPECT_EQ(set->name, "WEBKIT_DISABLE_DMABUF_RENDERER");
  EXPECT_EQ(set->value, "1");
  EXPECT_FALSE(rendering_setting(true, nullptr).has_value());
  EXPECT_FALSE(rendering_setting(false, "0").has_value());  // the player's own choice stands, even "0"
  EXPECT_FALSE(rendering_setting(false, "").has_value());
}
