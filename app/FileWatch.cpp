/*
 * Turns bursts of file system events into at most one callback per quiet period. Events carry no
 * meaning of their own here: they only restart the settle timer. When it runs out, Settled
 * compares a fresh stamp of each followed file with the stored one, and the stored stamps decide
 * whether anything changed.
 */
#include "app/FileWatch.h"

#include "platform/PictureLookup.h"

#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace quorvell {

FileWatch::FileWatch(std::function<void()> changed, int settleMilliseconds)
    : changed(std::move(changed))
{
    settle.setSingleShot(true);
    settle.setInterval(settleMilliseconds);
    QObject::connect(&settle, &QTimer::timeout, [this] { Settled(); });
    // Every event restarts the wait: a save in several writes is read once, at its end.
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, [this] { settle.start(); });
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [this] { settle.start(); });
}

void FileWatch::Watch(const std::vector<std::string>& files)
{
    // Paths watched for an earlier set stay in the watcher; their events merely lead to a
    // comparison of the current stamps.
    stamps.clear();
    for (const std::string& file : files) {
        stamps[file] = StampOf(file);
    }
    Rearm();
}

FileWatch::Stamp FileWatch::StampOf(const std::string& file)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0) {
        // A missing file gets the default stamp, so it equals itself while it stays away and
        // differs once it returns.
        return {};
    }
    return { true, std::int64_t(status.st_size),
             std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
             std::uint64_t(status.st_ino) };
}

// Watches every file that exists now and every folder that holds one of them.
void FileWatch::Rearm()
{
    QStringList wanted;
    for (const auto& [file, stamp] : stamps) {
        if (stamp.exists) {
            wanted.append(QString::fromStdString(file));
        }
        // An empty folder name is watched as ".", the current directory.
        std::string folder = FolderOf(file);
        wanted.append(QString::fromStdString(folder.empty() ? std::string(".") : folder));
    }
    wanted.removeDuplicates();
    const QStringList watched = watcher.files() + watcher.directories();
    QStringList missing;
    for (const QString& path : wanted) {
        if (!watched.contains(path) && QFileInfo::exists(path)) {
            missing.append(path);
        }
    }
    if (!missing.isEmpty()) {
        watcher.addPaths(missing);
    }
}

void FileWatch::Settled()
{
    bool differs = false;
    for (auto& [file, stamp] : stamps) {
        const Stamp now = StampOf(file);
        if (!(now == stamp)) {
            stamp = now;
            differs = true;
        }
    }
    // Runs even when no stamp differs, because the watcher drops a file that was removed or
    // renamed over.
    Rearm();
    // The stamps are already updated, so several changed files cause a single call.
    if (differs && changed) {
        changed();
    }
}

} // namespace quorvell
