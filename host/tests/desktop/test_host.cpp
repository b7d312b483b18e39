// The test host drives the real window: pages under /__desktop-test/ run their checks through the real
// bridge and report here; the host prints the report and quits with its verdict.
#include "test_host.hpp"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
// Xlib names its result type with a macro that would shadow ours.
#undef Status

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "commands.hpp"
#include "embedded_site.hpp"
#include "serving.hpp"

namespace ostmere::test_host {
namespace {

int verdict = 0;

// Reports the page's first contentful paint with the paint's own time (the web process's clock is the
// machine's, so it compares with the host's stamps), and beside it when the document had arrived, was
// parsed and had run its deferred scripts. A web view without paint timing reports the first frame after
// the document was parsed instead, and says so.
const char* first_paint_script = R"JS((function () {
  if (location.protocol !== 'ostmere:') return;
  var sent = false;
  function report(how, at) {
    if (sent) return;
    sent = true;
    var nav = performance.getEntriesByType ? performance.getEntriesByType('navigation')[0] : null;
    var stamps = {};
    if (nav) {
      ['responseEnd', 'domInteractive', 'domContentLoadedEventEnd'].forEach(function (k) {
        if (nav[k] > 0) stamps[k] = Math.round(performance.timeOrigin + nav[k]);
      });
    }
    window.webkit.messageHandlers['ostmere-test'].postMessage(JSON.stringify({ id: 0, cmd: 'test.painted',
      args: { how: how, at: Math.round(at), stamps: stamps } }));
  }
  var types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
  if (types.indexOf('paint') >= 0) {
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (e) {
        if (e.name === 'first-contentful-paint') report('paint-timing', performance.timeOrigin + e.startTime);
      });
    }).observe({ type: 'paint', buffered: true });
    return;
  }
  document.addEventListener('DOMContentLoaded', function () {
    requestAnimationFrame(function () { setTimeout(function () { report('frame', Date.now()); }, 0); });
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
      window.webkit.messageHandlers['ostmere-test'].postMessage(JSON.stringify({ id: 0, cmd: 'test.report',
        args: { ok: hostAtStart && problems.length === 0 && document.title.length > 0, lines: lines } }));
    }, 1000);
  });
})();
)JS";

void print(const std::string& line) { std::cout << line << std::endl; }

double epoch_ms() { return g_get_real_time() / 1000.0; }

// Real input for driven pages: XTest events at the X server, so the page sees trusted pointer and key
// events exactly as from a player (GDK's own simulated events are sent events, which the web view drops).
// Coordinates are the page's CSS pixels (scale 1) inside the web view.
Status simulate_input(const nlohmann::json& args) {
  GtkWidget* view = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t; t = t->next) {
    GtkWidget* w = GTK_WIDGET(t->data);
    if (gtk_widget_get_mapped(w) && gtk_window_get_window_type(GTK_WINDOW(w)) == GTK_WINDOW_TOPLEVEL)
      view = gtk_bin_get_child(GTK_BIN(w));
  }
  g_list_free(tops);
  if (!view || !gtk_widget_get_window(view)) return std::string("no shown window");
  GdkDisplay* display = gtk_widget_get_display(view);
  if (!GDK_IS_X11_DISPLAY(display)) return std::string("real input needs an X display");
  Display* x = gdk_x11_display_get_xdisplay(display);
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(x, &event_base, &error_base, &major, &minor)) return std::string("no XTest extension");

  std::string type = args.value("type", std::string());
  if (type == "click") {
    GtkAllocation a;
    gtk_widget_get_allocation(view, &a);
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(view), &ox, &oy);
    int px = ox + a.x + args.at("x").get<int>(), py = oy + a.y + args.at("y").get<int>();
    XTestFakeMotionEvent(x, -1, px, py, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    return std::nullopt;
  }
  if (type == "key") {
    std::string key = args.value("key", std::string());
    KeySym sym = XStringToKeysym(key.c_str());
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
    if (code == 0) return std::string("unknown key " + key);
    std::string phase = args.value("phase", std::string("tap"));
    if (phase != "up") XTestFakeKeyEvent(x, code, True, CurrentTime);
    if (phase != "down") XTestFakeKeyEvent(x, code, False, CurrentTime);
    XFlush(x);
    return std::nullopt;
  }
  return std::string("unknown input type " + type);
}

// The window thread's longest gap between ticks of a 1 ms timer since the last reading: how long the
// window could not react (draw, take input, answer the page) while the host worked.
struct StallProbe {
  gint64 last_us = 0;
  gint64 longest_us = 0;
  long ticks = 0;
  static gboolean tick(gpointer data) {
    auto* p = static_cast<StallProbe*>(data);
    gint64 now = g_get_monotonic_time();
    if (p->last_us) p->longest_us = std::max(p->longest_us, now - p->last_us);
    p->last_us = now;
    ++p->ticks;
    return G_SOURCE_CONTINUE;
  }
};
StallProbe* stall_probe = nullptr;

}  // namespace

int exit_code() { return verdict; }

namespace {

// The test host's own options, taken out of the arguments; the rest are the program's.
struct Options {
  bool first_paint = false;
  std::string drive, drive_arg = "{}";
};

Options take_options(std::vector<std::string>& args, app::Extras& extras) {
  Options o;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--start" && i + 1 < args.size()) {
      extras.start_path = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else if (args[i] == "--check-page") {
      extras.scripts.push_back(start_page_script);
      args.erase(args.begin() + i);
    } else if (args[i] == "--drive" && i + 1 < args.size()) {
      o.drive = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else if (args[i] == "--drive-arg" && i + 1 < args.size()) {
      o.drive_arg = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else if (args[i] == "--stall-probe") {
      if (!stall_probe) {
        stall_probe = new StallProbe;
        g_timeout_add(1, &StallProbe::tick, stall_probe);
      }
      args.erase(args.begin() + i);
    } else if (args[i] == "--first-paint") {
      o.first_paint = true;
      args.erase(args.begin() + i);
    } else {
      ++i;
    }
  }
  return o;
}

// A driver is one of the embedded test pages' scripts, run at document start of every page with its
// argument beside it, so that it can seed storage and watch it before the site's own script runs. The
// drivers' shared kit (channel, log, verdict, waiting, clicks) goes in just before it.
Status add_driver(const Options& o, app::Extras& extras) {
  auto file = serving::respond(embedded_site(), o.drive);
  if (file.status != 200 || file.content_type.find("javascript") == std::string::npos)
    return std::string("--drive needs an embedded script, not " + o.drive);
  auto kit = serving::respond(embedded_site(), "/__desktop-test/driver-kit.js");
  if (kit.status != 200) return std::string("the drivers' kit is not embedded");
  nlohmann::json parsed = nlohmann::json::parse(o.drive_arg, nullptr, false);
  if (parsed.is_discarded()) return std::string("--drive-arg is not JSON");
  extras.scripts.push_back("window.__ostmereDriveArg = " + parsed.dump() + ";\n" + kit.body + "\n" + file.body);
  return std::nullopt;
}

// With a driver, the page's own scroll commands are logged as they ran, in arrival order (the driver's own
// log lines share the channel, so the order is the page's): taken up and done are the worker's times,
// printed on the window's thread with the answer.
void trace_scroll_command(const bridge::CommandTrace& ran) {
  auto stamp = [](double ms) {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", ms);
    return std::string(at);
  };
  const commands::Answer& answer = ran.answer;
  if (ran.cmd == "save_scroll") {
    print("host save_scroll received at " + stamp(ran.taken_up_ms));
    std::string contents = "(refused)";
    if (ran.args.contains("contents_bytes")) {
      contents = "<";
      contents += ran.args["contents_bytes"].dump();
      contents += " bytes>";
    } else if (ran.args.contains("contents") && ran.args["contents"].is_string()) {
      contents = ran.args["contents"].get<std::string>();
    }
    print(std::string("host save_scroll ") + (answer.ok ? "done" : "failed") + " at " + stamp(ran.done_ms) + " " +
          contents);
  } else if (ran.cmd == "load_scroll") {
    print(std::string("host load_scroll ") + (!answer.ok               ? "failed"
                                              : answer.value.is_null() ? "null"
                                                                       : answer.value.get<std::string>()));
  }
}

commands::Answer print_lines(const nlohmann::json& args) {
  for (const auto& line : args.value("lines", nlohmann::json::array())) print(line.get<std::string>());
  return commands::Answer::success(nullptr);
}

commands::Answer stall_report() {
  if (!stall_probe) return commands::Answer::failure("the host was started without --stall-probe");
  nlohmann::json value = {{"longest_ms", stall_probe->longest_us / 1000.0}, {"ticks", stall_probe->ticks}};
  stall_probe->longest_us = 0;
  stall_probe->ticks = 0;
  stall_probe->last_us = g_get_monotonic_time();
  return commands::Answer::success(value);
}

// The page's own stamps, as milestones the benchmark orders with the host's.
commands::Answer painted(const nlohmann::json& args) {
  if (args.contains("stamps") && args["stamps"].is_object()) {
    for (const auto& [name, at] : args["stamps"].items()) {
      if (at.is_number()) print("milestone page-" + name + " " + std::to_string(at.get<long long>()));
    }
  }
  const long long at =
      args.contains("at") && args["at"].is_number() ? args["at"].get<long long>() : g_get_real_time() / 1000;
  print("first-paint-epoch-ms " + std::to_string(at) + " via " + args.value("how", std::string("?")));
  return commands::Answer::success(nullptr);
}

// The test channel's commands; false for a command that is not one of them.
bool test_command(platform::Shell& shell, std::string_view cmd, const nlohmann::json& args, bridge::Done done) {
  if (cmd == "test.log") {
    done(print_lines(args));
  } else if (cmd == "test.input") {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", epoch_ms());
    auto error = simulate_input(args);
    if (args.value("log", false)) print(std::string("input ") + args.dump() + " at " + at);
    done(error ? commands::Answer::failure(*error) : commands::Answer::success(nullptr));
  } else if (cmd == "test.report") {
    print_lines(args);
    verdict = args.value("ok", false) ? 0 : 1;
    print(verdict == 0 ? "desktop checks passed" : "desktop checks FAILED");
    done(commands::Answer::success(nullptr));
    shell.quit();
  } else if (cmd == "test.window") {
    if (args.contains("resize")) shell.resize({args["resize"][0].get<int>(), args["resize"][1].get<int>()});
    auto size = shell.inner_size();
    done(commands::Answer::success({{"width", size.width}, {"height", size.height}}));
  } else if (cmd == "test.save_location") {
    done(commands::run("save_location", nlohmann::json::object(), scroll::Environment::system()));
  } else if (cmd == "test.stall") {
    done(stall_report());
  } else if (cmd == "test.painted") {
    done(painted(args));
  } else {
    return false;
  }
  return true;
}

}  // namespace

Status configure(std::vector<std::string>& args, app::Extras& extras) {
  const Options o = take_options(args, extras);
  if (o.first_paint) extras.scripts.push_back(first_paint_script);
  if (!o.drive.empty()) {
    if (auto error = add_driver(o, extras)) return error;
    extras.trace = trace_scroll_command;
  }
  extras.open_url = [](const std::string& url, std::function<void(Status)> done) {
    print("opened " + url);
    done(std::nullopt);
  };
  // Simulated input stands for the player's own, which never waits behind the disk.
  extras.immediate = [](std::string_view cmd) { return cmd == "test.input"; };
  extras.commands = test_command;
  return std::nullopt;
}

}  // namespace ostmere::test_host
