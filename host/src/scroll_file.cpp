// The host never looks inside the scroll: it stores and returns exactly the text the page sends.
#include "scroll_file.hpp"

#include <cstdlib>

#include "platform/files.hpp"
#include "text.hpp"

namespace ostmere::scroll {
namespace fs = std::filesystem;

Environment Environment::system() {
  return {
      [] { return platform::executable_path(); },
      [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
      },
  };
}

namespace {

// The user's roaming data folder: APPDATA where set (Windows and anyone who sets it), then the XDG data
// folder, then its documented default. Empty or relative values are ignored: they would put the scroll
// wherever the program happened to be started.
std::optional<fs::path> data_folder(const Environment& env) {
  if (auto v = env.variable("APPDATA"); v && !v->empty()) return fs::path(*v);
  if (auto v = env.variable("XDG_DATA_HOME"); v && !v->empty() && fs::path(*v).is_absolute()) {
    return fs::path(*v);
  }
  if (auto v = env.variable("HOME"); v && !v->empty() && fs::path(*v).is_absolute()) {
    return fs::path(*v) / ".local" / "share";
  }
  return std::nullopt;
}

}  // namespace

Result<fs::path> scroll_path(const Environment& env) {
  auto exe = env.executable_path();
  if (!exe) return Result<fs::path>::fail(exe.error());
  fs::path folder = exe.value().parent_path();
  if (folder.empty()) return Result<fs::path>::fail("executable has no parent directory");
  if (platform::has_attributes(folder / "portable.txt")) {
    return Result<fs::path>::ok(folder / "save" / "scroll.json");
  }
  auto data = data_folder(env);
  if (!data) return Result<fs::path>::fail("APPDATA is not set");
  return Result<fs::path>::ok(*data / "Ostmere" / "save" / "scroll.json");
}

Result<std::optional<std::string>> load_scroll(const Environment& env) {
  using R = Result<std::optional<std::string>>;
  auto path = scroll_path(env);
  if (!path) return R::fail(path.error());
  if (!platform::has_attributes(path.value())) return R::ok(std::nullopt);
  auto bytes = platform::read_file(path.value(), max_scroll_bytes);
  if (!bytes) return R::fail(bytes.error());
  if (!text::valid_utf8(bytes.value())) return R::fail("stream did not contain valid UTF-8");
  return R::ok(std::move(bytes.value()));
}

Status save_scroll(const Environment& env, std::string_view contents) {
  if (contents.size() > max_scroll_bytes) {
    return "the scroll text is larger than " + std::to_string(max_scroll_bytes) + " bytes";
  }
  auto path = scroll_path(env);
  if (!path) return path.error();
  if (auto e = platform::create_directories(path.value().parent_path())) return e;
  // A scroll.json that links elsewhere (a synced folder, say) keeps its link: the new text goes beside
  // the file the link names, and the rename replaces that file.
  const fs::path target = platform::final_target(path.value());
  fs::path temporary = target;
  temporary.replace_extension(".json.tmp");
  // Another instance saving into the same folder waits here, so the two never share the temporary name.
  platform::FolderLock lock(target.parent_path());
  if (auto e = platform::remove_entry(temporary)) return e;
  if (auto e = platform::create_file_durably(temporary, contents)) return e;
  return platform::replace_file(temporary, target);
}

Result<std::string> save_location(const Environment& env) {
  auto path = scroll_path(env);
  if (!path) return Result<std::string>::fail(path.error());
  return Result<std::string>::ok(text::lossy_utf8(path.value().string()));
}

}  // namespace ostmere::scroll
