// Start-up, in order: the web view (its helper processes start meanwhile), link opener and click watching,
// command handler, window with the start page, loop.
#include "app.hpp"

#include <cstdio>
#include <iostream>

#include "app_info.hpp"
#include "platform/files.hpp"
#include "platform/instance.hpp"
#include "serving.hpp"

namespace ostmere::app {
namespace {

// A remembered size too large to read is no remembered size: the file is ours and a few lines long.
constexpr std::size_t window_state_limit = 4096;

std::optional<WindowState> remembered(const std::filesystem::path& file) {
  if (file.empty() || !platform::has_attributes(file)) return std::nullopt;
  auto text = platform::read_file(file, window_state_limit);
  if (!text) return std::nullopt;
  return parse_window_state(text.value());
}

// Written whole under a temporary name and renamed, so a crash mid-write leaves the previous size.
void remember(const std::filesystem::path& file, const WindowState& state) {
  if (file.empty() || platform::create_directories(file.parent_path())) return;
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  if (platform::remove_entry(temporary)) return;
  if (platform::create_file_durably(temporary, window_state_text(state))) return;
  platform::replace_file(temporary, file);
}

// Before the application id, the web view's storage (and the page's mirror of the scroll in it) lived in
// a folder named after the old program name beside the new one: moved over once, so the mirror survives.
void adopt_earlier_web_data(const std::filesystem::path& web_data) {
  constexpr const char* earlier_name = "com.ostmere.quillon";
  if (web_data.empty() || web_data.filename() != identifier) return;
  const std::filesystem::path earlier = web_data.parent_path() / earlier_name;
  std::error_code ec;
  if (std::filesystem::exists(web_data, ec) || ec || !std::filesystem::is_directory(earlier, ec)) return;
  std::filesystem::rename(earlier, web_data, ec);
}

}  // namespace

int run(const Extras& extras) {
  auto failed = [](const std::string& why) {
    std::cerr << "Ostmere failed to start: " << why << std::endl;
    return 1;
  };
  try {
    auto created = platform::Shell::create();
    if (!created) return failed(created.error());
    platform::Shell& shell = *created.value();

    // One window per scroll file: a second start brings the first window forward and ends, so two
    // windows never save over each other. Keyed by the scroll's folder, so separate profiles coexist.
    platform::InstanceClaim claim;
    Profile profile;
    const scroll::Environment environment = scroll::Environment::system();
    if (auto where = scroll::scroll_path(environment)) {
      claim = platform::claim_instance(where.value().parent_path());
      if (claim.outcome == platform::InstanceClaim::other_running) {
        std::cerr << "Ostmere is already running with the scroll file " << where.value().string()
                  << "; its window has been brought forward." << std::endl;
        return 0;
      }
      if (auto exe = environment.executable_path()) {
        profile = profile_for(where.value(), exe.value().parent_path(), environment.variable);
      }
    }
    adopt_earlier_web_data(profile.web_data);
    shell.set_web_storage({profile.web_data, profile.web_cache});

    // The web view first: its helper processes take longest to start, and start meanwhile.
    if (auto error = shell.prepare_view()) return failed(*error);

    // 1. The link opener with its click watching: the bridge script defines __HOST__ and watches clicks.
    shell.add_document_start_script(bridge::host_script());
    for (const auto& s : extras.scripts) shell.add_document_start_script(s);

    // 2. The command handler. Messages are handled off the window's thread, one at a time in arrival order;
    //    answers come back to the window's thread in the same order.
    bridge::Services services;
    services.scroll = scroll::Environment::system();
    services.open_url = extras.open_url ? extras.open_url : platform::open_url_with_default_handler;
    if (extras.commands) {
      services.extra = [&shell, &extras](std::string_view cmd, const nlohmann::json& args, bridge::Done done) {
        return extras.commands(shell, cmd, args, std::move(done));
      };
    }
    services.trace = extras.trace;
    services.immediate = extras.immediate;
    bridge::Dispatcher dispatcher(services, [&shell](std::function<void()> task) { shell.post(std::move(task)); });
    shell.set_message_handler(
        [&dispatcher](std::string message, std::string page_uri, std::function<void(std::string)> reply) {
          dispatcher.receive(std::move(message), std::move(page_uri), std::move(reply));
        });
    shell.set_content_handler([](std::string_view path) { return serving::respond(embedded_site(), path); });

    // 3. The window and its start page.
    platform::WindowOptions settings = main_window();
    settings.start_path = extras.start_path;
    if (auto state = remembered(profile.window_state)) {
      settings.inner = state->size;
      settings.maximized = state->maximized;
    }
    settings = fit_to_screen(settings, shell.work_area());
    shell.set_close_handler([file = profile.window_state](platform::Size normal, bool maximized) {
      if (normal.width > 0 && normal.height > 0) remember(file, {normal, maximized});
    });
    if (auto error = shell.open_window(settings)) return failed(*error);
    if (claim.listener >= 0) {
      shell.watch_readable(claim.listener, [&shell, fd = claim.listener] {
        if (platform::take_forward_requests(fd)) shell.present();
      });
    }

    // 4. Until the window closes; then every command already sent, a save above all, still completes.
    shell.run();
    dispatcher.finish();
    return 0;
  } catch (const std::exception& ex) {
    return failed(ex.what());
  }
}

}  // namespace ostmere::app
