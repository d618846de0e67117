// The upper pane's tree and labels copied from its last paint when they would come out the
// same (view/PaneLayers.h).

#include "view/SceneViewer.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"

#include <cstring>

namespace quorvell {

namespace {

bool SamePen(const Pen& a, const Pen& b)
{
    return a.width == b.width && a.colour == b.colour && a.style == b.style;
}

// A layer of the surface's size, all of it untouched.
void Clear(std::unique_ptr<DeviceContext>& layer, const DeviceContext& like)
{
    if (layer == nullptr || layer->Width() != like.Width() || layer->Height() != like.Height())
        layer = std::make_unique<DeviceContext>(like.Width(), like.Height(), kUntouched);
    else
        layer->Fill(PixelRect { 0, 0, like.Width(), like.Height() }, kUntouched);
}

void TakeState(DeviceContext& to, const DeviceContext& from)
{
    to.SelectPen(from.CurrentPen());
    to.SelectBrush(from.CurrentBrush());
    to.SetBkMode(from.BkMode());
    const PixelPoint at = from.CurrentPosition();
    to.MoveTo(at.x, at.y);
}

} // namespace

bool LayerKey::operator==(const LayerKey& other) const
{
    // Bit for bit: a zero of the other sign or another not-a-number is another view.
    return root == other.root && list == other.list && flagChanges == other.flagChanges &&
        focus == other.focus && picked == other.picked && dc == other.dc && width == other.width &&
        height == other.height && quick == other.quick && state.size() == other.state.size() &&
        std::memcmp(state.data(), other.state.data(), state.size() * sizeof(double)) == 0 &&
        SamePen(pen, other.pen) && brush.colour == other.brush.colour && mode == other.mode;
}

bool SceneViewer::LayersServe(const PaneDrawing& d) const
{
    // The upper pane's own paint at its own pixels, with nothing recording its passes.
    const DeviceContext* dc = d.surface.dc;
    return localView != nullptr && root != nullptr && scene != nullptr && dc != nullptr &&
        &d.surface == &surface && &d.renderer == &renderer && d.scale == 1.0 &&
        d.overlays == PaneOverlays::Drawn && renderer.linkRecord == nullptr &&
        FlatList() != nullptr && !dc->HasClipRegion() &&
        dc->CurrentPalette() == nullptr;
}

LayerKey SceneViewer::LayerKeyOf(const PaneDrawing& d) const
{
    const DeviceContext& dc = *d.surface.dc;
    LayerKey key;
    key.root = root;
    key.list = FlatList()->Serial();
    key.flagChanges = scene->FaceFlagChanges();
    key.focus = root->store != nullptr ? root->store->focus : nullptr;
    key.picked = scene->PickedFace();
    key.dc = &dc;
    key.width = dc.Width();
    key.height = dc.Height();
    key.quick = d.quick;
    key.state = TreeDrawingState();
    key.state.insert(key.state.end(), d.matrix.m.begin(), d.matrix.m.end());
    key.pen = dc.CurrentPen();
    key.brush = dc.CurrentBrush();
    key.mode = dc.BkMode();
    return key;
}

bool SceneViewer::DrawTreeLayer(const PaneDrawing& d)
{
    DeviceContext& dc = *d.surface.dc;
    LayerKey key = LayerKeyOf(d);
    const bool same = layers.valid && layers.key == key;
    if (same) {
        // The faces are shared with the other pane, and a pick reads them as the pane that
        // drew last left them: they are this pane's again after a pass that draws nothing.
        const PassScope measuring = d.renderer.Enter(PassFlag::Measure);
        DrawTree(d);
    } else {
        layers.Forget();
        Clear(layers.tree, dc);
        TakeState(*layers.tree, dc);
        DrawSurface layer { layers.tree.get() };
        DrawTreePasses(PaneDrawing { layer, d.renderer, d.matrix, d.composed, d.scale, d.quick,
                                     d.overlays });
        const DeviceContext& drawn = *layers.tree;
        layers.renderer = d.renderer;
        layers.pen = drawn.CurrentPen();
        layers.brush = drawn.CurrentBrush();
        layers.position = drawn.CurrentPosition();
        layers.mode = drawn.BkMode();
        if (const Face* picked = scene->PickedFace()) {
            const MatrixFrame frame = picked->ViewFrame();
            layers.pickedMatrix = frame.matrix;
            layers.pickedCorner = frame.corner0;
        }
        layers.key = std::move(key);
        layers.valid = true;
    }
    dc.TransparentBlt(*layers.tree, kUntouched);
    // Everything after the tree passes sees what they left.
    d.renderer = layers.renderer;
    dc.SelectPen(layers.pen);
    dc.SelectBrush(layers.brush);
    dc.SetBkMode(layers.mode);
    dc.MoveTo(layers.position.x, layers.position.y);
    return same;
}

void SceneViewer::DrawLabelLayer(DrawSurface& s, int scale, bool treeAsBefore)
{
    if (!treeAsBefore || !layers.labelled) {
        Clear(layers.labels, *s.dc);
        DrawSurface layer { layers.labels.get() };
        DrawLabels(layer, scale);
        layers.shownLabels = shownLabels;
        layers.labelled = true;
    }
    s.dc->TransparentBlt(*layers.labels, kUntouched);
    shownLabels = layers.shownLabels;
}

} // namespace quorvell
