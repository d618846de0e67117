#include "app/Poster.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/JsonText.h"
#include "app/PanePicture.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/TextContrast.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quorvell {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kFitMargin = 0.98; // of the poster, as the upper pane fits the tree
constexpr double kCutMarkMm = 6.0;

// What is drawn: world to the source's own units, and the source's size in them.
struct SourceView {
    Matrix4 toSource;
    double width = 0.0;
    double height = 0.0;
};

std::optional<SourceView> ViewOf(CChildFrame& frame, PosterSource source)
{
    if (source != PosterSource::WholeTree) {
        const CArboluxView* pane = frame.Pane(source == PosterSource::UpperPane ? 0 : 1);
        if (pane == nullptr || pane->width() <= 0 || pane->height() <= 0)
            return std::nullopt;
        return SourceView { pane->viewer.Composite(), double(pane->width()),
                            double(pane->height()) };
    }
    const SceneRoot* root = frame.Document().GetScene().Root();
    if (root == nullptr)
        return std::nullopt;
    // The tree's box, unrotated, in world units: x from corner 0 to 1, y from 2 to 1.
    const auto& c = root->box.corners;
    const double w = c[1].x - c[0].x;
    const double h = c[1].y - c[2].y;
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return SourceView { TranslationMatrix(-c[0].x, -c[2].y, 0.0), w, h };
}

QImage ImageOf(const DeviceContext& dc)
{
    const std::span<const Colour> pixels = dc.Pixels();
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), dc.Width(), dc.Height(),
                  qsizetype(dc.Width()) * 4, QImage::Format_RGBX8888)
        .convertToFormat(QImage::Format_RGB32);
}

QColor QtColour(Colour c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// A person's name written over or beside the sign, in poster pixels; one placed away
// from its sign has a leader line to it.
struct NameLabel {
    QRectF rect;
    QString text;
    Colour fill = 0;
    std::optional<QLineF> leader;
};

// The names placed so far, found by the cells of a grid they cover, so that a try looks
// only at the names near it.
class NameGrid {
public:
    explicit NameGrid(QSizeF cell)
        : cell(cell)
    { }
    bool Free(const QRectF& rect, const std::vector<NameLabel>& placed) const
    {
        bool free = true;
        Visit(rect, [&](std::int64_t key) {
            const auto found = cells.find(key);
            if (found == cells.end())
                return;
            for (std::size_t index : found->second)
                free = free && !placed[index].rect.intersects(rect);
        });
        return free;
    }
    void Add(const QRectF& rect, std::size_t index)
    {
        Visit(rect, [&](std::int64_t key) { cells[key].push_back(index); });
    }

private:
    template <typename F>
    void Visit(const QRectF& rect, F f) const
    {
        const auto x0 = std::int64_t(std::floor(rect.left() / cell.width()));
        const auto x1 = std::int64_t(std::floor(rect.right() / cell.width()));
        const auto y0 = std::int64_t(std::floor(rect.top() / cell.height()));
        const auto y1 = std::int64_t(std::floor(rect.bottom() / cell.height()));
        for (std::int64_t y = y0; y <= y1; ++y) {
            for (std::int64_t x = x0; x <= x1; ++x)
                f(y * (std::int64_t(1) << 32) + x);
        }
    }
    QSizeF cell;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
};

// How far from its sign a name may go, in rows of names, above it or below it.
constexpr int kLeaderRows = 12;

// Every sign too small on the poster to read its own name row gets its name at the
// chosen size where it covers no name placed before it: the focus member first, then
// the larger signs. A name goes on its sign, else just below or above it, else further
// up or down in the poster's empty room with a line to its sign. One placement for the
// whole poster, so that the pages agree.
std::vector<NameLabel> PlaceNames(const Scene& scene, const Person* focus, const Matrix4& toPoster,
                                  const QRectF& poster, const QFont& font,
                                  const QPaintDevice& device)
{
    struct Candidate {
        QRectF panel;
        const PlacedSign* sign;
    };
    const std::vector<PlacedSign> signs = SignsInDrawOrder(scene);
    const QFontMetricsF metrics(font, &device);
    std::vector<Candidate> candidates;
    for (const PlacedSign& sign : signs) {
        if (sign.person == nullptr || sign.panel == nullptr || sign.person->name.empty())
            continue;
        const Vec4 a = Transform(toPoster, sign.min);
        const Vec4 b = Transform(toPoster, sign.max);
        const QRectF panel = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
        if (!panel.intersects(poster))
            continue;
        const double rows = std::max<std::size_t>(1, sign.panel->lines.size());
        if (panel.height() / rows >= metrics.height())
            continue; // the sign's own rows are as large as a name would be
        candidates.push_back({ panel, &sign });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [focus](const Candidate& x, const Candidate& y) {
                         const bool fx = x.sign->person == focus;
                         const bool fy = y.sign->person == focus;
                         if (fx != fy)
                             return fx;
                         return x.panel.width() * x.panel.height() >
                             y.panel.width() * y.panel.height();
                     });
    std::vector<NameLabel> placed;
    const double pad = metrics.height() * 0.25;
    const double step = metrics.height() + 2 * pad;
    NameGrid grid(QSizeF(step * 8, step));
    for (const Candidate& candidate : candidates) {
        const QString text = QString::fromStdString(JsonText(candidate.sign->person->name));
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
        const QRectF& panel = candidate.panel;
        const double left = panel.center().x() - size.width() / 2;
        auto tryAt = [&](const QRectF& rect, std::optional<QLineF> leader) {
            if (!poster.contains(rect) || !grid.Free(rect, placed))
                return false;
            grid.Add(rect, placed.size());
            placed.push_back({ rect, text, candidate.sign->panel->fillColour, leader });
            return true;
        };
        if (tryAt(QRectF(panel.center() - QPointF(size.width() / 2, size.height() / 2), size), {}) ||
            tryAt(QRectF(QPointF(left, panel.bottom()), size), {}) ||
            tryAt(QRectF(QPointF(left, panel.top() - size.height()), size), {}))
            continue;
        for (int row = 1; row <= kLeaderRows; ++row) {
            const QRectF below(QPointF(left, panel.bottom() + row * step), size);
            const QRectF above(QPointF(left, panel.top() - size.height() - row * step), size);
            if (tryAt(below, QLineF(panel.center().x(), panel.bottom(), panel.center().x(),
                                    below.top())) ||
                tryAt(above, QLineF(panel.center().x(), panel.top(), panel.center().x(),
                                    above.bottom())))
                break;
        }
    }
    return placed;
}

// Where the neighbouring page's piece begins: marks across the overlap's inner edges.
void DrawCutMarks(QPainter& painter, const QRectF& page, const PosterGrid& grid, int column,
                  int row, double markLength)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, markLength / 40.0));
    painter.setPen(pen);
    const double o = grid.overlap;
    auto vertical = [&](double x) {
        painter.drawLine(QPointF(x, page.top()), QPointF(x, page.top() + markLength));
        painter.drawLine(QPointF(x, page.bottom() - markLength), QPointF(x, page.bottom()));
    };
    auto horizontal = [&](double y) {
        painter.drawLine(QPointF(page.left(), y), QPointF(page.left() + markLength, y));
        painter.drawLine(QPointF(page.right() - markLength, y), QPointF(page.right(), y));
    };
    if (column > 0)
        vertical(page.left() + o);
    if (column + 1 < grid.columns)
        vertical(page.right() - o);
    if (row > 0)
        horizontal(page.top() + o);
    if (row + 1 < grid.rows)
        horizontal(page.bottom() - o);
}

// The lower pane draws every poster: it has no telescope to draw on it.
CArboluxView* Drawer(CChildFrame& frame)
{
    return frame.Pane(1) != nullptr ? frame.Pane(1) : frame.Pane(0);
}

// The mark on the poster is a pick of the moment, not part of the tree: hidden while a
// poster draws, back when it is done.
class PickHidden {
public:
    explicit PickHidden(Scene& scene)
        : scene(scene)
        , picked(scene.PickedFace())
    {
        scene.SetPickedFace(nullptr);
    }
    ~PickHidden() { scene.SetPickedFace(picked); }
    PickHidden(const PickHidden&) = delete;
    PickHidden& operator=(const PickHidden&) = delete;

private:
    Scene& scene;
    Face* picked;
};

// The names that fall on one page's piece of the poster, over the tree drawn there.
void DrawPageNames(QPainter& painter, const std::vector<NameLabel>& names, const QFont& font,
                   const QRectF& pageArea, const QRectF& piece, double dpi)
{
    painter.save();
    painter.setClipRect(pageArea);
    painter.translate(pageArea.left() - piece.left(), pageArea.top() - piece.top());
    painter.setFont(font);
    // The leaders first, so that the names lie over them.
    QPen leaderPen(QColor(96, 96, 96));
    leaderPen.setWidthF(std::max(1.0, dpi / 254.0)); // about 0.1 mm
    painter.setPen(leaderPen);
    for (const NameLabel& name : names) {
        if (name.leader &&
            QRectF(name.leader->p1(), name.leader->p2())
                .normalized()
                .adjusted(-1, -1, 1, 1)
                .intersects(piece))
            painter.drawLine(*name.leader);
    }
    for (const NameLabel& name : names) {
        if (!name.rect.intersects(piece))
            continue;
        // Black on white, read best on paper, in a frame of the sign's colour.
        const double frame = name.rect.height() * 0.12;
        painter.fillRect(name.rect, QtColour(name.fill));
        painter.fillRect(name.rect.adjusted(frame, frame, -frame, -frame), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(name.rect, Qt::AlignCenter, name.text);
    }
    painter.restore();
}

} // namespace

QSizeF PosterGrid::Poster() const
{
    return { columns * page.width() - (columns - 1) * overlap,
             rows * page.height() - (rows - 1) * overlap };
}

QRectF PosterGrid::Piece(int column, int row) const
{
    return { column * (page.width() - overlap), row * (page.height() - overlap), page.width(),
             page.height() };
}

std::optional<PosterPlan> PlanPoster(CChildFrame& frame, const PosterOptions& options,
                                    const QSizeF& page, double dpi)
{
    const auto source = ViewOf(frame, options.source);
    if (!source || page.isEmpty())
        return std::nullopt;
    PosterPlan plan;
    plan.grid = PosterGrid { page, options.overlapMm / kMmPerInch * dpi, options.columns,
                             options.rows };
    plan.grid.overlap =
        std::clamp(plan.grid.overlap, 0.0, std::min(page.width(), page.height()) / 3.0);
    const QSizeF poster = plan.grid.Poster();
    const double fit =
        std::min(poster.width() / source->width, poster.height() / source->height) *
        (options.source == PosterSource::WholeTree ? kFitMargin : 1.0);
    const QPointF offset((poster.width() - source->width * fit) / 2.0,
                         (poster.height() - source->height * fit) / 2.0);
    plan.toPoster = Multiply(
        Multiply(TranslationMatrix(offset.x(), offset.y(), 0.0), ScalingMatrix(fit, fit, 1.0)),
        source->toSource);
    // Pane pixels to poster pixels, for the pick dot's size.
    plan.paneFactor = options.source == PosterSource::WholeTree ? 1.0 : fit;
    return plan;
}

QImage PosterPreview(CChildFrame& frame, const PosterOptions& options, const QSizeF& pageMm,
                     const QSize& room)
{
    CArboluxView* drawer = Drawer(frame);
    const PosterGrid inMm { pageMm, options.overlapMm, options.columns, options.rows };
    const QSizeF posterMm = inMm.Poster();
    if (drawer == nullptr || posterMm.isEmpty() || room.isEmpty())
        return {};
    const double dpi = std::min(room.width() / posterMm.width(),
                                room.height() / posterMm.height()) * kMmPerInch;
    const auto plan = PlanPoster(frame, options, pageMm * (dpi / kMmPerInch), dpi);
    if (!plan)
        return {};
    const QSizeF poster = plan->grid.Poster();
    DeviceContext dc(std::max(1, int(poster.width())), std::max(1, int(poster.height())),
                     Rgb(255, 255, 255));
    {
        const PickHidden hidden(frame.Document().GetScene());
        drawer->viewer.DrawUnder(dc, plan->toPoster, plan->paneFactor, PaneOverlays::Left);
    }
    QImage image = ImageOf(dc);
    // The pages over it: each page's outline, the overlaps shaded, the pages numbered.
    QPainter painter(&image);
    for (int row = 0; row < options.rows; ++row) {
        for (int column = 0; column < options.columns; ++column) {
            const QRectF piece = plan->grid.Piece(column, row);
            painter.setPen(QPen(QColor(0, 0, 160), 1.0, Qt::DashLine));
            painter.drawRect(piece.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(QColor(0, 0, 160));
            painter.drawText(piece.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(row * options.columns + column + 1));
        }
    }
    const QColor shade(0, 0, 160, 40);
    for (int column = 1; column < options.columns; ++column)
        painter.fillRect(QRectF(plan->grid.Piece(column, 0).left(), 0, plan->grid.overlap,
                                poster.height()),
                         shade);
    for (int row = 1; row < options.rows; ++row)
        painter.fillRect(QRectF(0, plan->grid.Piece(0, row).top(), poster.width(),
                                plan->grid.overlap),
                         shade);
    painter.end();
    return image;
}

QPageLayout::Orientation BestOrientation(CChildFrame& frame, int columns, int rows)
{
    const auto source = ViewOf(frame, PosterSource::WholeTree);
    if (!source)
        return QPageLayout::Portrait;
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    auto fit = [&](double w, double h) {
        return std::min(columns * w / source->width, rows * h / source->height);
    };
    return fit(a4.height(), a4.width()) > fit(a4.width(), a4.height()) ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait;
}

std::optional<QString> PrintPoster(QPagedPaintDevice& device, CChildFrame& frame,
                                   const PosterOptions& options)
{
    if (options.columns < 1 || options.rows < 1 || options.columns > kMaxPosterPages ||
        options.rows > kMaxPosterPages)
        return QStringLiteral("A poster has 1 to %1 pages along each side.").arg(kMaxPosterPages);
    CArboluxView* drawer = Drawer(frame);
    if (drawer == nullptr)
        return QStringLiteral("There is no tree to print.");

    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The printer could not start.");
    const QRectF pageArea = painter.viewport();
    const double dpi = device.logicalDpiX();
    const auto plan = PlanPoster(frame, options, pageArea.size(), dpi);
    if (!plan) {
        painter.end();
        return QStringLiteral("There is no tree to print.");
    }
    const PosterGrid& grid = plan->grid;
    const Matrix4& toPoster = plan->toPoster;
    const double paneFactor = plan->paneFactor;

    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(std::max(1, int(std::lround(options.nameMm / kMmPerInch * dpi))));
    const std::vector<NameLabel> names =
        PlaceNames(frame.Document().GetScene(), frame.Document().GetStore()->focus, toPoster,
                   QRectF(QPointF(0, 0), grid.Poster()), font, device);

    // Each page drawn at the device's resolution as far as the picture size allows.
    const double pixels = pageArea.width() * pageArea.height();
    const double drawScale =
        pixels > double(kMaxPicturePixels) ? std::sqrt(double(kMaxPicturePixels) / pixels) * 0.999
                                           : 1.0;
    const int tileW = std::max(1, int(pageArea.width() * drawScale));
    const int tileH = std::max(1, int(pageArea.height() * drawScale));
    const PickHidden hidden(frame.Document().GetScene());
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            if ((row > 0 || column > 0) && !device.newPage()) {
                painter.end();
                return QStringLiteral("The printer could not start a new page.");
            }
            const QRectF piece = grid.Piece(column, row);
            const Matrix4 tile = Multiply(
                Multiply(ScalingMatrix(drawScale, drawScale, 1.0),
                         TranslationMatrix(-piece.left(), -piece.top(), 0.0)),
                toPoster);
            DeviceContext dc(tileW, tileH, Rgb(255, 255, 255));
            drawer->viewer.DrawUnder(dc, tile, paneFactor * drawScale, PaneOverlays::Left);
            painter.drawImage(pageArea, ImageOf(dc));
            DrawPageNames(painter, names, font, pageArea, piece, dpi);
            DrawCutMarks(painter, pageArea, grid, column, row, kCutMarkMm / kMmPerInch * dpi);
        }
    }
    if (!painter.end())
        return QStringLiteral("The poster could not be printed.");
    return std::nullopt;
}

} // namespace quorvell
