/*
 * Runs the main window: it builds menus, toolbar and status bar from the resource tables and
 * passes commands on to the active document window. Each command in kAllCommands has one QAction
 * shared by menus, toolbar and shortcuts, so its state is set in one place. A triggered action
 * goes through OnCommand to one of two switches, and UpdateCommands then brings the states up to
 * date. OnCreate has to run before anything that touches the actions or bars. The active window
 * and pane are looked up afresh for each command, and may be null.
 */
#include "app/MainFrame.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/CheckFamilyDialog.h"
#include "app/ChildFrame.h"
#include "app/ExportDialog.h"
#include "app/FindDialog.h"
#include "app/FocusOption.h"
#include "app/OutputFile.h"
#include "app/Icons.h"
#include "app/PanePicture.h"
#include "app/PosterDialog.h"
#include "app/Printing.h"
#include "app/Resources.h"
#include "app/SignText.h"
#include "render/TextContrast.h"
#include "tree/SignFace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <ostream>

namespace quorvell {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The menu text of a command, as the first menu that lists it spells it.
std::string_view MenuText(int id)
{
    // The menu for open documents is searched first, so its spelling wins. A command that is in
    // neither menu gives an empty text, and CreateActions then uses the tooltip.
    for (int menu : { kMenuDocument, kMenuNoDocument }) {
        for (const MenuItem& item : MenuTable(menu)) {
            if (item.kind == MenuItem::Kind::Command && item.id == id) {
                return item.text;
            }
        }
    }
    return {};
}

// Every id that the menus, the toolbar, the accelerators or UpdateCommands look up must be listed
// here: they use actions.at, which throws for an id without an action.
constexpr int kAllCommands[] = {
    kCmdPowerView,   kCmdPrintSetup,    kCmdPrint,         kCmdRecentFile,   kCmdEditCopy,
    kCmdWindowNew,   kCmdWindowArrange, kCmdWindowCascade, kCmdWindowTile,   kCmdAbout,
    kCmdExit,        kCmdNextPane,      kCmdPrevPane,      kCmdViewToolbar,  kCmdViewStatusBar,
    kCmdFileOpen,    kCmdFileClose,     kCmdReload,        kCmdPrintPreview, kCmdExportPicture,
    kCmdPrintDirect, kCmdFind,          kCmdBack,          kCmdForward,      kCmdCheckFamilyFile,
    kCmdPrintPoster, kCmdSetHomePerson,
};

} // namespace

CMainFrame::CMainFrame(CArboluxApp& app)
    : app(app)
{
    setWindowIcon(ApplicationIcon());
    setWindowTitle(Text(ResourceString(kStrAppTitle)));
}

CMainFrame::~CMainFrame()
{
    // The document windows go first, while the frame they report to is whole.
    if (mdiArea != nullptr) {
        // Cut off first, so that windows going away do not call UpdateTitle and UpdateCommands on
        // a frame being destroyed.
        disconnect(mdiArea, nullptr, this, nullptr);
        QMdiArea* area = mdiArea;
        // Set to null before the deletion, because ActiveChildFrame and UpdateCommands take a null
        // area as the sign to do nothing, should a closing window still reach them.
        mdiArea = nullptr;
        delete area;
    }
}

// The order matters: toolbar and menus take their entries from the actions, BuildMenu also needs
// the recent-file actions, and UpdateCommands reads the state of both bars.
bool CMainFrame::OnCreate()
{
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        UpdateTitle();
        UpdateCommands();
    });
    CreateActions();
    CreateRecentFileActions();
    setAcceptDrops(true);
    CreateToolBar();
    CreateStatusBar();
    BuildMenu(kMenuNoDocument);
    UpdateCommands();
    move(10, 10);
    resize(800, 650);
    return true;
}

void CMainFrame::CreateActions()
{
    for (int id : kAllCommands) {
        std::string_view text = MenuText(id);
        auto* action = new QAction(text.empty() ? Text(CommandTooltip(id)) : Text(text), this);
        action->setData(id);
        action->setStatusTip(Text(CommandPrompt(id)));
        action->setToolTip(Text(CommandTooltip(id)));
        action->setIcon(ToolbarIcon(id));
        action->setIconVisibleInMenu(false); // the images belong to the toolbar
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions.emplace(id, action);
        addAction(action); // accelerators work whichever menu is up
    }
    for (int id : { int(kCmdPowerView), int(kCmdViewToolbar), int(kCmdViewStatusBar) }) {
        actions.at(id)->setCheckable(true);
    }
    // Gathered by command first, since setShortcuts replaces the keys an action had: set one at a
    // time, a command with two accelerators would keep just the last.
    std::map<int, QList<QKeySequence>> keys;
    for (const Accelerator& accelerator : AcceleratorTable()) {
        keys[accelerator.id].append(
            QKeySequence(Text(accelerator.keys), QKeySequence::PortableText));
    }
    for (const auto& [id, sequences] : keys) {
        actions.at(id)->setShortcuts(sequences);
    }
}

void CMainFrame::CreateToolBar()
{
    toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(16, 15));
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setMovable(true);
    for (int id : ToolbarButtons()) {
        toolBar->addAction(actions.at(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
}

void CMainFrame::CreateStatusBar()
{
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    messagePane = new QLabel(Text(ResourceString(kStrIdlePrompt)), statusBar);
    messagePane->setObjectName(QStringLiteral("messagePane"));
    messagePane->setTextFormat(Qt::PlainText);
    // A long text is cut at the bar's end instead of holding the window wide.
    messagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    messagePane->setMinimumWidth(1);
    statusBar->addWidget(messagePane, 1);
    // The caps, num and scroll lock indicators. Qt does not tell the lock states, so
    // they show their texts greyed.
    const int indicatorIds[] = { kStrIndicatorCaps, kStrIndicatorNum, kStrIndicatorScroll };
    // The loop runs over the panes, so indicatorIds must have at least as many entries as
    // indicators.
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        auto* pane = new QLabel(Text(ResourceString(indicatorIds[i])), statusBar);
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicatorIds[i]));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setEnabled(false);
        statusBar->addPermanentWidget(pane);
        indicators[i] = pane;
    }
    setStatusBar(statusBar);
    // The idle text on white until a pane names something.
    ShowStatusText("", Rgb(255, 255, 255));
    // ShowStatusText has just hidden the indicators. They are shown again here and stay until the
    // next status text.
    for (QLabel* pane : indicators) {
        pane->setVisible(true);
    }
}

void CMainFrame::BuildMenu(int menuId)
{
    QMenuBar* bar = menuBar();
    // Cleared before the menus go, since it points to one of them. The command actions outlive the
    // menus because the frame owns them.
    windowMenu = nullptr;
    for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete menu;
    }
    bar->clear();
    QMenu* popup = nullptr;
    for (const MenuItem& item : MenuTable(menuId)) {
        switch (item.kind) {
        case MenuItem::Kind::Popup:
            popup = new QMenu(Text(item.text), bar);
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
            bar->addMenu(popup);
            // The window menu is known by its text alone. A table that spells it differently gets
            // no list of open windows.
            if (item.text == "&Window") {
                windowMenu = popup;
                // The old entries were children of the deleted menu and went with it, so their
                // pointers are dropped and not deleted again.
                windowListActions.clear();
                connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowList);
            }
            break;
        case MenuItem::Kind::Separator:
            // There is no popup until the first Popup item, so a menu table has to begin with one.
            popup->addSeparator();
            break;
        case MenuItem::Kind::Command:
            popup->addAction(actions.at(item.id));
            // The recent files come right behind their placeholder. UpdateRecentFileActions shows
            // either the placeholder or the files.
            if (item.id == kCmdRecentFile) {
                for (QAction* recent : recentFileActions) {
                    popup->addAction(recent);
                }
            }
            break;
        }
    }
    currentMenu = menuId;
}

// Runs after each command, when another window is activated and when a menu is about to open, so a
// state that changes elsewhere is right again by the time the user sees it.
void CMainFrame::UpdateCommands()
{
    const bool hasWindow = ActiveChildFrame() != nullptr;
    if (mdiArea == nullptr) {
        return;
    }
    // The menu follows whether there are document windows at all, not whether one is active. It is
    // rebuilt just on a change between the two.
    const int wanted = mdiArea->subWindowList().isEmpty() ? kMenuNoDocument : kMenuDocument;
    if (wanted != currentMenu) {
        BuildMenu(wanted);
    }
    const CArboluxView* view = ActiveView();
    auto set = [this](int id, bool enabled) { actions.at(id)->setEnabled(enabled); };
    for (int id : { kCmdPrint, kCmdPrintDirect, kCmdPrintPreview, kCmdPrintPoster,
                    kCmdExportPicture, kCmdFileClose, kCmdReload }) {
        set(id, view != nullptr);
    }
    set(kCmdPrintSetup, true);
    set(kCmdFileOpen, true);
    UpdateRecentFileActions();
    set(kCmdEditCopy, view != nullptr);
    for (int id : { kCmdWindowNew, kCmdWindowCascade, kCmdWindowTile, kCmdWindowArrange,
                    kCmdNextPane, kCmdPrevPane }) {
        set(id, hasWindow);
    }
    const CChildFrame* frame = ActiveChildFrame();
    set(kCmdFind, frame != nullptr);
    set(kCmdSetHomePerson, frame != nullptr && frame->Document().GetStore()->focus != nullptr);
    set(kCmdBack, frame != nullptr && frame->Document().CanGoBack());
    set(kCmdForward, frame != nullptr && frame->Document().CanGoForward());
    set(kCmdPowerView, view != nullptr);
    set(kCmdCheckFamilyFile, hasWindow);
    // Qt flips a checkable action by itself when it is triggered. Setting the mark from the real
    // state corrects it when the command changed nothing.
    actions.at(kCmdPowerView)->setChecked(view != nullptr && view->viewer.PowerViewChecked());
    // isHidden tells the bar's own setting, while isVisible would also be false as long as the
    // main window is not on screen.
    actions.at(kCmdViewToolbar)->setChecked(!toolBar->isHidden());
    actions.at(kCmdViewStatusBar)->setChecked(!statusBar->isHidden());
}

// Gives null for an unknown id, where the lookups inside the frame use at and throw.
QAction* CMainFrame::Action(int id) const
{
    const auto found = actions.find(id);
    return found == actions.end() ? nullptr : found->second;
}

// The file commands are tried first, and OnFileCommand returns false for an id that is not its
// own. An id known to neither does nothing beyond the update.
void CMainFrame::OnCommand(int id)
{
    if (!OnFileCommand(id))
        OnViewOrWindowCommand(id);
    UpdateCommands();
}

bool CMainFrame::OnFileCommand(int id)
{
    switch (id) {
    case kCmdFileOpen:
        app.OnFileOpen();
        return true;
    case kCmdFileClose:
        OnFileClose();
        return true;
    case kCmdReload:
        OnReload();
        return true;
    case kCmdCheckFamilyFile:
        OnCheckFamilyFile();
        return true;
    case kCmdPrint:
        OnPrint(true);
        return true;
    case kCmdPrintDirect:
        OnPrint(false);
        return true;
    case kCmdPrintPreview:
        OnPrintPreview();
        return true;
    case kCmdPrintPoster:
        OnPrintPoster();
        return true;
    case kCmdPrintSetup:
        OnPrintSetup();
        return true;
    case kCmdExportPicture:
        OnExportPicture();
        return true;
    case kCmdExit:
        close();
        return true;
    default:
        return false;
    }
}

// The dialog keeps its text while the document may be read again, so the watch refreshes the
// listing for as long as both live. The watch is declared after the dialog and therefore ends
// before it.
void CMainFrame::OnCheckFamilyFile()
{
    CChildFrame* frame = ActiveChildFrame();
    if (frame == nullptr)
        return;
    CCheckFamilyDlg dialog(frame->Document(), this);
    // The file read again while the list is open: the list of the new reading.
    const StoreWatch watch(frame->Document(), [&] {
        dialog.listing->setPlainText(QString::fromStdString(FindingsListing(frame->Document())));
    });
    // A double click on a person's finding: the tree around them. The person is looked
    // up after the window closed, in the store the document has then.
    if (dialog.exec() == QDialog::Accepted) {
        if (Person* person = dialog.ChosenPerson())
            ShowTreeAround(frame->Document(), person);
    }
}

void CMainFrame::OnViewOrWindowCommand(int id)
{
    // Null without a document window; the cases for Back and Forward test it before use.
    CChildFrame* frame = ActiveChildFrame();
    switch (id) {
    case kCmdAbout:
        app.OnAppAbout();
        break;
    case kCmdViewToolbar:
        toolBar->setVisible(toolBar->isHidden());
        break;
    case kCmdViewStatusBar:
        statusBar->setVisible(statusBar->isHidden());
        break;
    case kCmdPowerView:
        if (CArboluxView* view = ActiveView())
            view->OnPowerView();
        break;
    case kCmdWindowNew:
        OnWindowNew();
        break;
    case kCmdFind:
        OnFind();
        break;
    case kCmdSetHomePerson:
        if (CChildFrame* frame = ActiveChildFrame()) {
            SetHomePerson(frame->Document(), frame->Document().GetStore()->focus);
        }
        break;
    case kCmdEditCopy:
        CopySignText();
        break;
    case kCmdBack:
        if (frame != nullptr)
            WithWaitCursor([frame] { frame->Document().GoBack(); });
        break;
    case kCmdForward:
        if (frame != nullptr)
            WithWaitCursor([frame] { frame->Document().GoForward(); });
        break;
    case kCmdWindowCascade:
        mdiArea->cascadeSubWindows();
        break;
    case kCmdWindowTile:
        mdiArea->tileSubWindows();
        break;
    case kCmdWindowArrange:
        ArrangeIcons();
        break;
    case kCmdNextPane:
        OnNextPane(1);
        break;
    case kCmdPrevPane:
        OnNextPane(-1);
        break;
    default:
        break;
    }
}

// The title is set before the new window is made, so that the title update in CreateChildFrame can
// already show it. Without an active window just the title step happens.
void CMainFrame::OnWindowNew()
{
    if (app.lastDocument != nullptr && app.lastFocusName) {
        app.lastDocument->SetTitle(*app.lastFocusName);
    }
    if (CChildFrame* active = ActiveChildFrame()) {
        CreateChildFrame(active->Document());
    }
}

// Returns true once the sign's text is on the clipboard. Otherwise the status bar says what to do
// and the clipboard keeps what it had.
bool CMainFrame::CopySignText()
{
    CChildFrame* frame = ActiveChildFrame();
    if (frame == nullptr)
        return false;
    const Person* person = nullptr;
    // The sign where the pointer was last seen over a pane of this window, as the status
    // bar named it; else the sign marked by a click.
    CArboluxView* pointed = frame->PanePointedAt();
    if (pointed != nullptr)
        person = pointed->viewer.PersonAt(pointed->viewer.HoverPoint().x,
                                          pointed->viewer.HoverPoint().y);
    // Looked at just when the pointer is over nobody: a sign under the pointer wins over the one
    // clicked earlier.
    const Face* marked = frame->Document().GetScene().PickedFace();
    if (person == nullptr && marked != nullptr) {
        // The picked face may be something other than a sign, in which case there is no person to
        // copy.
        const auto* sign = dynamic_cast<const SignFace*>(marked);
        person = sign != nullptr ? sign->person : nullptr;
    }
    const std::string rows = person != nullptr ? SignTextRows(*person) : std::string();
    if (rows.empty()) {
        // A person whose sign has no text ends here as well. Colour 0 leaves the bar in the colour
        // it has.
        ShowStatusText("Nothing to copy: point at a person's sign, or click one, first", 0);
        return false;
    }
    QApplication::clipboard()->setText(QString::fromStdString(rows));
    ShowStatusText("Copied the sign of " + person->name, 0);
    return true;
}

void CMainFrame::OnFind()
{
    CChildFrame* frame = ActiveChildFrame();
    if (frame == nullptr) {
        return;
    }
    CArboluxDoc& document = frame->Document();
    // Declared before the watch, so the watch ends first and cannot call into a dialog that is
    // gone. A new reading clears the dialog's choice, so a person it returns belongs to the
    // present store.
    CFindDialog dialog(*document.GetStore(), this);
    // The file may be read again while the dialog is open.
    const StoreWatch watch(document, [&] { dialog.StoreReplaced(*document.GetStore()); });
    if (dialog.exec() == QDialog::Accepted && dialog.Chosen() != nullptr) {
        ShowFoundPerson(*frame, dialog.Chosen());
    }
}

void CMainFrame::ShowFoundPerson(CChildFrame& frame, Person* person)
{
    if (person == nullptr) {
        return;
    }
    WithWaitCursor([&] {
        // The lower pane is asked first to show the person in the tree it has. Just when there is
        // no such pane, or it cannot show them, does the document make the tree around them, which
        // changes the whole window.
        CArboluxView* lower = frame.Pane(1);
        if (lower == nullptr || !lower->viewer.ShowPerson(*person)) {
            frame.Document().ShowTreeAround(person);
        }
    });
}

void CMainFrame::SetHomePerson(CArboluxDoc& document, const Person* person)
{
    // Someone without a name cannot be a home person, nor can the status text below name them.
    if (person == nullptr || person->name.empty()) {
        return;
    }
    // Kept in the form --focus takes, so namesakes stay apart: with two persons called "Anna Berg"
    // the record id or the marked name is kept, not the bare name.
    app.SetHomePerson(document.PathName(),
                      FocusNameOf(*document.GetStore(), &document.Findings(), *person));
    // Leaves the file's name without its folders: "/data/berg.ged" has its last slash at 5 and is
    // cut from 6, giving "berg.ged". A path without a slash is taken whole.
    const std::size_t slash = document.PathName().find_last_of('/');
    ShowStatusText(person->name + " is the home person of " +
                       document.PathName().substr(slash == std::string::npos ? 0 : slash + 1) +
                       ": it opens around them from now on",
                   0);
}

void CMainFrame::ShowTreeAround(CArboluxDoc& document, Person* person)
{
    WithWaitCursor([&] { document.ShowTreeAround(person); });
}

// Runs the work at once, not later, so callers may capture their locals by reference. Qt stacks
// override cursors, so each one set needs one restore. The update at the end picks up a changed
// history for Back and Forward.
void CMainFrame::WithWaitCursor(const std::function<void()>& work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    work();
    QApplication::restoreOverrideCursor();
    UpdateCommands();
}

void CMainFrame::OnNextPane(int step)
{
    CChildFrame* frame = ActiveChildFrame();
    if (frame == nullptr) {
        return;
    }
    const int count = frame->PaneCount();
    if (count == 0) {
        return;
    }
    // Stays at the first pane when none is the active one.
    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (frame->Pane(i) == frame->ActiveView()) {
            row = i;
        }
    }
    // C++ keeps the sign of a remainder, so count is added before the second one. With 2 panes,
    // going back from pane 0 gives -1, then 1, the last pane.
    row = ((row + step) % count + count) % count;
    frame->Pane(row)->setFocus(Qt::OtherFocusReason);
}

// Minimised document windows in a row along the bottom of the MDI area.
void CMainFrame::ArrangeIcons()
{
    // The left edge of the next window: two minimised windows 200 wide land at 0 and 200.
    int x = 0;
    for (QMdiSubWindow* window : mdiArea->subWindowList()) {
        if (window->isMinimized()) {
            const QSize size = window->size();
            window->move(x, mdiArea->viewport()->height() - size.height());
            x += size.width();
        }
    }
}

void CMainFrame::ShowHoverText(const std::string& text, Colour colour)
{
    // With no hover text on show, an empty one changes nothing. Moving the pointer over empty
    // ground therefore does not wipe a message such as the one after copying.
    if (text.empty() && !hoverTextShown)
        return;
    ShowStatusText(text, colour);
    // Set after the call, because ShowStatusText resets the mark for every text it shows.
    hoverTextShown = !text.empty();
}

// A text that comes while the bar is hidden is dropped, not kept for later. Colour 0 means that
// the present colour stays.
void CMainFrame::ShowStatusText(const std::string& text, Colour colour)
{
    if (statusBar == nullptr || statusBar->isHidden()) {
        return;
    }
    // A text set directly is not hover text; ShowHoverText sets the mark again for its own.
    hoverTextShown = false;
    for (QLabel* pane : indicators) {
        pane->setVisible(false);
    }
    // A style sheet, so that the whole bar shows the colour; set again only when it
    // changes, since every hover over a sign comes here.
    // The text is black or white, whichever is easier to read on the colour.
    if (colour != 0 && colour != statusColour) {
        const QColor background(RedOf(colour), GreenOf(colour), BlueOf(colour));
        // Inside this block text is a colour and hides the parameter of that name. The message set
        // further down is the parameter again.
        const Colour text = ReadableTextColour(colour);
        const QColor foreground(RedOf(text), GreenOf(text), BlueOf(text));
        statusBar->setStyleSheet(
            QStringLiteral("QStatusBar { background-color: %1; } QStatusBar QLabel { color: %2; }")
                .arg(background.name(), foreground.name()));
        statusColour = colour;
    }
    // Nothing to name: the idle text tells how to get on.
    messagePane->setText(text.empty() ? Text(ResourceString(kStrIdlePrompt))
                                      : QString::fromStdString(text));
    // An update, not a repaint: Qt's repaint paints every pending area of the window at
    // once, and the panes' paints must not run inside their own pointer handlers.
    statusBar->update();
}

// The MDI area takes ownership of the window, so callers must not delete the returned frame. It is
// placed in the area before its panes are made and gets its first update after that.
CChildFrame* CMainFrame::CreateChildFrame(CArboluxDoc& document)
{
    auto* frame = new CChildFrame(document, *this);
    mdiArea->addSubWindow(frame);
    frame->OnCreateClient();
    // Once the window is gone, the menus and the title follow what is left.
    connect(frame, &QObject::destroyed, this, [this] {
        // Qt sends destroyed from inside the window's destruction, when the area may still list
        // it. A timer of 0 waits for the event loop to run again, and with this frame as its
        // context it is dropped if the frame goes first.
        QTimer::singleShot(0, this, [this] {
            UpdateTitle();
            UpdateCommands();
        });
    });
    frame->InitialUpdateFrame();
    UpdateTitle();
    UpdateCommands();
    return frame;
}

CChildFrame* CMainFrame::ActiveChildFrame() const
{
    if (mdiArea == nullptr) {
        return nullptr;
    }
    // Qt reports no active subwindow while another program has the focus. The current one remains,
    // so commands and title keep their document.
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (active == nullptr) {
        active = mdiArea->currentSubWindow();
    }
    return dynamic_cast<CChildFrame*>(active);
}

CArboluxView* CMainFrame::ActiveView() const
{
    const CChildFrame* frame = ActiveChildFrame();
    return frame != nullptr ? frame->ActiveView() : nullptr;
}

// The main window's title names the active document, as a frame that adds the document
// to its title does.
void CMainFrame::UpdateTitle()
{
    setWindowTitle(WantedTitle());
}

QString CMainFrame::WantedTitle() const
{
    QString title = Text(ResourceString(kStrAppTitle));
    if (const CChildFrame* frame = ActiveChildFrame()) {
        title += QStringLiteral(" - ") + QString::fromStdString(frame->Document().DistinctTitle());
    }
    return title;
}

// The recent-file list's four entries, shown in place of the grayed "Recent File" item
// once it has any.
void CMainFrame::CreateRecentFileActions()
{
    for (std::size_t i = 0; i < recentFileActions.size(); ++i) {
        // The first entry has the same id as the placeholder. These actions stay out of the
        // actions map, where the id leads to the placeholder.
        const int id = kCmdRecentFile + int(i);
        auto* action = new QAction(this);
        action->setData(id);
        action->setStatusTip(Text(CommandPrompt(id)));
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, i] {
            // The list is read when the entry is chosen, so the position is checked again against
            // the files it holds by then.
            const std::vector<std::string>& files = app.RecentFiles();
            if (i < files.size()) {
                // A copy, since files refers to the application's own list, which may change while
                // the file is being opened.
                const std::string file = files[i];
                app.OpenDocumentFile(file);
            }
            UpdateCommands();
        });
        recentFileActions[i] = action;
    }
}

void CMainFrame::UpdateRecentFileActions()
{
    const std::vector<std::string>& files = app.RecentFiles();
    QAction* placeholder = actions.at(kCmdRecentFile);
    placeholder->setVisible(files.empty());
    placeholder->setEnabled(false);
    for (std::size_t i = 0; i < recentFileActions.size(); ++i) {
        QAction* action = recentFileActions[i];
        action->setVisible(i < files.size());
        if (i < files.size()) {
            QString name = QString::fromStdString(files[i]);
            // A single & in a menu text marks the access key, so "Berg & Son.txt" has to be given
            // as "Berg && Son.txt" to show as it is.
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // The number goes in first and the name last, so a file name that itself holds "%1" is
            // not filled in. The digit becomes the access key.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        }
    }
}

// The open document windows, numbered, the active one checked, as MDI programs list them.
void CMainFrame::UpdateWindowList()
{
    // The menu shown without documents may have no window list to fill.
    if (windowMenu == nullptr) {
        return;
    }
    for (QAction* action : windowListActions) {
        windowMenu->removeAction(action);
        // Taken out of the menu now but deleted later, from the event loop, in case Qt is still
        // using the action.
        action->deleteLater();
    }
    windowListActions.clear();
    // In order of creation, so a window keeps its number when another is activated.
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    windowListActions.push_back(windowMenu->addSeparator());
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setCheckable(true);
        action->setChecked(window == active);
        connect(action, &QAction::triggered, this, [this, window] {
            // The entry may outlast its window, so the pointer is looked for among the open
            // windows before it is used.
            if (mdiArea->subWindowList().contains(window)) {
                mdiArea->setActiveSubWindow(window);
            }
        });
        windowListActions.push_back(action);
    }
}

// Every window of the active document closes, and the document with them.
void CMainFrame::OnFileClose()
{
    CChildFrame* active = ActiveChildFrame();
    if (active == nullptr) {
        return;
    }
    // A copy of the list, because closing a window can change the document's own while the loop
    // runs. The document is not touched after this line, as it goes with its last window.
    const std::vector<CChildFrame*> frames = active->Document().Frames();
    for (CChildFrame* frame : frames) {
        frame->close();
    }
}

void CMainFrame::OnReload()
{
    if (CChildFrame* frame = ActiveChildFrame()) {
        frame->Document().Reload();
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // One local file among the dragged items is enough to accept. Qt delivers a drop just where
    // the drag was accepted, and dropEvent then sorts out the rest.
    if (data != nullptr && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    QMainWindow::dragEnterEvent(event);
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !data->hasUrls()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // The files open after the drop has ended, so that a message box about one of them
    // does not run inside the drag and drop.
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.append(url.toLocalFile());
        }
    }
    // The names are captured by value, since the event and its data are gone when the timer fires.
    QTimer::singleShot(0, this, [this, files] {
        for (const QString& file : files) {
            app.OpenDocumentFile(file.toStdString());
        }
        UpdateCommands();
    });
}

// Made at first use and then kept, so that what is chosen in page setup or a print dialog still
// holds for the next print, preview or poster.
QPrinter& CMainFrame::Printer()
{
    if (printer == nullptr) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer;
}

// Without the dialog the pane goes straight to the printer with the settings it has now.
void CMainFrame::OnPrint(bool withDialog)
{
    CArboluxView* view = ActiveView();
    if (view == nullptr) {
        return;
    }
    if (withDialog) {
        QPrintDialog dialog(&Printer(), this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    PrintPane(Printer(), *view);
}

void CMainFrame::OnPrintPreview()
{
    CArboluxView* view = ActiveView();
    if (view == nullptr) {
        return;
    }
    QPrintPreviewDialog dialog(&Printer(), this);
    // The preview asks for its pages again whenever it needs them, for instance after a change of
    // paper, so the pane is painted anew each time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [view](QPrinter* target) { PrintPane(*target, *view); });
    dialog.exec();
}

// Two dialogs in a row, first the poster's own choices and then the printer's; cancelling either
// one prints nothing. The poster is made from the whole window, not from the active pane.
void CMainFrame::OnPrintPoster()
{
    CChildFrame* frame = ActiveChildFrame();
    if (frame == nullptr) {
        return;
    }
    CPosterDlg choice(*frame, Printer(), this);
    choice.setObjectName(QStringLiteral("posterDialog"));
    if (choice.exec() != QDialog::Accepted) {
        return;
    }
    QPrintDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("posterPrintDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    WithWaitCursor([&] {
        if (const auto problem = PrintPoster(Printer(), *frame, choice.Options())) {
            QMessageBox::warning(this, Text(ResourceString(kStrAppTitle)), *problem);
        }
    });
}

void CMainFrame::OnPrintSetup()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

// Writes without asking anyone, so a question about replacing a file belongs to the caller. The
// reason for a failure is handed over just when the caller gave a place for it.
bool CMainFrame::ExportPicture(ExportSource source, int scale, const QString& file,
                               std::string* failure)
{
    QImage picture;
    if (source == ExportSource::WholeWindow) {
        picture = WindowPicture(*this, scale);
    } else if (CArboluxView* view = ActiveView()) {
        picture = PanePicture(*view, scale);
    }
    // No family file open here, nor a picture one shows, is ever written over, whatever
    // name it is given.
    std::vector<std::string> inputs;
    // Covers every open document, not just the one in the picture.
    for (const auto& document : app.Documents()) {
        inputs.push_back(document->PathName());
    }
    for (const auto& document : app.Documents()) {
        if (document->GetStore() != nullptr) {
            const std::vector<std::string> files = document->WatchedFiles();
            // The first watched file is skipped and the others are added, so a document with a
            // store must have at least one entry in that list.
            inputs.insert(inputs.end(), files.begin() + 1, files.end());
        }
    }
    const auto error = WriteOutputFile(file.toStdString(), "Export Picture", kPngOutput,
                                       ExistingOutput::ReplaceSameFormat, inputs,
                                       [&](std::ostream& out) { return SavePng(picture, out); });
    if (error && failure != nullptr) {
        *failure = *error;
    }
    return !error;
}

void CMainFrame::OnExportPicture()
{
    CArboluxView* view = ActiveView();
    if (view == nullptr) {
        return;
    }
    ExportDialog choice(view->size(), size(), this);
    if (choice.exec() != QDialog::Accepted) {
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Export Picture"), QString(),
                       QStringLiteral("PNG pictures (*.png)"));
    dialog.setObjectName(QStringLiteral("exportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Adds the ending to a bare name, "tree" becoming "tree.png", so that the test for an existing
    // file below looks at the name that will really be written.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Asked below, in the same words on every platform, whichever dialog chose the name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString file = dialog.selectedFiles().first();
    if (QFileInfo::exists(file)) {
        QMessageBox question(QMessageBox::Question, Text(ResourceString(kStrAppTitle)),
                             QStringLiteral("%1 already exists. Do you want to replace it?")
                                 .arg(QFileInfo(file).fileName()),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("replaceQuestion"));
        // Pressing Enter without reading keeps the existing file.
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() != QMessageBox::Yes) {
            return;
        }
    }
    std::string failure;
    if (!ExportPicture(choice.Source(), choice.Scale(), file, &failure)) {
        QMessageBox::warning(this, Text(ResourceString(kStrAppTitle)),
                             QStringLiteral("The picture could not be saved: %1.")
                                 .arg(QString::fromStdString(failure)));
    }
}

} // namespace quorvell
