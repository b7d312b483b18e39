// The head scan's cost for a head that arrives a byte at a time: every arrival scanned from the start
// (as the server once did) against only the new bytes. Prints both, for a head just under the limit.
//   build/native/host/ostmere-bench-head-scan [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "http_server.hpp"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nX-Long: ";
  head += std::string(ostmere::http::max_request_bytes - head.size() - 8, 'b');
  head += "\r\n\r\n";
  auto feed = [&](bool from_start) {
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t scanned = 0, ends = 0;
    for (std::size_t n = 1; n <= head.size(); ++n) {
      const auto scan = ostmere::http::scan_head(std::string_view(head).substr(0, n), from_start ? 0 : scanned);
      if (scan.state != ostmere::http::HeadScan::incomplete) ends += scan.length;
      scanned = n;
    }
    if (ends != head.size()) std::fprintf(stderr, "head did not end where it should\n");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  std::printf("a %zu-byte head, a byte at a time (ms per head, %d rounds):\n", head.size(), rounds);
  for (int r = 0; r < rounds; ++r)
    std::printf("  from the start %.2f   only new bytes %.3f\n", feed(true), feed(false));
}
