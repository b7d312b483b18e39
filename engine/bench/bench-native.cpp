// Native timing of the sample kernel: build the strokes and encode them as the module would hand
// them to the page. Prints figures; asserts nothing.
//   ostmere-bench [--count N] [--runs N] [--seed N]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

#include "ostmere/result.hpp"

int main(int argc, char** argv) {
  int count = 60000, runs = 9;
  std::uint32_t seed = ostmere::kWorldSeed;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--count")) count = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
  }
#if defined(__GLIBC__)
  // Keep freed memory in the heap, as a WebAssembly module's linear memory is kept: otherwise every
  // run maps and faults in a fresh 40 MB result and the figure measures the kernel's page faults.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int r = 0; r < runs + 1; ++r) {
    const auto start = std::chrono::steady_clock::now();
    ostmere::ResultWriter w;
    w.strokes(ostmere::sampleStrokes(seed, count));
    const ostmere::ResultBytes buffer = w.finish();
    const auto end = std::chrono::steady_clock::now();
    bytes = buffer.size();
    if (r > 0) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());  // first run warms up
  }
  std::sort(times.begin(), times.end());
  std::cout << "native: " << count << " strokes, median " << times[times.size() / 2] << " ms, best " << times.front()
            << " ms over " << runs << " runs, result " << bytes << " bytes\n";
  std::cout << "digest of the first 3000: " << ostmere::strokeDigest(ostmere::sampleStrokes(seed, 3000)) << '\n';
  return 0;
}
