// ostmere-draw's Inner Lands command ("inner"), kept beside the core and scene commands.
#pragma once

#include <string>

namespace ostmere::tools {

bool isInnerCommand(const std::string& command);
int runInnerCommand(int argc, char** argv);

}  // namespace ostmere::tools
