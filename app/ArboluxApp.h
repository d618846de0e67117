#pragma once

#include "app/FamilyLoad.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvell {

class CArboluxDoc;
class CMainFrame;

// How a family file that cannot be read is reported: in a modal message box (the
// interactive program) or on standard error (the snapshot mode, which has nobody to
// close a box).
enum class ErrorReport : std::uint8_t { MessageBox, StandardError };

// The one application object: creates the main frame and the documents, keeps the
// focus bookkeeping for New Window and, in the interactive program, the list of the
// last four family files opened. A QApplication must exist first.
class CArboluxApp {
public:
    explicit CArboluxApp(ErrorReport report);
    virtual ~CArboluxApp();
    CArboluxApp(const CArboluxApp&) = delete;
    CArboluxApp& operator=(const CArboluxApp&) = delete;

    // The one living application object, or nullptr.
    static CArboluxApp* Instance();

    // Start-up: the main frame, a new document read from familyFile in a document
    // window, then the main window shown. With focusName the tree grows around the person
    // of that name. False when the main frame cannot be made or focusName names nobody
    // (unknownFocus set).
    bool InitInstance(const std::string& familyFile,
                      const std::optional<std::string>& focusName = std::nullopt);

    // Start-up without a family file: the main window without a document window, the
    // status bar saying how to open one, and the Open dialog once the event loop runs.
    bool InitWithoutFile();

    CMainFrame* MainFrame() const { return mainFrame.get(); }
    const std::vector<std::unique_ptr<CArboluxDoc>>& Documents() const { return documents; }

    // A new document read from familyFile, shown in its first document window; with
    // focusName grown around that person (none, and unknownFocus set, when nobody has
    // the name).
    CArboluxDoc* OnFileNew(const std::string& familyFile,
                           const std::optional<std::string>& focusName = std::nullopt);
    // Shows the About box modally.
    void OnAppAbout();

    // File > Open: the platform's file dialog, then OpenDocumentFile on the chosen file.
    void OnFileOpen();
    // Opens a family file in a new document window; a file already open gets its window
    // activated instead. A file that cannot be read is reported and opens nothing (and
    // leaves the recent-file list). The document, or nullptr.
    CArboluxDoc* OpenDocumentFile(const std::string& path);
    // The recent-file list, most recent first, at most kRecentFileCount absolute names.
    const std::vector<std::string>& RecentFiles() const { return recentFiles; }
    void AddToRecentFileList(const std::string& path);
    static constexpr std::size_t kRecentFileCount = 4;

    // Before InitInstance: the main window's size instead of 800 x 650 (the snapshot).
    std::optional<std::pair<int, int>> mainWindowSize;
    // Called by a document window that closes; the document goes with its last window.
    void OnFrameClosed(CArboluxDoc* document);

    CArboluxDoc* lastDocument = nullptr; // not owned
    std::optional<std::string> lastFocusName;
    bool unknownFocus = false;   // a focus name named nobody
    std::string focusCandidates; // a focus name named several: the message listing them
    // Whether a pane could not draw or resize its picture for want of memory: a snapshot
    // taken then would not show what the window should.
    bool drawingFailed = false;

    // The home person remembered for a family file (Set as Home Person), by the file's
    // absolute path, in the program's settings; only the interactive viewer reads and
    // writes them, so that the command-line modes give the same output for everyone.
    std::optional<std::string> HomePersonOf(const std::string& file) const;
    void SetHomePerson(const std::string& file, const std::string& focusName);

    // How the family files of this run are read: a window that follows its file never
    // waits on a pipe or a device, which would hold it until someone writes to it.
    PipeFiles Pipes() const
    {
        return report == ErrorReport::MessageBox ? PipeFiles::Refuse : PipeFiles::Read;
    }

private:
    // The main frame made, sized and given the recent files; shown and activated.
    bool CreateMainFrame();
    void ShowMainFrame();
    // The document's first window, and the following of its files; returns document.
    CArboluxDoc* ShowDocument(CArboluxDoc* document);
    void LoadRecentFileList();
    void SaveRecentFileList() const;
    void RemoveFromRecentFileList(const std::string& path);

    ErrorReport report;
    std::vector<std::string> recentFiles;
    std::vector<std::unique_ptr<CArboluxDoc>> documents;
    std::unique_ptr<CMainFrame> mainFrame;
};

} // namespace quorvell
