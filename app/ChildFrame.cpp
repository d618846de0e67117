#include "app/ChildFrame.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/CheckFamilyDialog.h"
#include "app/Icons.h"
#include "app/MainFrame.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QSplitter>

#include <algorithm>

namespace quorvell {

CChildFrame::CChildFrame(CArboluxDoc& document, CMainFrame& mainFrame)
    : document(document), mainFrame(mainFrame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(DocumentIcon());
    document.AddFrame(this);
}

CChildFrame::~CChildFrame()
{
    // The panes go before the document they show.
    activeView = nullptr;
    delete splitter;
    splitter = nullptr;
    document.RemoveFrame(this);
    if (CArboluxApp* app = CArboluxApp::Instance()) {
        app->OnFrameClosed(&document);
    }
}

bool CChildFrame::OnCreateClient()
{
    // The main window's client area: all of it but the menu bar.
    const int menuHeight = mainFrame.menuBar()->sizeHint().height();
    const int clientWidth = mainFrame.width();
    const int clientHeight = std::max(0, mainFrame.height() - menuHeight);
    setGeometry(0, 0, clientWidth * 980 / 1000, clientHeight * 886 / 1000);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(new CArboluxView(document, *this));
    setWidget(splitter);
    return true;
}

void CChildFrame::InitialUpdateFrame()
{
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
    splitter->setSizes({ upperHeight, std::max(0, height - upperHeight - splitter->handleWidth()) });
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

void CChildFrame::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
    if (mainFrame.ActiveChildFrame() == this) {
        mainFrame.UpdateTitle();
    }
}

} // namespace quorvell
