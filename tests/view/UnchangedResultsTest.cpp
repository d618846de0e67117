// What the user sees of a whole document window, recorded once and compared on every
// run: the pixels of both panes at start-up, after hovering, after a rubber-band zoom and
// after a PowerView click, the cameras each of them leaves, the face the click picked,
// and the hover texts over a grid of points and over sign panels in each pane. Any change to how the scene is held or walked must leave
// every one of them as it was (QUORVELL_RECORD_RESULTS=1 rewrites them after an intended
// change of the pictures).

#include "tests/support/LayoutFamilies.h"
#include "tests/support/RecordedResults.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/ConnectedFamily.h"
#include "tree/SceneSigns.h"


#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace quorvell::testing {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// The pane's pixels, and the regions of them, so that a failure names where they differ.
void AddPixels(RecordedResults& results, const std::string& key, const FakePane& pane)
{
    results.AddPixels(key, pane.dc->Pixels(), pane.dc->Width(), pane.dc->Height());
}

std::string CameraText(const SceneViewer& viewer)
{
    const Camera& c = viewer.CurrentCamera();
    char text[256];
    std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", c.scale,
                  c.cx, c.cy, c.cz, c.rotX, c.rotY, c.near, c.far);
    return text;
}

// The points a hover test visits in a pane: a cols x rows grid over the pane's ink, then
// the centres of up to `panels` sign panels spread over the scene, as the pane projects
// them now.
std::vector<PixelPoint> HoverPoints(FakePane& pane, SceneViewer& viewer, const Scene& scene,
                                    int cols, int rows, std::size_t panels)
{
    PixelRect ink = InkBounds(*pane.dc);
    if (ink.left > ink.right)
        ink = PixelRect { 0, 0, pane.width - 1, pane.height - 1 };
    const int w = ink.right - ink.left + 1;
    const int h = ink.bottom - ink.top + 1;
    std::vector<PixelPoint> points;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            points.push_back({ ink.left + (2 * c + 1) * w / (2 * cols),
                               ink.top + (2 * r + 1) * h / (2 * rows) });
    }
    Window::Repaint(pane, viewer);
    const std::vector<PlacedSign> signs = SignsInDrawOrder(scene);
    const std::size_t step =
        std::max<std::size_t>(1, signs.size() / std::max<std::size_t>(panels, 1));
    for (std::size_t i = 0; i < signs.size() && points.size() < std::size_t(cols * rows) + panels;
         i += step) {
        if (signs[i].panel != nullptr)
            points.push_back(CentreOf(*signs[i].panel));
    }
    return points;
}

// The status texts a pointer moving over the points shows, with their colours, in one
// string; `hit` receives the first point that named something.
std::string HoverTexts(FakePane& pane, SceneViewer& viewer, const std::vector<PixelPoint>& points,
                       PixelPoint* hit = nullptr)
{
    std::string texts;
    for (const PixelPoint& p : points) {
        pane.status.clear();
        viewer.PointerMove(0, p.x, p.y);
        texts += std::to_string(p.x) + "," + std::to_string(p.y) + ":";
        for (const StatusText& s : pane.status) {
            texts += s.text + "#" + std::to_string(s.colour) + ";";
            if (hit != nullptr && !s.text.empty()) {
                *hit = p;
                hit = nullptr;
            }
        }
        texts += "\n";
    }
    return texts;
}

// The position of a face among all faces in the order the scene paints them.
long FaceOrdinal(const SceneNode& top, const Face* wanted)
{
    long ordinal = 0;
    long found = -1;
    std::function<void(const SceneNode&)> walk = [&](const SceneNode& node) {
        for (auto* link = node.faces.last; link != nullptr; link = link->prev) {
            if (link->object.get() == wanted)
                found = ordinal;
            ++ordinal;
        }
        for (auto* link = node.childNodes.last; link != nullptr; link = link->prev) {
            if (link->object != nullptr)
                walk(*link->object);
        }
    };
    walk(top);
    return found;
}

struct Family {
    const char* name;
    std::function<std::unique_ptr<FamilyStore>()> read;
    int gridCols; // of the hover grids
    int gridRows;
};

const Family kFamilies[] = {
    { "example", ReadExample, 24, 16 },
    { "random_pedigree", [] { return ReadFamilyText(layout_test::RandomPedigree(11, 9, 0.9)); }, 24,
      16 },
    { "deep_pedigree_60", [] { return ReadFamilyText(DeepPedigreeWithSiblings(60)); }, 24, 16 },
    { "deep_pedigree_300", [] { return ReadFamilyText(DeepPedigreeWithSiblings(300)); }, 12, 8 },
    { "clan_5000", [] { return ReadFamilyText(ConnectedFamily(5000).Text()); }, 12, 5 },
};

// Names the family in test listings and failures instead of dumping its bytes.
void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.name;
}

class UnchangedResults : public ::testing::TestWithParam<Family> { };

TEST_P(UnchangedResults, PanesPicksAndZoomsAreThoseRecorded)
{
    const Family& family = GetParam();
    ScopedYear year(2026);
    Document doc(family.read());
    ASSERT_NE(doc.store->focus, nullptr);
    Window window(doc, true, kWidth, kHeight);
    RecordedResults results(std::string(QUORVELL_SOURCE_DIR "/tests/view/recorded/") + family.name +
                            ".txt");
    auto addPanes = [&](const std::string& step) {
        AddPixels(results, step + ".upper", window.upperPane);
        AddPixels(results, step + ".lower", window.lowerPane);
        results.Add(step + ".upper_camera", CameraText(window.upper));
        results.Add(step + ".lower_camera", CameraText(window.lower));
    };

    ASSERT_TRUE(window.Flush());
    addPanes("start");

    // Hovering repaints the upper pane onto itself on the way.
    auto hover = [&](const std::string& step, FakePane& pane, SceneViewer& viewer,
                     PixelPoint* named) {
        const auto points =
            HoverPoints(pane, viewer, doc.scene, family.gridCols, family.gridRows, 48);
        const std::string texts = HoverTexts(pane, viewer, points, named);
        results.Add(step, HashOf(texts));
        return texts;
    };
    PixelPoint namedUpper { -1, -1 };
    hover("hover.upper_texts", window.upperPane, window.upper, &namedUpper);
    hover("hover.lower_texts", window.lowerPane, window.lower, nullptr);
    ASSERT_TRUE(window.Flush());
    addPanes("hover");

    // A small rubber band around the focus member's sign in the upper pane magnifies it
    // in the lower pane.
    Window::Repaint(window.upperPane, window.upper);
    const PixelPoint focus = CentreOf(*FirstPanel(doc.store->focus->sign));
    results.Add("band.around", std::to_string(focus.x) + "," + std::to_string(focus.y));
    window.upper.PointerDown(kLeftButton, focus.x - 5, focus.y - 4);
    window.upper.PointerMove(kLeftButton, focus.x, focus.y);
    window.upper.PointerMove(kLeftButton, focus.x + 5, focus.y + 4);
    window.upper.PointerUp(0, focus.x + 5, focus.y + 4);
    ASSERT_TRUE(window.Flush());
    addPanes("band");
    PixelPoint namedLower { -1, -1 };
    hover("band.lower_texts", window.lowerPane, window.lower, &namedLower);
    ASSERT_TRUE(window.Flush());
    addPanes("band_hover");

    // A PowerView click on the first sign the last hover named.
    const bool inLower = namedLower.x >= 0;
    ASSERT_TRUE(inLower || namedUpper.x >= 0) << "no sign under any hover point";
    FakePane& pane = inLower ? window.lowerPane : window.upperPane;
    SceneViewer& viewer = inLower ? window.lower : window.upper;
    const PixelPoint at = inLower ? namedLower : namedUpper;
    results.Add("click.at",
                std::string(inLower ? "lower " : "upper ") + std::to_string(at.x) + "," +
                    std::to_string(at.y));
    Window::Repaint(pane, viewer);
    viewer.TogglePowerView();
    viewer.PointerDown(kLeftButton, at.x, at.y);
    viewer.PointerUp(0, at.x, at.y);
    ASSERT_TRUE(window.Flush());
    results.Add("click.picked",
                std::to_string(FaceOrdinal(*doc.scene.Root(), doc.scene.PickedFace())));
    addPanes("click");

    EXPECT_TRUE(results.Check());
}

INSTANTIATE_TEST_SUITE_P(Families, UnchangedResults, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvell::testing
