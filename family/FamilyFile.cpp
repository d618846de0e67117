#include "family/FamilyFile.h"

#include "family/FamilyCheck.h"
#include "family/FamilyLinks.h"
#include "family/FamilyFindings.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/GedcomReader.h"
#include "platform/PictureLookup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvell {

namespace {

using namespace std::string_view_literals;

// Signatures of files that are often mistaken for a family file, at their first byte.
struct Signature {
    std::string_view bytes;
    std::string_view what;
};
constexpr Signature kSignatures[] {
    { "\x89PNG\r\n\x1A\n", "it is a PNG picture" },
    { "\xFF\xD8\xFF", "it is a JPEG picture" },
    { "GIF87a", "it is a GIF picture" },
    { "GIF89a", "it is a GIF picture" },
    { "II*\0"sv, "it is a TIFF picture" },
    { "MM\0*"sv, "it is a TIFF picture" },
    { "%PDF-", "it is a PDF document" },
    { "PK\x03\x04", "it is a ZIP archive" },
    { "\x1F\x8B", "it is a gzip archive" },
    { "\x7F"
      "ELF",
      "it is a program" },
    { "MZ\x90\0"sv, "it is a program" },
    { "#!", "it is a program" },
    { "\xCA\xFE\xBA\xBE", "it is a program" },
    { "\xCF\xFA\xED\xFE", "it is a program" },
};

// A file at least this large is read on several threads, a part each, so that the
// fresh memory it fills is faulted in on all of them at once.
constexpr std::size_t kPartedReadFrom = std::size_t(8) << 20;
constexpr unsigned kMostReaders = 8;

// Reads from `offset` until `length` bytes are in or the file ends or fails there;
// how many bytes came.
std::size_t ReadAt(int descriptor, char* into, std::size_t length, std::size_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        ssize_t got =
            ::pread(descriptor, into + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Reads the first `size` bytes of the file in parts on several threads; how many bytes
// from the start came without a gap. The file offset is left just after them. Each
// thread writes only its own part of `into` and its own count; both are read after
// every thread has been joined.
std::size_t ReadInParts(int descriptor, char* into, std::size_t size)
{
    unsigned parts = std::clamp(std::thread::hardware_concurrency(), 1u, kMostReaders);
    std::vector<std::size_t> got(parts);
    {
        std::vector<std::jthread> readers;
        for (unsigned part = 0; part < parts; ++part) {
            std::size_t begin = size / parts * part;
            std::size_t end = part + 1 == parts ? size : size / parts * (part + 1);
            readers.emplace_back(
                [=, &got] { got[part] = ReadAt(descriptor, into + begin, end - begin, begin); });
        }
    }
    // A part that came short ends the file there, as the end of the file would.
    std::size_t whole = 0;
    for (unsigned part = 0; part < parts; ++part) {
        std::size_t begin = size / parts * part;
        std::size_t end = part + 1 == parts ? size : size / parts * (part + 1);
        whole = begin + got[part];
        if (whole < end)
            break;
    }
    ::lseek(descriptor, static_cast<off_t>(whole), SEEK_SET);
    return whole;
}

ReadFailure FailureToOpen(int error)
{
    switch (error) {
    case EACCES:
        return ReadFailure::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ReadFailure::NoSuchFile;
    default:
        return ReadFailure::Unreadable;
    }
}

// A file larger than the memory given is not a file that cannot be read: the reading
// throws std::bad_alloc, and the caller says so.
char* AllocateText(std::size_t bytes)
{
    char* text = static_cast<char*>(AllocateLarge(bytes));
    if (text == nullptr)
        throw std::bad_alloc();
    return text;
}

// Reads on from bytes.size to the end of the file, doubling the buffer of `capacity`
// bytes whenever it is full.
void ReadToEnd(int descriptor, FamilyBytes& bytes, std::size_t capacity)
{
    for (;;) {
        if (bytes.size == capacity) {
            std::unique_ptr<char, LargeFree> larger(AllocateText(capacity * 2));
            std::memcpy(larger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(larger);
            capacity *= 2;
        }
        ssize_t got = ::read(descriptor, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error ends the file where it happened, as the end of the file does.
        if (got <= 0)
            return;
        bytes.size += static_cast<std::size_t>(got);
    }
}

// The bytes of an open file whose status is known.
void ReadOpenFile(int descriptor, const struct stat& status, FamilyBytes& bytes)
{
    // The size is a first guess only: a file that is not a regular one, or one that
    // grows while it is read, is read on to its end.
    const bool regular = S_ISREG(status.st_mode);
    const std::size_t capacity = regular ? static_cast<std::size_t>(status.st_size) + 1 : 1 << 16;
    bytes.data.reset(AllocateText(capacity));
    if (regular && capacity - 1 >= kPartedReadFrom) {
        bytes.size = ReadInParts(descriptor, bytes.data.get(), capacity - 1);
        if (bytes.size < capacity - 1)
            return; // the file ended early
    }
    ReadToEnd(descriptor, bytes, capacity);
}

// Closes the file however its reading ends.
struct OpenFile {
    int descriptor;
    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

} // namespace

FamilyBytesRead ReadWholeFamilyFile(const std::string& path)
{
    FamilyBytesRead read;
    auto fail = [&](ReadFailure reason) {
        read.bytes = FamilyBytes();
        read.error = FamilyFileError { reason, path, {} };
        return std::move(read);
    };
    if (path.empty())
        return fail(ReadFailure::NoSuchFile);
    const OpenFile file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC) };
    if (file.descriptor < 0)
        return fail(FailureToOpen(errno));
    // A folder opens but cannot be read: that is a file that cannot be read, not an
    // empty family.
    struct stat status { };
    if (fstat(file.descriptor, &status) != 0)
        return fail(ReadFailure::Unreadable);
    if (S_ISDIR(status.st_mode))
        return fail(ReadFailure::Folder);
    ReadOpenFile(file.descriptor, status, read.bytes);
    return read;
}

void DropByteOrderMark(FamilyBytes& bytes)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (!bytes.View().starts_with(kMark))
        return;
    std::memmove(bytes.data.get(), bytes.data.get() + kMark.size(), bytes.size - kMark.size());
    bytes.size -= kMark.size();
}

namespace {

// Reads the bytes into the store, as their head says they are; findings, when given, get
// what a GEDCOM file holds that could not be used. The bytes are the text reader's to
// take apart.
FamilyFileInfo ReadBytes(FamilyBytes bytes, const FamilyContent& content, const std::string& path,
                         FamilyStore& store, FamilyFindings* findings)
{
    FamilyFileInfo info;
    if (!content.notFamily.empty()) {
        info.error = FamilyFileError { ReadFailure::NotFamily, path, content.notFamily };
        return info;
    }
    // Relative picture names are looked up beside the file first.
    store.folder = FolderOf(path);
    if (content.format == FamilyFormat::Text) {
        FamilyReader reader(std::move(bytes), store);
        return info;
    }
    info.format = FamilyFormat::Gedcom;
    info.charset = ReadGedcom(bytes.View(), FolderOf(path), store, findings);
    return info;
}

} // namespace

FamilyContent FamilyContentOf(std::string_view head)
{
    head = head.substr(0, kFamilyHeadBytes);
    // GEDCOM first: a UTF-16 file is made of NUL bytes half through.
    if (LooksLikeGedcom(head))
        return { FamilyFormat::Gedcom, {} };
    for (const Signature& signature : kSignatures) {
        if (head.substr(0, signature.bytes.size()) == signature.bytes)
            return { FamilyFormat::Text, signature.what };
    }
    if (head.find('\0') != std::string_view::npos)
        return { FamilyFormat::Text, "it holds a NUL byte, so it is not text" };
    return {};
}

namespace {

// The file's bytes, once, with what their head says they are; a family text's
// byte-order mark is dropped.
struct ClassifiedBytes {
    FamilyBytesRead read;
    FamilyContent content;
};

ClassifiedBytes ReadClassified(const std::string& path)
{
    ClassifiedBytes file { ReadWholeFamilyFile(path), {} };
    if (!file.read.error) {
        file.content = FamilyContentOf(file.read.bytes.View());
        if (file.content.format == FamilyFormat::Text)
            DropByteOrderMark(file.read.bytes);
    }
    return file;
}

FamilyFileInfo FailedRead(FamilyBytesRead& read)
{
    FamilyFileInfo info;
    info.error = std::move(read.error);
    return info;
}

} // namespace

FamilyFileInfo ReadFamilyFile(const std::string& path, FamilyStore& store)
{
    ClassifiedBytes file = ReadClassified(path);
    if (file.read.error)
        return FailedRead(file.read);
    return ReadBytes(std::move(file.read.bytes), file.content, path, store, nullptr);
}

FamilyFileInfo ReadAndCheckFamilyFile(const std::string& path, FamilyStore& store,
                                      FamilyFindings& findings, const PictureProbe& probe)
{
    ClassifiedBytes file = ReadClassified(path);
    if (file.read.error)
        return FailedRead(file.read);
    // The reader takes the text apart where it lies: the checker reads a copy of the
    // same bytes.
    const FamilyContent& content = file.content;
    const bool text = content.format == FamilyFormat::Text && content.notFamily.empty();
    const std::string checked = text ? std::string(file.read.bytes.View()) : std::string();
    FamilyFileInfo info = ReadBytes(std::move(file.read.bytes), content, path, store, &findings);
    if (!info.Opened())
        return info;
    if (store.persons.empty())
        findings.Add(0, "no persons");
    // Unlinked from the person the viewer grows its tree around.
    const Person* from = StartPerson(store);
    const std::vector<const Person*> unlinked = UnlinkedPersons(store, from);
    if (info.format == FamilyFormat::Text)
        CheckFamilyText(checked, store, unlinked, findings);
    CheckFamilyStore(store, from, unlinked,
                     info.format == FamilyFormat::Text ? UnlinkedReport::EachPerson
                                                       : UnlinkedReport::Summary,
                     findings, probe);
    std::stable_sort(findings.items.begin(), findings.items.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return info;
}

} // namespace quorvell
