#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <streambuf>

namespace quorvell {

namespace {

// A stream buffer that writes to a file descriptor it does not own; a failed write
// sticks, so the caller learns of it at the end.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd(fd) { setp(buffer.data(), buffer.data() + buffer.size()); }
    bool Failed() const { return failed; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Flush())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    bool Flush()
    {
        const char* next = pbase();
        while (!failed && next < pptr()) {
            const ssize_t written = ::write(fd, next, std::size_t(pptr() - next));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                failed = true;
            else
                next += written;
        }
        setp(buffer.data(), buffer.data() + buffer.size());
        return !failed;
    }

    int fd;
    bool failed = false;
    std::array<char, 1 << 16> buffer {};
};

bool EndsWith(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    // Either case: "Tree.PNG" is a picture's name as much as "tree.png".
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char a = text[text.size() - ending.size() + i];
        const char b = ending[i];
        if (a != b && !(a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b))
            return false;
    }
    return true;
}

// Whether the regular file at path starts with signature.
bool StartsWith(const std::string& path, std::string_view signature)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    std::string head(signature.size(), '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    return got == head.size() && head == signature;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file beside out, made here (never one that was there), or -1.
int CreateTemporaryBeside(const std::string& out, std::string& path)
{
    const std::size_t slash = out.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : out.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? out : out.substr(slash + 1);
    std::random_device device;
    std::mt19937_64 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        path = folder + "." + base + suffix + ".part";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Puts temporary in out's place; with ExistingOutput::Refuse only while out is still
// absent, checked by the system in the same step.
int PutInPlace(const std::string& temporary, const std::string& out, ExistingOutput existing)
{
    if (existing == ExistingOutput::ReplaceSameFormat)
        return ::rename(temporary.c_str(), out.c_str());
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, out.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system that cannot rename without replacing: a second link fails alike on
    // an existing name.
    if (::link(temporary.c_str(), out.c_str()) != 0)
        return -1;
    ::unlink(temporary.c_str());
    return 0;
}

} // namespace

std::optional<std::string> OutputRefusal(const std::string& out, std::string_view mode,
                                         const OutputFormat& format, ExistingOutput existing,
                                         std::span<const std::string> inputs)
{
    const std::string modeText(mode);
    if (!format.extension.empty() && !EndsWith(out, format.extension)) {
        return out + " does not end in " + std::string(format.extension) + "; " + modeText +
            " writes a " + std::string(format.name) + " only to a name that does";
    }
    struct stat target {};
    if (::stat(out.c_str(), &target) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        // Something is there that cannot be looked at (a folder without search
        // permission, a loop of links); never guess what it is.
        if (errno != ENOTDIR)
            return out + ": " + std::strerror(errno) + "; " + modeText + " writes nothing there";
        return std::nullopt;
    }
    if (existing == ExistingOutput::Refuse)
        return out + " exists; " + modeText + " never writes over a file";
    for (const std::string& input : inputs) {
        struct stat source {};
        if (::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
            source.st_ino == target.st_ino)
            return out + (&input == &inputs.front() ? " is the family file; "
                                                    : " is a file the family is read from; ") +
                modeText + " only reads it";
    }
    if (!S_ISREG(target.st_mode))
        return out + " exists and is not a file; " + modeText + " never writes over it";
    if (!StartsWith(out, format.signature))
        return out + " exists and is not a " + std::string(format.name) + "; " + modeText +
            " never writes over it";
    return std::nullopt;
}

std::optional<std::string> WriteOutputFile(
    const std::string& out, std::string_view mode, const OutputFormat& format,
    ExistingOutput existing, std::span<const std::string> inputs,
    const std::function<bool(std::ostream&)>& write,
    const std::function<void(const std::string& written)>& whole)
{
    if (auto refusal = OutputRefusal(out, mode, format, existing, inputs))
        return refusal;
    std::string temporary;
    const int fd = CreateTemporaryBeside(out, temporary);
    if (fd < 0)
        return "cannot write " + out + ": " + std::strerror(errno) + " (in " + FolderOf(out) + ")";
    DescriptorBuffer buffer(fd);
    std::ostream stream(&buffer);
    bool written = write(stream);
    stream.flush();
    written = written && stream.good() && !buffer.Failed();
    int error = written ? 0 : EIO;
    // On the disk before it takes out's name, so that a crash leaves the old file or the
    // whole new one.
    if (written && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && whole)
        whole(temporary);
    if (error == 0) {
        // Asked again: the family file may have been moved to out's name meanwhile.
        if (auto refusal = OutputRefusal(out, mode, format, existing, inputs)) {
            ::unlink(temporary.c_str());
            return refusal;
        }
        if (PutInPlace(temporary, out, existing) != 0)
            error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        if (error == EEXIST && existing == ExistingOutput::Refuse)
            return out + " exists; " + std::string(mode) + " never writes over a file";
        return "cannot write " + out + ": " + std::strerror(error);
    }
    return std::nullopt;
}

} // namespace quorvell
