// Saves the scroll over and over through the host's own save path, as fast as it can: the subject of
// kill-during-saves.sh. Each text is {"n":N,"pad":"aaa…"} of one fixed length, so any other content
// on disk is a torn or mixed write.
//   ostmere-bench-save-loop FOLDER [SAVES]     (FOLDER plays APPDATA; SAVES defaults to unbounded)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scroll_file.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ostmere-bench-save-loop FOLDER [SAVES]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const long saves = argc > 2 ? std::atol(argv[2]) : -1;
  ostmere::scroll::Environment env{
      [folder] { return ostmere::Result<std::filesystem::path>::ok(std::filesystem::path(folder) / "bin/ostmere"); },
      [folder](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "APPDATA") return folder;
        return std::nullopt;
      }};
  const std::string pad(20000, 'a');
  for (long n = 1; saves < 0 || n <= saves; ++n) {
    if (auto e = ostmere::scroll::save_scroll(env, "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + pad + "\"}")) {
      std::fprintf(stderr, "save %ld failed: %s\n", n, e->c_str());
      return 1;
    }
    // The count reaches the script even when the process dies the next instant.
    std::printf("%ld\n", n);
    std::fflush(stdout);
  }
  return 0;
}
