// One fuzz target for every engine entry: OSTMERE_FUZZ_ENTRY names the entry to fuzz (the input is its
// request text); without it, the first input byte picks the entry. OSTMERE_FUZZ_ENTRY=list prints the
// entries. Every answer must be a well-formed result buffer; the sanitizers catch the rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#define OSTMERE_ENTRY(name, handler) std::uint8_t* ostmere_##name(const char*, std::uint32_t);
#include "ostmere/entries.def"
#undef OSTMERE_ENTRY
void ostmere_release(std::uint8_t*);
}

namespace {

struct Entry {
  const char* name;
  std::uint8_t* (*call)(const char*, std::uint32_t);
};

const Entry entries[] = {
#define OSTMERE_ENTRY(name, handler) {#name, ostmere_##name},
#include "ostmere/entries.def"
#undef OSTMERE_ENTRY
};
constexpr std::size_t entry_count = sizeof entries / sizeof entries[0];
const Entry* chosen = nullptr;

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* wanted = std::getenv("OSTMERE_FUZZ_ENTRY");
  if (!wanted || !*wanted) return 0;
  if (std::strcmp(wanted, "list") == 0) {
    for (const Entry& e : entries) std::printf("%s\n", e.name);
    std::exit(0);
  }
  for (const Entry& e : entries)
    if (std::strcmp(e.name, wanted) == 0) chosen = &e;
  if (!chosen) {
    std::fprintf(stderr, "no engine entry named %s (OSTMERE_FUZZ_ENTRY=list names them)\n", wanted);
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Entry* e = chosen;
  if (!e) {
    if (size == 0) return 0;
    e = &entries[data[0] % entry_count];
    ++data;
    --size;
  }
  std::uint8_t* result = e->call(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
  if (!result) return 0;  // out of memory is reported to the page as such
  const std::uint32_t status = u32(result), count = u32(result + 4), text = u32(result + 8), at = u32(result + 12);
  if (status > 1 || at < 16 + text || at % 8 != 0) {
    std::fprintf(stderr, "%s: malformed result header (status %u, %u numbers, %u text bytes at %u)\n", e->name, status,
                 count, text, at);
    std::abort();
  }
  // Touch the last number so the sanitizer checks the buffer really holds what the header says.
  volatile std::uint8_t last = count ? result[at + count * 8 - 1] : 0;
  (void)last;
  ostmere_release(result);
  return 0;
}
