// POSIX file services: errno becomes "strerror (os error N)".
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "../files.hpp"

namespace ostmere::platform {
namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string last_error() { return os_error_text(errno); }

}  // namespace

std::string os_error_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

Result<std::filesystem::path> executable_path() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return Result<std::filesystem::path>::fail(last_error());
    if (static_cast<std::size_t>(n) < buf.size()) {
      return Result<std::filesystem::path>::ok(std::filesystem::path(std::string(buf.data(), n)));
    }
    buf.resize(buf.size() * 2);
  }
}

bool has_attributes(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

Status create_directories(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return os_error_text(ec.value());
  // create_directories reports success when the last component exists as a file; writing below would
  // then fail with a less helpful message, so say it here.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return last_error();
  if (!S_ISDIR(st.st_mode)) return os_error_text(ENOTDIR);
  return std::nullopt;
}

namespace {

Status write_and_flush(int raw, std::string_view bytes) {
  Fd f;
  f.fd = raw;
  if (f.fd < 0) return last_error();
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(f.fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // EINVAL and EROFS mean this storage cannot be flushed at all (some network and FUSE filesystems):
  // the bytes are written, so the save goes on as it would without the flush. Real write-back failures
  // (EIO, ENOSPC, EDQUOT) still fail it before the rename can publish a damaged file.
  if (::fsync(f.fd) != 0 && errno != EINVAL && errno != EROFS) return last_error();
  int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) return last_error();
  return std::nullopt;
}

}  // namespace

Status write_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  return write_and_flush(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), bytes);
}

Status create_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  return write_and_flush(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666), bytes);
}

Status remove_entry(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return last_error();
  return std::nullopt;
}

std::filesystem::path final_target(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  // The kernel's own limit on links in a chain; a loop ends here and then fails at the open.
  for (int hops = 0; hops < 40; ++hops) {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) return at;
    std::filesystem::path next(std::string(buf.data(), static_cast<std::size_t>(n)));
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

}  // namespace

Status replaceable(const std::filesystem::path& target, const std::filesystem::path& neighbour) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return "refused to save over " + target.string() + ": " + last_error();
  }
  if (!S_ISREG(st.st_mode)) {
    return "refused to save: " + target.string() + " is " + kind_of(st.st_mode) +
           ", and only a regular file is ever replaced";
  }
  struct stat near;
  if (::stat(neighbour.empty() ? "." : neighbour.c_str(), &near) != 0) return last_error();
  if (near.st_dev != st.st_dev) {
    return "refused to save: " + target.string() + " is on another filesystem than " + neighbour.string();
  }
  return std::nullopt;
}

Status keep_copy(const std::filesystem::path& from, const std::filesystem::path& keep) {
  if (::link(from.c_str(), keep.c_str()) == 0) return std::nullopt;
  if (errno == EEXIST) return last_error();
  // A filesystem without hard links (FAT, some network shares): copy, reading whatever the file holds.
  Fd in;
  in.fd = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (in.fd < 0) return last_error();
  struct stat st;
  if (::fstat(in.fd, &st) != 0) return last_error();
  if (!S_ISREG(st.st_mode)) return os_error_text(EINVAL);
  int out = ::open(keep.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (out < 0) return last_error();
  int read_failed = 0;
  // Written into a name of its own making, so a copy cut short is removed rather than left looking whole.
  Status copied = write_and_flush(out, [&]() -> std::string {
    std::string bytes;
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(in.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) bytes = std::string();
        read_failed = n < 0 ? errno : 0;
        return bytes;
      }
      bytes.append(buf, static_cast<std::size_t>(n));
    }
  }());
  if (!copied && read_failed) copied = os_error_text(read_failed);
  if (copied) ::unlink(keep.c_str());
  return copied;
}

Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
  // The rename is done; a folder that refuses fsync (some filesystems do) must not turn a completed save
  // into a reported failure.
  std::filesystem::path folder = to.parent_path();
  if (folder.empty()) folder = ".";
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

Result<std::string> read_file(const std::filesystem::path& path, std::size_t limit) {
  using R = Result<std::string>;
  Fd f;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, freezing the caller.
  f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (f.fd < 0) return R::fail(last_error());
  struct stat st;
  if (::fstat(f.fd, &st) != 0) return R::fail(last_error());
  if (S_ISDIR(st.st_mode)) return R::fail(os_error_text(EISDIR));
  if (!S_ISREG(st.st_mode)) return R::fail("the scroll file is not a regular file");
  const std::string too_large = "the scroll file is larger than " + std::to_string(limit) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > limit) return R::fail(too_large);
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return R::fail(last_error());
    }
    if (n == 0) break;
    // The file may grow while it is read; the limit holds whatever its size said at the open.
    if (out.size() + static_cast<std::size_t>(n) > limit) return R::fail(too_large);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return R::ok(std::move(out));
}

}  // namespace ostmere::platform
