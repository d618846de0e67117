// A measuring pass, or a links pass, of the flat lists that repeats the last one leaves
// the renderer and the faces as the node passes would: checked on two scenes of the same
// clan, one through the passes and one through the lists, with the changes in between
// that must make the lists work afresh.

#include "geometry/DrawList.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"
#include "tests/reference/RecursivePasses.h"
#include "tests/support/FamilyFixture.h"
#include "tools/ConnectedFamily.h"
#include "tree/PersonNode.h"
#include "tree/SignFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvell {
namespace {

struct Measured {
    explicit Measured(const std::string& text)
        : store(ReadFamilyText(text))
    {
        BuildScene(scene, *store);
        // Every face in the order of a walk down the tree, to compare face by face.
        std::vector<SceneNode*> pending { scene.Root() };
        while (!pending.empty()) {
            SceneNode* node = pending.back();
            pending.pop_back();
            for (auto* link = node->faces.first; link != nullptr; link = link->next) {
                if (link->object)
                    faces.push_back(link->object.get());
            }
            for (auto* link = node->childNodes.first; link != nullptr; link = link->next) {
                if (link->object)
                    pending.push_back(link->object.get());
            }
        }
        InitBox(renderer.screenBox, 200.0, 150.0, -5000.0, 200.0, 150.0, 5000.0, IdentityMatrix());
    }
    void Measure(bool flat, const Matrix4& view)
    {
        const PassScope measuring = renderer.Enter(PassFlag::Measure);
        renderer.boundsMin = Vec4 { 0.0, 0.0, 0.0, 1.0 };
        renderer.boundsMax = Vec4 { 0.0, 0.0, 0.0, 1.0 };
        Draw(flat, view);
    }
    // The click zoom's projection of a marked face under view, the mark cleared after.
    void Project(bool flat, const Matrix4& view, std::size_t marked)
    {
        faces[marked]->marked = 1;
        scene.FaceFlagsChanged();
        int depth = -1;
        SceneNode* found = nullptr;
        if (flat)
            scene.FlatList()->Project(surface, renderer, view, depth, found, 1, 0);
        else
            recursive_reference::Project(*scene.Root(), surface, renderer, view, depth, found, 1,
                                         0, 0);
        faces[marked]->marked = 0;
        scene.FaceFlagsChanged();
    }
    void Draw(bool flat, const Matrix4& view)
    {
        if (flat) {
            scene.FlatList()->Compose(view, composed);
            scene.FlatList()->Draw(surface, renderer, composed, 0);
        } else {
            recursive_reference::Draw(*scene.Root(), surface, renderer, view, 0);
        }
    }

    std::unique_ptr<FamilyStore> store;
    Scene scene;
    std::vector<Face*> faces;
    Renderer renderer;
    DrawSurface surface;
    DrawList::ComposedView composed;
};

bool Same(const Vec4& a, const Vec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

void ExpectSame(const Measured& a, const Measured& b, const std::string& when)
{
    EXPECT_TRUE(Same(a.renderer.boundsMin, b.renderer.boundsMin)) << when;
    EXPECT_TRUE(Same(a.renderer.boundsMax, b.renderer.boundsMax)) << when;
    EXPECT_TRUE(Same(a.renderer.lastPoint, b.renderer.lastPoint)) << when;
    ASSERT_EQ(a.faces.size(), b.faces.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        const Face& x = *a.faces[i];
        const Face& y = *b.faces[i];
        bool same = x.viewBox.matrix.m == y.viewBox.matrix.m && x.drawn == y.drawn;
        for (std::size_t k = 0; k < 4; ++k)
            same = same && Same(x.box.projected[k], y.box.projected[k]);
        differing += same ? 0 : 1;
    }
    EXPECT_EQ(differing, 0) << when;
}

TEST(MeasureAgain, LeavesWhatTheNodePassesLeave)
{
    const std::string text = ConnectedFamily(300).Text();
    Measured a(text); // through the node passes
    Measured b(text); // through the flat lists
    ASSERT_GT(a.faces.size(), 100u);
    const Matrix4 view = Multiply(TranslationMatrix(200, 150, 0), ScalingMatrix(0.05, 0.05, 0.05));
    const Matrix4 other = Multiply(TranslationMatrix(100, 50, 0), ScalingMatrix(0.2, 0.2, 0.2));
    // A sign panel to anchor on, which records its corner while it is drawn.
    std::size_t anchor = a.faces.size() / 2;
    while (anchor < a.faces.size() && dynamic_cast<SignFace*>(a.faces[anchor]) == nullptr)
        ++anchor;
    ASSERT_LT(anchor, a.faces.size());

    struct Step {
        const char* name;
        std::function<void(Measured&, bool flat)> change;
    };
    auto nothing = [](Measured&, bool) {};
    auto pointAt7 = [](Measured& m, bool) { m.renderer.lastPoint = Vec4 { 7.0, 7.0, 7.0, 1.0 }; };
    const Step steps[] = {
        { "first", nothing },
        { "again", nothing },
        { "in a smaller screen volume",
          [](Measured& m, bool) {
              InitBox(m.renderer.screenBox, 100.0, 75.0, -5000.0, 100.0, 75.0, 5000.0,
                      IdentityMatrix());
          } },
        { "again in it", nothing },
        { "after the recorded point moved", pointAt7 },
        { "after a drawing pass under another view",
          [&other](Measured& m, bool flat) { m.Draw(flat, other); } },
        { "after a projection of a marked face under another view",
          [&other, anchor](Measured& m, bool flat) { m.Project(flat, other, anchor); } },
        { "with an anchor",
          [anchor](Measured& m, bool) {
              m.faces[anchor]->anchor = 1;
              m.scene.FaceFlagsChanged();
          } },
        { "again with the anchor", nothing },
        { "with the anchor, from another recorded point", pointAt7 },
        { "with the anchor, from that point again", pointAt7 },
        { "after the anchor went",
          [anchor](Measured& m, bool) {
              m.faces[anchor]->anchor = 0;
              m.scene.FaceFlagsChanged();
          } },
        // A paint's drawing between two measurings, as in one paint after another.
        { "after a drawing pass under the same view",
          [&view](Measured& m, bool flat) { m.Draw(flat, view); } },
        { "after a drawing pass in another screen volume",
          [&view](Measured& m, bool flat) {
              const Box kept = m.renderer.screenBox;
              InitBox(m.renderer.screenBox, 200.0, 150.0, -5000.0, 200.0, 150.0, 5000.0,
                      IdentityMatrix());
              m.Draw(flat, view);
              m.renderer.screenBox = kept;
          } },
        { "with the anchor back",
          [anchor](Measured& m, bool) {
              m.faces[anchor]->anchor = 1;
              m.scene.FaceFlagsChanged();
          } },
        { "after a drawing pass with the anchor",
          [&view](Measured& m, bool flat) { m.Draw(flat, view); } },
        { "after a drawing pass with the anchor, from another recorded point",
          [&view](Measured& m, bool flat) {
              m.Draw(flat, view);
              m.renderer.lastPoint = Vec4 { 7.0, 7.0, 7.0, 1.0 };
          } },
    };
    for (const Step& step : steps) {
        step.change(a, false);
        step.change(b, true);
        a.Measure(false, view);
        b.Measure(true, view);
        ExpectSame(a, b, step.name);
    }
    // The anchor recorded its corner over the point set before.
    EXPECT_FALSE(Same(b.renderer.lastPoint, Vec4 { 7.0, 7.0, 7.0, 1.0 }));
}

// The anchor's corner drawn alone is what a whole measuring pass records: none (the
// point stays), one anchor, two (the later drawn wins), and a plain face made the anchor,
// which records nothing.
TEST(AnchorCorner, IsWhatTheMeasuringPassRecords)
{
    const std::string text = ConnectedFamily(300).Text();
    Measured a(text); // measured whole, through the node passes
    Measured b(text); // the anchors alone, through the flat lists
    for (Measured* m : { &a, &b }) {
        auto* plain = new BoxFace(1.0, 1.0, 0.0, 2.0, 2.0, 0.0, IdentityMatrix());
        m->scene.Root()->faces.InsertLast(plain);
        m->faces.push_back(plain);
    }
    const std::size_t plain = a.faces.size() - 1;
    std::vector<std::size_t> panels;
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        if (dynamic_cast<SignFace*>(a.faces[i]) != nullptr)
            panels.push_back(i);
    }
    ASSERT_GT(panels.size(), 10u);
    const std::size_t first = panels[2];
    const std::size_t second = panels[panels.size() - 3];
    const Matrix4 view = Multiply(TranslationMatrix(200, 150, 0), ScalingMatrix(0.05, 0.05, 0.05));
    struct Row {
        const char* name;
        std::vector<std::size_t> anchors;
    };
    const Row rows[] = {
        { "no anchor", {} },
        { "one panel", { first } },
        { "two panels", { first, second } },
        { "the plain face", { plain } },
        { "the plain face and a panel", { plain, second } },
    };
    for (const Row& row : rows) {
        for (Measured* m : { &a, &b }) {
            for (Face* face : m->faces)
                face->anchor = 0;
            for (std::size_t i : row.anchors)
                m->faces[i]->anchor = 1;
            m->scene.FaceFlagsChanged();
            m->renderer.lastPoint = Vec4 { 7.0, 7.0, 7.0, 1.0 };
        }
        a.Measure(false, view);
        {
            const PassScope measuring = b.renderer.Enter(PassFlag::Measure);
            b.scene.FlatList()->DrawAnchors(b.surface, b.renderer, view, 0);
        }
        EXPECT_TRUE(Same(a.renderer.lastPoint, b.renderer.lastPoint)) << row.name;
    }
    // The rows did record: the panel anchored last moved the point.
    EXPECT_FALSE(Same(b.renderer.lastPoint, Vec4 { 7.0, 7.0, 7.0, 1.0 }));
}

// The links pass of the flat lists draws the lines of the one before again when nothing
// they are worked out from has moved: through a table of drawings (by the lists, by the
// tree itself, or none) under two views, each followed by a links pass onto a pane of its
// own, the lines and the point they leave recorded must be the node passes'.
TEST(LinksAgain, AreTheNodePassesLines)
{
    const std::string text = ConnectedFamily(300).Text();
    Measured a(text); // through the node passes
    Measured b(text); // through the flat lists
    const Matrix4 view = Multiply(TranslationMatrix(200, 150, 0), ScalingMatrix(0.05, 0.05, 0.05));
    const Matrix4 other = Multiply(TranslationMatrix(100, 50, 0), ScalingMatrix(0.2, 0.2, 0.2));
    const Matrix4 third = Multiply(TranslationMatrix(150, 100, 0), ScalingMatrix(0.1, 0.1, 0.1));
    enum class By { Lists, Projecting, Nothing };
    struct Step {
        const char* name;
        const Matrix4* view;
        By by;
    };
    const Step steps[] = {
        { "drawn", &view, By::Lists },
        { "again", &view, By::Nothing },
        { "drawn under another view", &other, By::Lists },
        { "drawn back", &view, By::Lists },
        { "after a projection under the other view", &view, By::Projecting },
        { "drawn by the lists after it", &view, By::Lists },
        { "again after that", &view, By::Nothing },
        // The two panes' views in turn.
        { "drawn under the other view once more", &other, By::Lists },
        { "and back", &view, By::Lists },
        { "and under the other view again", &other, By::Lists },
        { "and back again", &view, By::Lists },
        { "drawn under a third view", &third, By::Lists },
        { "and back once more", &view, By::Lists },
    };
    const DeviceContext blank(400, 300);
    for (const Step& step : steps) {
        if (step.by == By::Lists) {
            a.Draw(false, *step.view);
            b.Draw(true, *step.view);
        } else if (step.by == By::Projecting) {
            // The projection moves no corner that lines are drawn from.
            a.Project(false, other, a.faces.size() / 2);
            b.Project(true, other, b.faces.size() / 2);
        }
        DeviceContext dcA(400, 300);
        DeviceContext dcB(400, 300);
        DrawSurface surfaceA { &dcA };
        DrawSurface surfaceB { &dcB };
        {
            const PassScope recordingA = a.renderer.Enter(PassFlag::RecordPoint);
            const PassScope recordingB = b.renderer.Enter(PassFlag::RecordPoint);
            recursive_reference::DrawLinks(*a.scene.Root(), surfaceA, a.renderer, *step.view, 0);
            b.scene.FlatList()->DrawLinks(surfaceB, b.renderer);
        }
        const auto pixels = dcA.Pixels();
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), dcB.Pixels().begin())) << step.name;
        EXPECT_FALSE(std::equal(pixels.begin(), pixels.end(), blank.Pixels().begin()))
            << step.name << ": no lines to compare";
        EXPECT_TRUE(Same(a.renderer.lastPoint, b.renderer.lastPoint)) << step.name;
    }
}

} // namespace
} // namespace quorvell
