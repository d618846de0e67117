#pragma once

#include <QImage>

#include <iosfwd>

namespace quorvell {

class CArboluxView;
class CMainFrame;

// The pane's picture drawn anew by the renderer at factor times the pane's pixel size
// (rounded); a null image for a pane of no size or a picture too large to draw.
QImage PanePicture(CArboluxView& pane, double factor);

// The main window at scale times its size: the window as it shows, with every pane drawn
// anew by the renderer at that size where it is not covered.
QImage WindowPicture(CMainFrame& main, int scale);

// Writes picture to out as a PNG file; false when it is empty or cannot be encoded.
bool SavePng(const QImage& picture, std::ostream& out);

// The largest picture drawn at once, in pixels: about 100 MB.
inline constexpr qint64 kMaxPicturePixels = qint64(25) * 1000 * 1000;

} // namespace quorvell
