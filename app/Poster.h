#pragma once

// A poster: the tree drawn across columns x rows pages, each page drawn anew at the
// device's resolution, the pages overlapping a little so that they can be glued, with
// cut marks, and the persons' names written on it at a size chosen in millimetres.

#include "app/Shell.h"

#include "geometry/Vector.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class QPagedPaintDevice;

namespace quorvell {

class CChildFrame;

// What the poster shows: the whole tree fitted, or what one pane shows now.
enum class PosterSource : std::uint8_t { WholeTree, UpperPane, LowerPane };

struct PosterOptions {
    int columns = 3;
    int rows = 2;
    PosterSource source = PosterSource::WholeTree;
    double overlapMm = 10.0; // shared by neighbouring pages, glued over
    double nameMm = 4.0;     // the height of a name's letters on paper
};


// The pages' places on the poster, in device pixels of one page's printable area: the
// poster is columns pages wide less the overlaps between them, and as many high.
struct PosterGrid {
    QSizeF page;
    double overlap = 0.0;
    int columns = 1;
    int rows = 1;
    QSizeF Poster() const;
    // The part of the poster that page (column, row) shows; column and row count from 0.
    QRectF Piece(int column, int row) const;
};

// Where the tree lies on a poster of pages of page device pixels at dpi: the pages, and
// the matrix from world to poster pixels. None when there is nothing to draw.
struct PosterPlan {
    PosterGrid grid;
    Matrix4 toPoster;
    double paneFactor = 1.0; // poster pixels to a pane pixel
};
std::optional<PosterPlan> PlanPoster(CChildFrame& frame, const PosterOptions& options,
                                     const QSizeF& page, double dpi);

// A small picture of the poster for its dialog, at most room in size: the tree as the
// poster draws it, with the pages' outlines, their overlaps shaded and their numbers.
// pageMm is a page's printable area in millimetres.
QImage PosterPreview(CChildFrame& frame, const PosterOptions& options, const QSizeF& pageMm,
                     const QSize& room);

// The resolution of a poster written as a PDF file from the command line.
inline constexpr int kPosterDpi = 300;

// The way an A4 poster of columns x rows pages shows frame's whole tree largest.
QPageLayout::Orientation BestOrientation(CChildFrame& frame, int columns, int rows);

// Prints the poster of frame's tree on device, one page after the other, row by row.
// None on success, else what went wrong, for the user.
std::optional<QString> PrintPoster(QPagedPaintDevice& device, CChildFrame& frame,
                                   const PosterOptions& options);

} // namespace quorvell
