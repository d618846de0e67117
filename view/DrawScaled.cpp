// A pane's picture drawn anew at another resolution, for exporting and printing: the
// same passes as the paint sequence, with the pane's matrix scaled on the screen.

#include "view/SceneViewer.h"

#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"

namespace quorvell {

void SceneViewer::DrawScaled(DeviceContext& dc, double factor)
{
    // Only x and y grow, so depths (and the screen volume's depth) stay as they are.
    DrawUnder(dc, Multiply(ScalingMatrix(factor, factor, 1.0), composite), factor);
}

void SceneViewer::DrawUnder(DeviceContext& dc, const Matrix4& matrix, double factor,
                            PaneOverlays overlays)
{
    Renderer scaled = renderer;
    const Camera& camera = CurrentCamera();
    const double hw = double(dc.Width() / 2);
    const double hh = double(dc.Height() / 2);
    InitBox(scaled.screenBox, hw, hh, -(camera.far - camera.near) / 2.0, hw, hh,
            (camera.far + camera.near) / 2.0, IdentityMatrix());
    const PassScope drawing(scaled, PassSet());
    DrawSurface target { &dc };
    // The pane's own composed view stays that of its own matrix.
    DrawList::ComposedView composed;
    // As the pane's own paint draws: without text while the pointer drags (a dense screen
    // shows this picture during the drag; nothing else draws one then).
    DrawPicture(PaneDrawing { target, scaled, matrix, composed, factor, modes.Quick(), overlays });
}

} // namespace quorvell
