#pragma once

// Two panes of a document window on fake hosts, with a real scene built from a family
// text. Paints run only when a test delivers them, as paint messages would.

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tests/support/FamilyFixture.h"
#include "tree/PersonNode.h"
#include "tree/SignFace.h"
#include "view/OffscreenWindow.h"
#include "view/PaintQueue.h"
#include "view/SceneViewer.h"
#include "view/ViewHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvell {

// Cameras in failure messages, field by field, so that a mismatch shows which one moved.
inline void PrintTo(const Camera& c, std::ostream* os)
{
    const auto kept = os->precision(17); // a camera off by a rounding still shows it
    *os << "{width " << c.width << ", height " << c.height << ", cx " << c.cx << ", cy " << c.cy
        << ", cz " << c.cz << ", rotX " << c.rotX << ", rotY " << c.rotY << ", near " << c.near
        << ", far " << c.far << ", pivot (" << c.pivot.x << ", " << c.pivot.y << ", " << c.pivot.z
        << "), scale " << c.scale << "}";
    os->precision(kept);
}

} // namespace quorvell

namespace quorvell::testing {

inline constexpr Colour kWhite = Rgb(255, 255, 255);

using FakePane = OffscreenPane;

// The document: its store and the scene built from it.
struct Document {
    explicit Document(std::string_view familyText)
        : store(ReadFamilyText(familyText))
    {
        BuildScene(scene, *store);
    }
    explicit Document(std::unique_ptr<FamilyStore> read)
        : store(std::move(read))
    {
        BuildScene(scene, *store);
    }
    std::unique_ptr<FamilyStore> store;
    Scene scene;
};

// The example family shipped with Quorvell, read from its file.
inline std::unique_ptr<FamilyStore> ReadExample()
{
    auto store = std::make_unique<FamilyStore>();
    FamilyReader reader(QUORVELL_SOURCE_DIR "/examples/MyFamily.txt", *store);
    return store;
}

// A document window on the document's scene.
struct Window : OffscreenWindow {
    explicit Window(Document& document, bool link = true, int w = 400, int h = 300)
        : OffscreenWindow(document.scene, link, w, h)
    { }
};

// The first sign panel below node, depth first, faces before children.
inline SignFace* FirstPanel(SceneNode* node)
{
    if (node == nullptr)
        return nullptr;
    for (auto* link = node->faces.first; link != nullptr; link = link->next) {
        if (auto* face = dynamic_cast<SignFace*>(link->object.get()))
            return face;
    }
    for (auto* link = node->childNodes.first; link != nullptr; link = link->next) {
        if (SignFace* face = FirstPanel(link->object.get()))
            return face;
    }
    return nullptr;
}

// The centre of a face's front corners as last projected, in pane pixels.
inline PixelPoint CentreOf(const Face& face)
{
    double x = 0.0;
    double y = 0.0;
    for (int i = 0; i < 4; ++i) {
        x += face.box.projected[std::size_t(i)].x;
        y += face.box.projected[std::size_t(i)].y;
    }
    return PixelPoint { int(x / 4.0), int(y / 4.0) };
}

struct Bounds {
    double left = 1e300;
    double top = 1e300;
    double right = -1e300;
    double bottom = -1e300;
};

// The bounds of the front corners of a face as last projected.
inline void AddProjectedBounds(const Face& face, Bounds& b)
{
    for (int i = 0; i < 4; ++i) {
        const Vec4& p = face.box.projected[std::size_t(i)];
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
}

// The bounds of the front corners of node's faces as last projected (subtree included).
inline void AddProjectedBounds(const SceneNode& node, Bounds& b)
{
    for (auto* link = node.faces.first; link != nullptr; link = link->next) {
        if (link->object == nullptr)
            continue;
        AddProjectedBounds(*link->object, b);
    }
    for (auto* link = node.childNodes.first; link != nullptr; link = link->next) {
        if (link->object != nullptr)
            AddProjectedBounds(*link->object, b);
    }
}

// The bounding rectangle of the pixels that are not white; left > right when none.
inline PixelRect InkBounds(const DeviceContext& dc)
{
    PixelRect r { dc.Width(), dc.Height(), -1, -1 };
    for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) {
            if (dc.Pixel(x, y) != kWhite) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x);
                r.bottom = std::max(r.bottom, y);
            }
        }
    }
    return r;
}

inline int CountPixels(const DeviceContext& dc, Colour colour)
{
    return int(std::count(dc.Pixels().begin(), dc.Pixels().end(), colour));
}

} // namespace quorvell::testing
