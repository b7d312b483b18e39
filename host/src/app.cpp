// Start-up, in order: the web view (its helper processes start meanwhile), link opener and click watching,
// command handler, window with the start page, loop.
#include "app.hpp"

#include <cstdio>
#include <iostream>

#include "app_info.hpp"
#include "platform/instance.hpp"
#include "serving.hpp"

namespace ostmere::app {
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
    if (auto where = scroll::scroll_path(scroll::Environment::system())) {
      claim = platform::claim_instance(where.value().parent_path());
      if (claim.outcome == platform::InstanceClaim::other_running) {
        std::cerr << "Ostmere is already running with the scroll file " << where.value().string()
                  << "; its window has been brought forward." << std::endl;
        return 0;
      }
    }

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
    shell.set_message_handler([&dispatcher](std::string message, std::string page_uri,
                                            std::function<void(std::string)> reply) {
      dispatcher.receive(std::move(message), std::move(page_uri), std::move(reply));
    });
    shell.set_content_handler(
        [](std::string_view path) { return serving::respond(embedded_site(), path); });

    // 3. The window and its start page.
    platform::WindowSpec settings = main_window();
    settings.start_path = extras.start_path;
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
