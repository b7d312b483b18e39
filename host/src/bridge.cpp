// Everything the page may ask is checked here, on the host side; the page script's own checks are only
// a courtesy and are never relied on.
#include "bridge.hpp"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

namespace ostmere::bridge {
namespace {

using json = nlohmann::json;

std::string make_reply(const json& id, const commands::Answer& a) {
  json r = {{"id", id}, {"ok", a.ok}};
  if (a.ok) {
    r["value"] = a.value;
  } else {
    r["error"] = a.error;
  }
  return r.dump(-1, ' ', false, json::error_handler_t::replace);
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
  var pageCommands = ['load_scroll', 'save_scroll'];
  var linkSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  var nextId = 1;
  var waiting = Object.create(null);

  listen.call(doc, 'ostmere-bridge-reply', function (event) {
    var reply;
    try { reply = parse(event.detail); } catch (e) { return; }
    var entry = reply && waiting[reply.id];
    if (!entry) return;
    delete waiting[reply.id];
    if (reply.ok) entry.resolve(reply.value); else entry.reject(reply.error);
  });

  function send(cmd, args) {
    var id = 'h' + nextId++;
    try {
      var text = stringify({ id: id, cmd: cmd, args: args === undefined ? {} : args });
      return new Prom(function (resolve, reject) {
        waiting[id] = { resolve: resolve, reject: reject };
        dispatch.call(doc, new Custom('ostmere-bridge-request', { detail: text }));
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
  // A large message (a whole scroll) goes over in pieces, each once the host has taken the one before:
  // the host's window thread takes in each message whole, so it never takes in more than a piece at once.
  function send(envelope) {
    var at = 0;
    function next() {
      var end = at + piece;
      if (end >= envelope.length) return post(at ? envelope.slice(at) : envelope);
      var c = envelope.charCodeAt(end - 1);
      if (c >= 0xD800 && c <= 0xDBFF) end--;  // a surrogate pair stays whole
      var part = envelope.slice(at, end);
      at = end;
      return post('\u0001' + part).then(next);
    }
    return next();
  }
  doc.addEventListener('ostmere-bridge-request', function (event) {
    var text = event.detail;
    if (typeof text !== 'string') return;
    send(String(location.href) + '\n' + text).then(function (answer) {
      doc.dispatchEvent(new CustomEvent('ostmere-bridge-reply', { detail: String(answer) }));
    }, function () {});
  });
})();
)JS";

}  // namespace

const std::string& host_script() {
  static const std::string s = script_text;
  return s;
}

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
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x061C || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) ||
         c == 0x3000 || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// Decodes UTF-8 strictly; false for any malformed, overlong or surrogate sequence, or a deceptive character.
bool plain_text(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c;
    std::size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      c = b & 0x1F;
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      c = b & 0x0F;
      len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c = b & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    if (deceptive(c)) return false;
    i += len;
  }
  return true;
}

}  // namespace

bool url_may_open(std::string_view url) {
  if (url.size() > max_url_bytes || !plain_text(url)) return false;
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string s;
  for (char c : url.substr(0, colon)) s += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (s == "http" || s == "https") {
    // A web address must name a host; "http:foo" would be handed to the handler as a relative oddity.
    return url.substr(colon + 1, 2) == "//" && url.size() > colon + 3;
  }
  return (s == "mailto" || s == "tel") && url.size() > colon + 1;
}

bool from_own_origin(std::string_view page_uri) {
  return page_uri.size() > origin.size() && page_uri.substr(0, origin.size()) == origin &&
         page_uri[origin.size()] == '/';
}

namespace {

double wall_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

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
  const std::string_view frame = split == std::string_view::npos ? std::string_view() : envelope.substr(0, split);
  if (!from_own_origin(frame)) {
    reply(make_reply(nullptr, commands::Answer::failure("bridge messages are accepted only from the host's own pages")));
    return;
  }
  handle(envelope.substr(split + 1), view_uri, services, std::move(reply));
}

void handle(std::string_view message, std::string_view page_uri, const Services& services, Reply reply) {
  json id = nullptr;
  try {
    if (!from_own_origin(page_uri)) {
      reply(make_reply(id, commands::Answer::failure("bridge messages are accepted only from the host's own pages")));
      return;
    }
    json msg = json::parse(message);
    if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string()) {
      if (msg.is_object() && msg.contains("id")) id = msg["id"];
      reply(make_reply(id, commands::Answer::failure("malformed bridge message")));
      return;
    }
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
        reply(make_reply(id, commands::Answer::failure("refused to open URL: only http, https, mailto and tel addresses of at most 2048 bytes, without spaces, controls or direction marks, are allowed")));
        return;
      }
      on_window(services, [open = services.open_url, url = std::move(url), id, reply] {
        open(url, [id, reply](Status error) {
          reply(make_reply(id, error ? commands::Answer::failure(*error) : commands::Answer::success(nullptr)));
        });
      });
      return;
    }
    if (commands::page_may_invoke(cmd)) {
      if (!services.trace) {
        reply(make_reply(id, commands::run(cmd, args, services.scroll)));
        return;
      }
      auto trace = std::make_shared<CommandTrace>();
      trace->taken_up_ms = wall_ms();
      trace->answer = commands::run(cmd, args, services.scroll);
      trace->done_ms = wall_ms();
      trace->cmd = std::move(cmd);
      const json* text = args.is_object() && args.contains("contents") ? &args["contents"] : nullptr;
      if (text && text->is_string() && text->get_ref<const std::string&>().size() > trace_text_bytes) {
        trace->args = {{"contents_bytes", text->get_ref<const std::string&>().size()}};
      } else {
        trace->args = std::move(args);
      }
      on_window(services, [told = services.trace, trace, id, reply] {
        told(*trace);
        reply(make_reply(id, trace->answer));
      });
      return;
    }
    if (services.extra) {
      on_window(services, [extra = services.extra, cmd = std::move(cmd), args = std::move(args), id, reply] {
        try {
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
    reply(make_reply(id, commands::Answer::failure(std::string("malformed bridge message: ") + ex.what())));
  }
}

Dispatcher::Dispatcher(Services services, Post to_window)
    : services_(std::move(services)), to_window_(std::move(to_window)), window_thread_(std::this_thread::get_id()) {
  services_.on_window = to_window_;
}

void Dispatcher::receive(std::string envelope, std::string view_uri, Reply reply) {
  if (!envelope.empty() && envelope[0] == piece_mark) {
    // Held on the window's thread only as a list of pieces: they are joined on the worker, so taking in a
    // large message never copies the whole of it here.
    held_bytes_ += envelope.size() - 1;
    if (held_bytes_ > max_message_bytes) {
      held_.clear();
    } else {
      envelope.erase(0, 1);
      held_.push_back(std::move(envelope));
    }
    reply(std::string());
    return;
  }
  if (services_.immediate && held_.empty() && envelope.size() <= 4096) {
    const std::size_t split = envelope.find('\n');
    json message = json::parse(envelope.substr(split == std::string::npos ? 0 : split + 1), nullptr, false);
    if (message.is_object() && message.contains("cmd") && message["cmd"].is_string() &&
        services_.immediate(message["cmd"].get_ref<const std::string&>())) {
      Services here = services_;
      here.on_window = nullptr;
      handle_from_frame(envelope, view_uri, here, std::move(reply));
      return;
    }
  }
  std::vector<std::string> pieces;
  pieces.swap(held_);
  const bool too_large = held_bytes_ + envelope.size() > max_message_bytes;
  held_bytes_ = 0;

  // An answer made on the worker is posted; one made on the window's thread (an extra command answering at
  // once) goes straight out, ahead of the answers to later messages, which are posted behind its task.
  Reply answer = [to_window = to_window_, window = window_thread_, reply = std::move(reply)](std::string text) {
    if (std::this_thread::get_id() == window) {
      reply(std::move(text));
    } else {
      to_window([reply, text = std::move(text)]() mutable { reply(std::move(text)); });
    }
  };
  worker_.submit([this, pieces = std::move(pieces), envelope = std::move(envelope), view_uri = std::move(view_uri),
                  answer = std::move(answer), too_large]() mutable {
    if (too_large) {
      answer(make_reply(nullptr, commands::Answer::failure("bridge message too large")));
      return;
    }
    if (!pieces.empty()) {
      std::size_t size = envelope.size();
      for (const std::string& p : pieces) size += p.size();
      std::string whole;
      whole.reserve(size);
      for (std::string& p : pieces) {
        whole += p;
        std::string().swap(p);
      }
      whole += envelope;
      envelope = std::move(whole);
    }
    handle_from_frame(envelope, view_uri, services_, answer);
  });
}

void Dispatcher::finish() { worker_.finish(); }

}  // namespace ostmere::bridge
