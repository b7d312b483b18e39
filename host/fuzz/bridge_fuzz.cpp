// The bridge's message handler: any message text from any page address, answered exactly once with a
// well-formed reply, and nothing opened that may not open. Scroll commands work in a temporary folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge.hpp"

namespace {

std::filesystem::path folder() {
  static const std::filesystem::path made = [] {
    char pattern[] = "/tmp/ostmere-fuzz-bridge-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    std::filesystem::create_directories(std::filesystem::path(pattern) / "bin");
    return std::filesystem::path(pattern);
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the sending page (the host's own, another origin, a look-alike) and whether
  // the message comes wrapped as the bridge world sends it.
  static const char* pages[] = {"ostmere://app/index.html", "https://example.com/", "ostmere://app.evil/",
                                "ostmere://app", ""};
  const char* page = pages[data[0] % 5];
  std::string message(reinterpret_cast<const char*>(data + 1), size - 1);

  ostmere::bridge::Services services;
  const std::filesystem::path root = folder();
  services.scroll = {[root] { return ostmere::Result<std::filesystem::path>::ok(root / "bin" / "ostmere"); },
                     [root](const char* name) -> std::optional<std::string> {
                       if (std::string(name) == "APPDATA") return root.string();
                       return std::nullopt;
                     }};
  services.open_url = [](const std::string& url, std::function<void(ostmere::Status)> done) {
    if (!ostmere::bridge::url_may_open(url)) std::abort();
    done(std::nullopt);
  };
  int replies = 0;
  auto reply = [&replies](std::string text) {
    ++replies;
    auto r = nlohmann::json::parse(text, nullptr, false);
    if (r.is_discarded() || !r.is_object() || !r.contains("ok")) std::abort();
  };
  // A high first byte sends the message as the bridge world does, wrapped with its frame's address.
  if (data[0] & 0x80)
    ostmere::bridge::handle_from_frame(message, "ostmere://app/index.html", services, reply);
  else
    ostmere::bridge::handle(message, page, services, reply);
  if (replies != 1) std::abort();
  return 0;
}
