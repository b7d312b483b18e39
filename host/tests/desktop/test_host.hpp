// Test-only additions to the desktop host: a chosen start page, commands that report to stdout and
// quit, a recording link opener and a first-paint probe. Compiled into ostmere-testhost only.
#pragma once

#include <string>
#include <vector>

#include "app.hpp"

namespace ostmere::test_host {

// Takes the test-only options out of `args` and fills `extras`; an error text for a bad option.
Status configure(std::vector<std::string>& args, app::Extras& extras);

int exit_code();

}  // namespace ostmere::test_host
