// Prints how long decompressing every embedded file takes (best of several rounds) and the table's sizes.
#include <chrono>
#include <cstdio>

#include "embedded_site.hpp"
#include "serving.hpp"

// Each of the 20 rounds decompresses the whole site in table order; a round whose byte total
// differs from the table's ends the run with 1 before any figures are printed.
int main() {
  using clock = std::chrono::steady_clock;
  auto site = ostmere::embedded_site();
  std::size_t compressed = 0, original = 0;
  for (const auto& f : site) {
    compressed += f.compressed_size;
    original += f.original_size;
  }
  // 1e9 ms is over eleven days, so round 0 replaces it.
  double best = 1e9, first = 0;
  for (int round = 0; round < 20; ++round) {
    auto t0 = clock::now();
    std::size_t total = 0;
    for (const auto& f : site) total += ostmere::serving::decompress(f).size();
    double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    // Kept apart since the first pass meets cold caches.
    if (round == 0) first = ms;
    if (ms < best) best = ms;
    if (total != original) return 1;
  }
  std::printf("files %zu, compressed %zu bytes, original %zu bytes\n", site.size(), compressed, original);
  std::printf("decompress whole site: first %.2f ms, best of 20 %.2f ms\n", first, best);
  return 0;
}
