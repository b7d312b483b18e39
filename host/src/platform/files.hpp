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

// Renames over any existing target in one step, then flushes the folder so the new name itself survives.
Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

Result<std::string> read_file(const std::filesystem::path& path);

}  // namespace ostmere::platform
