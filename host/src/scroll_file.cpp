// The host never looks inside the scroll: it stores and returns exactly the text the page sends.
#include "scroll_file.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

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

// The regular files that failed to load in this process, by the path a save would replace, with the reason.
// Shared by every environment: a file is the same file whoever loads it.
std::mutex unreadable_mutex;
std::map<fs::path, std::string> unreadable;

void remember_load(const fs::path& target, const std::optional<std::string>& failure) {
  std::lock_guard<std::mutex> lock(unreadable_mutex);
  if (failure) {
    unreadable[target] = *failure;
  } else {
    unreadable.erase(target);
  }
}

std::optional<std::string> unreadable_reason(const fs::path& target) {
  std::lock_guard<std::mutex> lock(unreadable_mutex);
  auto it = unreadable.find(target);
  return it == unreadable.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void tell(const Environment& env, const std::string& line) {
  if (env.note) {
    env.note(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
}

// Keeps a file that failed to load beside itself, under a name that says why, before a save replaces it.
Status keep_unreadable(const Environment& env, const fs::path& target, const std::string& reason) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  fs::path keep = target;
  keep += std::string(".unreadable-") + stamp;
  Status kept = platform::keep_copy(target, keep);
  for (int n = 2; kept && platform::has_attributes(keep) && n < 100; ++n) {
    keep = target;
    keep += std::string(".unreadable-") + stamp + "-" + std::to_string(n);
    kept = platform::keep_copy(target, keep);
  }
  if (kept) {
    return "refused to save: " + target.string() + " could not be read (" + reason +
           ") and could not be kept aside before saving over it: " + *kept;
  }
  tell(env, "ostmere: " + target.string() + " could not be read (" + reason + "); kept it as " + keep.string() +
                " before saving over it");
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
  const fs::path target = platform::final_target(path.value());
  if (!platform::has_attributes(path.value())) {
    remember_load(target, std::nullopt);
    return R::ok(std::nullopt);
  }
  auto bytes = platform::read_file(path.value(), max_scroll_bytes);
  std::optional<std::string> failure;
  if (!bytes) {
    failure = bytes.error();
  } else if (!text::valid_utf8(bytes.value())) {
    failure = "stream did not contain valid UTF-8";
  }
  // Only a regular file is worth keeping: anything else is never replaced by a save.
  remember_load(target, failure && !platform::replaceable(target, target.parent_path()) ? failure : std::nullopt);
  if (failure) return R::fail(*failure);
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
  // Checked before anything is touched, and again just before the rename: a link to a device or FIFO
  // would otherwise turn it into a regular file holding the scroll.
  if (auto e = platform::replaceable(target, target.parent_path())) return e;
  if (auto e = platform::remove_entry(temporary)) return e;
  if (auto e = platform::create_file_durably(temporary, contents)) return e;
  if (auto e = platform::replaceable(target, temporary)) {
    platform::remove_entry(temporary);
    return e;
  }
  if (auto reason = unreadable_reason(target); reason && platform::has_attributes(target)) {
    if (auto e = keep_unreadable(env, target, *reason)) {
      platform::remove_entry(temporary);
      return e;
    }
    remember_load(target, std::nullopt);
  }
  return platform::replace_file(temporary, target);
}

Result<std::string> save_location(const Environment& env) {
  auto path = scroll_path(env);
  if (!path) return Result<std::string>::fail(path.error());
  return Result<std::string>::ok(text::lossy_utf8(path.value().string()));
}

}  // namespace ostmere::scroll
