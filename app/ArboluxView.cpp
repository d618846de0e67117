#include "app/ArboluxView.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace quorvell {

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);

// One notch of the wheel (120 eighths of a degree) magnifies this much.
constexpr double kWheelNotchZoom = 1.25;

// The main frame, through which a pane grows the tree around someone.
CMainFrame* MainWindow()
{
    const CArboluxApp* app = CArboluxApp::Instance();
    return app != nullptr ? app->MainFrame() : nullptr;
}

std::uint32_t ButtonFlags(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton) ? kLeftButton : 0;
}

// Pane pixels of an event, truncated.
PixelPoint PanePoint(const QMouseEvent* event)
{
    const QPointF at = event->position();
    return { int(at.x()), int(at.y()) };
}

} // namespace

CArboluxView::CArboluxView(CArboluxDoc& document, CChildFrame& frame)
    : document(document)
    , frame(frame)
    , context(std::make_unique<DeviceContext>(width(), height(), kWhite))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CArboluxView::~CArboluxView() = default;

void CArboluxView::OnInitialUpdate()
{
    viewer.AttachView(this, &document.scene);
}

void CArboluxView::OnPowerView()
{
    viewer.TogglePowerView();
}

int CArboluxView::ClientWidth() const
{
    return width();
}

int CArboluxView::ClientHeight() const
{
    return height();
}

DeviceContext* CArboluxView::ClientContext()
{
    return context.get();
}

void CArboluxView::InvalidateRect(const PixelRect* rect, bool erase)
{
    paints.Add(rect, erase, width(), height());
    update();
}

void CArboluxView::ShowStatusText(const std::string& text, Colour colour)
{
    const CArboluxApp* app = CArboluxApp::Instance();
    if (app != nullptr && app->MainFrame() != nullptr) {
        app->MainFrame()->ShowStatusText(text, colour);
    }
}

void CArboluxView::SetFrameCaption(const std::string& caption)
{
    frame.SetCaption(caption);
}

void CArboluxView::paintEvent(QPaintEvent*)
{
    paints.Deliver(viewer, context.get());
    if (paints.Pending()) {
        // The viewer invalidated during its own paint: one more paint afterwards.
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
    }
    QPainter painter(this);
    const std::span<const Colour> pixels = context->Pixels();
    // 0x00BBGGRR in memory is the bytes R, G, B, 0: Qt's RGBX8888.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), context->Width(),
                       context->Height(), qsizetype(context->Width()) * 4, QImage::Format_RGBX8888);
    painter.drawImage(0, 0, image);
}

// A new size gets a new picture, wholly invalid, as a window that redraws on resize.
void CArboluxView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    context = std::make_unique<DeviceContext>(w, h, kWhite);
    paints.Add(nullptr, true, w, h);
    viewer.ResizePane(w, h);
    update();
}

void CArboluxView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const PixelPoint at = PanePoint(event);
        viewer.PointerDown(ButtonFlags(event->buttons()), at.x, at.y);
        Present();
    }
}

void CArboluxView::mouseMoveEvent(QMouseEvent* event)
{
    const PixelPoint at = PanePoint(event);
    viewer.PointerMove(ButtonFlags(event->buttons()), at.x, at.y);
    Present();
}

void CArboluxView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && ignoreRelease) {
        ignoreRelease = false; // the tree it was pressed on is gone
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const PixelPoint at = PanePoint(event);
        viewer.PointerUp(ButtonFlags(event->buttons()), at.x, at.y);
        Present();
    } else if (event->button() == Qt::RightButton) {
        ShowStatusText("", kWhite);
    }
}

// Qt sends this in place of the second press of a double click, so that press never
// reaches mousePressEvent; the first click has picked as any click does. On a person's
// sign the tree is grown around the person, and the release that follows, which belongs
// to the tree that is gone, is dropped. Anywhere else it is handed on as the press it
// replaces, so that a click then a press in PowerView does not lose the press.
void CArboluxView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const PixelPoint at = PanePoint(event);
    Person* person = viewer.PersonAt(at.x, at.y);
    CMainFrame* main = MainWindow();
    if (person == nullptr || main == nullptr) {
        mousePressEvent(event);
        return;
    }
    ignoreRelease = true;
    main->ShowTreeAround(document, person);
}

void CArboluxView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF at = event->position();
    viewer.WheelZoom(int(at.x()), int(at.y()), std::pow(kWheelNotchZoom, delta / 120.0));
    Present();
}

QMenu* CArboluxView::SignMenu(const QPoint& pos)
{
    Person* person = viewer.PersonAt(pos.x(), pos.y());
    if (person == nullptr)
        return nullptr;
    auto* menu = new QMenu(this);
    QAction* show = menu->addAction(
        QStringLiteral("Show Tree Around %1").arg(QString::fromStdString(person->name)));
    show->setEnabled(person != document.store->focus);
    connect(show, &QAction::triggered, this, [this, person] {
        if (CMainFrame* main = MainWindow())
            main->ShowTreeAround(document, person);
    });
    return menu;
}

void CArboluxView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(SignMenu(event->pos()));
    if (menu != nullptr)
        menu->exec(event->globalPos());
}

void CArboluxView::keyPressEvent(QKeyEvent* event)
{
    if (!frame.OnPaneKey(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void CArboluxView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (CArboluxApp* app = CArboluxApp::Instance()) {
        app->lastDocument = &document;
        if (const Person* member = document.store->focus) {
            app->lastFocusName = member->name;
            document.SetTitle(member->name);
        }
    }
    frame.SetActiveView(this);
}

void CArboluxView::Present()
{
    update();
}

} // namespace quorvell
