#pragma once

#include <QMdiSubWindow>

#include <string>

class QSplitter;

namespace quorvell {

class CArboluxDoc;
class CArboluxView;
class CMainFrame;

// A document window: an MDI child holding a splitter of two rows, each a pane on the
// same document. It starts with one pane; its first showing splits the second row off
// and links the two panes' viewers (the upper one global, the lower one local).
class CChildFrame : public QMdiSubWindow {
public:
    CChildFrame(CArboluxDoc& document, CMainFrame& mainFrame);
    ~CChildFrame() override;

    // Places the window at (0, 0) with 980/1000 of the main window's client width and
    // 886/1000 of its height, and creates the splitter with its first pane.
    void OnCreateClient();
    // The panes attach to the document; the caption becomes the document's again.
    void InitialUpdateFrame();

    CArboluxDoc& Document() const { return document; }
    int PaneCount() const;
    // The pane in row 0 (upper) or 1 (lower); nullptr for a row that does not exist.
    CArboluxView* Pane(int row) const;
    // The pane that last had the keyboard focus, else the upper one.
    CArboluxView* ActiveView() const;
    void SetActiveView(CArboluxView* view);
    // The pane the pointer last moved over, or none yet.
    CArboluxView* PanePointedAt() const { return pointedPane; }
    void SetPanePointedAt(CArboluxView* view) { pointedPane = view; }

    void SetCaption(const std::string& caption);

    // Three quarters of the MDI area, so that Cascade leaves every window a useful size
    // (the panes themselves ask for none).
    QSize sizeHint() const override;

    // The keys of the panes, whichever has the keyboard focus: the arrows pan the lower
    // pane, + and - zoom it about its centre, Backspace steps it back a zoom, Home gives
    // both panes their start-up views and Escape drops a zoom rectangle being dragged.
    // False for any other key.
    bool OnPaneKey(int key, Qt::KeyboardModifiers modifiers);

    QSplitter* splitter = nullptr;
    bool splitDone = false;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Adds the lower row, half the window's client height down, and links the panes.
    void SplitRow();

    CArboluxDoc& document;
    CMainFrame& mainFrame;
    CArboluxView* activeView = nullptr;
    CArboluxView* pointedPane = nullptr;
};

} // namespace quorvell
