// ostmere-draw's scene commands ("artifact", "pair", "scenes"), kept beside the core commands.
#pragma once

#include <string>

namespace ostmere::tools {

bool isSceneCommand(const std::string& command);
int runSceneCommand(int argc, char** argv);

}  // namespace ostmere::tools
