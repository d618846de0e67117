// Sign text is black on light fills and white on dark ones, whichever contrasts more by
// relative luminance, so that it reaches 4.5:1 on every surname colour.

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "render/TextContrast.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"
#include "tree/SurnameColour.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvell {
namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

TEST(TextContrast, PicksTheColourThatContrastsMore)
{
    struct Case {
        Colour background;
        Colour text;
        double contrast; // of the chosen text on the background
    };
    const Case cases[] = {
        { kWhite, kBlack, 21.0 },
        { kBlack, kWhite, 21.0 },
        { Rgb(153, 0, 153), kWhite, 7.46 }, // the first surname's purple
        { Rgb(0, 0, 255), kWhite, 8.59 },
        { Rgb(0, 255, 0), kBlack, 15.3 },
        { Rgb(127, 127, 0), kBlack, 4.94 },   // black 4.94:1, white only 4.25:1
        { Rgb(118, 118, 118), kBlack, 4.62 }, // either side of the crossing: white 4.54:1
        { Rgb(116, 116, 116), kWhite, 4.67 }, // and here black 4.50:1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.background));
        EXPECT_EQ(ReadableTextColour(c.background), c.text);
        EXPECT_NEAR(ContrastRatio(c.text, c.background), c.contrast, 0.01);
    }
}

TEST(TextContrast, EverySurnameColourGetsTextOfAtLeastFourAndAHalfToOne)
{
    FamilyStore store;
    for (int i = 0; i < 1000; ++i)
        store.persons.push_back(std::make_unique<Person>("Person " + std::to_string(i)));
    double worst = 21.0;
    for (std::size_t index = 0; index < store.persons.size(); ++index) {
        const Colour fill = SurnameColour(store, index);
        worst = std::min(worst, ContrastRatio(ReadableTextColour(fill), fill));
    }
    EXPECT_GE(worst, 4.5);
}

TEST(TextContrast, TheExamplesSignsCarryTheirReadableTextColour)
{
    FamilyStore store;
    FamilyReader reader(QUORVELL_SOURCE_DIR "/examples/MyFamily.txt", store);
    Scene scene;
    BuildScene(scene, store);
    int white = 0;
    int signs = 0;
    for (const PlacedSign& sign : SignsInDrawOrder(scene)) {
        if (sign.panel == nullptr)
            continue;
        ++signs;
        EXPECT_EQ(sign.panel->textColour, ReadableTextColour(sign.panel->fillColour));
        white += sign.panel->textColour == kWhite ? 1 : 0;
    }
    EXPECT_EQ(signs, 66);
    EXPECT_GT(white, 0);
}

} // namespace
} // namespace quorvell
