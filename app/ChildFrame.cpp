/*
 * Runs one document window from its first placement to its closing. OnCreateClient must come
 * first, since it makes the splitter and the upper pane that InitialUpdateFrame attaches and
 * shows; the first show event then adds the lower pane and links the two viewers. Keys from either
 * pane or from the window itself meet in OnPaneKey, which steers mostly the lower viewer. The
 * constructor enters the window with the document, and the destructor takes it out again once the
 * panes are gone.
 */
#include "app/ChildFrame.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/CheckFamilyDialog.h"
#include "app/Icons.h"
#include "app/MainFrame.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSplitter>

#include <algorithm>

namespace quorvell {

namespace {

// A maximised document window keeps its own title bar. Otherwise Qt moves its buttons
// into the menu bar and adds its caption to the main window's title, which names the
// document already: "Quorvell - NAME - [NAME]".
class KeepTitleBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Workspace_FillSpaceOnMaximize) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

CChildFrame::CChildFrame(CArboluxDoc& document, CMainFrame& mainFrame)
    : document(document)
    , mainFrame(mainFrame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* style = new KeepTitleBarStyle;
    // setStyle does not take ownership, so the window becomes the parent and deletes the style
    // with itself.
    style->setParent(this);
    setStyle(style);
    setWindowIcon(DocumentIcon());
    document.AddFrame(this);
}

CChildFrame::~CChildFrame()
{
    // The panes go before the document they show.
    activeView = nullptr;
    // Left to the base class destructor, the panes would outlive RemoveFrame and OnFrameClosed
    // while still holding a reference to the document.
    delete splitter;
    splitter = nullptr;
    document.RemoveFrame(this);
    if (CArboluxApp* app = CArboluxApp::Instance()) {
        app->OnFrameClosed(&document);
    }
}

void CChildFrame::OnCreateClient()
{
    // The main window's client area: all of it but the menu bar.
    const int menuHeight = mainFrame.menuBar()->sizeHint().height();
    const int clientWidth = mainFrame.width();
    const int clientHeight = std::max(0, mainFrame.height() - menuHeight);
    // Multiplied before dividing, as 980 / 1000 alone is 0 in whole numbers: a width of 1280 gives
    // 1254.
    setGeometry(0, 0, clientWidth * 980 / 1000, clientHeight * 886 / 1000);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(new CArboluxView(document, *this));
    setWidget(splitter);
}

void CChildFrame::InitialUpdateFrame()
{
    // The upper pane is attached before show(), because the show event runs SplitRow, which links
    // its viewer to the lower one.
    for (int row = 0; row < PaneCount(); ++row) {
        Pane(row)->OnInitialUpdate();
    }
    show();
    mdiArea()->setActiveSubWindow(this);
    document.UpdateFrameCaptions();
}

void CChildFrame::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Show events come again when a hidden window is shown; the flag keeps them from adding a
    // third pane.
    if (splitDone) {
        return;
    }
    splitDone = true;
    SplitRow();
}

void CChildFrame::SplitRow()
{
    CArboluxView* upper = Pane(0);
    if (upper == nullptr) {
        return;
    }
    auto* lower = new CArboluxView(document, *this);
    splitter->addWidget(lower);
    const int height = splitter->height();
    const int upperHeight = height / 2;
    // With a height of 401 and a handle of 5 the rows get 200 and 196; the max keeps a tiny window
    // from asking for a negative size.
    splitter->setSizes(
        { upperHeight, std::max(0, height - upperHeight - splitter->handleWidth()) });
    lower->show();
    lower->OnInitialUpdate();
    LinkPanes(upper->viewer, lower->viewer);
    // Now that both panes have cleared the status bar.
    TellFindingsOnce(mainFrame, document);
    // The document's title stays the caption until a pane takes the focus.
    document.UpdateFrameCaptions();
}

int CChildFrame::PaneCount() const
{
    return splitter != nullptr ? splitter->count() : 0;
}

CArboluxView* CChildFrame::Pane(int row) const
{
    if (row < 0 || row >= PaneCount()) {
        return nullptr;
    }
    // The cast relies on the splitter holding nothing but panes.
    return static_cast<CArboluxView*>(splitter->widget(row));
}

CArboluxView* CChildFrame::ActiveView() const
{
    return activeView != nullptr ? activeView : Pane(0);
}

void CChildFrame::SetActiveView(CArboluxView* view)
{
    activeView = view;
    mainFrame.UpdateCommands();
}

QSize CChildFrame::sizeHint() const
{
    if (const QMdiArea* area = mdiArea()) {
        const QSize room = area->viewport()->size();
        return QSize(std::max(200, room.width() * 3 / 4), std::max(150, room.height() * 3 / 4));
    }
    return QMdiSubWindow::sizeHint();
}

void CChildFrame::keyPressEvent(QKeyEvent* event)
{
    if (!OnPaneKey(event->key(), event->modifiers()))
        QMdiSubWindow::keyPressEvent(event);
}

bool CChildFrame::OnPaneKey(int key, Qt::KeyboardModifiers modifiers)
{
    CArboluxView* upper = Pane(0);
    CArboluxView* lower = Pane(1);
    // Shift is let through, since many keyboards need it to type +.
    if (upper == nullptr || lower == nullptr ||
        (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0)
        return false;
    SceneViewer& local = lower->viewer;
    // An arrow shows more of what lies that way: the picture moves the other way by an
    // eighth of the pane.
    const int stepX = std::max(1, lower->width() / 8);
    const int stepY = std::max(1, lower->height() / 8);
    constexpr double kKeyZoom = 1.25;
    switch (key) {
    case Qt::Key_Left:
        local.PanBy(stepX, 0);
        return true;
    case Qt::Key_Right:
        local.PanBy(-stepX, 0);
        return true;
    case Qt::Key_Up:
        local.PanBy(0, stepY);
        return true;
    case Qt::Key_Down:
        local.PanBy(0, -stepY);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        local.ZoomAboutCentre(kKeyZoom);
        return true;
    case Qt::Key_Minus:
        // The reciprocal, 0.8, cancels the factor of one plus.
        local.ZoomAboutCentre(1.0 / kKeyZoom);
        return true;
    case Qt::Key_Backspace:
        local.StepBack();
        return true;
    case Qt::Key_Home:
        upper->viewer.Restart();
        local.Restart();
        return true;
    case Qt::Key_Escape:
        // The lower pane is asked only if the upper one had nothing to cancel; if neither had,
        // false hands the key on to the caller's base class.
        return upper->viewer.CancelZoomRect() || local.CancelZoomRect();
    default:
        return false;
    }
}

void CChildFrame::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
    if (mainFrame.ActiveChildFrame() == this) {
        mainFrame.UpdateTitle();
    }
}

} // namespace quorvell
