#include "tests/view/ViewTestSupport.h"
#include "view/SignStatus.h"

#include <functional>
#include <iterator>

namespace quorvell::testing {
namespace {

// The first panel of the sign of a person (unionOf empty) or of that person's first union.
SignFace* SignPanel(Document& doc, const std::string& person, bool unionOf)
{
    Person* p = doc.store->FindPerson(person);
    if (p == nullptr)
        return nullptr;
    if (!unionOf)
        return FirstPanel(p->sign);
    return p->unions.empty() ? nullptr : FirstPanel(p->unions[0]->sign);
}

TEST(Hover, ShowsTheSignsTextOnItsColour)
{
    struct Case {
        const char* name;
        const char* family;
        const char* person;
        bool unionOf;
        const char* text;
        bool lowerToo; // the lower pane shows only the focus member's sign
    };
    const Case cases[] = {
        { "birth year", "Carl Smith\n- born 12 MAR 1901\n", "Carl Smith", false,
          "Carl Smith (born in 1901) ", true },
        { "no birth year", "Carl Smith\n- born MAR\n", "Carl Smith", false, "Carl Smith", true },
        { "year below 1000", "Carl Smith\n- born 0850\n", "Carl Smith", false,
          "Carl Smith (born in  850) ", true },
        { "union year", "Ann\n- married Bob on 1950\n", "Ann", true, "Ann & Bob (joined in 1950) ",
          false },
        { "union without a year", "Ann\n- married Bob on SPRING\n", "Ann", true, "Ann & Bob",
          false },
        { "union year 0", "Ann\n- married Bob on 0000\n", "Ann", true, "Ann & Bob", false },
    };
    ScopedYear year(2026);
    for (const Case& c : cases) {
        Document doc(c.family);
        Window window(doc);
        ASSERT_TRUE(window.Flush()) << c.name;
        for (auto [pane, viewer] : { std::pair { &window.upperPane, &window.upper },
                                     std::pair { &window.lowerPane, &window.lower } }) {
            if (viewer == &window.lower && !c.lowerToo)
                continue;
            Window::Repaint(*pane, *viewer);
            SignFace* panel = SignPanel(doc, c.person, c.unionOf);
            ASSERT_NE(panel, nullptr) << c.name;
            const PixelPoint at = CentreOf(*panel);
            pane->status.clear();
            viewer->PointerMove(0, at.x, at.y);
            ASSERT_EQ(pane->status.size(), 1u) << c.name;
            EXPECT_EQ(pane->status[0].text, c.text) << c.name;
            EXPECT_EQ(pane->status[0].colour, panel->fillColour) << c.name;
            EXPECT_NE(panel->fillColour, kWhite) << c.name;
        }
    }
}

// The two panes show one scene, each under its own view: a hover over the upper pane names
// the sign under the pointer there, whatever drew the scene since the pane painted: the
// lower pane's paint, or the pane's own picture at twice its resolution (a dense screen's).
TEST(Hover, NamesTheSignThisPaneShowsWhateverDrewSince)
{
    ScopedYear year(2026);
    const std::function<void(Window&)> since[] = {
        [](Window& w) { Window::Repaint(w.lowerPane, w.lower); },
        [](Window& w) {
            DeviceContext dense(2 * w.upperPane.width, 2 * w.upperPane.height);
            w.upper.DrawScaled(dense, 2.0);
        },
    };
    for (std::size_t k = 0; k < std::size(since); ++k) {
        Document doc("Ann\n- married Bob on 1950\n");
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        Window::Repaint(window.upperPane, window.upper);
        SignFace* bob = SignPanel(doc, "Bob", false);
        ASSERT_NE(bob, nullptr);
        const PixelPoint at = CentreOf(*bob); // where the upper pane shows it
        since[k](window);
        window.upperPane.status.clear();
        window.upper.PointerMove(0, at.x, at.y);
        ASSERT_EQ(window.upperPane.status.size(), 1u) << k;
        EXPECT_EQ(window.upperPane.status[0].text.rfind("Bob", 0), 0u)
            << k << ": " << window.upperPane.status[0].text;
    }
}

// A GEDCOM date before Christ gives its year apart from the text: "100 BC", never "-100".
TEST(Hover, YearsBeforeChristReadAsBC)
{
    std::unique_ptr<FamilyStore> store =
        ReadFamilyText("Gaius Julius\n- born 1900\n- married Calpurnia on 1900\n");
    Person* gaius = store->FindPerson("Gaius Julius");
    ASSERT_NE(gaius, nullptr);
    ASSERT_EQ(gaius->unions.size(), 1u);
    gaius->birthDate.SetYear(-100);
    gaius->unions[0]->date.SetYear(-59);
    EXPECT_EQ(NameAndBirthText(*gaius), "Gaius Julius (born in 100 BC) ");
    EXPECT_EQ(SignStatus::UnionText(*gaius->unions[0]),
              "Gaius Julius & Calpurnia (joined in 59 BC) ");
}

TEST(Hover, EmptySpaceClearsAndRepeatedOrPressedMovesDoNothing)
{
    ScopedYear year(2026);
    Document doc("Carl Smith\n- born 1901\n");
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.upperPane, window.upper);
    const PixelPoint sign = CentreOf(*FirstPanel(doc.store->focus->sign));
    auto& status = window.upperPane.status;
    status.clear();

    window.upper.PointerMove(0, sign.x, sign.y);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status.back().text, "Carl Smith (born in 1901) ");

    // The same position again, or a move with the button down, sends nothing.
    window.upper.PointerMove(0, sign.x, sign.y);
    window.upper.PointerMove(kLeftButton, 2, 2);
    EXPECT_EQ(status.size(), 1u);

    window.upper.PointerMove(0, 1, 1);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status.back().text, "");
    EXPECT_EQ(status.back().colour, kWhite);
    // A hover forgets the last click's pick.
    EXPECT_EQ(doc.scene.PickedFace(), nullptr);
}

TEST(Hover, PersonWithoutNameSendsNothing)
{
    ScopedYear year(2026);
    // The union's second partner is a person without a name: the union still speaks.
    Document doc("Ann\n- married Bob on 1950\n");
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Person* ann = doc.store->FindPerson("Ann");
    ASSERT_NE(ann, nullptr);
    ann->name.clear();
    Window::Repaint(window.upperPane, window.upper);
    window.upperPane.status.clear();
    const PixelPoint person = CentreOf(*FirstPanel(ann->sign));
    window.upper.PointerMove(0, person.x, person.y);
    EXPECT_TRUE(window.upperPane.status.empty());
    const PixelPoint joined = CentreOf(*FirstPanel(ann->unions[0]->sign));
    window.upper.PointerMove(0, joined.x, joined.y);
    ASSERT_EQ(window.upperPane.status.size(), 1u);
    EXPECT_EQ(window.upperPane.status[0].text, " & Bob (joined in 1950) ");
}

// Hovering in the upper pane draws the tree onto it again. A drawing that would repeat the
// last one onto a pane nobody has drawn on since changes no pixel and is left out; any
// drawing onto the pane, and any pass over the faces by the other pane, makes it happen.
TEST(Hover, UpperPaneDrawsTheTreeAgainWhenThatCanChangeThePane)
{
    ScopedYear year(2026);
    Document doc("Carl Smith\n- born 1901\n- father Olof Smith\n- mother Eva Berg\n"
                 "- married Anna Lind on 1925\n");
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.upperPane, window.upper);
    DeviceContext& dc = *window.upperPane.dc;
    const PixelPoint sign = CentreOf(*FirstPanel(doc.store->focus->sign));
    auto pixels = [&dc] { return std::vector<Colour>(dc.Pixels().begin(), dc.Pixels().end()); };

    window.upper.PointerMove(0, sign.x, sign.y);
    const auto drawn = pixels();
    const DeviceContext::Version after = dc.CurrentVersion();
    window.upper.PointerMove(0, sign.x + 1, sign.y);
    EXPECT_EQ(dc.CurrentVersion(), after) << "nothing has changed: nothing to draw";
    EXPECT_EQ(pixels(), drawn);

    // Paint over the pane: the next hover draws the tree over it, pixel for pixel as
    // before wherever the tree draws.
    constexpr Colour kMagenta = Rgb(255, 0, 255);
    dc.Fill(PixelRect { 0, 0, dc.Width(), dc.Height() }, kMagenta);
    window.upper.PointerMove(0, sign.x, sign.y);
    const auto again = pixels();
    std::size_t redrawn = 0;
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (again[i] != kMagenta) {
            ++redrawn;
            ASSERT_EQ(again[i], drawn[i]) << "pixel " << i;
        }
    }
    EXPECT_GT(redrawn, 100u);

    // The lower pane's hover leaves the faces as that pane sees them.
    const DeviceContext::Version before = dc.CurrentVersion();
    window.lower.PointerMove(0, 5, 5);
    window.upper.PointerMove(0, sign.x + 1, sign.y);
    EXPECT_NE(dc.CurrentVersion(), before) << "the faces were the other pane's";
}

} // namespace
} // namespace quorvell::testing
