#pragma once

#include "platform/RasterTypes.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QStatusBar;
class QToolBar;

namespace quorvell {

class CArboluxApp;
class CArboluxDoc;
class CArboluxView;
class CChildFrame;
class Person;

// The main window: menus, toolbar, the document windows in an MDI area, and the status
// bar through which the panes show names.
class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CArboluxApp& app);
    ~CMainFrame() override;

    // Builds the toolbar, the status bar and the menus, then moves the window to (10, 10)
    // with the size 800 x 650. False when a bar cannot be made.
    bool OnCreate();

    // Shows text in the message pane on colour (0x00BBGGRR); colour 0 keeps the current
    // background. Hides the indicator panes. Nothing happens while the status bar is hidden.
    void ShowStatusText(const std::string& text, Colour colour);
    // What the pointer is over, from a pane: a sign's text, or none over empty space. A
    // name replaces whatever is shown; none clears only a name, so that a message (the
    // lines that could not be used, a file that could not be read again) stays until
    // something replaces it on purpose.
    void ShowHoverText(const std::string& text, Colour colour);

    // A new document window on document, placed and shown.
    CChildFrame* CreateChildFrame(CArboluxDoc& document);
    CChildFrame* ActiveChildFrame() const;
    CArboluxView* ActiveView() const;

    // The action of a command id; nullptr for an id the program does not know.
    QAction* Action(int id) const;
    // Menu 128 without a document window, 129 with one.
    int CurrentMenu() const { return currentMenu; }
    // Enabling and checking of every command, in one place.
    void UpdateCommands();
    // The main window's title: the program's name and the active document's title.
    void UpdateTitle();

    // What File > Export Picture saves, and how large.
    enum class ExportSource : std::uint8_t { ActivePane, WholeWindow };
    // Saves the active pane (or the whole window) as a PNG file, drawn at scale times
    // its pixels, never over a file that is not a PNG picture or is a family file open
    // here. False when there is nothing to draw or the file cannot be written, with the
    // reason in failure.
    bool ExportPicture(ExportSource source, int scale, const QString& file,
                       std::string* failure = nullptr);
    // The printer the print commands use, with the settings Print Setup chose.
    QPrinter& Printer();
    // Grows document's tree around person and runs the start-up of its panes again.
    void ShowTreeAround(CArboluxDoc& document, Person* person);
    // Remembers the person as the one the document's family file opens around.
    void SetHomePerson(CArboluxDoc& document, const Person* person);
    // Edit > Copy: the rows of the person's sign under the pointer (or else of the sign
    // marked) on the clipboard as plain text, one row a line. False, with a word in the
    // status bar, when there is no such sign.
    bool CopySignText();
    // What Enter in the find field does with the person chosen: the lower pane of frame
    // zooms onto their sign when the tree shows it, else the tree grows around them.
    void ShowFoundPerson(CChildFrame& frame, Person* person);

    QMdiArea* MdiArea() const { return mdiArea; }
    QLabel* MessagePane() const { return messagePane; }
    const std::array<QLabel*, 3>& IndicatorPanes() const { return indicators; }

    QStatusBar* statusBar = nullptr;
    QToolBar* toolBar = nullptr;

protected:
    // A family file dropped on the window opens as from File > Open.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString WantedTitle() const;
    void CreateActions();
    void CreateRecentFileActions();
    void UpdateRecentFileActions();
    // The Window menu's list of the open document windows, after its commands.
    void UpdateWindowList();
    void OnFileClose();
    void OnReload();
    void OnExportPicture();
    void OnPrint(bool withDialog);
    void OnPrintPreview();
    void OnPrintPoster();
    void OnPrintSetup();
    void CreateToolBar();
    void CreateStatusBar();
    void BuildMenu(int menuId);
    void OnCommand(int id);
    // The File menu's commands; false for any other.
    bool OnFileCommand(int id);
    void OnViewOrWindowCommand(int id);
    void OnCheckFamilyFile();
    void OnWindowNew();
    void OnFind();
    // Runs work (a new focus member, a zoom onto a found person) with the wait cursor up,
    // since a large family takes a moment to grow or to draw; then enables the commands.
    void WithWaitCursor(const std::function<void()>& work);
    void OnNextPane(int step);
    void ArrangeIcons();

    CArboluxApp& app;
    QMdiArea* mdiArea = nullptr;
    QLabel* messagePane = nullptr;
    std::array<QLabel*, 3> indicators {};
    std::map<int, QAction*> actions;
    std::array<QAction*, 4> recentFileActions {};
    QMenu* windowMenu = nullptr;
    std::vector<QAction*> windowListActions;
    std::unique_ptr<QPrinter> printer;
    int currentMenu = 0;
    Colour statusColour = 0;     // the status bar's background; 0 until a text sets one
    bool hoverTextShown = false; // the text shown names what the pointer is over
};

} // namespace quorvell
