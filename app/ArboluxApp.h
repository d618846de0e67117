#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvell {

class CArboluxDoc;
class CMainFrame;

// How a family file that cannot be read is reported: in a modal message box (the
// interactive program) or on standard error (the snapshot mode, which has nobody to
// close a box).
enum class ErrorReport : std::uint8_t { MessageBox, StandardError };

// The one application object: creates the main frame and the documents and keeps the
// focus bookkeeping for New Window. A QApplication must exist first. Keeps no settings
// and no recent-file list: a document only ever comes from the family file.
class CArboluxApp {
public:
    explicit CArboluxApp(ErrorReport report);
    virtual ~CArboluxApp();
    CArboluxApp(const CArboluxApp&) = delete;
    CArboluxApp& operator=(const CArboluxApp&) = delete;

    // The one living application object, or nullptr.
    static CArboluxApp* Instance();

    // Start-up: the main frame, a new document read from familyFile in a document
    // window, then the main window shown. False when the main frame cannot be made.
    bool InitInstance(const std::string& familyFile);

    CMainFrame* MainFrame() const { return mainFrame.get(); }
    const std::vector<std::unique_ptr<CArboluxDoc>>& Documents() const { return documents; }

    // A new document read from familyFile, shown in its first document window.
    CArboluxDoc* OnFileNew(const std::string& familyFile);
    // Shows the About box modally.
    void OnAppAbout();
    // Called by a document window that closes; the document goes with its last window.
    void OnFrameClosed(CArboluxDoc* document);

    CArboluxDoc* lastDocument = nullptr;       // not owned
    std::optional<std::string> lastFocusName;

private:
    ErrorReport report;
    std::vector<std::unique_ptr<CArboluxDoc>> documents;
    std::unique_ptr<CMainFrame> mainFrame;
};

} // namespace quorvell
