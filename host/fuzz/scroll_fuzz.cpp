// The scroll file's load path through a temporary folder: any bytes as the file, or the file's place
// taken by a link, a FIFO, a device or a folder. A load answers the text, null or an error; it never
// blocks, never reads past its limit, and never answers bytes that are not UTF-8.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scroll_file.hpp"
#include "text.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const fs::path root = [] {
    char pattern[] = "/tmp/ostmere-fuzz-scroll-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    return fs::path(pattern);
  }();
  const fs::path file = root / "Ostmere/save/scroll.json";
  std::error_code ec;
  fs::remove_all(root / "Ostmere", ec);
  fs::remove_all(root / "elsewhere", ec);
  fs::create_directories(file.parent_path());
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 6) {
    case 0:
      std::ofstream(file, std::ios::binary) << bytes;
      break;
    case 1:  // a link to the bytes elsewhere
      fs::create_directories(root / "elsewhere");
      std::ofstream(root / "elsewhere/target", std::ios::binary) << bytes;
      fs::create_symlink("../../elsewhere/target", file);
      break;
    case 2:
      ::mkfifo(file.c_str(), 0600);
      break;
    case 3:
      fs::create_symlink("/dev/zero", file);
      break;
    case 4:
      fs::create_directories(file);
      break;
    case 5:
      break;  // no file at all
  }
  ostmere::scroll::Environment env{[] { return ostmere::Result<fs::path>::ok(root / "bin" / "ostmere"); },
                                   [](const char* name) -> std::optional<std::string> {
                                     if (std::string(name) == "APPDATA") return root.string();
                                     return std::nullopt;
                                   }};
  auto loaded = ostmere::scroll::load_scroll(env);
  if (loaded && loaded.value()) {
    const std::string& text = *loaded.value();
    if (text != bytes || !ostmere::text::valid_utf8(text)) std::abort();
  }
  // A save over whatever is there either succeeds and reads back, or fails leaving a non-file alone.
  if (data[0] % 6 <= 1 || data[0] % 6 == 5) {
    if (!ostmere::scroll::save_scroll(env, "{}")) {
      auto back = ostmere::scroll::load_scroll(env);
      if (!back || !back.value() || *back.value() != "{}") std::abort();
    }
  }
  return 0;
}
