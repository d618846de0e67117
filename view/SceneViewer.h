#pragma once

// The logic of one pane of a document window: its cameras, the chain of matrices that
// maps the scene to pane pixels, the paint sequence, the telescope, invalidation, and
// everything the left mouse button does. The pane widget owns one SceneViewer and
// forwards its messages unchanged, in pane pixels; the viewer reaches the pane only
// through its ViewHost.
//
// The two panes of a document window run the same code. The upper (global) pane has
// localView set to the lower pane's viewer; the lower (local) pane has globalView set to
// the upper pane's viewer (LinkPanes). Both draw the document's one Scene and share its
// PickedFace, AnchorFace and ZoomTarget.

#include "geometry/DrawList.h"
#include "platform/DeviceContext.h"
#include "geometry/Vector.h"
#include "platform/RasterTypes.h"
#include "render/Renderer.h"
#include "view/Camera.h"
#include "view/NameLabels.h"
#include "view/PaneLayers.h"
#include "view/PaneModes.h"
#include "view/SignStatus.h"
#include "view/ViewHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvell {

class Face;
class Person;
class Scene;
class SceneRoot;
class SceneNode;

// Where a zoom starts: from the camera fitted to the whole tree or from the current one.
enum class ZoomStart : std::uint8_t { Fitted, Current };

// How much InvalidatePane adds to the pane's update region. Whole: all of the rectangle
// given, or all of the pane without one. Changed: the rectangle with the area invalidated
// last (grown by a pixel), or without a rectangle the area the tree covered before and
// covers now (in the lower pane its whole client area).
enum class PaneArea : std::uint8_t { Whole, Changed };

// Whether an invalidated area is filled with the background before the pane repaints it.
enum class Erase : std::uint8_t { No, Yes };

// Which pointer event a ClickPick comes from: in zoom-rectangle mode a press picks nothing.
enum class ClickFrom : std::uint8_t { Press, Release };

// Who drew the zoom rectangle: the user's drag, or a click zoom laying it around what it
// zooms onto (which keeps it as drawn, without the drag's two extra pixels at the bottom).
enum class ZoomRectFrom : std::uint8_t { Drag, ClickZoom };

// What a zoom anchors on: the sign nearest in the zoom rectangle, or the picked face (a
// click zoom, which also starts later picks just in front of it).
enum class ZoomOnto : std::uint8_t { Rectangle, Selection };

// Whether a pick tests every face, or only those its pane drew (the lower pane's).
enum class PickFaces : std::uint8_t { Drawn, All };

// Whether a face is the zoom anchor, whose drawing records its corner 0.
enum class Anchor : std::uint8_t { No, Yes };

// Whether a drawing of the pane has the overlays drawn in screen pixels over the scene
// (the name labels), or only the scene.
enum class PaneOverlays : std::uint8_t { Drawn, Left };

// The left-button bit of the pointer handlers' flags.
inline constexpr std::uint32_t kLeftButton = 1;

class SceneViewer {
public:
    // Ten default cameras, the renderer's defaults, a six-slot transform chain and a first
    // RecomputeTransform; no pane, no scene, no links.
    SceneViewer();
    SceneViewer(const SceneViewer&) = delete;
    SceneViewer& operator=(const SceneViewer&) = delete;
    virtual ~SceneViewer();

    // ---- Pane (tree view, cameras, paint) ----

    // Once the pane exists: clears the status text, takes the pane and the document's
    // scene (root = scene's root), takes the client rectangle as lastInvalid, resets the
    // camera and, when the store has a focus member, captions the document window with
    // the member's name. scene may be none (an empty pane).
    void AttachView(ViewHost* view, Scene* scene);
    // The client-size camera, then (when linked and there is a root) the fit of the whole
    // tree with a 2 % margin; each pushes a camera.
    void ResetCamera();
    // Rebuilds the six matrices and composite from the current camera.
    void RecomputeTransform();
    // The paint sequence. matrix is the viewer's own composite for every caller; it is
    // read through the reference, so the reset of a first paint is seen.
    void Paint(const Matrix4& matrix);
    // After the pane's size changed to cx x cy pixels.
    void ResizePane(int cx, int cy);
    // Lower pane only: the upper pane's telescope from this pane's screen volume.
    void UpdateTelescope();
    // Adds area (see PaneArea) to the pane's update region, erased as for a window.
    void InvalidatePane(const PixelRect* rect, PaneArea area, Erase erase);
    void InvalidateOtherPane();

    void PushCamera(Camera camera) { history.Push(camera); }
    void PopCamera() { history.Pop(); }
    Camera& CurrentCamera() { return history.Current(); }
    const Camera& CurrentCamera() const { return history.Current(); }

    // The PowerView command of this pane, and whether its menu item is checked.
    void TogglePowerView() { modes.TogglePowerView(); }
    bool PowerViewChecked() const { return modes.PowerViewChecked(); }

    // The surface with the pane's current device context (none without a pane).
    DrawSurface& Surface();

    // ---- Pointer ----

    // flags: kLeftButton while the left button is down. x, y in pane pixels.
    void PointerDown(std::uint32_t flags, int x, int y);
    void PointerMove(std::uint32_t flags, int x, int y);
    void PointerUp(std::uint32_t flags, int x, int y);
    // Picks and marks the face under (x, y); with PowerView zooms the lower pane onto it.
    // True when a face was hit.
    bool ClickPick(int x, int y, ClickFrom from);
    // Rebuilds zoomRect from press and last (or (x, y)), runs ZoomToRect, last = (x, y).
    void UpdateZoomRect(int x, int y, ZoomRectFrom from);
    // While dragging: invalidates the rubber band. Otherwise magnifies zoomRect's content
    // into targetRect (the upper pane hands the zoom on to the lower pane).
    void ZoomToRect();
    // The lower pane's zoom onto the focus member during its first paint.
    void StartupZoom();

    // ---- A rebuilt scene ----

    // The sign a pane shows, to be found again in a scene rebuilt from a new store: the
    // sign the pane was last zoomed onto while it is in view, else the one whose main
    // panel's centre lies nearest the middle of the pane; by name (a union by its
    // partners' names), with that centre in world units.
    struct ShownSign {
        bool found = false;
        bool isUnion = false;
        std::string name;    // a person's name, or a union's first partner's
        std::string partner; // a union's second partner's name
        Vec4 centre;
    };
    ShownSign SignShown() const;
    // Takes the document's rebuilt scene (the old one is gone: no picked face, no anchor,
    // no zoom target). The upper pane fits the new tree; the lower pane keeps its camera,
    // moved with the sign it showed when that sign is in the new scene. Invalidates the
    // whole pane.
    void SceneRebuilt(Scene* newScene, const ShownSign& shown);

    // ---- Pictures of the pane ----

    // Draws what the pane shows into dc at factor times the pane's pixels (dc is best
    // factor times the client size): the tree, the pick dot and the telescope, as a paint
    // draws them, anew and at that resolution (no rubber band). The pane's cameras and
    // its own picture stay as they are.
    void DrawScaled(DeviceContext& dc, double factor);
    // The same under any matrix from world to dc's pixels, with factor dc pixels to a pane
    // pixel for the pick dot: one tile of a poster, or the whole tree fitted to a page.
    // A poster writes names of its own: it leaves the overlays out.
    void DrawUnder(DeviceContext& dc, const Matrix4& matrix, double factor,
                   PaneOverlays overlays = PaneOverlays::Drawn);

    // ---- Finding your way: wheel, keys, refocus and find ----
    // Each goes through the camera operations above, so the telescope and the other pane
    // follow. factor > 1 magnifies; x, y and dx, dy in pane pixels.

    // The wheel over this pane at (x, y). Over the lower pane it zooms the pane about the
    // point; over the upper pane it zooms the view handed to the lower pane about the
    // point under the pointer, and the upper pane's camera stays as it is.
    void WheelZoom(int x, int y, double factor);
    // Lower pane: zooms about its centre.
    void ZoomAboutCentre(double factor);
    // Lower pane: moves the picture by (dx, dy), as a free drag does.
    void PanBy(int dx, int dy);
    // Lower pane: back to the camera that ended the zoom before; false when there is none.
    bool StepBack();
    // Runs the start-up sequence again at the pane's next paint: takes the scene's root
    // anew (it may have been rebuilt), drops the scene's shared references and returns
    // the pointer state to that of a new pane. PowerView keeps its setting.
    void Restart();
    // Drops a zoom rectangle being dragged; the release that follows does nothing. False
    // when no rectangle is being dragged.
    bool CancelZoomRect();
    // The person whose sign is under (x, y) in this pane, or none.
    Person* PersonAt(int x, int y);
    // Lower pane: zooms onto the person's sign as a PowerView click on it does, marks it
    // and shows its status text. False when the tree does not show the person.
    bool ShowPerson(const Person& person);

    // ---- What the camera, the pointer and the zoom left, read by the pane and tests ----
    std::size_t TransformSlots() const { return transformChain.size(); }
    // Upper pane: the volume the lower pane looks at, world units.
    const Box& Telescope() const { return telescope; }
    // The renderer's screenBox as built for the whole pane.
    const Box& FullScreenBox() const { return fullScreenBox; }
    // In pane pixels: where the left button went down, where the pointer last hovered,
    // the zoom rectangle (r0..r3, z = 0) and the rectangle its content is magnified into.
    PixelPoint PressPoint() const { return press; }
    PixelPoint HoverPoint() const { return hover; }
    const std::array<Vec4, 4>& ZoomRect() const { return zoomRect; }
    const std::array<Vec4, 4>& TargetRect() const { return targetRect; }

    // World to pane pixels, and the cameras the pane went through.
    const Matrix4& Composite() const { return composite; }
    const CameraHistory& History() const { return history; }
    // The document's scene root as the pane last took it from the scene.
    const SceneRoot* Root() const { return root; }
    // The labels the pane drew last, in device pixels of the surface drawn on.
    const std::vector<PlacedLabel>& ShownLabels() const { return shownLabels; }
    // What the left button, the zoom and the paints are doing.
    const PaneModes& Modes() const { return modes; }
    // Upper pane: the lower pane's viewer; none in a lower pane.
    const SceneViewer* LocalView() const { return localView; }
    // Lower pane: the upper pane's viewer; none in an upper pane.
    const SceneViewer* GlobalView() const { return globalView; }

    // The pane's screen volume, in pane pixels, y down.
    const Box& ScreenBox() const { return renderer.screenBox; }
    // The area the last invalidation without a rectangle measured, or the last rectangle
    // invalidated as Changed; pane pixels.
    const PixelRect& LastInvalid() const { return lastInvalid; }
    // The rubber band as a paint draws it under the tree, onto surface at factor times the
    // pane's pixels; nothing while no band is shown.
    void DrawBand(DrawSurface& surface, double factor);
    // Called, when set, by the lower pane's first paint once its tree is drawn, just before
    // its start-up zoom, so that a measurement of the start-up can time the two apart.
    void SetBeforeStartupZoom(std::function<void()> call) { beforeStartupZoom = std::move(call); }

private:
    friend void LinkPanes(SceneViewer& upper, SceneViewer& lower);

    Renderer renderer;
    PixelRect lastInvalid; // pane pixels
    std::function<void()> beforeStartupZoom;

    // ---- Camera ----
    CameraHistory history;
    Matrix4 composite; // world to pane pixels

    // ---- Drawing ----
    DrawSurface surface;       // the ViewHost's client context
    SceneRoot* root = nullptr; // the document's scene root; not owned
    ViewHost* view = nullptr;  // the pane; not owned
    Scene* scene = nullptr;    // the document's scene; not owned

    // ---- Pane links (not owned) ----
    SceneViewer* localView = nullptr;  // upper pane: the lower pane's viewer
    SceneViewer* globalView = nullptr; // lower pane: the upper pane's viewer

    // ---- Pointer state, pane pixels ----
    PixelPoint last;

    std::vector<PlacedLabel> shownLabels;
    PaneModes modes;

    // Six slots: scale, scale-translate, pivot-in, rotation x, rotation y, pivot-out.
    std::vector<Matrix4> transformChain;
    Box telescope;
    Box fullScreenBox;
    PixelPoint press;
    PixelPoint hover;
    std::array<Vec4, 4> zoomRect {};
    std::array<Vec4, 4> targetRect {};
    Camera resetCamera;                      // scratch camera filled by ResetCamera
    Vec4 hitPoint;                           // where the picked face was hit, in its own frame
    Vec4 clickPoint;                         // the last click, in pane pixels at the near depth
    double rotateThreshold = 0.0;            // radians
    double panThreshold = 1.0;               // pixels
    ZoomOnto zoomOnto = ZoomOnto::Rectangle; // set for the scope of a click zoom

    bool IsLowerPane() const { return globalView != nullptr; }
    int ClientWidth() const;
    int ClientHeight() const;
    PixelRect ClientRect() const;
    // The renderer's screenBox (and fullScreenBox) for a w x h pane.
    void BuildScreenBox(int w, int h, double nearZ, double farZ);
    // One drawing of what the pane shows: onto which surface, with which renderer and
    // matrix (world to the surface's pixels), at how many surface pixels per pane pixel,
    // and in which detail (quick: no text, as while dragging).
    struct PaneDrawing {
        DrawSurface& surface;
        Renderer& renderer;
        const Matrix4& matrix;
        DrawList::ComposedView& composed;
        double scale;
        std::uint8_t quick;
        PaneOverlays overlays = PaneOverlays::Drawn;
    };
    // The paint sequence, for the pane's own paint and for DrawScaled alike: the pale
    // telescope, the tree (measured, its links, then its signs over them), the pick dot,
    // the red telescope. Overlays in screen pixels go after the scene passes, at the end.
    void DrawPicture(const PaneDrawing& d);
    // The tree's measuring, links and drawing passes of one picture.
    void DrawTreePasses(const PaneDrawing& d);
    // Sets zoomOnto for a scope and puts it back after.
    class ZoomOntoScope {
    public:
        ZoomOntoScope(SceneViewer& viewer, ZoomOnto onto)
            : viewer(viewer)
            , before(viewer.zoomOnto)
        {
            viewer.zoomOnto = onto;
        }
        ~ZoomOntoScope() { viewer.zoomOnto = before; }
        ZoomOntoScope(const ZoomOntoScope&) = delete;
        ZoomOntoScope& operator=(const ZoomOntoScope&) = delete;

    private:
        SceneViewer& viewer;
        ZoomOnto before;
    };
    // The three scene passes of the pointer code, all with composite and the modes' quick flag.
    void DrawScene();
    void DrawSceneLinks();
    void MeasureScene();
    // Of a measuring DrawScene, only the anchor's recorded corner (renderer.lastPoint),
    // where the flat list can give it alone (DrawList::DrawAnchors); false when it cannot
    // and the caller must measure. A full measuring pass must follow before anything looks
    // at the faces or the renderer's bounds.
    bool RecordAnchorOnly();
    // The same in place of MeasureScene.
    bool MeasureAnchorOnly();
    // The tree's Draw and DrawLinks passes under matrix, and its Pick, through the scene's
    // flat list. A viewer whose root is not the scene's (it has not been told of a new
    // one yet) draws and picks nothing: its root may be gone.
    void DrawTree(const PaneDrawing& d);
    void DrawTreeLinks(const PaneDrawing& d);
    // The pane's own drawing under matrix: its surface, renderer, composed view and quick.
    PaneDrawing OwnDrawing(const Matrix4& matrix);
    void PickTree(const Vec4& point, Face*& best, double& bestDistance, Vec4& hit, PickFaces faces);
    // The faces this pane's pick tests.
    PickFaces OwnPickFaces() const { return IsLowerPane() ? PickFaces::Drawn : PickFaces::All; }
    const DrawList* FlatList() const;
    // The tree's Project with composite, wanted depth 1 and dragging as quick.
    void ProjectTree(int& depth, SceneNode*& found);
    // Every change of a face's mark or zoom anchor is told to the scene's flat list, whose
    // picks and measuring rely on what they did themselves.
    void Mark(Face& face);
    void Unmark(Face& face);
    void SetAnchor(Face& face, Anchor anchor);
    // This pane's projection of the scene (node matrices, and what its last Draw left for
    // its picks), kept between passes.
    DrawList::ComposedView composedView;
    // Upper pane: the tree drawn onto the pane again, with its links, unless the last such
    // drawing left the pane, the faces and the renderer as they are now, with the same view:
    // drawing the same opaque pixels again would change nothing.
    void DrawTreeAgain();
    struct TreeDrawing {
        bool valid = false;
        std::uint64_t list = 0; // the serial of the flat list drawn
        std::uint64_t generation = 0;
        DeviceContext::Version pane;
        std::vector<double> state; // the view, quick and the renderer, bit for bit
    };
    std::vector<double> TreeDrawingState() const;
    TreeDrawing lastTreeDrawing;
    // The front panel of the focus member's sign, or none.
    Face* FocusPanel() const;
    double RootDiagonal() const;
    void ShowHoverText(int x, int y);
    // The status text of a sign panel, when it has one to show.
    void ShowSignText(const Face& face);
    SignStatus signStatus; // the relations to the focus member; forgotten with the root
    // The name labels over what the tree passes drew last on s (view/NameLabels.h), at
    // scale device pixels per font pixel.
    void DrawLabels(DrawSurface& s, int scale);
    LabelSources labelSources; // forgotten with the root
    // Upper pane: its last tree and labels, copied again while they would come out the
    // same (view/PaneLayers.h).
    PaneLayers layers;
    // Whether this drawing can take its tree and labels from the layers.
    bool LayersServe(const PaneDrawing& d) const;
    LayerKey LayerKeyOf(const PaneDrawing& d) const;
    // The tree passes' picture onto d's surface, drawn anew onto the layer unless it holds
    // the same; true when it did.
    bool DrawTreeLayer(const PaneDrawing& d);
    // The labels onto s, drawn anew onto their layer unless the tree was as before.
    void DrawLabelLayer(DrawSurface& s, int scale, bool treeAsBefore);
    // The pane whose relations and label sources both panes use (the upper one, when
    // linked): the two show one scene, so it is worked out once.
    SceneViewer& NamesPane() { return globalView != nullptr ? *globalView : *this; }
    // Lower pane: the zoom by factor about (x, y), and about depth z of pane space.
    void ZoomAbout(double x, double y, double z, double factor);
    void DragStep(int x, int y);
    void ClickZoom(SceneViewer& target, Face* hit);
    // The zoom of ClickZoom itself, onto the selection.
    void ClickZoomOnto(SceneViewer& lower, Face* hit, bool ownPane);
    bool ChooseAnchor(const Box& rectBox);
    void PickAnchorCandidate();
    void RecordAnchorCorner(Face& anchor);
    // The steps of ZoomToRect after the anchor is chosen.
    void SetTargetRect(const std::array<Vec4, 4>& rect);
    Vec4 MoveAnchorToTarget(double zoom, const Vec4& lo);
    void DepthAfterZoom(const Vec4& now);
    // Start-up zoom: whether the panel, as last projected, covers half of this pane's
    // width or height, and a click zoom onto the panel alone, false when the panel is
    // not in the scene.
    bool FillsHalfThePane(const Face& panel) const;
    bool ZoomOntoPanel(Face& panel, ZoomStart start);
    // Zooms onto the panel again, a few rounds at most, while it fills less than half
    // of the pane: one zoom from far out on a large family leaves it small.
    void ZoomOnUntilFilled(Face& panel);
    void HandZoomToLowerPane();
};

// Links the two panes of a document window: upper.localView = &lower and
// lower.globalView = &upper.
void LinkPanes(SceneViewer& upper, SceneViewer& lower);

// The front panel of a person's sign (the face the start-up zoom aims at), or none when
// the tree shows no sign of the person.
Face* SignPanelOf(const Person* person);

} // namespace quorvell
