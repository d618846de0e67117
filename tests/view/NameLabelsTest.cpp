/*
 * Feeds hand-made signs to DrawNameLabels and checks which get a label, in what order, where the
 * labels stand and which pixels they paint; a last test reads the labels that a real window shows
 * for the example family. The hand-made signs go straight to a blank DeviceContext, so selection
 * and placement are tested without a scene or camera. The order of the returned labels matters
 * throughout, as it is the order of placing.
 */
#include "tests/view/ViewTestSupport.h"

#include "platform/DeviceContext.h"
#include "render/GlyphFont.h"
#include "render/TextContrast.h"
#include "view/NameLabels.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace quorvell::testing {
namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kNavy = Rgb(0, 0, 128);

// Rank 0 stands for the focus, 1 for the lineage and 2 for the others. The default row height of 1
// pixel is too small to read on the sign, so a sign asks for a label unless a case says otherwise.
// Coordinates are passed on unchecked, which lets cases give positions off the pane or NaN.
LabelSign Sign(std::string_view name, double left, double top, double right, double bottom,
               std::uint8_t rank = 2, double rowPixels = 1.0, Colour fill = kYellow)
{
    LabelSign s;
    s.name = name;
    s.cells = std::min(CharacterCount(name), kLongestLabel);
    s.fill = fill;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    s.rowPixels = rowPixels;
    s.rank = rank;
    return s;
}

LabelSign Ordered(LabelSign s, std::uint32_t order)
{
    s.order = order;
    return s;
}

// Right and bottom edges are exclusive, so labels that merely touch do not overlap: with a.right =
// 10 and b.left = 10, the test 10 < 10 fails.
bool Overlap(const PixelRect& a, const PixelRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<std::string> NamesOf(const std::vector<PlacedLabel>& labels)
{
    std::vector<std::string> names;
    for (const PlacedLabel& l : labels)
        names.emplace_back(l.name);
    return names;
}

TEST(NameLabels, WhichSignsGetALabelAndInWhatOrder)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<LabelSign> signs;
        std::vector<std::string> labelled; // in the order placed
    };
    // In the first case Focus and Line cover one pixel each yet precede Large (40 x 10), because
    // rank is compared before size. The readable limit is inclusive: a row of exactly
    // kNameRowReadablePixels gets no label, even for the focus, while half a pixel less does. The
    // NaN sign matters because ordering comparisons with NaN are false, so a test that only
    // rejects signs beyond an edge would let it through. In the tie case, Lower beats Given by
    // order 1 against 3, and Also, with the same order 1, by coming earlier in the list.
    const std::vector<Case> cases {
        { "the focus first, then the lineage, then the largest",
          300,
          200,
          { Sign("Small", 10, 10, 12, 12), Sign("Large", 100, 100, 140, 110),
            Sign("Line", 200, 20, 201, 21, 1), Sign("Focus", 50, 150, 51, 151, 0) },
          { "Focus", "Line", "Large", "Small" } },
        { "a name row readable on the sign needs no label",
          300,
          200,
          { Sign("Readable", 10, 10, 200, 100, 0, kNameRowReadablePixels),
            Sign("Tiny", 10, 150, 20, 152, 2, kNameRowReadablePixels - 0.5) },
          { "Tiny" } },
        { "off the pane, nameless, or not a number: none",
          300,
          200,
          { Sign("Left", -50, 10, -1, 20), Sign("Below", 10, 201, 20, 210),
            Sign("", 10, 10, 20, 20), Sign("Nan", std::nan(""), 10, 20, 20) },
          {} },
        { "only the focus fits a pane of one label",
          60,
          20,
          { Sign("Large", 0, 0, 60, 20), Sign("Focus", 0, 0, 1, 1, 0) },
          { "Focus" } },
        { "of one rank and size, the lower order first, else the one given first",
          60,
          20,
          { Ordered(Sign("Given", 0, 0, 2, 2), 3), Ordered(Sign("Lower", 0, 0, 2, 2), 1),
            Ordered(Sign("Also", 0, 0, 2, 2), 1) },
          { "Lower" } },
        { "a name wider than the pane gets none",
          40,
          40,
          { Sign("Much too long", 0, 0, 40, 40) },
          {} },
    };
    for (const Case& c : cases) {
        DeviceContext dc(c.width, c.height, kWhite);
        std::vector<LabelSign> signs = c.signs;
        const std::vector<PlacedLabel> placed = DrawNameLabels(dc, signs, 1);
        EXPECT_EQ(NamesOf(placed), c.labelled) << c.name;
    }
}

// Many signs in one spot: every label stays on the pane, none covers another, and a label
// stands on its sign when there is room.
TEST(NameLabels, LabelsNeverCoverEachOtherAndStayOnThePane)
{
    DeviceContext dc(400, 300, kWhite);
    std::vector<std::string> names;
    // The strings are all in place before Sign takes a view of any of them; growing the vector
    // afterwards could move them.
    for (int i = 0; i < 200; ++i)
        names.push_back("Person " + std::to_string(i));
    std::vector<LabelSign> signs;
    // These signs measure 10 x 5 pixels and crowd into x 150 to 169 and y 140 to 151, so their
    // labels compete for the same spot.
    for (int i = 0; i < 200; ++i)
        signs.push_back(
            Sign(names[std::size_t(i)], 150 + i % 10, 140 + i % 7, 160 + i % 10, 145 + i % 7));
    signs.push_back(Sign("Wide", 0, 0, 399, 40));
    const std::vector<PlacedLabel> placed = DrawNameLabels(dc, signs, 1);
    // More than 10 labels shows that they move aside to find room; fewer than 201, the number of
    // signs, shows that a sign without room is left unlabelled.
    ASSERT_GT(placed.size(), 10u);
    EXPECT_LT(placed.size(), 201u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PixelRect& r = placed[i].rect;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 400 && r.bottom <= 300)
            << placed[i].name;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, placed[j].rect)) << placed[i].name << " on " << placed[j].name;
    }
    // The largest sign is placed first, on itself: centred on it.
    EXPECT_EQ(placed[0].name, "Wide");
    // The sign spans 0 to 399 and 0 to 40, so its centre is (199.5, 20); the tolerance of one
    // pixel allows for whole-pixel label edges.
    EXPECT_NEAR((placed[0].rect.left + placed[0].rect.right) / 2.0, 199.5, 1.0);
    EXPECT_NEAR((placed[0].rect.top + placed[0].rect.bottom) / 2.0, 20.0, 1.0);
}

// A label is the sign's colour inside a frame of the readable text colour, with its text
// in that colour; twice the density gives the same label at twice the size.
TEST(NameLabels, LabelPixelsAndDensity)
{
    // The two fills call for opposite text colours, black on yellow and white on navy, so neither
    // can be hard-wired.
    for (const Colour fill : { kYellow, kNavy }) {
        const Colour ink = ReadableTextColour(fill);
        std::vector<PixelRect> rects;
        for (const int scale : { 1, 2 }) {
            DeviceContext dc(200 * scale, 100 * scale, kWhite);
            // Pane, sign and the scale argument grow together, which is what makes the two
            // rectangles comparable after the loop.
            std::vector<LabelSign> signs { Sign("Ida", 50.0 * scale, 40.0 * scale, 150.0 * scale,
                                                60.0 * scale, 2, 1.0, fill) };
            const std::vector<PlacedLabel> placed = DrawNameLabels(dc, signs, scale);
            ASSERT_EQ(placed.size(), 1u);
            const PixelRect r = placed[0].rect;
            rects.push_back(r);
            EXPECT_EQ(dc.Pixel(r.left, r.top), ink);
            EXPECT_EQ(dc.Pixel(r.right - 1, r.bottom - 1), ink);
            // The frame is scale pixels thick, so the fill starts at offset scale: 1 at single
            // density, 2 at double. The next check looks just outside the left edge, where the
            // pane must still be white.
            EXPECT_EQ(dc.Pixel(r.left + scale, r.top + scale), fill);
            EXPECT_EQ(dc.Pixel(r.left - 1, r.top), kWhite);
            int inkInside = 0;
            for (int y = r.top + scale; y < r.bottom - scale; ++y)
                for (int x = r.left + scale; x < r.right - scale; ++x) {
                    const Colour c = dc.Pixel(x, y);
                    EXPECT_TRUE(c == ink || c == fill);
                    inkInside += c == ink;
                }
            // Ink is an area and grows with the square of the scale: more than 20 pixels at scale
            // 1, more than 80 at scale 2.
            EXPECT_GT(inkInside, 20 * scale * scale); // three glyphs' worth
        }
        EXPECT_EQ(rects[1].left, 2 * rects[0].left);
        EXPECT_EQ(rects[1].bottom, 2 * rects[0].bottom);
    }
}

// The panes label the example family's signs, the upper pane many of them with the focus
// member first, and the labels follow the camera.
TEST(NameLabels, PanesLabelTheExampleFamilyAndFollowTheCamera)
{
    ScopedYear year(2026);
    Document doc(ReadExample());
    Window window(doc, true, 700, 220);
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.upperPane, window.upper);
    // This is a copy, so the old positions remain for comparison after the second paint.
    const std::vector<PlacedLabel> before = window.upper.ShownLabels();
    ASSERT_GE(before.size(), 10u);
    EXPECT_EQ(before[0].name, "Ingrid Tallqvist");
    std::set<std::string> distinct;
    for (const PlacedLabel& l : before)
        distinct.emplace(l.name);
    EXPECT_EQ(distinct.size(), before.size());

    // Turned about the vertical axis, the tree narrows and its labels move.
    window.upper.CurrentCamera().rotY += 0.6;
    // The changed angle reaches the labels in two steps: the transform is recomputed from the
    // camera, then the repaint places the labels anew. ShownLabels is read only after both.
    window.upper.RecomputeTransform();
    Window::Repaint(window.upperPane, window.upper);
    ASSERT_FALSE(window.upper.ShownLabels().empty());
    EXPECT_NE(window.upper.ShownLabels()[0].rect.left, before[0].rect.left);
}

} // namespace
} // namespace quorvell::testing
