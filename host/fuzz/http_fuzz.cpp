// The loopback server's request reading: bytes as they arrive on a connection, through the head scan,
// the parser and the response builder, against a small site.
#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "http_server.hpp"

namespace {

std::vector<std::uint8_t> packed(std::string_view text) {
  std::vector<std::uint8_t> out(text.size() + 1024);
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

const std::string page = "<!doctype html><title>t</title><p>page</p>";
const std::string script = "console.log(1)";
const std::vector<std::uint8_t> page_bytes = packed(page), script_bytes = packed(script);
const std::string_view hashes[] = {"'sha256-AAAA'"};
const ostmere::EmbeddedFile site[] = {
    {"/a.js", script_bytes.data(), script_bytes.size(), script.size(), {}, "00112233445566778899aabbccddeeff"},
    {"/index.html", page_bytes.data(), page_bytes.size(), page.size(), hashes, "ffeeddccbbaa99887766554433221100"},
};
const ostmere::http::Authority served{"127.0.0.1", 8080};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view received(reinterpret_cast<const char*>(data), size);
  const auto scan = ostmere::http::scan_head(received);
  // The same bytes arriving in pieces, each scan looking only at what is new, end the same way.
  if (size > 0) {
    const std::size_t piece = 1 + data[0] % 7;
    ostmere::http::HeadScan step;
    for (std::size_t at = 0; at < size && step.state == ostmere::http::HeadScan::incomplete;) {
      const std::size_t next = std::min(size, at + piece);
      step = ostmere::http::scan_head(received.substr(0, next), at);
      at = next;
    }
    if (step.state != scan.state || step.length != scan.length || step.status != scan.status) std::abort();
  }
  std::string response;
  if (scan.state == ostmere::http::HeadScan::complete) {
    if (scan.length > received.size() || scan.length > ostmere::http::max_request_bytes) std::abort();
    response =
        ostmere::http::build_response(site, ostmere::http::parse_request(received.substr(0, scan.length)), served, true)
            .bytes;
  } else if (scan.state == ostmere::http::HeadScan::refused) {
    response = ostmere::http::status_response(scan.status);
  } else {
    // Whatever arrived so far also parses without harm, as a truncated head would.
    response = ostmere::http::build_response(site, ostmere::http::parse_request(received), served, true).bytes;
  }
  // Every answer is a whole response carrying the policy and nosniff.
  if (response.rfind("HTTP/1.1 ", 0) != 0 ||
      response.find("\r\nX-Content-Type-Options: nosniff\r\n") == std::string::npos ||
      response.find("\r\nContent-Security-Policy: ") == std::string::npos)
    std::abort();
  return 0;
}
