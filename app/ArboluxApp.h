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
    // window, then the main window shown. With focusName the tree grows around the person
    // of that name. False when the main frame cannot be made or focusName names nobody
    // (unknownFocus set).
    bool InitInstance(const std::string& familyFile,
                      const std::optional<std::string>& focusName = std::nullopt);

    CMainFrame* MainFrame() const { return mainFrame.get(); }
    const std::vector<std::unique_ptr<CArboluxDoc>>& Documents() const { return documents; }

    // A new document read from familyFile, shown in its first document window; with
    // focusName grown around that person (none, and unknownFocus set, when nobody has
    // the name).
    CArboluxDoc* OnFileNew(const std::string& familyFile,
                           const std::optional<std::string>& focusName = std::nullopt);
    // Shows the About box modally.
    void OnAppAbout();
    // Called by a document window that closes; the document goes with its last window.
    void OnFrameClosed(CArboluxDoc* document);

    CArboluxDoc* lastDocument = nullptr;       // not owned
    std::optional<std::string> lastFocusName;
    bool unknownFocus = false;                 // a focus name named nobody

private:
    ErrorReport report;
    std::vector<std::unique_ptr<CArboluxDoc>> documents;
    std::unique_ptr<CMainFrame> mainFrame;
};

} // namespace quorvell
