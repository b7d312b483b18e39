// The bridge between page and host: the `__HOST__` script installed at document start, and the host side
// that checks and answers its messages. One message shape, {id, cmd, args}; one reply shape,
// {id, ok, value} or {id, ok: false, error}.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands.hpp"
#include "ordered_worker.hpp"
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

// The bridge world sends every message as pieces of at most piece_chars UTF-16 units, each
//   piece_mark KEY ' ' INDEX ' ' ("more" | "end") '\n' PART
// where KEY is the sending page's own mark, a dot and the message's number on that page, and INDEX counts
// from 0. A piece but the last is answered at once with an empty text to go on, or with the message's
// answer when it is refused; pieces of different messages are never joined, and the first message of a
// new page drops whatever an earlier page left. An answer longer than answer_piece_bytes goes back in
// pieces: each but the last marked by a leading answer_piece_mark, the next asked for with fetch_mark KEY.
// A message without piece_mark (the test host's own channel) is taken whole.
inline constexpr std::size_t piece_chars = 512 * 1024;
inline constexpr char piece_mark = '\x01';
inline constexpr char answer_piece_mark = '\x02';
inline constexpr char fetch_mark = '\x03';
inline constexpr std::size_t answer_piece_bytes = 1u << 20;
// At most this many messages may be half received at once; the bridge world sends one at a time.
inline constexpr std::size_t max_arriving_messages = 8;
// A message, pieces and all, of more bytes is refused: a whole scroll of the largest size saved, even
// with every character escaped, stays below it.
inline constexpr std::size_t max_message_bytes = 6 * scroll::max_scroll_bytes + (1u << 20);

// Longer addresses are refused: no link of the site comes near it, and a handler given megabytes of
// address is a risk for nothing.
inline constexpr std::size_t max_url_bytes = 2048;

// Only http, https, mailto and tel, as valid UTF-8 of at most max_url_bytes, and no controls (C0 or C1),
// spaces, invisible marks or bidirectional overrides anywhere in the text.
bool url_may_open(std::string_view url);

bool from_own_origin(std::string_view page_uri);

using Reply = std::function<void(std::string reply_json)>;
using Done = std::function<void(commands::Answer)>;
// Hands a task to the window's thread, where posted tasks run one at a time in the order posted.
// Callable from any thread.
using Post = std::function<void(std::function<void()>)>;

// One file command as it ran, for the test host's log: wall-clock milliseconds when the command was taken
// up and when it finished. A save's text of more than trace_text_bytes is given by its length alone
// (`contents_bytes`), and so is a longer loaded text (the answer's value becomes "<N bytes>"), so that a
// large scroll is neither copied, printed nor freed on the window's thread for it.
inline constexpr std::size_t trace_text_bytes = 64 * 1024;
struct CommandTrace {
  std::string cmd;
  nlohmann::json args;
  commands::Answer answer;
  double taken_up_ms = 0;
  double done_ms = 0;
};

struct Services {
  scroll::Environment scroll;
  // Hands the URL to the desktop's default handler without waiting for it.
  std::function<void(const std::string& url, std::function<void(Status)> done)> open_url;
  // Host-side commands beyond the page set, run on the window's thread; true when the name was taken.
  // Empty in the player. The page's own commands are never offered to it.
  std::function<bool(std::string_view cmd, const nlohmann::json& args, Done done)> extra;
  // Where open_url and extra run when messages are handled off the window's thread; inline when empty.
  Post on_window;
  // Commands handled on the window's thread the moment they arrive, ahead of file work still queued: the
  // test host's simulated input, which a player's real input never waits behind either (test builds).
  std::function<bool(std::string_view cmd)> immediate;
  // When set, told of every file command on the window's thread just before its answer (test builds).
  std::function<void(const CommandTrace&)> trace;
};

// A message as the bridge world sends it, the frame's address and a line feed before the page's message:
// refused unless the sending frame is one of
// the host's own pages, then handled as below with the view's address.
void handle_from_frame(std::string_view envelope, std::string_view view_uri, const Services& services, Reply reply);

// Parses, checks and answers one message. `reply` is called exactly once, possibly later (opening a URL)
// and, for what runs through services.on_window, on the window's thread.
void handle(std::string_view message, std::string_view page_uri, const Services& services, Reply reply);

// The window's side of the bridge. Each message is handed at once to one ordered worker thread, where it
// is parsed, checked and, for the file commands, run: a large save never holds up the window, and the
// commands reach the disk in the order the page sent them. Opening a link, the extra commands and every
// answer go back to the window's thread through `to_window`, answers in the order of their messages (an
// opened link answers once it is handed over, as ever).
class Dispatcher {
 public:
  // Constructed on the window's thread.
  Dispatcher(Services services, Post to_window);

  // Window thread. Returns at once; the reply comes later on the window's thread (at once for a piece or
  // the fetch of an answer's next piece).
  void receive(std::string envelope, std::string view_uri, Reply reply);

  // Takes no more messages and waits until every one already received is handled: a save under way or
  // waiting reaches the disk before the program ends. Their answers are still posted, for a window
  // that may no longer be there to take them.
  void finish();

 private:
  // What the window's thread keeps between messages, shared with the answers posted to it (which may
  // outlive the dispatcher).
  struct Arriving {
    nlohmann::json id;  // the message's own id, read from its first piece where it can be
    std::vector<std::string> pieces;
    std::size_t bytes = 0;
  };
  struct Leaving {
    std::string text;
    std::size_t at = 0;
  };
  struct Held {
    std::string page;                     // the mark of the page now sending
    std::vector<std::string> pages_left;  // marks of pages since left, newest last
    std::map<std::string, Arriving> arriving;
    std::map<std::string, Leaving> leaving;  // long answers being fetched, by message key
  };
  // A message whose last piece has come: its key and page, and its earlier pieces, for the worker to join.
  struct Gathered {
    std::string key, page;
    std::vector<std::string> pieces;
  };
  // Window thread: makes `page` the sending page, dropping what an earlier one left; false for a page
  // already left.
  bool take_page(const std::string& page);
  void fetch(const std::string& key, const Reply& reply);
  // Window thread: takes one piece of a message (its head cut off `envelope`). False when the piece is
  // answered here, refused or waiting for the rest; true with the message gathered once its last piece came.
  bool gather(std::string& envelope, const Reply& reply, Gathered& whole);
  // Window thread: answers a small message of a command the window answers itself there and then; false,
  // leaving `reply` untouched, for any other.
  bool answer_at_once(const std::string& envelope, const std::string& view_uri, Reply& reply);
  // The reply for an answer made on the worker: posted to the window's thread and, when long, handed out a
  // piece at a time there.
  Reply answer_on_window(std::string key, std::string page, Reply reply) const;
  // Frees a large text on the worker rather than on the window's thread.
  void free_later(std::string text);

  Services services_;
  Post to_window_;
  std::thread::id window_thread_;
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
  OrderedWorker worker_;  // last: it is finished (and joined) before the rest goes
};

}  // namespace ostmere::bridge
