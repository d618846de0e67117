#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvell {

// True when a file of that name exists (relative names against the working directory).
// Only an existence test: the file is not opened.
bool FileExists(const std::string& path);

// The whole content of a file, opened read-only; none when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

} // namespace quorvell
