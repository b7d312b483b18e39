// A lock file held with flock for the process's life (the kernel drops it when the process ends, however
// it ends) and a socket in the abstract namespace named after the folder, so nothing is left on disk.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "../files.hpp"
#include "../instance.hpp"

namespace ostmere::platform {
namespace {

// FNV-1a of the folder's canonical path: a short, stable name for the socket.
sockaddr_un address_for(const std::filesystem::path& folder, socklen_t& length) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  const std::string key = (ec ? folder : canonical).string();
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  char name[80];
  int n = std::snprintf(name, sizeof name, "ostmere-instance-%u-%016llx", static_cast<unsigned>(::getuid()),
                        static_cast<unsigned long long>(h));
  a.sun_path[0] = '\0';  // abstract: no file to leave behind
  std::memcpy(a.sun_path + 1, name, static_cast<std::size_t>(n));
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(n));
  return a;
}

}  // namespace

InstanceClaim claim_instance(const std::filesystem::path& folder) {
  InstanceClaim claim;
  if (auto e = platform::create_directories(folder)) {
    claim.detail = *e;
    return claim;
  }
  const std::filesystem::path lock_path = folder / "instance.lock";
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    claim.detail = os_error_text(errno);
    return claim;
  }
  socklen_t length = 0;
  const sockaddr_un address = address_for(folder, length);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why != EWOULDBLOCK) {
      claim.detail = os_error_text(why);
      return claim;
    }
    claim.outcome = InstanceClaim::other_running;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s >= 0) {
      if (::connect(s, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        [[maybe_unused]] auto n = ::send(s, "forward\n", 8, MSG_NOSIGNAL);
      }
      ::close(s);
    }
    return claim;
  }
  // Held until the process ends: the descriptor is deliberately never closed.
  claim.outcome = InstanceClaim::first;
  int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(s, 8) == 0) {
    claim.listener = s;
  } else if (s >= 0) {
    ::close(s);
  }
  return claim;
}

bool take_forward_requests(int listener) {
  bool asked = false;
  for (;;) {
    int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR) continue;
      return asked;
    }
    asked = true;
    ::close(c);
  }
}

}  // namespace ostmere::platform
