// Command line: the window by default; --serve for the loopback web edition; --help and --version.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app.hpp"
#include "app_info.hpp"
#include "http_server.hpp"

#ifdef OSTMERE_TEST_HOST
#include "test_host.hpp"
#endif

namespace {

void print_help(std::ostream& out) {
  out << "Usage: ostmere [--serve PORT [--bind ADDR]]\n"
         "\n"
         "Opens the Ostmere window. With --serve, serves the same embedded site over HTTP instead,\n"
         "without a window, until interrupted.\n"
         "\n"
         "Options:\n"
         "  --serve PORT   serve the site on PORT (0 picks a free port)\n"
         "  --bind ADDR    address to listen on with --serve (default 127.0.0.1)\n"
         "  -h, --help     print this help and exit\n"
         "  -V, --version  print the version and exit\n";
}

// Returns 2, so that main can report and exit in one statement.
int usage_error(const std::string& message) {
  std::cerr << "ostmere: " << message << "\nTry 'ostmere --help' for more information.\n";
  return 2;
}

// The length and digit checks come before stoi, which then cannot throw or overflow: the largest
// text to reach it is "99999". "0" passes, for a port picked by the system, and "70000" fails the
// final comparison.
bool valid_port(const std::string& s) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(s) <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ostmere::app::Extras extras;
#ifdef OSTMERE_TEST_HOST
  // Runs before the loop below, which refuses every argument it does not know.
  if (auto error = ostmere::test_host::configure(args, extras)) return usage_error(*error);
#endif

  std::string serve_port;
  std::string bind_address = "127.0.0.1";
  bool serve = false, bind_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    // Accepts "--serve=8080" and "--serve 8080"; the second form also advances i, so the value is
    // not then read as an option. The next argument is taken even if it starts with a dash:
    // "--serve --bind" makes "--bind" the port, which valid_port refuses later.
    auto value = [&](std::string_view name, std::string& out) -> bool {
      if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
        out = std::string(a.substr(name.size() + 1));
        return true;
      }
      if (a == name && i + 1 < args.size()) {
        out = args[++i];
        return true;
      }
      return false;
    };
    // Acts as soon as it is reached, so arguments after it are not checked.
    if (a == "-h" || a == "--help") {
      print_help(std::cout);
      return 0;
    }
    if (a == "-V" || a == "--version") {
      std::cout << ostmere::app::name << " " << ostmere::app::version << "\n";
      return 0;
    }
    // Whole names only: "--servex" is a typo to report, not "--serve" with a stray letter.
    auto named = [&a](std::string_view name) {
      return a == name || (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=');
    };
    if (named("--serve")) {
      // The name has already matched, so false can only mean that no value follows.
      if (!value("--serve", serve_port)) return usage_error("--serve needs a PORT");
      serve = true;
    } else if (named("--bind")) {
      if (!value("--bind", bind_address)) return usage_error("--bind needs an ADDR");
      bind_given = true;
    } else {
      return usage_error("unknown argument '" + std::string(a) + "'");
    }
  }
  // Checked after the loop so that --bind may come before --serve.
  if (bind_given && !serve) return usage_error("--bind is only meaningful with --serve");

  if (serve) {
    if (!valid_port(serve_port)) return usage_error("invalid port '" + serve_port + "'");
    std::string error;
    int rc = ostmere::http::serve(ostmere::embedded_site(), bind_address, serve_port, error);
    if (!error.empty()) std::cerr << "ostmere: " << error << "\n";
    // _Exit does not flush stdio buffers, so it is done here.
    std::fflush(nullptr);
    // Connection threads may still be mid-answer; end without running static destructors under them.
    std::_Exit(rc);
  }
  int rc = ostmere::app::run(extras);
#ifdef OSTMERE_TEST_HOST
  // The test host's code is used only after a successful run, so it cannot hide a failure of the
  // window itself.
  if (rc == 0) rc = ostmere::test_host::exit_code();
#endif
  return rc;
}
