#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ListPasses.h"
#include "tests/tree/TreeTestSupport.h"
#include "tree/PersonSign.h"
#include "tree/UnionSign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quorvell {
namespace {

// A 24 x 16 picture of four coloured quarters with a dark border, so that its
// orientation and its edges show in the image.
std::string QuarteredBitmap()
{
    const std::vector<Colour> palette { Rgb(20, 20, 20), Rgb(230, 60, 40), Rgb(40, 160, 60),
                                        Rgb(50, 80, 220), Rgb(240, 220, 60) };
    return tree_test::EncodeBitmap(24, 16, palette, [](int x, int y) {
        if (x == 0 || y == 0 || x == 23 || y == 15)
            return 0;
        return 1 + (x >= 12 ? 1 : 0) + (y >= 8 ? 2 : 0);
    });
}

// Draws a sign into a pane just large enough for it at the given scale, 10 pixels from
// its top-left corner (pane pixels, y down), and compares the pane with its golden image.
::testing::AssertionResult SignLooksAsBefore(FamilyNode& sign, double scale,
                                             const std::string& name)
{
    const int width = int(std::ceil(sign.box.corners[1].x * scale)) + 20;
    const int height = int(std::ceil(sign.box.corners[0].y * scale)) + 20;
    DeviceContext dc(width, height, Rgb(255, 255, 255));
    DrawSurface surface { &dc };
    Renderer renderer = tree_test::PaneRenderer(width, height);
    const Matrix4 view =
        Multiply(TranslationMatrix(10.0, 10.0, 0.0), ScalingMatrix(scale, scale, scale));
    testing::ListPasses(sign).Draw(surface, renderer, view);
    return MatchesGoldenImage("tests/tree/golden", name, dc);
}

TEST(SignGolden, PersonSignWithPictureAndCaption)
{
    ScopedYear year(2026);
    TemporaryFile picture(QuarteredBitmap(), ".bmp");
    auto store = ReadFamilyText(
        "Anna Berg\n- female\n- born 12 Mar 1931 in Lund\n- father Karl Berg\n"
        "- note Kept the family records.\n- died 2010 in Malmo\n- picture " +
        picture.path +
        " caption Anna at twenty\nKarl Berg\n- born 1902\nYoung Berg\n- born 2010\n");
    auto sign = BuildPersonSign(*store, store->FindPerson("Anna Berg"));
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(SignLooksAsBefore(*sign, 1.5, "person_sign"));
}

TEST(SignGolden, UnionSign)
{
    ScopedYear year(2026);
    auto store =
        ReadFamilyText("Anna Berg\n- female\n- born 1931\n- married Olof Lind on 1955 in Malmo\n"
                       "Olof Lind\n- born 1929\nKarl Berg\n- born 1902\n");
    auto sign = BuildUnionSign(*store, store->unions.at(0).get());
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(SignLooksAsBefore(*sign, 1.5, "union_sign"));
}

} // namespace
} // namespace quorvell
