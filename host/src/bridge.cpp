// Everything the page may ask is checked here, on the host side; the page script's own checks are only
// a courtesy and are never relied on.
#include "bridge.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "text.hpp"

namespace ostmere::bridge {
namespace {

using json = nlohmann::json;

// The reply carries the caller's id back with `ok` and then one of `value` or `error`, not both.
// The page script resolves its promise on ok === true and otherwise rejects it with `error` when
// that is a string.
std::string make_reply(const json& id, const commands::Answer& a) {
  json r = {{"id", id}, {"ok", a.ok}};
  if (a.ok) {
    r["value"] = a.value;
  } else {
    r["error"] = a.error;
  }
  // By default dump throws on a string that is not valid UTF-8. With `replace` the bad bytes
  // become U+FFFD, so an answer holding damaged file text can still be written. The -1 keeps the
  // reply on one line.
  return r.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The id at the head of a message that does not parse as a whole, as the page script writes it
// ({"id":...,), so that even a damaged message is refused to the call that sent it; null when there is none.
json leading_id(std::string_view m) {
  // Through all the steps below `i` stays at or under m.size(), which the substr calls need, since
  // substr throws when it starts past the end.
  std::size_t i = 0;
  auto blank = [&] {
    while (i < m.size() && (m[i] == ' ' || m[i] == '\t' || m[i] == '\n' || m[i] == '\r')) ++i;
  };
  // Skips blanks, then steps over `word` if it comes next. On a mismatch the whole search ends
  // with null, so `i` need not be put back.
  auto take = [&](std::string_view word) {
    blank();
    if (m.substr(i, word.size()) != word) return false;
    i += word.size();
    return true;
  };
  if (!take("{") || !take("\"id\"") || !take(":")) return nullptr;
  blank();
  const std::size_t start = i;
  // The id is looked for in the next 256 bytes at most, so a damaged message holding a whole
  // scroll costs no long scan.
  const std::size_t most = std::min(m.size(), start + 256);
  if (i < most && m[i] == '"') {
    for (++i; i < most && m[i] != '"'; ++i) {
      // Steps over the escaped character as well, so that \" inside the id does not end it. This
      // may carry `i` past `most`, which the test after the loop also catches.
      if (m[i] == '\\') ++i;
    }
    if (i >= most) return nullptr;
    ++i;
  } else {
    while (i < most && (std::isdigit(static_cast<unsigned char>(m[i])) || m[i] == '-' || m[i] == '+' || m[i] == '.' ||
                        m[i] == 'e' || m[i] == 'E'))
      ++i;
  }
  // In {"id":"h7","cmd" the token is "h7" with its quotes, which parses to the string h7. Parsing
  // is told not to throw: an empty or broken token gives a discarded value, neither string nor
  // number, and so null.
  json id = json::parse(m.substr(start, i - start), nullptr, false);
  return id.is_string() || id.is_number() ? id : json(nullptr);
}

// The page's half, in the page's own world: defines `__HOST__` and hands each message to the bridge's
// half as a DOM event. It holds no channel to the host: the page world has none.
const char* script_text = R"JS((function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  var doc = document;
  var dispatch = EventTarget.prototype.dispatchEvent, listen = EventTarget.prototype.addEventListener;
  var Custom = CustomEvent, Prom = Promise;
  var stringify = JSON.stringify, parse = JSON.parse;
  var pageCommands = ['load_scroll', 'save_scroll', 'save_location'];
  var linkSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  var nextId = 1;
  var waiting = Object.create(null);

  // The page's timers as they were before any page script ran: a page cannot stop its own calls timing out.
  var later = setTimeout.bind(window), cancel = clearTimeout.bind(window);
  // A call the host has not answered by then fails with a text saying so: no page waits for ever, even if a
  // message were lost on the way. Far above the longest save of the largest scroll on a slow disk.
  var answerWithinMs = 120000;

  // Each request goes out as its id, a line feed and the message, and its answer comes back the same way,
  // so an answer reaches its call even when the host could not read the message's own id.
  listen.call(doc, 'ostmere-bridge-reply', function (event) {
    var detail = event.detail;
    if (typeof detail !== 'string') return;
    var cut = detail.indexOf('\n');
    var entry = cut > 0 && waiting[detail.slice(0, cut)];
    if (!entry) return;
    delete waiting[entry.id];
    cancel(entry.timer);
    var reply;
    try { reply = parse(detail.slice(cut + 1)); } catch (e) { reply = null; }
    if (reply && reply.ok === true) { entry.resolve(reply.value); return; }
    entry.reject(reply && typeof reply.error === 'string' ? reply.error
      : 'the host\'s answer to ' + entry.cmd + ' could not be read');
  });

  function send(cmd, args) {
    var id = 'h' + nextId++;
    try {
      var text = stringify({ id: id, cmd: cmd, args: args === undefined ? {} : args });
      return new Prom(function (resolve, reject) {
        var timer = later(function () {
          if (waiting[id] !== entry) return;
          delete waiting[id];
          reject('no answer from the host to ' + cmd + ' within ' + answerWithinMs / 1000 + ' s');
        }, answerWithinMs);
        var entry = { id: id, cmd: cmd, resolve: resolve, reject: reject, timer: timer };
        waiting[id] = entry;
        dispatch.call(doc, new Custom('ostmere-bridge-request', { detail: id + '\n' + text }));
      });
    } catch (error) {
      return Prom.reject(String(error && error.message || error));
    }
  }

  function invoke(cmd, args) {
    if (typeof cmd !== 'string' || pageCommands.indexOf(cmd) < 0) {
      return Prom.reject('command not allowed: ' + String(cmd));
    }
    return send(cmd, args);
  }

  function openUrl(url) {
    return send('opener.open_url', { url: String(url) });
  }

  var host = Object.freeze({
    core: Object.freeze({ invoke: invoke }),
    opener: Object.freeze({ openUrl: openUrl })
  });
  Object.defineProperty(window, '__HOST__', { value: host, enumerable: false, configurable: false, writable: false });

  // Registered on the window in the bubbling phase, so the page's own handlers run first and may cancel.
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var node = event.target;
    var anchor = node && node.closest ? node.closest('a') : null;
    if (!anchor) return;
    var href = anchor.getAttribute('href') || anchor.getAttributeNS('http://www.w3.org/1999/xlink', 'href');
    if (!href) return;
    var url;
    try { url = new URL(href, document.baseURI); } catch (e) { return; }
    if (linkSchemes.indexOf(url.protocol) < 0) return;
    if (anchor.getAttribute('target') !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    event.preventDefault();
    openUrl(url.href).catch(function () {});
  }, false);
})();
)JS";

// The bridge's half, in its own script world of the top frame only: the one place that can reach the
// host's channel. Each message goes out wrapped with the address of the frame that sent it, read from
// this world's own `location`, which page script cannot redefine.
const char* bridge_world_text = R"JS((function () {
  'use strict';
  if (window.top !== window) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.ostmere;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var doc = document;
  var piece = PIECE_CHARS;
  // This page's own mark on its messages: the host drops whatever an earlier page left half sent.
  var page = (function () {
    var bytes = new Uint8Array(8), text = '';
    crypto.getRandomValues(bytes);
    for (var i = 0; i < bytes.length; i++) text += (bytes[i] + 256).toString(16).slice(1);
    return text;
  })();
  var sent = 0;
  var line = Promise.resolve();
  // Every message goes as pieces of at most `piece` UTF-16 units, each headed by its message's key and its
  // index, the last marked "end"; a piece goes once the host has taken the one before, so the host's window
  // thread never takes in more than a piece at once. Messages go one after another, never interleaved, so
  // they reach the host in the order the page sent them. An answer other than the empty text to a piece
  // is the whole message's answer (a refusal); a long answer comes back in pieces fetched one by one.
  function send(envelope) {
    var key = page + '.' + (++sent);
    var handed;
    var turn = new Promise(function (done) { handed = done; });
    var before = line;
    line = turn;
    function gather(first) {
      var parts = [];
      function take(text) {
        text = String(text);
        if (text.charCodeAt(0) !== 2) {
          if (!parts.length) return text;
          parts.push(text);
          return parts.join('');
        }
        parts.push(text.slice(1));
        return post('\u0003' + key).then(take);
      }
      return take(first);
    }
    return before.then(function () {
      var at = 0, index = 0;
      function next() {
        var end = at + piece;
        var last = end >= envelope.length;
        if (last) {
          end = envelope.length;
        } else {
          var c = envelope.charCodeAt(end - 1);
          if (c >= 0xD800 && c <= 0xDBFF) end--;  // a surrogate pair stays whole
        }
        var head = '\u0001' + key + ' ' + index + (last ? ' end' : ' more') + '\n';
        var part = envelope.slice(at, end);
        at = end;
        index++;
        var answer;
        try { answer = post(head + part); } catch (error) { handed(); throw error; }
        if (last) {
          handed();
          return answer.then(gather);
        }
        return answer.then(function (text) {
          if (text === '') return next();
          handed();
          return gather(text);
        }, function (error) { handed(); throw error; });
      }
      return next();
    });
  }
  doc.addEventListener('ostmere-bridge-request', function (event) {
    var text = event.detail;
    if (typeof text !== 'string') return;
    var cut = text.indexOf('\n');
    var tag = cut >= 0 && cut <= 64 ? text.slice(0, cut) : '';
    var message = cut >= 0 && cut <= 64 ? text.slice(cut + 1) : text;
    function answer(reply) {
      doc.dispatchEvent(new CustomEvent('ostmere-bridge-reply', { detail: tag + '\n' + reply }));
    }
    send(String(location.href) + '\n' + message).then(function (reply) { answer(String(reply)); }, function (error) {
      answer(JSON.stringify({ id: null, ok: false,
        error: 'the host did not take the message: ' + String(error && error.message || error) }));
    });
  });
})();
)JS";

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::string& host_script() {
  static const std::string s = script_text;
  return s;
}

// The script is JavaScript text and cannot see C++ constants, so the piece length is written into
// it once, on the first call. The placeholder must stay in the script: without it find gives npos
// and replace throws.
const std::string& bridge_world_script() {
  static const std::string s = [] {
    std::string text = bridge_world_text;
    const std::string name = "PIECE_CHARS";
    text.replace(text.find(name), name.size(), std::to_string(piece_chars));
    return text;
  }();
  return s;
}

namespace {

// Characters a shell or a reader could be fooled by: C0 and C1 controls, every kind of space,
// zero-width marks and the bidirectional embeddings, overrides and isolates that make an address read
// differently from what opens.
bool deceptive(char32_t c) {
  // The ranges take in more than their ends suggest: 0x7F to 0xA0 runs from DEL through the C1
  // controls to the no-break space, 0x2028 to 0x202F holds the line separators as well as the
  // embeddings and overrides, and 0x205F to 0x206F holds the word joiner and the isolates.
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x061C || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// Strict UTF-8 with no deceptive character.
bool plain_text(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const text::CodePoint c = text::code_point_at(s, i);
    // A length of 0 marks bytes that are not a character. It must end the loop here, for adding 0
    // to `i` would repeat the same position for ever.
    if (c.length == 0 || deceptive(c.value)) return false;
    i += c.length;
  }
  return true;
}

}  // namespace

// Checks run from cheap to dear: the length first, so that an overlong address is not decoded,
// then the characters, then the scheme with what must follow it.
bool url_may_open(std::string_view url) {
  if (url.size() > max_url_bytes || !plain_text(url)) return false;
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string s;
  // Schemes ignore case, so HTTPS: is compared as https. Only the copy is lowered; the address
  // itself is passed on as written.
  for (char c : url.substr(0, colon)) s += text::ascii_lower(c);
  if (s == "http" || s == "https") {
    // A web address must name a host; "http:foo" would be handed to the handler as a relative oddity.
    return url.substr(colon + 1, 2) == "//" && url.size() > colon + 3;
  }
  // Something must follow the colon: "tel:1" has its colon at 3 and size 5, more than 4, while
  // "tel:" alone has size 4 and is refused. Any other scheme ends here as false.
  return (s == "mailto" || s == "tel") && url.size() > colon + 1;
}

// The slash after the origin is part of the test: without it, an address whose host name merely
// begins with the same letters would pass. The size test comes first so that the byte at
// origin.size() exists.
bool from_own_origin(std::string_view page_uri) {
  return page_uri.size() > origin.size() && page_uri.substr(0, origin.size()) == origin &&
         page_uri[origin.size()] == '/';
}

namespace {

// Milliseconds with their fraction, from the system clock. If that clock is set between two calls,
// the difference between their results shows it.
double wall_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// With no `on_window` the task runs here, before this returns. Dispatcher::answer_at_once depends
// on that when it clears the member to get its answer in the same call.
void on_window(const Services& services, std::function<void()> task) {
  if (services.on_window) {
    services.on_window(std::move(task));
  } else {
    task();
  }
}

}  // namespace

void handle_from_frame(std::string_view envelope, std::string_view view_uri, const Services& services, Reply reply) {
  // The frame's address, a line feed, then the message as the page sent it: a serialised address holds
  // no line feed, and the message (up to a whole scroll) is not copied or parsed twice.
  const std::size_t split = envelope.find('\n');
  // Without a line feed the frame is empty and fails the origin check below, so the later
  // substr(split + 1) is reached only with a real split.
  const std::string_view frame = split == std::string_view::npos ? std::string_view() : envelope.substr(0, split);
  // Two addresses have to pass: the sending frame's here, and the view's own in `handle`.
  if (!from_own_origin(frame)) {
    reply(
        make_reply(nullptr, commands::Answer::failure("bridge messages are accepted only from the host's own pages")));
    return;
  }
  // The message is still a view into `envelope`, which must live until `handle` returns. Tasks
  // that `handle` leaves for later hold their own copies of what they need.
  handle(envelope.substr(split + 1), view_uri, services, std::move(reply));
}

// Tries the message in a fixed order: origin, shape, the opener, the file commands, then the extra
// commands. A name that none of them takes is answered as unknown, so the page's call fails with a
// text and does not wait for its timeout.
void handle(std::string_view message, std::string_view page_uri, const Services& services, Reply reply) {
  // Declared outside the try so that the catch can still name the call. It stays null until the
  // message has been parsed.
  json id = nullptr;
  try {
    if (!from_own_origin(page_uri)) {
      reply(make_reply(id, commands::Answer::failure("bridge messages are accepted only from the host's own pages")));
      return;
    }
    // Throws on broken JSON. The catch at the end then looks for the id at the head of the raw
    // text.
    json msg = json::parse(message);
    if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string()) {
      if (msg.is_object() && msg.contains("id")) id = msg["id"];
      reply(make_reply(id, commands::Answer::failure("malformed bridge message")));
      return;
    }
    // Read before anything else is done with the message, so that each later refusal reaches the
    // right call. The id may be any JSON value and is echoed unchanged.
    if (msg.contains("id")) id = msg["id"];
    std::string cmd = msg["cmd"].get<std::string>();
    // Moved, not copied: the arguments of a save hold the whole scroll.
    json args = msg.contains("args") ? std::move(msg["args"]) : json::object();

    if (cmd == open_url_command) {
      if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
        reply(make_reply(id, commands::Answer::failure("invalid arguments for openUrl: `url` must be a string")));
        return;
      }
      std::string url = args["url"].get<std::string>();
      if (!url_may_open(url)) {
        reply(make_reply(
            id, commands::Answer::failure("refused to open URL: only http, https, mailto and tel addresses of at most "
                                          "2048 bytes, without spaces, controls or direction marks, are allowed")));
        return;
      }
      // The opener may answer after `handle` has returned, so address, id and reply are captured
      // by value. A set Status holds the error text; an empty one means success and is answered
      // with a null value.
      on_window(services, [open = services.open_url, url = std::move(url), id, reply] {
        open(url, [id, reply](Status error) {
          reply(make_reply(id, error ? commands::Answer::failure(*error) : commands::Answer::success(nullptr)));
        });
      });
      return;
    }
    // The list of allowed commands is asked again here, whatever the page script let through. File
    // commands run on the calling thread, which for messages from the Dispatcher's queue is the
    // worker.
    if (commands::page_may_invoke(cmd)) {
      if (!services.trace) {
        reply(make_reply(id, commands::run(cmd, args, services.scroll)));
        return;
      }
      // Shared because the task below is stored in a std::function, which must be copyable.
      // Copying the task then copies a pointer and not the whole trace.
      auto trace = std::make_shared<CommandTrace>();
      trace->taken_up_ms = wall_ms();
      trace->answer = commands::run(cmd, args, services.scroll);
      trace->done_ms = wall_ms();
      trace->cmd = std::move(cmd);
      // Points into `args`, so it must be used before `args` is moved into the trace.
      const json* text = args.is_object() && args.contains("contents") ? &args["contents"] : nullptr;
      // For long contents the trace gets only their byte count, in place of all the arguments.
      if (text && text->is_string() && text->get_ref<const std::string&>().size() > trace_text_bytes) {
        trace->args = {{"contents_bytes", text->get_ref<const std::string&>().size()}};
      } else {
        trace->args = std::move(args);
      }
      // The answer is written here, off the window's thread; the trace keeps only the length of a long one.
      std::string answer_text = make_reply(id, trace->answer);
      // A reference to the value inside the trace. The reply text has already been written from
      // it, so shortening it below does not change what the page receives.
      const json& value = trace->answer.value;
      // A long value of 2000000 bytes is replaced in the trace by the text <2000000 bytes>.
      if (value.is_string() && value.get_ref<const std::string&>().size() > trace_text_bytes) {
        std::string shown = std::to_string(value.get_ref<const std::string&>().size());
        shown.insert(0, 1, '<');
        shown.append(" bytes>");
        trace->answer.value = std::move(shown);
      }
      // The trace is told before the reply goes out, so a log has the command by the time the page
      // acts on its answer. `mutable` lets the answer text be moved out, not copied.
      on_window(services, [told = services.trace, trace, answer_text = std::move(answer_text), reply]() mutable {
        told(*trace);
        reply(std::move(answer_text));
      });
      return;
    }
    if (services.extra) {
      on_window(services, [extra = services.extra, cmd = std::move(cmd), args = std::move(args), id, reply] {
        // This task may run after `handle` has returned, when the outer catch no longer covers it,
        // so it needs its own.
        try {
          // True means the command was taken and will be answered through the callback, perhaps
          // later. False means it was not known, and the answer is given here.
          if (extra(cmd, args, [id, reply](commands::Answer a) { reply(make_reply(id, a)); })) return;
          reply(make_reply(id, commands::Answer::failure("unknown command: " + cmd)));
        } catch (const std::exception& ex) {
          reply(make_reply(id, commands::Answer::failure(std::string("malformed bridge message: ") + ex.what())));
        }
      });
      return;
    }
    reply(make_reply(id, commands::Answer::failure("unknown command: " + cmd)));
  } catch (const std::exception& ex) {
    // Still null when parsing failed or the message had no id. An id already read is kept.
    if (id.is_null()) id = leading_id(message);
    reply(make_reply(id, commands::Answer::failure(std::string("malformed bridge message: ") + ex.what())));
  }
}

// Must be constructed on the window's thread, because the thread id recorded here is what
// answer_on_window later compares against.
Dispatcher::Dispatcher(Services services, Post to_window)
    : services_(std::move(services)), to_window_(std::move(to_window)), window_thread_(std::this_thread::get_id()) {
  // Replaces any `on_window` the caller supplied, so that tasks from `handle` and posted answers
  // go through the same function.
  services_.on_window = to_window_;
}

namespace {

// Holds copies, not views: `gather` cuts the head off the envelope and still needs the key and
// page afterwards.
struct PieceHead {
  std::string key, page;
  std::size_t index = 0;
  bool last = false;
  std::size_t length = 0;  // of the head, line feed included
};

// KEY ' ' INDEX ' ' ("more" | "end") '\n' after the mark; KEY is PAGE '.' NUMBER, of letters, digits and dots.
std::optional<PieceHead> read_head(std::string_view envelope) {
  // Looks for the line feed in the first 128 bytes only, so a piece without a proper head is
  // refused without scanning it all. For the mark followed by "a1.2 0 end" and a line feed, `end`
  // is 11, `length` 12, the key a1.2, the page a1 and the index 0.
  const std::size_t end = envelope.substr(0, 128).find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view head = envelope.substr(1, end - 1);
  PieceHead h;
  h.length = end + 1;
  // First and last space. If they are the same one, a field is missing; a third space between them
  // would land in the index and fail its digit test.
  const std::size_t a = head.find(' '), b = head.rfind(' ');
  if (a == std::string_view::npos || a == 0 || b == a) return std::nullopt;
  h.key = std::string(head.substr(0, a));
  const std::size_t dot = h.key.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == h.key.size()) return std::nullopt;
  for (char c : h.key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
  }
  h.page = h.key.substr(0, dot);
  std::string_view index = head.substr(a + 1, b - a - 1);
  // Nine digits at most keep the index below 1000000000, so the sum below cannot overflow even a
  // 32-bit size_t.
  if (index.empty() || index.size() > 9) return std::nullopt;
  for (char c : index) {
    if (c < '0' || c > '9') return std::nullopt;
    h.index = h.index * 10 + std::size_t(c - '0');
  }
  std::string_view flag = head.substr(b + 1);
  if (flag != "more" && flag != "end") return std::nullopt;
  h.last = flag == "end";
  return h;
}

// The longest prefix of at most `most` bytes that ends on a whole UTF-8 character.
std::size_t whole_characters(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  // text[n] is the first byte left out. While it is a continuation byte the cut would split a
  // character, so it moves back: for "aé" (61 C3 A9) and most = 2 it goes from 2 to 1, and only
  // "a" is taken.
  std::size_t n = most;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // If no boundary is found, the cut falls at `most` after all. Returning 0 would make `fetch`
  // hand out empty pieces without end.
  return n == 0 ? most : n;
}

}  // namespace

// Makes `page` the current one if it is new, and returns false for one already left. Held messages
// and answers thus belong to one page at a time.
bool Dispatcher::take_page(const std::string& page) {
  Held& h = *held_;
  if (page == h.page) return true;
  // A late piece from an earlier page must not pass for a new page, or it would throw away what
  // the present page has in transit.
  if (std::find(h.pages_left.begin(), h.pages_left.end(), page) != h.pages_left.end()) return false;
  // A new page: what the one before left half sent, or has not fetched yet, will never be finished.
  for (auto& [key, arriving] : h.arriving) {
    for (std::string& p : arriving.pieces) free_later(std::move(p));
  }
  h.arriving.clear();
  for (auto& [key, leaving] : h.leaving) free_later(std::move(leaving.text));
  h.leaving.clear();
  if (!h.page.empty()) h.pages_left.push_back(h.page);
  // Remembers the last 64 pages left and drops the oldest first, so the list stays bounded however
  // often the page reloads.
  if (h.pages_left.size() > 64) h.pages_left.erase(h.pages_left.begin());
  h.page = page;
  return true;
}

void Dispatcher::free_later(std::string text) {
  // Under 1 MiB the text is simply freed on return. Larger ones go to the worker, so that
  // releasing them does not hold up the calling thread.
  if (text.size() < (1u << 20)) return;
  // The task does nothing: the text is freed when the task that owns it is destroyed.
  worker_.submit([text = std::move(text)] {});
}

// Hands out the next part of an answer that answer_on_window kept under this key. The entry is
// removed with its last part, so one more request is answered with the error below.
void Dispatcher::fetch(const std::string& key, const Reply& reply) {
  auto it = held_->leaving.find(key);
  if (it == held_->leaving.end()) {
    reply(make_reply(nullptr, commands::Answer::failure("no answer is waiting to be fetched for this message")));
    return;
  }
  Leaving& l = it->second;
  std::string_view rest = std::string_view(l.text).substr(l.at);
  const std::size_t n = whole_characters(rest, answer_piece_bytes);
  if (n == rest.size()) {
    // `rest` is a view into the kept text, so it must be copied before that text is moved away and
    // its entry erased. This part goes without the mark, which tells the script that the answer is
    // complete.
    std::string last(rest);
    free_later(std::move(l.text));
    held_->leaving.erase(it);
    reply(std::move(last));
    return;
  }
  std::string part;
  part.reserve(n + 1);
  part += answer_piece_mark;
  part += rest.substr(0, n);
  // Moves past what was just copied, so the next request begins on a whole character.
  l.at += n;
  reply(std::move(part));
}

namespace {

// Answers the call with the error; false, for the message is not taken.
bool refused(const Reply& reply, const json& id, const std::string& error) {
  reply(make_reply(id, commands::Answer::failure(error)));
  return false;
}

// The id of the page's message in a frame's envelope (address, line feed, message), where it can be read.
json id_in(std::string_view frame_and_message) {
  const std::size_t split = frame_and_message.find('\n');
  return split == std::string_view::npos ? json(nullptr) : leading_id(frame_and_message.substr(split + 1));
}

// The message whole again: its earlier pieces, each freed as it is copied, then the last.
std::string joined(std::vector<std::string> pieces, std::string last) {
  // A message that came in one piece is returned as it is, without a copy.
  if (pieces.empty()) return last;
  std::size_t size = last.size();
  for (const std::string& p : pieces) size += p.size();
  std::string whole;
  whole.reserve(size);
  for (std::string& p : pieces) {
    whole += p;
    // Swapping with an empty string gives the memory back at once, where clear() may keep it.
    // Otherwise the pieces and the full copy would all be held together until the end.
    std::string().swap(p);
  }
  whole += last;
  return whole;
}

}  // namespace

// Returns true when the message is complete: the earlier pieces are then in `whole` and the last
// is in `envelope`, without its head. On false the reply has already been used, for a refusal or
// to ask for the next piece, and the caller must not answer again.
bool Dispatcher::gather(std::string& envelope, const Reply& reply, Gathered& whole) {
  const std::optional<PieceHead> head = read_head(envelope);
  if (!head) return refused(reply, nullptr, "malformed bridge message piece");
  if (!take_page(head->page)) return refused(reply, nullptr, "bridge message from a page since left");
  Held& h = *held_;
  auto it = h.arriving.find(head->key);
  if (head->index == 0) {
    if (it != h.arriving.end()) {
      // Neither copy can be trusted to be the right start, so the half already held is dropped
      // along with the new piece.
      h.arriving.erase(it);
      return refused(reply, nullptr, "bridge message begun twice");
    }
    // A message whose first piece is also its last gets no entry. `it` stays at end(), and the
    // block that collects pieces is skipped.
    if (!head->last) {
      if (h.arriving.size() >= max_arriving_messages)
        return refused(reply, id_in(std::string_view(envelope).substr(head->length)),
                       "too many bridge messages arriving at once");
      it = h.arriving.emplace(head->key, Arriving{}).first;
    }
  } else if (it == h.arriving.end() || it->second.pieces.size() != head->index) {
    // The index must equal the number of pieces held: with two held (0 and 1), only 2 fits. The id
    // is copied before the entry that owns it is erased.
    json id = it == h.arriving.end() ? json(nullptr) : it->second.id;
    if (it != h.arriving.end()) h.arriving.erase(it);
    return refused(reply, id, "bridge message pieces arrived out of order");
  }
  // With the heads gone, the pieces joined end to end give exactly the envelope the script cut up.
  envelope.erase(0, head->length);
  if (it != h.arriving.end()) {
    Arriving& a = it->second;
    // Only the first piece holds the start of the message, so its id is read now and kept for any
    // refusal of a later piece.
    if (a.pieces.empty()) a.id = id_in(envelope);
    a.bytes += envelope.size();
    // Checked at each piece, so a message that is too large is stopped as soon as it passes the
    // limit and is not first collected whole.
    if (a.bytes > max_message_bytes) {
      json id = a.id;
      for (std::string& p : a.pieces) free_later(std::move(p));
      h.arriving.erase(it);
      return refused(reply, id, "bridge message too large");
    }
    if (!head->last) {
      a.pieces.push_back(std::move(envelope));
      // The empty text is what the script waits for before it sends the next piece; any other text
      // it takes as the answer to the whole message.
      reply(std::string());
      return false;
    }
    whole.pieces = std::move(a.pieces);
    h.arriving.erase(it);
  }
  // Set only for messages sent as pieces. An empty key later tells answer_on_window that the
  // answer cannot be fetched in parts.
  whole.key = head->key;
  whole.page = head->page;
  return true;
}

// Returns true when the message has been answered here, ahead of the worker's queue. `reply` is
// moved from only in that case, so on false the caller can still use it.
bool Dispatcher::answer_at_once(const std::string& envelope, const std::string& view_uri, Reply& reply) {
  // The message is parsed on the calling thread, and again by `handle` if it is taken, so only
  // small ones are considered.
  if (!services_.immediate || envelope.size() > 4096) return false;
  const std::size_t split = envelope.find('\n');
  json message = json::parse(envelope.substr(split == std::string::npos ? 0 : split + 1), nullptr, false);
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string() ||
      !services_.immediate(message["cmd"].get_ref<const std::string&>()))
    return false;
  Services here = services_;
  // Without `on_window` the tasks made by `handle` run in place and are not posted behind work
  // already waiting.
  here.on_window = nullptr;
  handle_from_frame(envelope, view_uri, here, std::move(reply));
  return true;
}

Reply Dispatcher::answer_on_window(std::string key, std::string page, Reply reply) const {
  // On the window's thread: a long answer is kept and handed out a piece at a time, so that the window
  // never turns a whole scroll into a script value at once.
  Reply deliver = [held = held_, key = std::move(key), page = std::move(page),
                   reply = std::move(reply)](std::string text) {
    // An answer that fits in one piece goes out unmarked, and so does any answer without a key,
    // since the page would have nothing to fetch the rest by.
    if (key.empty() || text.size() <= answer_piece_bytes) {
      reply(std::move(text));
      return;
    }
    // The page may have changed while the worker was busy. Keeping the answer would leave an entry
    // that its page will not come back to fetch.
    if (held->page != page) {
      reply(make_reply(nullptr, commands::Answer::failure("the page that sent the message has been left")));
      return;
    }
    const std::size_t n = whole_characters(text, answer_piece_bytes);
    std::string first;
    first.reserve(n + 1);
    first += answer_piece_mark;
    first.append(text, 0, n);
    // The first part is copied before the text is moved in here. `n` records how much has gone
    // out, so `fetch` carries on from that byte.
    held->leaving[key] = Leaving{std::move(text), n};
    reply(std::move(first));
  };
  // An answer made on the worker is posted; one made on the window's thread (an extra command answering at
  // once) goes straight out, ahead of the answers to later messages, which are posted behind its task.
  return [to_window = to_window_, window = window_thread_, deliver = std::move(deliver)](std::string text) {
    // On either branch `deliver` runs on the window's thread. It changes what `gather` and `fetch`
    // also change, with no lock, so `receive` must be called on that thread too.
    if (std::this_thread::get_id() == window) {
      deliver(std::move(text));
    } else {
      to_window([deliver, text = std::move(text)]() mutable { deliver(std::move(text)); });
    }
  };
}

void Dispatcher::receive(std::string envelope, std::string view_uri, Reply reply) {
  // A fetch request is the mark and the key, with no address or message, so it has to be handled
  // before the envelope is read as anything else.
  if (!envelope.empty() && envelope[0] == fetch_mark) {
    fetch(envelope.substr(1), reply);
    return;
  }
  Gathered whole;
  if (!envelope.empty() && envelope[0] == piece_mark && !gather(envelope, reply, whole)) return;
  // Needed besides the check in `gather`, which does not count a message that came unmarked or as
  // a single piece.
  if (envelope.size() > max_message_bytes) {
    refused(reply, id_in(envelope), "bridge message too large");
    return;
  }
  // Messages joined from several pieces skip this step, since they would first have to be put
  // together on this thread.
  if (whole.pieces.empty() && answer_at_once(envelope, view_uri, reply)) return;
  Reply answer = answer_on_window(std::move(whole.key), std::move(whole.page), std::move(reply));
  // The pieces are joined on the worker, so the window's thread does not copy a whole scroll. The
  // task owns the envelope that the views inside `handle` point into, and it uses `this`, so the
  // Dispatcher must outlive it.
  worker_.submit([this, pieces = std::move(whole.pieces), envelope = std::move(envelope),
                  view_uri = std::move(view_uri), answer = std::move(answer)]() mutable {
    envelope = joined(std::move(pieces), std::move(envelope));
    handle_from_frame(envelope, view_uri, services_, answer);
  });
}

// Queued tasks use this object's services, so they must be over before it is destroyed.
void Dispatcher::finish() { worker_.finish(); }

}  // namespace ostmere::bridge
