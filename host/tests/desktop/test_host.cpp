// The test host drives the real window: pages under /__desktop-test/ run their checks through the real
// bridge and report here; the host prints the report and quits with its verdict.
#include "test_host.hpp"

#include <glib.h>

#include <cstdio>
#include <iostream>

#include "commands.hpp"

namespace ostmere::test_host {
namespace {

int verdict = 0;

const char* first_paint_script = R"JS((function () {
  if (location.protocol !== 'ostmere:') return;
  var sent = false;
  function report(how) {
    if (sent) return;
    sent = true;
    window.webkit.messageHandlers.ostmere.postMessage(JSON.stringify({ id: 0, cmd: 'test.painted', args: { how: how } }));
  }
  try {
    new PerformanceObserver(function (list) {
      if (list.getEntries().length) report('paint-timing');
    }).observe({ type: 'paint', buffered: true });
  } catch (e) {}
  document.addEventListener('DOMContentLoaded', function () {
    requestAnimationFrame(function () { setTimeout(function () { report('frame'); }, 0); });
  });
})();
)JS";

// Loads a real page and reports what a player would never see: policy violations, a missing bridge,
// script errors. Reported a second after the load so that module scripts have run.
const char* start_page_script = R"JS((function () {
  if (location.protocol !== 'ostmere:') return;
  var problems = [];
  document.addEventListener('securitypolicyviolation', function (e) {
    problems.push('policy violation: ' + e.violatedDirective + ' ' + (e.blockedURI || '') + ' line ' + e.lineNumber);
  });
  window.addEventListener('error', function (e) { problems.push('script error: ' + e.message); });
  var hostAtStart = typeof window.__HOST__ === 'object';
  window.addEventListener('load', function () {
    setTimeout(function () {
      var lines = [];
      var inline = Array.prototype.filter.call(document.scripts, function (s) { return !s.src; }).length;
      lines.push((hostAtStart ? 'PASS' : 'FAIL') + ' __HOST__ present at document start of ' + location.pathname);
      lines.push((problems.length === 0 ? 'PASS' : 'FAIL') + ' ' + location.pathname + ' loads with ' + inline +
        ' inline scripts and no policy violations or script errors' + (problems.length ? ': ' + problems.join('; ') : ''));
      lines.push((document.title.length > 0 ? 'PASS' : 'FAIL') + ' page title: ' + document.title);
      window.webkit.messageHandlers.ostmere.postMessage(JSON.stringify({ id: 0, cmd: 'test.report',
        args: { ok: hostAtStart && problems.length === 0 && document.title.length > 0, lines: lines } }));
    }, 1000);
  });
})();
)JS";

void print(const std::string& line) {
  std::cout << line << std::endl;
}

}  // namespace

int exit_code() { return verdict; }

Status configure(std::vector<std::string>& args, app::Extras& extras) {
  bool first_paint = false;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--start" && i + 1 < args.size()) {
      extras.start_path = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else if (args[i] == "--check-page") {
      extras.scripts.push_back(start_page_script);
      args.erase(args.begin() + i);
    } else if (args[i] == "--first-paint") {
      first_paint = true;
      args.erase(args.begin() + i);
    } else {
      ++i;
    }
  }
  if (first_paint) extras.scripts.push_back(first_paint_script);

  extras.open_url = [](const std::string& url, std::function<void(Status)> done) {
    print("opened " + url);
    done(std::nullopt);
  };

  extras.commands = [](platform::Shell& shell, std::string_view cmd, const nlohmann::json& args,
                       bridge::Done done) -> bool {
    if (cmd == "test.report") {
      for (const auto& line : args.value("lines", nlohmann::json::array())) print(line.get<std::string>());
      verdict = args.value("ok", false) ? 0 : 1;
      print(verdict == 0 ? "desktop checks passed" : "desktop checks FAILED");
      done(commands::Answer::success(nullptr));
      shell.quit();
      return true;
    }
    if (cmd == "test.window") {
      if (args.contains("resize")) {
        shell.resize({args["resize"][0].get<int>(), args["resize"][1].get<int>()});
      }
      auto size = shell.inner_size();
      done(commands::Answer::success({{"width", size.width}, {"height", size.height}}));
      return true;
    }
    if (cmd == "test.save_location") {
      done(commands::run("save_location", nlohmann::json::object(), scroll::Environment::system()));
      return true;
    }
    if (cmd == "test.painted") {
      print("first-paint-epoch-ms " + std::to_string(g_get_real_time() / 1000) + " via " +
            args.value("how", std::string("?")));
      done(commands::Answer::success(nullptr));
      return true;
    }
    return false;
  };
  return std::nullopt;
}

}  // namespace ostmere::test_host
