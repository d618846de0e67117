#pragma once

#include <QImage>

namespace quorvell {

class CArboluxView;
class CMainFrame;

// The pane's picture drawn anew by the renderer at factor times the pane's pixel size
// (rounded); a null image for a pane of no size or a picture too large to draw.
QImage PanePicture(CArboluxView& pane, double factor);

// The main window at scale times its size: the window as it shows, with every pane drawn
// anew by the renderer at that size where it is not covered.
QImage WindowPicture(CMainFrame& main, int scale);

// The largest picture drawn at once, in pixels: about 100 MB.
inline constexpr qint64 kMaxPicturePixels = qint64(25) * 1000 * 1000;

} // namespace quorvell
