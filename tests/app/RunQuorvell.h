#pragma once

// Runs the real quorvell program for the command-line tests.

#include "tests/support/TemporaryFile.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace quorvell {

struct RunResult {
    int code = -1;   // exit code, or -1 when the program did not exit normally
    std::string out; // standard output
    std::string err; // standard error
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the program with these arguments in the folder, collecting both outputs; before
// is shell text run first in the same shell (a limit set with ulimit).
inline RunResult RunQuorvell(const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder, const std::string& before = "")
{
    TemporaryFile errors("");
    std::string command = "cd " + ShellQuoted(folder.string()) + " && " + before +
        ShellQuoted(QUORVELL_EXECUTABLE);
    for (const auto& argument : arguments)
        command += " " + ShellQuoted(argument);
    command += " 2>" + ShellQuoted(errors.path);
    RunResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 65536> buffer {};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errorFile(errors.path, std::ios::binary);
    std::ostringstream text;
    text << errorFile.rdbuf();
    run.err = text.str();
    return run;
}

} // namespace quorvell
