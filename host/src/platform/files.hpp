// File and process services the scroll file needs, in the system's own terms. Errors come back as the
// system's message followed by " (os error N)".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "../result.hpp"

namespace ostmere::platform {

std::string os_error_text(int code);

Result<std::filesystem::path> executable_path();

// Whether the system can report the attributes of the entry (links followed). Any failure is "no".
bool has_attributes(const std::filesystem::path& path);

Status create_directories(const std::filesystem::path& path);

// Creates or truncates the file, writes all bytes and flushes them to the storage device before closing,
// so a later rename can never publish an empty or partial file after a power cut. Storage that cannot be
// flushed at all is written without the flush rather than refused.
Status write_file_durably(const std::filesystem::path& path, std::string_view bytes);

// As write_file_durably, but the file must not exist yet and a link in its place is never followed:
// a name planted where a temporary file goes cannot redirect the write.
Status create_file_durably(const std::filesystem::path& path, std::string_view bytes);

// Removes the entry itself (a link, not what it points to); an absent entry is not an error.
Status remove_entry(const std::filesystem::path& path);

// The entry a chain of symbolic links at PATH finally names (PATH itself when it is no link); the last
// target need not exist. Links are resolved relative to the folder that holds them.
std::filesystem::path final_target(const std::filesystem::path& path);

// An exclusive lock on a folder for as long as the object lives; writers of the same folder in other
// processes wait for it. Storage without locks is written unlocked rather than refused.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Whether a rename may put a new file at TARGET: it must be absent or a regular file (a link there is not
// followed and refused), on the same filesystem as NEIGHBOUR (the folder or the temporary file beside it).
// Anything else, a device, FIFO, socket, folder or a mount point, is refused with a text saying what it is.
Status replaceable(const std::filesystem::path& target, const std::filesystem::path& neighbour);

// Makes KEEP (which must not exist) hold what FROM holds now: a second name for the same file where the
// filesystem allows it, else a flushed copy. FROM is left as it is.
Status keep_copy(const std::filesystem::path& from, const std::filesystem::path& keep);

// Renames over any existing target in one step, then flushes the folder so the new name itself survives.
Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Reads a regular file of at most `limit` bytes. The open never waits (a FIFO or device in the file's
// place is refused, not read from), and a larger file is an error rather than a read without end.
Result<std::string> read_file(const std::filesystem::path& path, std::size_t limit);

}  // namespace ostmere::platform
