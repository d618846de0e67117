#pragma once

#include "platform/DeviceContext.h"
#include "view/PaintQueue.h"
#include "view/SceneViewer.h"
#include "view/ViewHost.h"

#include <QWidget>

#include <memory>
#include <vector>

class QMenu;

namespace quorvell {

class CArboluxDoc;
class CChildFrame;

// One pane of a document window. It owns the pane's SceneViewer and its lasting picture,
// a device context the size of the client area, and hands every message on to the
// viewer unchanged, in pane pixels. A paint first delivers what the viewer invalidated
// (erase, then the viewer's Paint), then shows the device context.
class CArboluxView : public QWidget, public ViewHost {
public:
    CArboluxView(CArboluxDoc& document, CChildFrame& frame);
    ~CArboluxView() override;

    // Clears the status text and attaches the viewer to the document's scene.
    void OnInitialUpdate();
    // The PowerView command of this pane.
    void OnPowerView();

    // The menu of the sign under pos (pane pixels): "Show Tree Around NAME" for a
    // person's sign; none elsewhere. The caller owns it.
    QMenu* SignMenu(const QPoint& pos);

    CArboluxDoc& Document() const { return document; }
    const DeviceContext* Context() const { return context.get(); }
    // On a screen of more than one device pixel per pane pixel: what the pane shows, the
    // pane's picture drawn anew at that density. None on a screen of one.
    const DeviceContext* SharpContext() const { return sharp.get(); }
    bool PaintPending() const { return paints.Pending(); }

    // ViewHost
    int ClientWidth() const override;
    int ClientHeight() const override;
    DeviceContext* ClientContext() override;
    void InvalidateRect(const PixelRect* rect, bool erase) override;
    void ShowStatusText(const std::string& text, Colour colour) override;
    void SetFrameCaption(const std::string& caption) override;

    SceneViewer viewer;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What paintEvent does, which catches a want of memory on the way.
    void PaintPane(QPaintEvent* event);
    // After a handler that may have drawn: show the picture anew.
    void Present();
    // The pane's picture at ratio device pixels per pane pixel, drawn anew when the pane's
    // own picture or the ratio changed since the last time.
    const DeviceContext& SharpPicture(double ratio);

    CArboluxDoc& document;
    CChildFrame& frame;
    std::unique_ptr<DeviceContext> context;
    PaintQueue paints;
    // What SharpPicture drew last: the picture, its ratio and the pane's pixels it followed.
    std::unique_ptr<DeviceContext> sharp;
    double sharpRatio = 1.0;
    std::vector<Colour> sharpFollows;
    bool ignoreRelease = false; // the left button's release after a double click
};

} // namespace quorvell
