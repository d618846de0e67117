#include "app/ArboluxView.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/PanePicture.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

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
    viewer.AttachView(this, &document.GetScene());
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
    if (CMainFrame* main = MainWindow())
        main->ShowHoverText(text, colour);
}

void CArboluxView::SetFrameCaption(const std::string& caption)
{
    frame.SetCaption(caption);
}

namespace {

// Qt must not see an exception leave an event handler: a picture that did not fit in
// memory is told in the status bar, and the scene stays as it is.
void TellNotEnoughMemoryToDraw()
{
    CArboluxApp* app = CArboluxApp::Instance();
    if (app == nullptr)
        return;
    app->drawingFailed = true;
    if (app->MainFrame() != nullptr)
        app->MainFrame()->ShowStatusText("Not enough memory to draw the tree", 0);
}

} // namespace

void CArboluxView::paintEvent(QPaintEvent* event)
{
    try {
        PaintPane(event);
    } catch (const std::bad_alloc&) {
        sharp.reset();
        std::vector<Colour>().swap(sharpFollows);
        TellNotEnoughMemoryToDraw();
    }
}

void CArboluxView::PaintPane(QPaintEvent*)
{
    paints.Deliver(viewer, context.get());
    if (paints.Pending()) {
        // The viewer invalidated during its own paint: one more paint afterwards.
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
    }
    QPainter painter(this);
    // On a dense screen the pane's picture, one pixel per pane pixel, would be scaled up and
    // blur: the picture shown is drawn anew at the screen's density instead. Everything the
    // pointer does still works on the pane's own picture, in pane pixels.
    const double ratio = devicePixelRatioF();
    const DeviceContext& shown = ratio > 1.0 ? SharpPicture(ratio) : *context;
    if (ratio <= 1.0)
        sharp.reset();
    const std::span<const Colour> pixels = shown.Pixels();
    // 0x00BBGGRR in memory is the bytes R, G, B, 0: Qt's RGBX8888.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), shown.Width(), shown.Height(),
                 qsizetype(shown.Width()) * 4, QImage::Format_RGBX8888);
    image.setDevicePixelRatio(shown.Width() == context->Width() ? 1.0 : ratio);
    painter.drawImage(0, 0, image);
}

const DeviceContext& CArboluxView::SharpPicture(double ratio)
{
    const int w = int(std::lround(context->Width() * ratio));
    const int h = int(std::lround(context->Height() * ratio));
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxPicturePixels)
        return *context;
    // Whatever the viewer draws, it draws on the pane's picture first; while that is as it
    // was, so is the dense one. Comparing the pixels is far cheaper than drawing anew.
    const std::span<const Colour> now = context->Pixels();
    if (sharp != nullptr && sharpRatio == ratio && sharp->Width() == w && sharp->Height() == h &&
        std::equal(now.begin(), now.end(), sharpFollows.begin(), sharpFollows.end()))
        return *sharp;
    sharp = std::make_unique<DeviceContext>(w, h, kWhite);
    sharpRatio = ratio;
    sharpFollows.assign(now.begin(), now.end());
    // The rubber band lies under the tree, as a paint draws it.
    DrawSurface surface { sharp.get() };
    viewer.DrawBand(surface, ratio);
    viewer.DrawScaled(*sharp, ratio);
    return *sharp;
}

// A new size gets a new picture, wholly invalid, as a window that redraws on resize.
void CArboluxView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    try {
        context = std::make_unique<DeviceContext>(w, h, kWhite);
    } catch (const std::bad_alloc&) {
        TellNotEnoughMemoryToDraw(); // the old picture stays, at its old size
        return;
    }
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
    frame.SetPanePointedAt(this);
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
        if (CMainFrame* main = MainWindow())
            main->ShowStatusText("", kWhite);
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
    show->setEnabled(person != document.GetStore()->focus);
    // A menu left open over a reload finds the person again in the new store, or does
    // nothing when the new file has no one so.
    const CArboluxDoc::HeldPerson held = document.Hold(*person);
    connect(show, &QAction::triggered, this, [this, held] {
        Person* now = document.FindAgain(held);
        CMainFrame* main = MainWindow();
        if (now != nullptr && main != nullptr)
            main->ShowTreeAround(document, now);
    });
    QAction* home = menu->addAction(QStringLiteral("Set as Home Person"));
    home->setObjectName(QStringLiteral("setHomePerson"));
    connect(home, &QAction::triggered, this, [this, held] {
        Person* now = document.FindAgain(held);
        CMainFrame* main = MainWindow();
        if (now != nullptr && main != nullptr)
            main->SetHomePerson(document, now);
    });
    return menu;
}

void CArboluxView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(SignMenu(event->pos()));
    if (menu == nullptr)
        return;
    // The menu belongs to the tree it was opened on: it closes with it.
    const StoreWatch watch(document, [&menu] { menu->close(); });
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
        if (const Person* member = document.GetStore()->focus) {
            app->lastFocusName = member->name;
            document.SetTitle(member->name);
        }
    }
    frame.SetActiveView(this);
}

bool CArboluxView::event(QEvent* event)
{
    // On a screen of another density the next paint draws the picture anew at that one.
    if (event->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(event);
}

void CArboluxView::Present()
{
    update();
}

} // namespace quorvell
