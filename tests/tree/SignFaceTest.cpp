#include "tree/SignFace.h"

#include "platform/DeviceContext.h"
#include "render/Picture.h"
#include "tests/support/FamilyFixture.h"
#include "tests/tree/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvell {
namespace {

using tree_test::Height;
using tree_test::Width;

struct FitCase {
    const char* name;
    std::vector<SignLine> lines;
    std::uint32_t longestLine;
    std::uint32_t longestLineIndex;
    double width;
};

TEST(SignFaceFitToContent, TextPanelTakesItsLongestLine)
{
    const FitCase cases[] = {
        // An absent first row counts as one character; later rows must beat it.
        { "first absent", { std::nullopt, SignLine("ab"), SignLine("abcd") }, 4, 2, 35.0 },
        // Present but empty rows give a longest line of 0: one character's width.
        { "all empty", { SignLine(""), SignLine(""), SignLine("") }, 0, 0, 7.0 },
        // Ties keep the earlier row.
        { "tie", { SignLine("abc"), SignLine("xyz") }, 3, 0, 28.0 },
        // Letters beyond ASCII take one cell each, not one per byte.
        { "utf-8",
          { SignLine("\xC3\x85sa \xC3\x96"
                     "berg"),
            SignLine("1234567") },
          9,
          0,
          70.0 },
    };
    for (const FitCase& c : cases) {
        SignFace face(kTextPanelLayout, nullptr, nullptr, c.lines);
        face.FitToContent(0.0, 0.0, 0.0, 0.0);
        EXPECT_EQ(face.longestLine, c.longestLine) << c.name;
        EXPECT_EQ(face.longestLineIndex, c.longestLineIndex) << c.name;
        EXPECT_DOUBLE_EQ(Width(face), c.width) << c.name;
        // textY + n (lineHeight + textY), centred on y = 0, left edge at x = 0.
        const double height = kTextPanelLayout.textY +
            double(c.lines.size()) * (kTextPanelLayout.lineHeight + kTextPanelLayout.textY);
        EXPECT_DOUBLE_EQ(Height(face), height) << c.name;
        EXPECT_DOUBLE_EQ(face.box.corners[0].x, 0.0) << c.name;
        EXPECT_DOUBLE_EQ(face.box.center.y, 0.0) << c.name;
    }
}

// A panel's rows are its own: the text they were made from may go, and the panel may
// move (as the arena moves faces), and the rows still read as they were given.
TEST(SignFaceRows, OutliveTheirTextAndMoves)
{
    auto rows = std::make_unique<SignRows>(4);
    const std::string name(40, 'n'); // longer than any text kept inside a string
    rows->Set(0, { name });
    rows->Set(2, { "- birthdate: ", "1 MAR 1850" });
    rows->Set(3, {});
    SignFace face(kTextPanelLayout, nullptr, nullptr, rows->Lines());
    rows.reset();
    alignas(SignFace) unsigned char place[sizeof(SignFace)];
    Face* moved = face.MoveTo(place);
    const auto& there = static_cast<const SignFace&>(*moved);
    const std::vector<std::string> expected { name, "<none>", "- birthdate: 1 MAR 1850", "" };
    EXPECT_EQ(tree_test::RowTexts(there), expected);
    EXPECT_EQ(there.lineCount, 4u);
    moved->~Face();
}

TEST(SignFaceFitToContent, TextPanelStartsAtXAndIsCentredOnY)
{
    SignFace face(kTextPanelLayout, nullptr, nullptr, { SignLine("abcd") });
    face.FitToContent(10.0, 5.0, 2.0, 1.5);
    EXPECT_DOUBLE_EQ(face.box.corners[0].x, 10.0);
    EXPECT_DOUBLE_EQ(face.box.corners[1].x, 45.0);
    EXPECT_DOUBLE_EQ(face.box.center.y, 5.0);
    EXPECT_DOUBLE_EQ(face.box.corners[0].z, 3.5);
    EXPECT_DOUBLE_EQ(face.box.corners[4].z, 0.5);
}

TEST(SignFaceFitToContent, PicturePanelIsHundredHighInItsProportions)
{
    struct PictureCase {
        const char* name;
        int pixelsWide, pixelsHigh;
        double width;
    };
    const PictureCase cases[] = {
        { "wide", 200, 100, 200.0 },
        { "tall", 30, 60, 50.0 },
    };
    for (const PictureCase& c : cases) {
        TemporaryFile file(tree_test::SolidBitmap(c.pixelsWide, c.pixelsHigh, Rgb(10, 20, 30)),
                           ".bmp");
        SignFace face(kPicturePanelLayout, nullptr, nullptr, {});
        face.picture = std::make_unique<Picture>(file.path);
        ASSERT_TRUE(face.picture->dib != nullptr) << c.name;
        face.FitToContent(4.0, -3.0, 0.0, 0.0);
        EXPECT_DOUBLE_EQ(Width(face), c.width) << c.name;
        EXPECT_DOUBLE_EQ(Height(face), 100.0) << c.name;
        EXPECT_DOUBLE_EQ(face.box.center.x, 4.0) << c.name;
        EXPECT_DOUBLE_EQ(face.box.center.y, -3.0) << c.name;
    }
}

TEST(SignFaceFitToContent, PanelWithoutContentKeepsZeroSize)
{
    // No picture and no lines; a picture whose file is no bitmap, and readable ones that
    // cannot be drawn, which have no proportions to give.
    TemporaryFile notABitmap("not a bitmap", ".bmp");
    TemporaryFile flat(tree_test::SolidBitmap(24, 0, Rgb(10, 20, 30)), ".bmp");
    TemporaryFile thin(tree_test::SolidBitmap(0, 40, Rgb(10, 20, 30)), ".bmp");
    SignFace empty(kPicturePanelLayout, nullptr, nullptr, {});
    SignFace unreadable(kPicturePanelLayout, nullptr, nullptr, {});
    unreadable.picture = std::make_unique<Picture>(notABitmap.path);
    SignFace noHeight(kPicturePanelLayout, nullptr, nullptr, {});
    noHeight.picture = std::make_unique<Picture>(flat.path);
    ASSERT_TRUE(noHeight.picture->dib != nullptr);
    SignFace noWidth(kPicturePanelLayout, nullptr, nullptr, {});
    noWidth.picture = std::make_unique<Picture>(thin.path);
    ASSERT_TRUE(noWidth.picture->dib != nullptr);
    for (SignFace* face : { &empty, &unreadable, &noHeight, &noWidth }) {
        face->FitToContent(0.0, 0.0, 0.0, 0.0);
        EXPECT_EQ(Width(*face), 0.0);
        EXPECT_EQ(Height(*face), 0.0);
    }
}

// Drawing: a 120 x 80 pane, panels placed by the parent matrix in pane pixels.
class SignFaceDraw : public ::testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 80;

    DeviceContext dc { kWidth, kHeight, Rgb(255, 255, 255) };
    DrawSurface surface { &dc };
    Renderer renderer = tree_test::PaneRenderer(kWidth, kHeight);

    // Pixels of a colour inside the rectangle [x0, x1) x [y0, y1).
    int CountColour(Colour colour, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += dc.Pixel(x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(SignFaceDraw, QuickDrawLeavesOutTheLinesButNotThePicture)
{
    // A text panel 2x enlarged: with text it shows black ink inside, quick it does not.
    SignFace text(kTextPanelLayout, nullptr, nullptr, { SignLine("HH"), SignLine("HH") });
    text.FitToContent(0.0, 0.0, 0.0, 0.0);
    text.fillColour = Rgb(200, 200, 0);
    Matrix4 place = Multiply(TranslationMatrix(10.0, 40.0, 0.0), ScalingMatrix(2.0, 2.0, 1.0));
    const int inkX1 = 10 + int(2.0 * Width(text)) - 1;

    text.Draw(surface, renderer, place, 1);
    EXPECT_EQ(text.drawn, 1);
    EXPECT_EQ(CountColour(Rgb(0, 0, 0), 11, 20, inkX1, 60), 0);
    EXPECT_GT(CountColour(Rgb(200, 200, 0), 11, 20, inkX1, 60), 0);
    text.Draw(surface, renderer, place, 0);
    EXPECT_GT(CountColour(Rgb(0, 0, 0), 11, 20, inkX1, 60), 20);

    // A picture panel shows its picture in a quick redraw too.
    TemporaryFile file(tree_test::SolidBitmap(4, 4, Rgb(0, 0, 250)), ".bmp");
    SignFace picture(kPicturePanelLayout, nullptr, nullptr, {});
    picture.picture = std::make_unique<Picture>(file.path);
    picture.FitToContent(0.0, 0.0, 0.0, 0.0); // 100 x 100 around the origin
    const Matrix4 small =
        Multiply(TranslationMatrix(90.0, 40.0, 0.0), ScalingMatrix(0.2, 0.2, 1.0));
    picture.Draw(surface, renderer, small, 1);
    EXPECT_GT(CountColour(Rgb(0, 0, 250), 82, 32, 98, 48), 100);
}

TEST_F(SignFaceDraw, MarkedTextFaceFillsRedAndMarkedSignFaceKeepsItsColour)
{
    const std::string word = "x";
    TextFace textFace(30.0, 40.0, 0.0, 20.0, 20.0, 0.0, IdentityMatrix(), &word, 0.0, 0.0, 0.0, 7.0,
                      10.0);
    SignFace sign(kTextPanelLayout, nullptr, nullptr, { SignLine("") });
    sign.box = textFace.box;
    sign.box.matrix = TranslationMatrix(60.0, 0.0, 0.0);
    sign.fillColour = Rgb(0, 0, 200);

    textFace.Draw(surface, renderer, IdentityMatrix(), 1);
    sign.Draw(surface, renderer, IdentityMatrix(), 1);
    EXPECT_EQ(dc.Pixel(30, 40), Rgb(0, 255, 0));
    EXPECT_EQ(dc.Pixel(90, 40), Rgb(0, 0, 200));

    textFace.marked = 1;
    sign.marked = 1;
    textFace.Draw(surface, renderer, IdentityMatrix(), 1);
    sign.Draw(surface, renderer, IdentityMatrix(), 1);
    EXPECT_EQ(dc.Pixel(30, 40), Rgb(255, 0, 0));
    EXPECT_EQ(dc.Pixel(90, 40), Rgb(0, 0, 200));
}

// Panels of 20 x 20 at a depth; the one nearest the viewer (largest z) wins the pick.
std::unique_ptr<SignFace> PanelAt(double x, double y, double z)
{
    auto face = std::make_unique<SignFace>(kTextPanelLayout, nullptr, nullptr,
                                           std::vector<SignLine> { SignLine("") });
    ResizeBox(face->box, x, y, z, 10.0, 10.0, 0.0);
    return face;
}

TEST_F(SignFaceDraw, PickModeRecordsTheNearestPanelWhollyOnThePane)
{
    std::optional<PassScope> picking(std::in_place, renderer,
                                     PassSet(PassFlag::Pick).With(PassFlag::Measure));
    auto far = PanelAt(20.0, 20.0, -50.0);
    auto near = PanelAt(50.0, 20.0, 30.0);
    auto farther = PanelAt(80.0, 20.0, -90.0);
    auto offPane = PanelAt(5.0, 60.0, 500.0); // corner 0 off the pane's left edge

    far->Draw(surface, renderer, IdentityMatrix(), 0);
    EXPECT_EQ(renderer.pickedNode, far.get());
    near->Draw(surface, renderer, IdentityMatrix(), 0);
    EXPECT_EQ(renderer.pickedNode, near.get());
    farther->Draw(surface, renderer, IdentityMatrix(), 0);
    EXPECT_EQ(renderer.pickedNode, near.get());
    offPane->Draw(surface, renderer, IdentityMatrix(), 0);
    EXPECT_LT(offPane->drawn, 4);
    EXPECT_EQ(renderer.pickedNode, near.get());

    // Outside a picking pass nothing is recorded.
    picking.reset();
    renderer.pickedNode = nullptr;
    near->Draw(surface, renderer, IdentityMatrix(), 0);
    EXPECT_EQ(renderer.pickedNode, nullptr);
}

TEST_F(SignFaceDraw, AnchorRecordsCornerZeroOnlyWhileItDraws)
{
    auto anchor = PanelAt(40.0, 40.0, 0.0);
    auto other = PanelAt(80.0, 40.0, 0.0);
    anchor->anchor = 1;
    const Matrix4 shift = TranslationMatrix(3.0, 4.0, 0.0);

    anchor->Draw(surface, renderer, shift, 0);
    EXPECT_FALSE(renderer.RecordingPoint());
    EXPECT_DOUBLE_EQ(renderer.lastPoint.x, 33.0);
    EXPECT_DOUBLE_EQ(renderer.lastPoint.y, 54.0);

    // A panel that is no anchor leaves the recorded point alone.
    other->Draw(surface, renderer, shift, 0);
    EXPECT_DOUBLE_EQ(renderer.lastPoint.x, 33.0);
    EXPECT_DOUBLE_EQ(renderer.lastPoint.y, 54.0);
}

} // namespace
} // namespace quorvell
