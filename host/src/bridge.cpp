// Everything the page may ask is checked here, on the host side; the page script's own checks are only
// a courtesy and are never relied on.
#include "bridge.hpp"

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

const char* script_text = R"JS((function () {
  'use strict';
  if (location.protocol !== 'ostmere:') return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.ostmere;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var stringify = JSON.stringify, parse = JSON.parse;
  var pageCommands = ['load_scroll', 'save_scroll'];
  var linkSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  var nextId = 1;

  function send(cmd, args) {
    var id = nextId++;
    var text;
    try {
      text = stringify({ id: id, cmd: cmd, args: args === undefined ? {} : args });
      return post(text).then(function (answer) {
        var reply = parse(answer);
        if (reply.ok) return reply.value;
        throw reply.error;
      });
    } catch (error) {
      return Promise.reject(String(error && error.message || error));
    }
  }

  function invoke(cmd, args) {
    if (typeof cmd !== 'string' || pageCommands.indexOf(cmd) < 0) {
      return Promise.reject('command not allowed: ' + String(cmd));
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

}  // namespace

const std::string& host_script() {
  static const std::string s = script_text;
  return s;
}

bool url_may_open(std::string_view url) {
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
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
    json args = msg.contains("args") ? msg["args"] : json::object();

    if (cmd == open_url_command) {
      if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
        reply(make_reply(id, commands::Answer::failure("invalid arguments for openUrl: `url` must be a string")));
        return;
      }
      std::string url = args["url"].get<std::string>();
      if (!url_may_open(url)) {
        reply(make_reply(id, commands::Answer::failure("refused to open URL: only http, https, mailto and tel are allowed")));
        return;
      }
      services.open_url(url, [id, reply](Status error) {
        reply(make_reply(id, error ? commands::Answer::failure(*error) : commands::Answer::success(nullptr)));
      });
      return;
    }
    if (services.extra && services.extra(cmd, args, [id, reply](commands::Answer a) { reply(make_reply(id, a)); })) {
      return;
    }
    if (!commands::page_may_invoke(cmd)) {
      reply(make_reply(id, commands::Answer::failure("unknown command: " + cmd)));
      return;
    }
    reply(make_reply(id, commands::run(cmd, args, services.scroll)));
  } catch (const std::exception& ex) {
    reply(make_reply(id, commands::Answer::failure(std::string("malformed bridge message: ") + ex.what())));
  }
}

}  // namespace ostmere::bridge
