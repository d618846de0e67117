#pragma once

// What a pane's own paint last drew of its tree and of its name labels, each on a layer
// of its own, and what it was drawn for. The upper pane is painted again whenever the
// lower pane's view moves, though only the telescope moved: with the same scene, marks,
// camera, renderer and pane, its tree and labels come out as before, so they are copied
// from the layers instead of being drawn anew, between the telescope's two halves as the
// paint sequence draws them.
//
// No drawing writes a pixel with the top byte set (pixels are 0x00BBGGRR), so a layer
// holds kUntouched where nothing was drawn and shows what lies under it there.

#include "geometry/Vector.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"
#include "view/NameLabels.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvell {

class Face;
class Person;
class SceneRoot;

inline constexpr Colour kUntouched = 0xFF000000u;

// What a picture of the tree depends on besides the faces, which are fixed after the
// build but for their marks.
struct LayerKey {
    const SceneRoot* root = nullptr;
    std::uint64_t list = 0;        // the serial of the flat list drawn
    std::uint64_t flagChanges = 0; // the scene's count of mark and anchor changes
    const Person* focus = nullptr; // the labels' focus member
    const Face* picked = nullptr;  // the face whose pick dot the passes place
    const DeviceContext* dc = nullptr;
    int width = 0;
    int height = 0;
    std::uint8_t quick = 0;
    std::vector<double> state; // the view and the renderer, bit for bit
    // The device context's state the tree passes start from. Not its current position:
    // every line drawn starts with a MoveTo, so where the telescope's lines left it does
    // not matter.
    Pen pen;
    Brush brush;
    BackgroundMode mode = BackgroundMode::Opaque;

    bool operator==(const LayerKey& other) const;
};

struct PaneLayers {
    bool valid = false; // tree and renderer recorded for key
    bool labelled = false; // the labels too
    LayerKey key;
    std::unique_ptr<DeviceContext> tree;
    std::unique_ptr<DeviceContext> labels;
    // What the tree passes left: the renderer, and the device context's state.
    Renderer renderer;
    Pen pen;
    Brush brush;
    PixelPoint position;
    BackgroundMode mode = BackgroundMode::Opaque;
    // The picked face's view matrix and corner 0 as the passes left them, for its dot.
    Matrix4 pickedMatrix;
    Vec4 pickedCorner;
    std::vector<PlacedLabel> shownLabels;

    void Forget()
    {
        valid = false;
        labelled = false;
        key = LayerKey {};
    }
};

} // namespace quorvell
