// The world's named colours for the drawing tool's sheets, read once from world/data/palette.json, the
// table the site paints with, so that a sheet shows the page's own paper and inks.
#pragma once

#include <string>

#include "world-files.hpp"

namespace ostmere::tools {

struct Palette {
  std::string paper, card, window, text, ink, tomeGround, coverInk, innerPaper, innerInk, accent;
};

// A table without one of the colours stops the tool with the missing name, rather than drawing a sheet in
// colours of its own.
inline const Palette& palette() {
  static const Palette p = [] {
    const nlohmann::json j = world::data("palette.json");
    const auto colour = [&](const char* key) { return j.at(key).get<std::string>(); };
    return Palette{colour("paper"),    colour("card"),
                   colour("window"),   colour("text"),
                   colour("ink"),      colour("tomeGround"),
                   colour("coverInk"), colour("innerPaper"),
                   colour("innerInk"), j.at("accents").at("deepRed").get<std::string>()};
  }();
  return p;
}

}  // namespace ostmere::tools
