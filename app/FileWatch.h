#pragma once

#include <QFileSystemWatcher>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorvell {

// Follows a set of files on disk and calls back once their writes have settled and any
// of them differs from before (content rewritten, replaced, removed or come back). An
// editor that saves by writing a new file and renaming it over the old one is followed
// too: the folders are watched as well, and files are watched again when they return.
class FileWatch {
public:
    explicit FileWatch(std::function<void()> changed, int settleMilliseconds = 300);

    // Follows these files from now on, taking how they are now as the unchanged state.
    void Watch(const std::vector<std::string>& files);

private:
    struct Stamp {
        bool exists = false;
        std::int64_t size = 0;
        std::int64_t modified = 0; // nanoseconds
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& file);
    void Rearm();
    void Settled();

    std::function<void()> changed;
    QFileSystemWatcher watcher;
    QTimer settle;
    std::map<std::string, Stamp> stamps;
};

} // namespace quorvell
