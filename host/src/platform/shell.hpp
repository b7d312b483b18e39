// The window shell: one window with the system web view, the host's own scheme, a script installed at
// document start and a message channel. This is the whole surface a platform backend provides.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../result.hpp"
#include "../serving.hpp"

namespace ostmere::platform {

struct Size {
  int width = 0;
  int height = 0;
};

struct WindowOptions {
  std::string label;
  std::string title;
  Size inner;
  Size minimum;
  std::uint32_t background_rgb = 0;  // 0xRRGGBB, opaque
  int icon_size = 0;
  std::vector<std::uint8_t> icon_rgba;  // icon_size × icon_size × 4
  std::string start_path;               // within the host's own origin, e.g. "/index.html"
  bool maximized = false;
};

// Where the web view keeps what it stores (local storage, caches); empty folders leave the web view's own
// defaults.
struct WebStorage {
  std::filesystem::path data;
  std::filesystem::path cache;
};

// Answers a request for a decoded path within the host's own origin.
using ContentHandler = std::function<serving::Response(std::string_view path)>;
// A message from the page, the address of the page that sent it, and the one-shot reply (to be called on
// the window's thread).
using MessageHandler =
    std::function<void(std::string message, std::string page_uri, std::function<void(std::string)> reply)>;

class Shell {
 public:
  // Fails (with the reason) when there is no display to open a window on.
  static Result<std::unique_ptr<Shell>> create();
  virtual ~Shell() = default;

  // Creates the web view, which starts the web view's helper processes: called as early as possible, so
  // that they start up while the rest of the window is set up. Scripts, the message handler and the
  // content handler may still be set afterwards; open_window calls it when nobody has.
  virtual Status prepare_view() = 0;
  // Before prepare_view: the web view's folders are fixed when its context is made.
  virtual void set_web_storage(const WebStorage& folders) = 0;
  virtual void add_document_start_script(const std::string& source) = 0;
  virtual void set_message_handler(MessageHandler handler) = 0;
  virtual void set_content_handler(ContentHandler handler) = 0;
  // Creates the window around the web view and starts loading the start page.
  virtual Status open_window(const WindowOptions& wanted) = 0;
  // Runs until the window is closed, quit() is called or the process is asked to end (SIGTERM, SIGINT,
  // SIGHUP), so that whoever called it can finish its work before the program ends.
  virtual void run() = 0;
  virtual void quit() = 0;

  // Runs the task on the window's thread; tasks posted run one at a time in the order posted. Callable
  // from any thread. Tasks still waiting when run() returns are dropped.
  virtual void post(std::function<void()> task) = 0;

  // Calls `ready` on the window's thread whenever FD has something to read, for the shell's life.
  virtual void watch_readable(int fd, std::function<void()> ready) = 0;
  // Raises the window and gives it the focus, as for a second start of the application.
  virtual void present() = 0;

  virtual Size inner_size() const = 0;
  virtual void resize(Size size) = 0;
  // The usable area of the screen the window opens on (without panels); zero when the display has none.
  virtual Size work_area() const = 0;
  // Told once, as the window closes, of its last inner size outside full screen and maximised, and
  // whether it was maximised: what the next start opens with.
  virtual void set_close_handler(std::function<void(Size normal, bool maximized)> handler) = 0;
};

// Hands the URL to the desktop's default handler and reports once it is handed over (not when the
// handler finishes).
void open_url_with_default_handler(const std::string& url, std::function<void(Status)> done);

}  // namespace ostmere::platform
