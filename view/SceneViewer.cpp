/*
 * Turns a pane's camera into one composite matrix and draws, measures, projects and picks the tree
 * with it through the scene's flat draw list. A camera change takes effect once RecomputeTransform
 * has run. Two linked viewers share the scene's faces: localView is set in the upper pane and
 * globalView in the lower, and these pointers choose the steps that differ between them. The lower
 * pane writes its visible volume into the upper pane's telescope box, which the upper pane draws
 * around the tree. Since a pass of either pane leaves its own projection on the shared faces, a
 * pane measures or draws before it reads them.
 */
#include "view/SceneViewer.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "render/PixelCoordinates.h"
#include "tree/SignAssembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quorvell {

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kMagenta = Rgb(255, 0, 255);
constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kPaleRed = Rgb(255, 127, 127);
constexpr Colour kRed = Rgb(255, 0, 0);

const Vec4 kXAxis { 1.0, 0.0, 0.0, 1.0 };
const Vec4 kYAxis { 0.0, 1.0, 0.0, 1.0 };

// The order in which the steps act on a point: RecomputeTransform multiplies each later slot in
// from the left.
enum Slot : std::size_t { Scale, ScaleTranslate, PivotIn, RotateX, RotateY, PivotOut, SlotCount };

// The telescope's length is a signed 16-bit value; a longer tree gets the longest one.
std::int16_t TelescopeLength(double diagonal)
{
    if (std::isnan(diagonal))
        return 0;
    // A length of 40000 becomes 32767. The lower limit is -32767, not -32768, so that DrawPicture
    // can negate the result within 16 bits.
    return std::int16_t(std::clamp(diagonal, -32767.0, 32767.0));
}

PixelRect Grown(const PixelRect& r)
{
    return PixelRect { r.left - 1, r.top - 1, r.right + 1, r.bottom + 1 };
}

} // namespace

SceneViewer::SceneViewer()
    : transformChain { IdentityMatrix(),
                       IdentityMatrix(),
                       IdentityMatrix(),
                       RotationMatrix(0.0, kXAxis),
                       RotationMatrix(0.0, kYAxis),
                       IdentityMatrix() }
{
    RecomputeTransform();
}

SceneViewer::~SceneViewer() = default;

// Each viewer keeps the other's address without owning it, so neither may be used through the
// other once it is destroyed.
void LinkPanes(SceneViewer& upper, SceneViewer& lower)
{
    upper.localView = &lower;
    lower.globalView = &upper;
}

// Fetches the device context anew on each call and hands out the same member, so an earlier
// reference sees the new context too. Without a view the context is null.
DrawSurface& SceneViewer::Surface()
{
    surface.dc = view != nullptr ? view->ClientContext() : nullptr;
    return surface;
}

int SceneViewer::ClientWidth() const
{
    return view != nullptr ? view->ClientWidth() : 0;
}
int SceneViewer::ClientHeight() const
{
    return view != nullptr ? view->ClientHeight() : 0;
}

PixelRect SceneViewer::ClientRect() const
{
    return PixelRect { 0, 0, ClientWidth(), ClientHeight() };
}

void SceneViewer::AttachView(ViewHost* pane, Scene* documentScene)
{
    view = pane;
    scene = documentScene;
    root = scene != nullptr ? scene->Root() : nullptr;
    // These hold results taken from the former scene and must not outlive the change of scene.
    signStatus.Forget();
    labelSources.Forget();
    layers.Forget();
    if (view != nullptr)
        view->ShowStatusText("", kWhite);
    Surface();
    // With the whole client area as the last one, the next Changed invalidation also covers
    // whatever the pane showed before.
    lastInvalid = ClientRect();
    ResetCamera();
    if (view != nullptr && root != nullptr && root->store != nullptr &&
        root->store->focus != nullptr)
        view->SetFrameCaption(root->store->focus->name);
}

void SceneViewer::BuildScreenBox(int w, int h, double nearZ, double farZ)
{
    // Integer halves: an odd client size gives a box one pixel smaller.
    const double hw = double(w / 2);
    const double hh = double(h / 2);
    InitBox(renderer.screenBox, hw, hh, -(farZ - nearZ) / 2.0, hw, hh, (farZ + nearZ) / 2.0,
            IdentityMatrix());
    fullScreenBox = renderer.screenBox;
}

// Centres the camera on the pane and, when the viewer is linked and has a tree, fits the tree into
// it. resetCamera is edited in place, so its scale survives from the last successful fit.
void SceneViewer::ResetCamera()
{
    Camera& reset = resetCamera;
    reset.width = ClientWidth();
    reset.height = ClientHeight();
    reset.cx = double(reset.width / 2);
    reset.cy = double(reset.height / 2);
    reset.cz = 0.0;
    reset.pivot = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    BuildScreenBox(reset.width, reset.height, reset.near, reset.far);
    // Pushed before the fitting, so that a viewer without a tree or a linked pane still gets a
    // centred camera.
    PushCamera(reset);
    RecomputeTransform();

    if (root != nullptr && (localView != nullptr || globalView != nullptr)) {
        // Corners 0 and 1 differ in x, 1 and 2 in y, 1 and 5 in z; stepping back half of each size
        // from corner 1 gives the box's middle.
        const auto& c = root->box.corners;
        const double w = c[1].x - c[0].x;
        const double h = c[1].y - c[2].y;
        const double d = c[1].z - c[5].z;
        const Vec4 centre { c[1].x - w / 2.0, c[1].y - h / 2.0, c[1].z - d / 2.0, 1.0 };
        // A tree without width or height, or a pane without size, gives no scale to fit
        // with: the last scale stays and only the centring happens.
        if (w > 0.0 && h > 0.0) {
            // The tighter direction decides, with a 2% margin: a tree of 200 by 100 in a pane of
            // 800 by 600 gives min(4, 6) * 0.98 = 3.92.
            const double s = std::min(double(reset.width) / w, double(reset.height) / h) * 0.98;
            if (std::isfinite(s) && s > 0.0)
                reset.scale = s;
        }
        // Cancels the scaled middle of the tree, so that it lands on the pane's middle. With scale
        // 3.92 and a middle at x 50, cx goes from 400 to 204, and 204 + 3.92 * 50 is 400 again.
        reset.cx -= reset.scale * centre.x;
        reset.cy -= reset.scale * centre.y;
        reset.cz -= reset.scale * centre.z;
        PushCamera(reset);
        RecomputeTransform();
    }

    // In the upper pane this call returns at once and the one on localView does the work; in the
    // lower pane it is the other way round.
    UpdateTelescope();
    if (localView != nullptr)
        localView->UpdateTelescope();
}

// Scales and moves a point into the pane, then turns it about the pivot offset by the camera's
// centre, x before y. With centre x 400, scale 2, no pivot and a half turn about y, a point at x
// 10 goes to 420, to 20 relative to the centre, to -20, and ends at 380.
void SceneViewer::RecomputeTransform()
{
    const Camera& c = CurrentCamera();
    const double s = c.scale;
    const Vec4& p = c.pivot;
    transformChain.resize(SlotCount);
    transformChain[Scale] = ScalingMatrix(1.0, 1.0, 1.0);
    transformChain[ScaleTranslate] =
        Multiply(TranslationMatrix(c.cx, c.cy, c.cz), ScalingMatrix(s, s, s));
    transformChain[PivotIn] = TranslationMatrix(-(p.x + c.cx), -(p.y + c.cy), -(p.z + c.cz));
    transformChain[RotateX] = RotationMatrix(c.rotX, kXAxis);
    transformChain[RotateY] = RotationMatrix(c.rotY, kYAxis);
    transformChain[PivotOut] = TranslationMatrix(p.x + c.cx, p.y + c.cy, p.z + c.cz);
    composite = IdentityMatrix();
    for (const Matrix4& slot : transformChain)
        composite = Multiply(slot, composite);
}

double SceneViewer::RootDiagonal() const
{
    if (root == nullptr)
        return 0.0;
    const auto& c = root->box.corners;
    const Vec4 size { c[1].x - c[0].x, c[1].y - c[2].y, c[1].z - c[5].z, 1.0 };
    return Length(size);
}

// The matrix comes by reference: a caller that passes this pane's composite draws the first paint
// with the one ResetCamera has just computed. FirstPaintDue stays true until EndPaint, so the
// start-up steps at both ends belong to the same paint.
void SceneViewer::Paint(const Matrix4& matrix)
{
    if (modes.FirstPaintDue())
        ResetCamera();
    modes.BeginPaint();
    DrawSurface& s = Surface();

    if (modes.BandShown())
        renderer.DrawQuadOutline(s, zoomRect, kMagenta);
    Face* picked = scene != nullptr ? scene->PickedFace() : nullptr;
    if (picked != nullptr)
        Mark(*picked);
    DrawPicture(OwnDrawing(matrix));

    // Just the lower pane zooms at start-up, after its first picture is drawn. StartupZoom also
    // resets and paints the upper pane.
    if (modes.FirstPaintDue() && globalView != nullptr) {
        if (beforeStartupZoom)
            beforeStartupZoom();
        StartupZoom();
    }
    modes.EndPaint();
}

void SceneViewer::DrawPicture(const PaneDrawing& d)
{
    // Without a root there is no tree to draw and no length for the telescope.
    const std::int16_t length = TelescopeLength(RootDiagonal());
    const bool telescopeShown = !modes.FirstPaintDue() && localView != nullptr && root != nullptr;
    // The telescope is drawn in two halves around the tree: the pale one with the positive length
    // before it, the red one with the negative length after it.
    if (telescopeShown)
        d.renderer.DrawPrism(d.surface, telescope, d.matrix, kPaleRed, kPaleRed, kPaleRed, length);
    // Either the cached layers supply the tree or the passes draw it directly, never both.
    // treeAsBefore is passed on to the label layer.
    const bool layered = LayersServe(d);
    const bool treeAsBefore = layered && DrawTreeLayer(d);
    if (root != nullptr && !layered)
        DrawTreePasses(d);
    Face* picked = scene != nullptr ? scene->PickedFace() : nullptr;
    if (picked != nullptr) {
        // Taken from the layers, the tree leaves the face's own view matrix as the other
        // pane drew it: the layers keep where the passes placed it.
        const MatrixFrame frame = layered ? MatrixFrame(layers.pickedMatrix, layers.pickedCorner)
                                          : picked->ViewFrame();
        // The dot's size grows with the drawing's scale but not below 2: scale 1.5 gives 3, scale
        // 0.5 still gives 2.
        d.renderer.DrawDot(d.surface, frame, hitPoint, std::max(2, int(2.0 * d.scale)), kBlue);
    }
    if (telescopeShown)
        d.renderer.DrawPrism(d.surface, telescope, d.matrix, kRed, kRed, kRed,
                             std::int16_t(-length));
    // Overlays drawn in screen pixels over the scene belong here, after every scene pass.
    const int labelScale = std::max(1, int(std::lround(d.scale)));
    // Labels come last, so that neither the tree nor the telescope covers them. The layers draw
    // theirs regardless of d.overlays, which governs the direct path alone.
    if (layered)
        DrawLabelLayer(d.surface, labelScale, treeAsBefore);
    else if (root != nullptr && d.overlays == PaneOverlays::Drawn)
        DrawLabels(d.surface, labelScale);
}

void SceneViewer::DrawTreePasses(const PaneDrawing& d)
{
    // The links need the corners projected by a first, measuring pass; the signs are
    // painted after them so that they cover them.
    {
        // The inner block ends the measuring pass before the links and signs below; inside it they
        // would be measured instead of painted.
        const PassScope measuring = d.renderer.Enter(PassFlag::Measure);
        d.renderer.boundsMin = Vec4 { 0.0, 0.0, 0.0, 1.0 };
        d.renderer.boundsMax = Vec4 { 0.0, 0.0, 0.0, 1.0 };
        DrawTree(d);
    }
    DrawTreeLinks(d);
    DrawTree(d);
}

void SceneViewer::DrawBand(DrawSurface& s, double factor)
{
    if (!modes.BandShown())
        return;
    // Scales a copy, because zoomRect itself stays in pane pixels: with factor 2 a corner at (30,
    // 40) is drawn at (60, 80).
    std::array<Vec4, 4> band = zoomRect;
    for (Vec4& corner : band) {
        corner.x *= factor;
        corner.y *= factor;
    }
    renderer.DrawQuadOutline(s, band, kMagenta);
}

// Lends the pane's own composedView, which DrawTree fills and PickTree later reads. Drawing
// through this therefore also prepares the next pick.
SceneViewer::PaneDrawing SceneViewer::OwnDrawing(const Matrix4& matrix)
{
    return PaneDrawing { Surface(), renderer, matrix, composedView, 1.0, modes.Quick() };
}

void SceneViewer::ResizePane(int cx, int cy)
{
    const Camera& current = CurrentCamera();
    // Ignores a size that arrives before the camera has been given one, and a pane collapsed to
    // nothing, which would leave an empty screen box.
    if (current.width == 0 || current.height == 0 || cx <= 0 || cy <= 0)
        return;
    modes.DropOutline();
    Surface();
    // The lower pane keeps its camera and changes just its screen box, so resizing it shows more
    // or less of the tree at the same scale.
    BuildScreenBox(cx, cy, current.near, current.far);
    if (localView != nullptr) {
        // Moving the splitter gives the global view its fitted, unrotated camera again.
        modes.RearmOnPaint();
        ResetCamera();
    }
    UpdateTelescope();
    RecomputeTransform();
}

// Maps the lower pane's screen box back through its inverse composite into world units, where the
// upper pane can draw it with its own matrix. With centre x 400 and scale 2, pane positions 0 and
// 800 become world -200 and 200. A viewer without a globalView has no telescope to write.
void SceneViewer::UpdateTelescope()
{
    if (globalView == nullptr)
        return;
    const Matrix4 inverse = Inverse(composite);
    Box& t = globalView->telescope;
    Vec4 sum { 0.0, 0.0, 0.0, 1.0 };
    for (std::size_t i = 0; i < t.corners.size(); ++i) {
        Vec4 corner = Transform(inverse, renderer.screenBox.corners[i]);
        corner.w = 1.0;
        t.corners[i] = corner;
        sum.x += corner.x;
        sum.y += corner.y;
        sum.z += corner.z;
    }
    t.center = Vec4 { sum.x / 8.0, sum.y / 8.0, sum.z / 8.0, 1.0 };
    globalView->InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
}

// A null rect with Whole repaints the pane without measuring. A null rect with Changed runs a
// measuring pass, which leaves this pane's projection on the shared faces. A given rect is used as
// it is with Whole, and joined with the last area with Changed.
void SceneViewer::InvalidatePane(const PixelRect* rect, PaneArea area, Erase erase)
{
    const bool eraseIt = erase == Erase::Yes;
    if (rect == nullptr && area == PaneArea::Whole) {
        if (view != nullptr)
            view->InvalidateRect(nullptr, eraseIt);
        return;
    }
    PixelRect added;
    if (rect == nullptr) {
        // The area the tree covered before and covers now.
        MeasureScene();
        const PixelRect measured { ToPixel(renderer.boundsMin.x), ToPixel(renderer.boundsMin.y),
                                   ToPixel(renderer.boundsMax.x), ToPixel(renderer.boundsMax.y) };
        // The lower pane always takes its whole client area here; the upper one takes the tree's
        // old and new extent.
        if (IsLowerPane())
            UnionRect(added, ClientRect(), lastInvalid);
        else
            UnionRect(added, measured, Grown(lastInvalid));
        lastInvalid = measured;
    } else if (area == PaneArea::Whole) {
        added = *rect;
    } else {
        // The old area grows by one pixel to catch outlines at its edge: last (10, 10, 50, 50) and
        // new (40, 40, 80, 80) give (9, 9, 80, 80).
        UnionRect(added, *rect, Grown(lastInvalid));
        lastInvalid = *rect;
    }
    if (view != nullptr)
        view->InvalidateRect(&added, eraseIt);
}

// The Changed area makes the other pane measure, so the shared faces hold that pane's projection
// afterwards. A caller that still needs its own must call MeasureScene again.
void SceneViewer::InvalidateOtherPane()
{
    if (localView != nullptr)
        localView->InvalidatePane(nullptr, PaneArea::Changed, Erase::Yes);
    else if (globalView != nullptr)
        globalView->InvalidatePane(nullptr, PaneArea::Changed, Erase::Yes);
}

void SceneViewer::MeasureScene()
{
    const PassScope measuring = renderer.Enter(PassFlag::Measure);
    renderer.boundsMin = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    renderer.boundsMax = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    DrawScene();
    DrawSceneLinks();
}

bool SceneViewer::MeasureAnchorOnly()
{
    const PassScope measuring = renderer.Enter(PassFlag::Measure);
    renderer.boundsMin = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    renderer.boundsMax = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    return RecordAnchorOnly();
}

bool SceneViewer::RecordAnchorOnly()
{
    // Returns false, with nothing recorded, when there is no usable list or the renderer is not in
    // the plain measuring pass.
    const DrawList* flat = FlatList();
    if (flat == nullptr || renderer.Pass() != PassFlag::Measure)
        return false;
    // The pane's own composed view stays that of its last Draw, which its picks read.
    flat->DrawAnchors(Surface(), renderer, composite, modes.Quick());
    return true;
}

void SceneViewer::DrawScene()
{
    if (root != nullptr)
        DrawTree(OwnDrawing(composite));
}

void SceneViewer::DrawSceneLinks()
{
    if (root != nullptr)
        DrawTreeLinks(OwnDrawing(composite));
}

// Lists the values a tree drawing depends on or leaves behind, in a fixed order, for DrawTreeAgain
// to compare. Another input of the tree passes must be added here too, or a needed drawing could
// be skipped.
std::vector<double> SceneViewer::TreeDrawingState() const
{
    std::vector<double> state(composite.m.begin(), composite.m.end());
    auto add = [&state](const Vec4& v) { state.insert(state.end(), { v.x, v.y, v.z, v.w }); };
    const Box& b = renderer.screenBox;
    add(b.center);
    for (const Vec4& v : b.corners)
        add(v);
    for (const Vec4& v : b.projected)
        add(v);
    state.insert(state.end(), b.matrix.m.begin(), b.matrix.m.end());
    add(renderer.boundsMin);
    add(renderer.boundsMax);
    add(renderer.pickNearest);
    add(renderer.lastPoint);
    state.insert(state.end(),
                 { double(b.refreshInverse), double(renderer.Pass().Bits()), double(zoomOnto),
                   double(modes.Quick()),
                   double(reinterpret_cast<std::uintptr_t>(renderer.pickedNode)) });
    return state;
}

void SceneViewer::DrawTreeAgain()
{
    const DrawList* flat = FlatList();
    const DeviceContext* dc = Surface().dc;
    // A memory context is never treated as repeatable, so drawing into one is done in full each
    // time.
    const bool repeatable = flat != nullptr && dc != nullptr && !dc->IsMemoryContext();
    if (repeatable && lastTreeDrawing.valid && lastTreeDrawing.list == flat->Serial() &&
        lastTreeDrawing.generation == flat->Generation() &&
        lastTreeDrawing.pane == dc->CurrentVersion()) {
        const std::vector<double> now = TreeDrawingState();
        // Bit for bit: a zero of the other sign or another not-a-number is another state.
        if (now.size() == lastTreeDrawing.state.size() &&
            std::memcmp(now.data(), lastTreeDrawing.state.data(), now.size() * sizeof(double)) ==
                0) {
            // Same list, same generation, same pane contents and same state: drawing again would
            // give what is already there.
            return;
        }
    }
    DrawScene();
    DrawSceneLinks();
    DrawLabels(Surface(), 1);
    lastTreeDrawing.valid = repeatable;
    if (repeatable) {
        lastTreeDrawing.list = flat->Serial();
        lastTreeDrawing.generation = flat->Generation();
        lastTreeDrawing.pane = dc->CurrentVersion();
        // Taken after the drawing, because the passes themselves change the bounds and other
        // renderer fields; the next call starts from these values if nothing came between.
        lastTreeDrawing.state = TreeDrawingState();
    }
}

// Gives null while this viewer still holds a root that the scene has replaced. Drawing, projecting
// and picking then do nothing until the viewer takes the new root.
const DrawList* SceneViewer::FlatList() const
{
    if (scene == nullptr || root == nullptr || scene->Root() != root)
        return nullptr;
    return scene->FlatList();
}

void SceneViewer::DrawTree(const PaneDrawing& d)
{
    if (const DrawList* flat = FlatList()) {
        flat->Compose(d.matrix, d.composed);
        flat->Draw(d.surface, d.renderer, d.composed, d.quick);
    }
}

// Takes no matrix: the links run between corners that an earlier DrawTree projected, so a tree
// pass of the same pane has to come first.
void SceneViewer::DrawTreeLinks(const PaneDrawing& d)
{
    if (const DrawList* flat = FlatList()) {
        // Lines have nothing to measure: while measuring, and with no point to record,
        // the links pass would leave everything as it was.
        if (!d.renderer.Measuring() || d.renderer.RecordingPoint())
            flat->DrawLinks(d.surface, d.renderer);
    }
}

// Without a list, depth and found stay as they were, so the caller sets them beforehand, as the
// click zoom does with -1 and null.
void SceneViewer::ProjectTree(int& depth, SceneNode*& found)
{
    if (const DrawList* flat = FlatList())
        flat->Project(Surface(), renderer, composite, depth, found, 1, modes.Quick());
}

// Every paint marks the picked face again: only a flag that changes is news to the flat
// list, whose measuring memo and clean picks it would otherwise drop.
void SceneViewer::Mark(Face& face)
{
    if (face.marked == 1)
        return;
    face.marked = 1;
    if (scene != nullptr)
        scene->FaceFlagsChanged();
}

void SceneViewer::Unmark(Face& face)
{
    if (face.marked == 0)
        return;
    face.marked = 0;
    if (scene != nullptr)
        scene->FaceFlagsChanged();
}

void SceneViewer::SetAnchor(Face& face, Anchor anchor)
{
    const std::uint8_t byte = anchor == Anchor::Yes ? 1 : 0;
    if (face.anchor == byte)
        return;
    face.anchor = byte;
    if (scene != nullptr)
        scene->FaceFlagsChanged();
}

// Tests against the composedView of this pane's last tree pass, so after a camera change the pane
// must draw or measure before it picks. Without a list the outputs stay untouched; callers start
// with a null face and kNoHit.
void SceneViewer::PickTree(const Vec4& point, Face*& best, double& bestDistance, Vec4& hit,
                           PickFaces faces)
{
    const std::uint8_t force = faces == PickFaces::All ? 1 : 0;
    if (const DrawList* flat = FlatList())
        flat->Pick(point, best, bestDistance, hit, force, composedView);
}

Face* SignPanelOf(const Person* person)
{
    return SignMainPanel(person != nullptr ? person->sign : nullptr);
}

// Null when there is no tree or store; StartupZoom then leaves the fitted camera alone.
Face* SceneViewer::FocusPanel() const
{
    if (root == nullptr || root->store == nullptr)
        return nullptr;
    return SignPanelOf(root->store->focus);
}

} // namespace quorvell
