#pragma once

// Files the benchmarks write for themselves, in the temporary folder.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quorvell {

// The files named so far, removed when the run ends.
struct RunFiles {
    std::vector<std::string> paths;
    RunFiles() = default;
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;
    ~RunFiles()
    {
        std::error_code ignored;
        for (const std::string& path : paths)
            std::filesystem::remove(path, ignored);
    }
};

// The path of a file named name for this run alone: two runs at once never write or read
// each other's files, and the run removes it when it ends.
inline std::string RunFile(const std::string& name)
{
    static RunFiles made;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("quorvell-" + std::to_string(::getpid()) + "-" + name))
                           .string();
    made.paths.push_back(path);
    return path;
}

} // namespace quorvell
