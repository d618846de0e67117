// A pane's picture drawn anew at another resolution, for exporting and printing: the
// same passes as the paint sequence, with the pane's matrix scaled on the screen.

#include "view/SceneViewer.h"

#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>

namespace quorvell {

namespace {

constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kPaleRed = Rgb(255, 127, 127);
constexpr Colour kRed = Rgb(255, 0, 0);

} // namespace

void SceneViewer::DrawScaled(DeviceContext& dc, double factor)
{
    // Only x and y grow, so depths (and the screen volume's depth) stay as they are.
    const Matrix4 matrix = Multiply(ScalingMatrix(factor, factor, 1.0), composite);
    Renderer scaled = renderer;
    const Camera& camera = CurrentCamera();
    const double hw = double(dc.Width() / 2);
    const double hh = double(dc.Height() / 2);
    InitBox(scaled.screenBox, hw, hh, -(camera.far - camera.near) / 2.0, hw, hh,
            (camera.far + camera.near) / 2.0, IdentityMatrix());
    scaled.measureOnly = 0;
    scaled.pickMode = 0;
    scaled.recordPoint = 0;
    scaled.zoomToSelection = 0;
    DrawSurface target { &dc };

    const double diagonal = RootDiagonal();
    const auto length = std::isnan(diagonal)
        ? std::int16_t(0)
        : std::int16_t(std::clamp(diagonal, -32767.0, 32767.0));
    const bool telescopeShown = !modes.FirstPaintDue() && localView != nullptr && root != nullptr;
    if (telescopeShown)
        scaled.DrawPrism(target, telescope, matrix, kPaleRed, kPaleRed, kPaleRed, length);
    if (root != nullptr) {
        scaled.measureOnly = 1;
        Matrix4 pass = matrix;
        root->Draw(target, scaled, pass, 0);
        scaled.measureOnly = 0;
        pass = matrix;
        root->DrawLinks(target, scaled, pass, 0);
        pass = matrix;
        root->Draw(target, scaled, pass, 0);
        TreePassRan();
        DrawLabels(target, std::max(1, int(std::lround(factor))));
    }
    Face* picked = scene != nullptr ? scene->pickedFace : nullptr;
    if (picked != nullptr)
        scaled.DrawDot(target, picked->ViewFrame(), hitPoint, std::max(2, int(2.0 * factor)),
                       kBlue);
    if (telescopeShown)
        scaled.DrawPrism(target, telescope, matrix, kRed, kRed, kRed, std::int16_t(-length));
}

} // namespace quorvell
