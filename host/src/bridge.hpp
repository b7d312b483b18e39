// The bridge between page and host: the `__HOST__` script installed at document start, and the host side
// that checks and answers its messages. One message shape, {id, cmd, args}; one reply shape,
// {id, ok, value} or {id, ok: false, error}.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands.hpp"
#include "scroll_file.hpp"

namespace ostmere::bridge {

// The host's own origin in the window; bridge messages from any other page are refused.
inline constexpr std::string_view scheme = "ostmere";
inline constexpr std::string_view origin = "ostmere://app";

// The message command behind `opener.openUrl`; a dotted name can never collide with a page command.
inline constexpr std::string_view open_url_command = "opener.open_url";

// The page world's script: defines `__HOST__` and watches link clicks. It reaches the host only through
// the bridge world's script.
const std::string& host_script();

// The script for the bridge's own world in the top frame, the only world the host's channel is
// registered in; it forwards the page's messages with its frame's address.
const std::string& bridge_world_script();
inline constexpr const char* bridge_world = "ostmere-bridge";

// Longer addresses are refused: no link of the site comes near it, and a handler given megabytes of
// address is a risk for nothing.
inline constexpr std::size_t max_url_bytes = 2048;

// Only http, https, mailto and tel, as valid UTF-8 of at most max_url_bytes, and no controls (C0 or C1),
// spaces, invisible marks or bidirectional overrides anywhere in the text.
bool url_may_open(std::string_view url);

bool from_own_origin(std::string_view page_uri);

using Reply = std::function<void(std::string reply_json)>;
using Done = std::function<void(commands::Answer)>;

struct Services {
  scroll::Environment scroll;
  // Hands the URL to the desktop's default handler without waiting for it.
  std::function<void(const std::string& url, std::function<void(Status)> done)> open_url;
  // Host-side commands beyond the page set; true when the name was taken. Empty in the player.
  std::function<bool(std::string_view cmd, const nlohmann::json& args, Done done)> extra;
};

// A message as the bridge world sends it, the frame's address and a line feed before the page's message:
// refused unless the sending frame is one of
// the host's own pages, then handled as below with the view's address.
void handle_from_frame(std::string_view envelope, std::string_view view_uri, const Services& services, Reply reply);

// Parses, checks and answers one message. `reply` is called exactly once, possibly later (opening a URL).
void handle(std::string_view message, std::string_view page_uri, const Services& services, Reply reply);

}  // namespace ostmere::bridge
