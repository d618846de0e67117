// Finding one's way: growing the tree around another person, the wheel, the keys'
// camera steps (pan, back, start-up views, cancel) and the zoom onto a found person.

#include "tests/view/ViewTestSupport.h"

#include "family/FamilyReader.h"
#include "geometry/Vector.h"
#include "tools/ConnectedFamily.h"
#include "tools/ConnectedFamilyGenerator.h"
#include "tree/SceneSigns.h"
#include "view/SceneFocus.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvell::testing {
namespace {

constexpr const char* kFamily =
    "Carl Smith\n- born 12 MAR 1901\n- father Bob\n- mother Ann\n- married Eva Berg on 1925\n\n"
    "Ann\n- married Bob on 1950\n\n"
    "Eva Berg\n- born 1903\n\n"
    "Dora Smith\n- born 1927\n- father Carl Smith\n- mother Eva Berg\n";

std::string ExampleText()
{
    std::ifstream in(QUORVELL_SOURCE_DIR "/examples/MyFamily.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The blocks of a family text that keeps one blank line between persons.
std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\n\n", at);
        end = end == std::string::npos ? text.size() : end + 2;
        blocks.push_back(text.substr(at, end - at));
        at = end;
    }
    return blocks;
}

// A union by its partners in name order: which partner comes first follows the file's
// order of blocks, and the refocus keeps the store as it was read.
std::string SignName(const PlacedSign& sign)
{
    if (sign.person != nullptr)
        return sign.person->name;
    auto name = [](const Person* p) { return p != nullptr ? p->name : std::string("-"); };
    const std::string a = name(sign.union_->partner1);
    const std::string b = name(sign.union_->partner2);
    return a < b ? a + " & " + b : b + " & " + a;
}

// Every sign of a scene, named, with where it stands.
std::vector<std::string> Layout(const Scene& scene)
{
    std::vector<std::string> rows;
    for (const PlacedSign& sign : SignsInDrawOrder(scene)) {
        std::ostringstream row;
        row.precision(17);
        row << SignName(sign) << " " << sign.min.x << " " << sign.min.y << " " << sign.min.z << " "
            << sign.max.x << " " << sign.max.y << " " << sign.max.z << " " << sign.pictures;
        rows.push_back(row.str());
    }
    return rows;
}

// The first row where two layouts differ, or "" when they are equal.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(none)";
        const std::string right = i < b.size() ? b[i] : "(none)";
        if (left != right)
            return "sign " + std::to_string(i) + ": " + left + " | " + right;
    }
    return "";
}

// A point of the world as a pane shows it.
Vec4 OnPane(const SceneViewer& viewer, const Vec4& world)
{
    return Transform(viewer.Composite(), world);
}

Vec4 WorldAt(const SceneViewer& viewer, double x, double y)
{
    return Transform(Inverse(viewer.Composite()), Vec4 { x, y, 0.0, 1.0 });
}

TEST(Refocus, GrowsTheTreeAsIfThePersonsBlockCameFirst)
{
    // One store refocused on everyone in turn, against the file reordered for each.
    ScopedYear year(2026);
    const std::vector<std::string> blocks = Blocks(ExampleText());
    ASSERT_GT(blocks.size(), 40u);
    Document doc(ReadFamilyText(ExampleText()));
    int compared = 0;
    for (std::size_t i = blocks.size(); i-- > 0;) {
        const std::string name = blocks[i].substr(0, blocks[i].find('\n'));
        Person* person = doc.store->FindPerson(name);
        if (person == nullptr)
            continue; // not a person's block
        std::string reordered = blocks[i];
        if (reordered.size() < 2 || reordered.substr(reordered.size() - 2) != "\n\n")
            reordered += "\n";
        for (std::size_t j = 0; j < blocks.size(); ++j) {
            if (j != i)
                reordered += blocks[j];
        }
        Document moved(ReadFamilyText(reordered));
        ASSERT_EQ(moved.store->focus->name, name);

        BuildSceneAround(doc.scene, *doc.store, person);
        EXPECT_EQ(doc.store->focus, person);
        EXPECT_EQ(FirstDifference(Layout(doc.scene), Layout(moved.scene)), "") << name;
        ++compared;
    }
    EXPECT_GT(compared, 40);
}

TEST(Refocus, RestartedPanesZoomOntoTheNewFocusAndDropTheOldScene)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Person* dora = doc.store->FindPerson("Dora Smith");
    window.upper.TogglePowerView(); // the user's setting survives the restart

    BuildSceneAround(doc.scene, *doc.store, dora);
    window.upper.Restart();
    window.lower.Restart();
    EXPECT_EQ(window.upper.Root(), doc.scene.Root());
    EXPECT_EQ(window.lower.Root(), doc.scene.Root());
    // Until the start-up has run, the menu shows and toggles the user's setting.
    EXPECT_TRUE(window.upper.PowerViewChecked());
    EXPECT_FALSE(window.lower.PowerViewChecked());
    window.lower.TogglePowerView();
    ASSERT_TRUE(window.Flush());

    // The same pictures as two new panes on a document that starts with Dora.
    Document fresh(kFamily);
    BuildSceneAround(fresh.scene, *fresh.store, fresh.store->FindPerson("Dora Smith"));
    Window started(fresh);
    ASSERT_TRUE(started.Flush());
    EXPECT_EQ(window.lower.CurrentCamera(), started.lower.CurrentCamera());
    EXPECT_EQ(window.upper.CurrentCamera(), started.upper.CurrentCamera());
    EXPECT_TRUE(std::equal(window.lowerPane.dc->Pixels().begin(),
                           window.lowerPane.dc->Pixels().end(),
                           started.lowerPane.dc->Pixels().begin()));
    EXPECT_EQ(doc.scene.ZoomTarget(),
              dora->sign->childNodes.FirstObject()->childNodes.FirstObject());
    EXPECT_TRUE(window.upper.Modes().PowerView());
    EXPECT_TRUE(window.lower.Modes().PowerView());
    EXPECT_TRUE(window.lower.Modes().ZoomRectangle());
}

TEST(Refocus, TheUpperPaneWaitsForTheLowerPanesStartUpUnlessThatCannotPaint)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    window.upper.Restart();
    window.lower.Restart();
    EXPECT_FALSE(window.upperPane.queue.Pending());
    ASSERT_TRUE(window.lowerPane.queue.Pending());
    window.lowerPane.queue.Deliver(window.lower, window.lowerPane.dc.get());
    EXPECT_TRUE(window.upperPane.queue.Pending());
    EXPECT_TRUE(window.upperPane.queue.Erase());

    // A lower pane collapsed to no height never paints: the upper pane paints itself.
    window.lowerPane.Resize(window.lower, 400, 0);
    window.upperPane.queue.Clear();
    window.upper.Restart();
    EXPECT_TRUE(window.upperPane.queue.Pending());
    ASSERT_TRUE(window.Flush());
    EXPECT_FALSE(window.upper.Modes().FirstPaintDue());
}

TEST(Wheel, ZoomsTheLowerPaneAboutThePointerInEitherPane)
{
    struct Case {
        const char* name;
        bool upperPane;
        double factor;
    };
    const Case cases[] = {
        { "lower in", false, 1.25 },
        { "lower out", false, 0.5 },
        { "upper in", true, 1.25 },
        { "upper out", true, 0.8 },
    };
    ScopedYear year(2026);
    for (const Case& c : cases) {
        Document doc(kFamily);
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        SceneViewer& pane = c.upperPane ? window.upper : window.lower;
        std::vector<Camera> upperRing;
        for (std::size_t i = 0; i < CameraHistory::kSize; ++i)
            upperRing.push_back(window.upper.History().Entry(i));
        const Camera lowerBefore = window.lower.CurrentCamera();
        const int x = 130;
        const int y = 90;
        const Vec4 world = WorldAt(pane, x, y);
        const Vec4 before = OnPane(window.lower, world);
        // A second point shows the scaling about the first.
        const Vec4 otherWorld = WorldAt(pane, x + 40, y - 30);
        const Vec4 other = OnPane(window.lower, otherWorld);
        window.upperPane.queue.Clear();

        pane.WheelZoom(x, y, c.factor);
        EXPECT_DOUBLE_EQ(window.lower.CurrentCamera().scale, lowerBefore.scale * c.factor)
            << c.name;
        const Vec4 after = OnPane(window.lower, world);
        EXPECT_NEAR(after.x, before.x, 1e-6) << c.name;
        EXPECT_NEAR(after.y, before.y, 1e-6) << c.name;
        const Vec4 otherAfter = OnPane(window.lower, otherWorld);
        EXPECT_NEAR(otherAfter.x - after.x, c.factor * (other.x - before.x), 1e-6) << c.name;
        EXPECT_NEAR(otherAfter.y - after.y, c.factor * (other.y - before.y), 1e-6) << c.name;
        // The upper pane's cameras stay; its telescope follows.
        for (std::size_t i = 0; i < CameraHistory::kSize; ++i)
            EXPECT_EQ(window.upper.History().Entry(i), upperRing[i]) << c.name << " entry " << i;
        EXPECT_TRUE(window.upperPane.queue.Pending()) << c.name;
        EXPECT_EQ(window.lower.History().Entry(1), lowerBefore) << c.name;
    }
}

TEST(Wheel, NothingBehindTheFrontFaceComesInFrontOfIt)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& lower = window.lower;
    const double front = lower.ScreenBox().corners[0].z;
    const Vec4 anchor = Transform(lower.Composite(), doc.scene.Root()->box.corners[1]);
    for (int i = 0; i < 4; ++i)
        lower.WheelZoom(200, 150, 2.0);
    const Vec4 now = Transform(lower.Composite(), doc.scene.Root()->box.corners[1]);
    EXPECT_EQ(lower.ScreenBox().corners[0].z, front);
    EXPECT_EQ(now.z < front, anchor.z < front);
    EXPECT_NEAR(now.z - front, 16.0 * (anchor.z - front), 1e-6);
}

TEST(CameraSteps, BackspaceStepsBackThroughEachZoomAndStopsAtTheOldest)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& lower = window.lower;
    SceneViewer& upper = window.upper;
    std::vector<Camera> seen { lower.CurrentCamera() };

    // Three zooms of three kinds: the wheel, a band in the lower pane, a band in the
    // upper pane (which pushes two cameras in the lower pane).
    lower.WheelZoom(150, 120, 1.5);
    seen.push_back(lower.CurrentCamera());
    lower.PointerDown(kLeftButton, 120, 100);
    lower.PointerMove(kLeftButton, 260, 200);
    lower.PointerUp(0, 260, 200);
    seen.push_back(lower.CurrentCamera());
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.upperPane, upper);
    upper.PointerDown(kLeftButton, 60, 40);
    upper.PointerMove(kLeftButton, 340, 260);
    upper.PointerUp(0, 340, 260);
    seen.push_back(lower.CurrentCamera());
    for (std::size_t i = 1; i < seen.size(); ++i)
        ASSERT_FALSE(seen[i] == seen[i - 1]) << "zoom " << i << " did not zoom";

    // A pan moves the current camera without a new step.
    lower.PanBy(12, -7);
    EXPECT_EQ(lower.CurrentCamera().cx, seen.back().cx + 12.0);
    for (std::size_t i = seen.size() - 1; i-- > 0;) {
        EXPECT_TRUE(lower.StepBack()) << i;
        EXPECT_EQ(lower.CurrentCamera(), seen[i]) << "back to " << i;
    }
    // The start-up view is the oldest stop; the ring does not wrap round.
    const Camera oldest = lower.CurrentCamera();
    EXPECT_FALSE(lower.StepBack());
    EXPECT_EQ(lower.CurrentCamera(), oldest);
    EXPECT_FALSE(upper.StepBack());
}

TEST(CameraSteps, TheRingKeepsNineStepsBack)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& lower = window.lower;
    std::vector<Camera> seen;
    for (int i = 0; i < 12; ++i) {
        lower.WheelZoom(200, 150, 1.1);
        seen.push_back(lower.CurrentCamera());
    }
    for (int back = 1; back <= 9; ++back) {
        ASSERT_TRUE(lower.StepBack()) << back;
        EXPECT_EQ(lower.CurrentCamera(), seen[seen.size() - 1 - std::size_t(back)]) << back;
    }
    EXPECT_FALSE(lower.StepBack());
}

TEST(CameraSteps, RestartGivesTheStartUpPicturesAgain)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    const std::vector<Colour> upperStart(window.upperPane.dc->Pixels().begin(),
                                         window.upperPane.dc->Pixels().end());
    const std::vector<Colour> lowerStart(window.lowerPane.dc->Pixels().begin(),
                                         window.lowerPane.dc->Pixels().end());

    // Zoom, pan, a click that marks a sign and a PowerView rotation of the upper pane.
    window.lower.WheelZoom(50, 60, 3.0);
    window.lower.PanBy(-30, 20);
    window.lower.PointerDown(kLeftButton, 200, 150);
    window.lower.PointerUp(0, 200, 150);
    window.upper.TogglePowerView();
    window.upper.PointerDown(kLeftButton, 2, 2);
    window.upper.PointerUp(0, 2, 2);
    window.upper.PointerDown(kLeftButton, 2, 2);
    window.upper.PointerMove(kLeftButton, 60, 80);
    window.upper.PointerUp(0, 60, 80);
    ASSERT_TRUE(window.Flush());
    ASSERT_NE(window.upper.CurrentCamera().rotY, 0.0);

    window.upper.Restart();
    window.lower.Restart();
    ASSERT_TRUE(window.Flush());
    EXPECT_TRUE(
        std::equal(upperStart.begin(), upperStart.end(), window.upperPane.dc->Pixels().begin()));
    EXPECT_TRUE(
        std::equal(lowerStart.begin(), lowerStart.end(), window.lowerPane.dc->Pixels().begin()));
    EXPECT_EQ(window.upper.CurrentCamera().rotY, 0.0);
    EXPECT_TRUE(window.upper.Modes().PowerView());
    // Back from the start-up view goes to the view before it.
    EXPECT_TRUE(window.lower.StepBack());
}

TEST(CameraSteps, EscapeDropsTheBandAndItsRelease)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& upper = window.upper;
    const Camera before = window.lower.CurrentCamera();
    EXPECT_FALSE(upper.CancelZoomRect());

    upper.PointerDown(kLeftButton, 20, 15);
    upper.PointerMove(kLeftButton, 380, 285);
    ASSERT_TRUE(window.Flush());
    const Colour magenta = Rgb(255, 0, 255);
    ASSERT_GT(CountPixels(*window.upperPane.dc, magenta), 100);
    EXPECT_TRUE(upper.CancelZoomRect());
    upper.PointerMove(kLeftButton, 390, 290);
    upper.PointerUp(0, 390, 290);
    ASSERT_TRUE(window.Flush());
    EXPECT_EQ(window.lower.CurrentCamera(), before);
    EXPECT_EQ(CountPixels(*window.upperPane.dc, magenta), 0);

    // The next band zooms as usual.
    upper.PointerDown(kLeftButton, 20, 15);
    upper.PointerMove(kLeftButton, 380, 285);
    upper.PointerUp(0, 380, 285);
    EXPECT_NE(window.lower.CurrentCamera(), before);
}

TEST(Find, ShowPersonZoomsAsAPowerViewClickAndNamesThePerson)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Person* eva = doc.store->FindPerson("Eva Berg");
    ASSERT_TRUE(window.lower.ShowPerson(*eva));
    EXPECT_EQ(doc.scene.PickedFace(), FirstPanel(eva->sign));
    ASSERT_FALSE(window.lowerPane.status.empty());
    EXPECT_EQ(window.lowerPane.status.back().text, "Eva Berg (born in 1903) - wife");
    EXPECT_EQ(window.lowerPane.status.back().colour, FirstPanel(eva->sign)->fillColour);

    // The same document, clicked on Eva's sign in the upper pane under PowerView.
    Document other(kFamily);
    Window clicked(other);
    ASSERT_TRUE(clicked.Flush());
    Person* otherEva = other.store->FindPerson("Eva Berg");
    clicked.upper.TogglePowerView();
    Window::Repaint(clicked.upperPane, clicked.upper);
    const PixelPoint at = CentreOf(*FirstPanel(otherEva->sign));
    clicked.upper.PointerDown(kLeftButton, at.x, at.y);
    clicked.upper.PointerUp(0, at.x, at.y);
    EXPECT_EQ(window.lower.CurrentCamera(), clicked.lower.CurrentCamera());

    // A person the tree does not show, and the upper pane, move nothing.
    Person* stranger = doc.store->FindOrCreatePerson("Nobody Here");
    const Camera kept = window.lower.CurrentCamera();
    EXPECT_FALSE(window.lower.ShowPerson(*stranger));
    EXPECT_FALSE(window.upper.ShowPerson(*eva));
    EXPECT_EQ(window.lower.CurrentCamera(), kept);
}

// On a family of thousands one click zoom from the fitted view leaves a distant
// relative's sign a few pixels wide: the zoom goes on until the sign fills the pane.
TEST(Find, ShowPersonFillsThePaneWithADistantRelativeOfALargeFamily)
{
    ScopedYear year(2026);
    Document doc(ReadFamilyText(ConnectedFamilyGenerator(3000, 7).Text()));
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    // The last person in the store's order who has a sign and is not the focus member.
    Person* far = nullptr;
    for (const auto& entry : doc.store->persons)
        if (entry->sign != nullptr && entry.get() != doc.store->focus)
            far = entry.get();
    ASSERT_NE(far, nullptr);
    ASSERT_TRUE(window.lower.ShowPerson(*far));
    Window::Repaint(window.lowerPane, window.lower);
    const SignFace* panel = FirstPanel(far->sign);
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (const Vec4& p : panel->box.projected) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_TRUE(right - left >= 200.0 || bottom - top >= 150.0)
        << far->name << "'s panel spans " << right - left << " x " << bottom - top;
    EXPECT_GT(CountPixels(*window.lowerPane.dc, panel->fillColour), 400 * 300 / 5);
}

TEST(Find, PersonAtNamesTheSignUnderThePointerInEitherPane)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Person* carl = doc.store->focus;
    Window::Repaint(window.lowerPane, window.lower);
    const PixelPoint inLower = CentreOf(*FirstPanel(carl->sign));
    Window::Repaint(window.upperPane, window.upper);
    Person* dora = doc.store->FindPerson("Dora Smith");
    const PixelPoint inUpper = CentreOf(*FirstPanel(dora->sign));
    EXPECT_EQ(window.lower.PersonAt(inLower.x, inLower.y), carl);
    EXPECT_EQ(window.upper.PersonAt(inUpper.x, inUpper.y), dora);
    EXPECT_EQ(window.upper.PersonAt(0, 0), nullptr);
}

TEST(Click, WithoutPowerViewNamesTheSignItMarks)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Person* dora = doc.store->FindPerson("Dora Smith");
    Window::Repaint(window.upperPane, window.upper);
    const PixelPoint at = CentreOf(*FirstPanel(dora->sign));
    window.upperPane.status.clear();
    window.upper.PointerDown(kLeftButton, at.x, at.y);
    window.upper.PointerUp(0, at.x, at.y);
    ASSERT_FALSE(window.upperPane.status.empty());
    EXPECT_EQ(window.upperPane.status.back().text, "Dora Smith (born in 1927) - son");
    EXPECT_EQ(doc.scene.PickedFace(), FirstPanel(dora->sign));
}

} // namespace
} // namespace quorvell::testing

namespace quorvell::testing {
namespace {

// After the tree is grown around someone else, finding a person zooms the lower pane onto
// that person's sign, as it does before.
TEST(Find, AfterARefocusZoomsOntoTheFoundSign)
{
    ScopedYear year(2026);
    TemporaryFile clan("");
    {
        std::FILE* out = std::fopen(clan.path.c_str(), "w");
        ASSERT_TRUE(out != nullptr && ConnectedFamily(10000).Write(out));
        std::fclose(out);
    }
    auto store = std::make_unique<FamilyStore>();
    FamilyReader reader(clan.path, *store);
    Document doc(std::move(store));
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    std::vector<Person*> shown;
    for (const auto& entry : doc.store->persons)
        if (entry->sign != nullptr && entry.get() != doc.store->focus)
            shown.push_back(entry.get());
    ASSERT_GT(shown.size(), 100u);
    ASSERT_TRUE(window.lower.ShowPerson(*shown[10]));
    ASSERT_TRUE(window.Flush());

    // The double-click in the lower pane: its first click picks, its release is dropped.
    Window::Repaint(window.lowerPane, window.lower);
    const PixelPoint at = CentreOf(*FirstPanel(shown[10]->sign));
    window.lower.PointerDown(kLeftButton, at.x, at.y);
    window.lower.PointerUp(0, at.x, at.y);
    window.lower.PointerDown(kLeftButton, at.x, at.y);
    BuildSceneAround(doc.scene, *doc.store, shown[10]);
    window.upper.Restart();
    window.lower.Restart();
    window.upper.InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    window.lower.InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    ASSERT_TRUE(window.Flush());

    for (Person* found : { shown[50], shown[shown.size() - 1] }) {
        ASSERT_NE(found->sign, nullptr);
        ASSERT_TRUE(window.lower.ShowPerson(*found)) << found->name;
        ASSERT_TRUE(window.Flush());
        Window::Repaint(window.lowerPane, window.lower);
        const SignFace* panel = FirstPanel(found->sign);
        double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
        for (const Vec4& p : panel->box.projected) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        EXPECT_TRUE(left < 400 && right > 0 && top < 300 && bottom > 0 &&
                    (right - left >= 200.0 || bottom - top >= 150.0))
            << found->name << "'s panel at " << left << ".." << right << " x " << top << ".."
            << bottom;
    }
}

} // namespace
} // namespace quorvell::testing
