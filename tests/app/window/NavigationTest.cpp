// Finding one's way in the window: a double click or the sign's menu grows the tree
// around a person (as --dump-scene --focus does), Back and Forward, Find, the wheel
// over either pane and the pane keys, in every document window on its own.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/FindDialog.h"
#include "app/MainFrame.h"
#include "app/PersonSearch.h"
#include "app/Resources.h"
#include "family/FamilyReader.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"
#include "tools/ConnectedFamily.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <unordered_map>
#include <vector>

namespace quorvell {

namespace {

// Names with accents and a hyphen, and a person no one is related to.
constexpr const char* kFamily =
    "Anna Berg\n- female\n- born 1901\n- married Olof Östling on 1925\n\n"
    "Olof Östling\n- born 1899\n\n"
    "Karin Östling\n- born 1927\n- father Olof Östling\n- mother Anna Berg\n\n"
    "Maria Sołowiej\n- born 1930\n\n"
    "Jean-Luc Aho\n- born 1960\n\n";

// Returns a copy, so a picture kept from before a change can be compared with the pane after it
// has painted again.
std::vector<Colour> Pixels(const CArboluxView& pane)
{
    const auto pixels = pane.Context()->Pixels();
    return std::vector<Colour>(pixels.begin(), pixels.end());
}

// The scene as --dump-scene lists it: for each sign its kind, record index, corners.
QStringList SceneRows(const Scene& scene, const FamilyStore& store)
{
    // Signs point at their records while the dump gives record numbers, so both kinds of record
    // are first mapped from address to index in the store.
    std::unordered_map<const Person*, int> persons;
    for (std::size_t i = 0; i < store.persons.size(); ++i) {
        persons.emplace(store.persons[i].get(), int(i));
    }
    std::unordered_map<const Union*, int> unions;
    for (std::size_t i = 0; i < store.unions.size(); ++i) {
        unions.emplace(store.unions[i].get(), int(i));
    }
    QStringList rows;
    for (const PlacedSign& sign : SignsInDrawOrder(scene)) {
        // Seventeen significant digits tell any two doubles apart, so equal rows mean equal
        // corners, not merely close ones. The order of the fields must stay the same as in
        // DumpedRows. A sign without a person counts as a union, and at() throws if its record is
        // not in the store.
        rows.append(
            QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(sign.person != nullptr ? QStringLiteral("person") : QStringLiteral("union"))
                .arg(sign.person != nullptr ? persons.at(sign.person) : unions.at(sign.union_))
                .arg(sign.min.x, 0, 'g', 17)
                .arg(sign.min.y, 0, 'g', 17)
                .arg(sign.min.z, 0, 'g', 17)
                .arg(sign.max.x, 0, 'g', 17)
                .arg(sign.max.y, 0, 'g', 17)
                .arg(sign.max.z, 0, 'g', 17));
    }
    return rows;
}

// Turns the program's JSON into rows of the same form as SceneRows. Empty or unreadable input
// gives an empty list, not an error, so callers have to check that rows came back.
QStringList DumpedRows(const QByteArray& json)
{
    QStringList rows;
    const QJsonArray signs =
        QJsonDocument::fromJson(json).object().value(QStringLiteral("signs")).toArray();
    for (const QJsonValue& value : signs) {
        const QJsonObject sign = value.toObject();
        // The kind is also the key of the index: a sign whose kind is "person" has its record
        // number under "person", one whose kind is "union" under "union".
        const QString kind = sign.value(QStringLiteral("kind")).toString();
        const QJsonArray min = sign.value(QStringLiteral("min")).toArray();
        const QJsonArray max = sign.value(QStringLiteral("max")).toArray();
        rows.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                        .arg(kind)
                        .arg(sign.value(kind).toInt())
                        .arg(min[0].toDouble(), 0, 'g', 17)
                        .arg(min[1].toDouble(), 0, 'g', 17)
                        .arg(min[2].toDouble(), 0, 'g', 17)
                        .arg(max[0].toDouble(), 0, 'g', 17)
                        .arg(max[1].toDouble(), 0, 'g', 17)
                        .arg(max[2].toDouble(), 0, 'g', 17));
    }
    return rows;
}

// Gives the program's standard output, or nothing if it did not start, ran longer than a minute or
// ended with an exit code other than 0.
QByteArray RunDump(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUORVELL_EXECUTABLE), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return process.readAllStandardOutput();
}

// The delta counts eighths of a degree, 120 for one notch of a common wheel; positive zooms in
// here. sendEvent delivers at once and leaves the event with the caller, so the pane has handled
// it when this returns.
void Wheel(CArboluxView& pane, QPoint at, int delta)
{
    const QPointF global = pane.mapToGlobal(QPointF(at));
    QWheelEvent event(QPointF(at), global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&pane, &event);
}

// Undoes the viewer's transform for a pane pixel at depth 0. Both panes show one scene through
// transforms of their own, so a world point taken from one pane can be followed in the other.
Vec4 WorldAt(const SceneViewer& viewer, QPoint at)
{
    return Transform(Inverse(viewer.Composite()), Vec4 { double(at.x()), double(at.y()), 0.0, 1.0 });
}

// Copies every slot of the history, so a comparison also notices a changed entry that is not the
// current camera.
std::vector<Camera> Ring(const SceneViewer& viewer)
{
    std::vector<Camera> ring;
    for (std::size_t i = 0; i < CameraHistory::kSize; ++i) {
        ring.push_back(viewer.History().Entry(i));
    }
    return ring;
}

} // namespace

// Drives the panes through real mouse, key and wheel events and checks the focus, cameras and
// pixels that result. Person pointers are kept across changes of focus, because the records stay
// in the store while the tree around them is grown anew. Points on signs do not last that way:
// they have to be worked out again from SignCentre after each new tree.
class NavigationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Walks the history as Ingrid, Gustaf, back to Ingrid, forward to Gustaf, back again, then
    // Maria. Each step checks the focus or what Back and Forward offer, and the first Back must
    // also restore both pictures exactly.
    void doubleClickGrowsTheTreeAroundThePersonAndBackForwardWalkTheHistory()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        CChildFrame& frame = started.Frame();
        CArboluxDoc& document = frame.Document();
        Person* ingrid = document.GetStore()->focus;
        const std::vector<Colour> upperStart = Pixels(*frame.Pane(0));
        const std::vector<Colour> lowerStart = Pixels(*frame.Pane(1));
        QVERIFY(!main.Action(kCmdBack)->isEnabled());

        Person* gustaf = document.GetStore()->FindPerson("Gustaf Tallqvist");
        QVERIFY(gustaf != nullptr);
        // In pixels of the upper pane as its camera stands now, so it is taken just before the
        // click.
        const QPoint at = SignCentre(*frame.Pane(0), *gustaf);
        QTest::mouseDClick(frame.Pane(0), Qt::LeftButton, {}, at);
        Settle(*started.app);

        QCOMPARE(document.GetStore()->focus, gustaf);
        QCOMPARE(frame.windowTitle(), QStringLiteral("Gustaf Tallqvist"));
        QVERIFY(main.windowTitle().endsWith(QStringLiteral("Gustaf Tallqvist")));
        // The panes started over on the new tree: the lower one shows Gustaf's sign.
        QCOMPARE(frame.Pane(0)->viewer.Root(), document.GetScene().Root());
        QCOMPARE(document.GetScene().PickedFace(), SignPanelOf(gustaf));
        // A fresh process grows the tree around Gustaf straight from the file. The tree regrown in
        // the window must equal it sign by sign, in the same order, so nothing of Ingrid's tree
        // may linger.
        const QStringList dumped =
            DumpedRows(RunDump({ "--dump-scene", "--focus", "Gustaf Tallqvist",
                                 QString::fromStdString(ExampleFamilyFile()) }));
        // Two empty lists would compare equal, so a failed dump has to be caught first.
        QVERIFY(dumped.size() > 40);
        QCOMPARE(SceneRows(document.GetScene(), *document.GetStore()), dumped);

        QVERIFY(main.Action(kCmdBack)->isEnabled());
        QVERIFY(!main.Action(kCmdForward)->isEnabled());
        main.Action(kCmdBack)->trigger();
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus, ingrid);
        QCOMPARE(frame.windowTitle(), QStringLiteral("Ingrid Tallqvist"));
        QVERIFY(Pixels(*frame.Pane(0)) == upperStart);
        QVERIFY(Pixels(*frame.Pane(1)) == lowerStart);
        // Ingrid is where the history starts, so Back is off again.
        QVERIFY(!main.Action(kCmdBack)->isEnabled());

        // The keyboard form of Forward, sent to the main window and not to a pane.
        QTest::keyClick(&main, Qt::Key_Right, Qt::AltModifier);
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus, gustaf);

        // A new person after going back drops what lay ahead.
        QTest::keyClick(&main, Qt::Key_Left, Qt::AltModifier);
        Person* maria = document.GetStore()->FindPerson("Maria Sołowiej");
        // The history held Ingrid and Gustaf with Ingrid current. Maria takes Gustaf's place, so
        // Forward is off and one Back leads to Ingrid. The focus changes within the call, so no
        // settling is needed to read it.
        main.ShowTreeAround(document, maria);
        QCOMPARE(document.GetStore()->focus, maria);
        QVERIFY(!main.Action(kCmdForward)->isEnabled());
        main.Action(kCmdBack)->trigger();
        QCOMPARE(document.GetStore()->focus, ingrid);
    }

    void signMenuOffersTheTreeAroundItsPerson()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CChildFrame& frame = started.Frame();
        CArboluxDoc& document = frame.Document();
        Person* gustaf = document.GetStore()->FindPerson("Gustaf Tallqvist");
        CArboluxView& upper = *frame.Pane(0);

        // No sign lies in the corner, and then there is no menu at all, not an empty one.
        QVERIFY(upper.SignMenu(QPoint(0, 0)) == nullptr);
        // The menu belongs to the caller, which is why it goes straight into a unique_ptr.
        std::unique_ptr<QMenu> menu(upper.SignMenu(SignCentre(upper, *gustaf)));
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().size(), 2);
        QAction* show = menu->actions().front();
        QCOMPARE(show->text(), QStringLiteral("Show Tree Around Gustaf Tallqvist"));
        QCOMPARE(menu->actions().back()->text(), QStringLiteral("Set as Home Person"));
        show->trigger();
        QCOMPARE(document.GetStore()->focus, gustaf);

        // The focus member's own sign offers nothing new.
        Settle(*started.app);
        // The tree was regrown, so the sign's centre is worked out anew. The entry for the tree
        // stays in the menu but is disabled.
        std::unique_ptr<QMenu> own(upper.SignMenu(SignCentre(upper, *gustaf)));
        QVERIFY(own != nullptr && !own->actions().front()->isEnabled());
    }

    void newWindowsShareTheFocusAndKeepTheirOwnViews()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        main.Action(kCmdWindowNew)->trigger();
        Settle(*started.app);
        CChildFrame& first = started.Frame(0);
        CChildFrame& second = started.Frame(1);
        CArboluxDoc& document = first.Document();
        // One document behind both windows: a change of focus made through it reaches both.
        QCOMPARE(&second.Document(), &document);
        main.Action(kCmdWindowTile)->trigger(); // both in sight, so both paint

        Person* gustaf = document.GetStore()->FindPerson("Gustaf Tallqvist");
        main.ShowTreeAround(document, gustaf);
        Settle(*started.app);
        // The number after the colon appears once a document has more than one window; with a
        // single window the title is the bare name.
        QCOMPARE(first.windowTitle(), QStringLiteral("Gustaf Tallqvist:1"));
        QCOMPARE(second.windowTitle(), QStringLiteral("Gustaf Tallqvist:2"));
        // All four panes must have taken the root of the new tree and painted it, not just those
        // of the active window.
        for (const CChildFrame* frame : { &first, &second }) {
            for (int row = 0; row < 2; ++row) {
                QCOMPARE(frame->Pane(row)->viewer.Root(), document.GetScene().Root());
                QVERIFY(!frame->Pane(row)->viewer.Modes().FirstPaintDue());
            }
        }

        // A zoom in one window leaves the other's cameras alone.
        const Camera kept = second.Pane(1)->viewer.CurrentCamera();
        // The camera kept above is a copy, so it still holds the old view if the second window's
        // viewer should change.
        QTest::keyClick(first.Pane(1), Qt::Key_Plus);
        QVERIFY(!(first.Pane(1)->viewer.CurrentCamera() == kept));
        QVERIFY(second.Pane(1)->viewer.CurrentCamera() == kept);
    }

    // The wheel acts on the lower pane's camera whichever pane it is turned over. What has to stay
    // in place is the world point under the pointer, as the lower pane shows it.
    void wheelOverEitherPaneZoomsTheLowerPaneAboutThePointer()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CChildFrame& frame = started.Frame();
        for (int row = 0; row < 2; ++row) {
            CArboluxView& pane = *frame.Pane(row);
            SceneViewer& lower = frame.Pane(1)->viewer;
            const std::vector<Camera> upperRing = Ring(frame.Pane(0)->viewer);
            // Off the middle on purpose: a zoom about the pane's centre would shift this point and
            // fail the test.
            const QPoint at(pane.width() / 3, pane.height() / 4);
            // Read through the camera of the pane under the pointer, then followed through the
            // lower pane's transform before and after the zoom. For the upper pane those are two
            // different cameras.
            const Vec4 world = WorldAt(pane.viewer, at);
            const Vec4 before = Transform(lower.Composite(), world);
            const double scale = lower.CurrentCamera().scale;

            Wheel(pane, at, 240); // two notches in
            // Each notch multiplies the scale by 1.25, so two make 1.5625 times the old one.
            QCOMPARE(lower.CurrentCamera().scale, scale * 1.25 * 1.25);
            const Vec4 after = Transform(lower.Composite(), world);
            // The point goes through an inverse and two transforms, so a millionth of a pixel is
            // allowed for rounding.
            QVERIFY2(std::abs(after.x - before.x) < 1e-6 && std::abs(after.y - before.y) < 1e-6,
                     qPrintable(QStringLiteral("pane %1 moved the point").arg(row)));
            QVERIFY(Ring(frame.Pane(0)->viewer) == upperRing);
            // One notch out divides by 1.25 and leaves 1.25 of the starting scale. The second pass
            // therefore begins with a zoomed lower pane, which is why the scale is read anew in
            // each pass.
            Wheel(pane, at, -120);
            QCOMPARE(lower.CurrentCamera().scale, scale * 1.25);
            Settle(*started.app);
        }
    }

    // Keys and the wheel are given to either pane in turn, but the camera checked is the lower
    // pane's throughout.
    void paneKeysPanZoomStepBackAndStartOver()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CChildFrame& frame = started.Frame();
        CArboluxView& upper = *frame.Pane(0);
        CArboluxView& lowerPane = *frame.Pane(1);
        SceneViewer& lower = lowerPane.viewer;
        const std::vector<Colour> upperStart = Pixels(upper);
        const std::vector<Colour> lowerStart = Pixels(lowerPane);
        // The views Backspace is expected to walk through, oldest first: the start, the wheel,
        // "+", the rectangle after its pan, and "-".
        std::vector<Camera> seen { lower.CurrentCamera() };

        // Three zooms: the wheel, "+" and a zoom rectangle dragged in the lower pane.
        Wheel(lowerPane, QPoint(40, 30), 120);
        seen.push_back(lower.CurrentCamera());
        QTest::keyClick(&upper, Qt::Key_Plus);
        seen.push_back(lower.CurrentCamera());
        // A rectangle of 100 by 70 pane pixels. It is a small part of the pane, so fitting it has
        // to more than double the scale.
        QTest::mousePress(&lowerPane, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&lowerPane, QPoint(120, 90));
        QTest::mouseRelease(&lowerPane, Qt::LeftButton, {}, QPoint(120, 90));
        QVERIFY(lower.CurrentCamera().scale > 2.0 * seen[2].scale);
        Settle(*started.app);

        // Right shows more of the right: the picture moves left by an eighth, in place.
        const double cx = lower.CurrentCamera().cx;
        QTest::keyClick(&lowerPane, Qt::Key_Right);
        // The step is a whole number of pixels: width / 8 is an integer division, so a pane 403
        // pixels wide moves by 50, not 50.375.
        QCOMPARE(lower.CurrentCamera().cx, cx - double(lowerPane.width() / 8));
        // Recorded only after the pan, since a pan changes the current view and adds no step of
        // its own. Stepping back from "-" must land on the panned view, not on the one the
        // rectangle gave.
        seen.push_back(lower.CurrentCamera());
        // If two neighbouring views were equal, the loop below could not tell a step back from a
        // key that did nothing.
        QVERIFY(!(seen[3] == seen[2]) && !(seen[2] == seen[1]) && !(seen[1] == seen[0]));
        QTest::keyClick(&lowerPane, Qt::Key_Minus);
        QCOMPARE(lower.CurrentCamera().scale, seen[3].scale / 1.25);
        seen.push_back(lower.CurrentCamera());

        // Backspace goes back zoom by zoom to the start-up view, and no further.
        for (int i = int(seen.size()) - 2; i >= 0; --i) {
            // The last of the five views is the current one, so the loop starts at index 3 and
            // needs four key presses to reach index 0.
            QTest::keyClick(&upper, Qt::Key_Backspace);
            QVERIFY2(lower.CurrentCamera() == seen[std::size_t(i)], qPrintable(QString::number(i)));
        }
        // With no earlier view left, the key must leave the start-up camera as it is.
        QTest::keyClick(&upper, Qt::Key_Backspace);
        QVERIFY(lower.CurrentCamera() == seen[0]);

        // Home: both panes' start-up pictures, pixel for pixel.
        Wheel(upper, QPoint(60, 50), 360);
        QTest::keyClick(&lowerPane, Qt::Key_Down);
        Settle(*started.app);
        // Makes sure there is something to undo; otherwise Home could pass without doing anything.
        QVERIFY(Pixels(lowerPane) != lowerStart);
        QTest::keyClick(&lowerPane, Qt::Key_Home);
        Settle(*started.app);
        QVERIFY(Pixels(upper) == upperStart);
        QVERIFY(Pixels(lowerPane) == lowerStart);
    }

    // Checks the search by itself first, then the dialog, on one store, so that the labels of both
    // can be compared with the same persons.
    void findFoldsCaseAndAccentsAndTellsNamesakesApart()
    {
        const FamilyFile family(kFamily);
        QVERIFY(family.written);
        const QString& path = family.path;
        FamilyStore store;
        FamilyReader reader(path.toStdString(), store);
        // A family file names each person once; a store filled otherwise may hold
        // namesakes, such as a second Anna Berg.
        store.persons.push_back(std::make_unique<Person>("Anna Berg"));
        store.persons.back()->birthDate = "1950";
        // Made after the namesake and her birth date are in the store, so both Anna Bergs are
        // there to be told apart.
        const PersonSearch search(store);

        // Each typed word has to begin some word of the name, in any order: "karin o" finds Karin
        // Östling by "Karin" and the O of Östling. The hyphen begins a new word, hence "luc". The
        // ł of Sołowiej has no Unicode decomposition, so stripping accents alone would not make
        // "solo" match. A name that occurs once is its own label; namesakes get the birth year
        // added. Blank input matches no one, rather than everyone.
        const struct {
            const char* typed;
            QStringList labels;
        } cases[] = {
            { "ostling", { "Karin Östling", "Olof Östling" } },
            { "ÖSTL", { "Karin Östling", "Olof Östling" } },
            { "karin o", { "Karin Östling" } },
            { "ostling karin", { "Karin Östling" } },
            { "solo", { "Maria Sołowiej" } },
            { "luc", { "Jean-Luc Aho" } },
            { "anna", { "Anna Berg (born 1901)", "Anna Berg (born 1950)" } },
            { "tling", {} }, // from the start of a word only
            { "  ", {} },
        };
        for (const auto& c : cases) {
            QStringList labels;
            for (const PersonSearch::Entry* entry :
                 search.Matches(QString::fromUtf8(c.typed), 50)) {
                labels.append(entry->label);
            }
            QVERIFY2(labels == c.labels,
                     qPrintable(QString::fromUtf8(c.typed) + ": " + labels.join(", ")));
        }
        // The label of a namesake picks that one.
        Person* younger = search.Resolve(QStringLiteral("Anna Berg (born 1950)"));
        QVERIFY(younger != nullptr && younger->birthDate == "1950");
        QCOMPARE(search.Resolve(QStringLiteral("Anna Berg (born 1901)"))->birthDate,
                 std::string("1901"));
        // Text that fits no label gives null, not the nearest name.
        QCOMPARE(search.Resolve(QStringLiteral("nobody")), nullptr);

        // The dialog: typing fills the completion, Enter chooses.
        CFindDialog dialog(store, nullptr);
        dialog.show();
        // Typed key by key, so the field reacts as it does to a user.
        QTest::keyClicks(dialog.Field(), QStringLiteral("anna"));
        QCOMPARE(dialog.Completions(),
                 (QStringList { "Anna Berg (born 1901)", "Anna Berg (born 1950)" }));
        // The list tells them apart by years and parents, and names the relation.
        dialog.Field()->clear();
        QTest::keyClicks(dialog.Field(), QStringLiteral("ostling"));
        // The relation is told from Anna Berg's side: Olof is her husband, Karin her child. Years
        // without a death date end in an open dash, and the parents are named only where the file
        // gives them.
        QCOMPARE(dialog.CompletionRows(),
                 (QStringList { "Karin Östling (1927-), child of Olof Östling and Anna Berg - "
                                "son", // no gender line: a man
                                "Olof Östling (1899-) - husband" }));
        // Typed keys are added to what the field holds, so it is emptied before each new search.
        dialog.Field()->clear();
        QTest::keyClicks(dialog.Field(), QStringLiteral("anna"));
        // The full label, year included, has to lead to the younger Anna Berg when Enter is
        // pressed.
        dialog.Field()->setText(QStringLiteral("Anna Berg (born 1950)"));
        QTest::keyClick(dialog.Field(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Chosen(), younger);

        // A dialog of its own, since the first has been accepted. Enter on a text without a match
        // must leave it open with no one chosen.
        CFindDialog none(store, nullptr);
        none.show();
        QTest::keyClicks(none.Field(), QStringLiteral("zzz"));
        QTest::keyClick(none.Field(), Qt::Key_Return);
        QVERIFY(none.isVisible());
        QCOMPARE(none.Chosen(), nullptr);
    }

    // A person's sign pointer decides the case: set, the person stands in the present tree and the
    // view moves there; null, a new tree has to be grown.
    void foundPersonIsZoomedOntoWhenShownElseTheTreeGrowsAroundThem()
    {
        const FamilyFile family(kFamily);
        QVERIFY(family.written);
        const QString& path = family.path;
        StartedApp started = StartApp(path.toStdString());
        CMainFrame& main = started.Main();
        CChildFrame& frame = started.Frame();
        CArboluxDoc& document = frame.Document();
        Person* karin = document.GetStore()->FindPerson("Karin Östling");
        QVERIFY(karin->sign != nullptr);

        main.ShowFoundPerson(frame, karin);
        QCOMPARE(document.GetScene().PickedFace(), SignPanelOf(karin));
        // Showing someone who is already in the tree picks the sign but must not move the focus.
        QCOMPARE(document.GetStore()->focus->name, std::string("Anna Berg"));
        QCOMPARE(main.MessagePane()->text(), QStringLiteral("Karin Östling (born in 1927) - son"));

        Person* jean = document.GetStore()->FindPerson("Jean-Luc Aho");
        QVERIFY(jean->sign == nullptr); // not related to anyone
        // Jean-Luc has no relatives in the file, so he cannot appear in Anna's tree. The focus
        // moves to him, and his sign is picked in the new tree.
        main.ShowFoundPerson(frame, jean);
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus, jean);
        QCOMPARE(document.GetScene().PickedFace(), SignPanelOf(jean));
    }

    // The option is tried three ways: for a snapshot, for the viewer in a process of its own, and
    // in this process, where the document can be looked into.
    void focusOptionStartsTheViewerAroundThePerson()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString examples =
            QFileInfo(QString::fromStdString(ExampleFamilyFile())).absolutePath();
        // Runs the program in the examples' folder, so the bare file name resolves, and returns
        // the exit code with what was written to standard error. An empty focus list leaves the
        // option out.
        auto snapshot = [&](const QStringList& focus, const QString& name) {
            QProcess process;
            process.setWorkingDirectory(examples);
            process.start(QStringLiteral(QUORVELL_EXECUTABLE),
                          QStringList { "--snapshot", folder.filePath(name) } + focus +
                              QStringList { "MyFamily.txt" });
            process.waitForFinished(60000);
            return std::make_pair(process.exitCode(),
                                  QString::fromLocal8Bit(process.readAllStandardError()));
        };
        QCOMPARE(snapshot({}, QStringLiteral("ingrid.png")).first, 0);
        QCOMPARE(snapshot({ "--focus", "Gustaf Tallqvist" }, QStringLiteral("gustaf.png")).first,
                 0);
        // Shows that the option changed the picture. Two images that both failed to load would be
        // null and compare equal, so that fails here as well.
        QVERIFY(QImage(folder.filePath(QStringLiteral("ingrid.png"))) !=
                QImage(folder.filePath(QStringLiteral("gustaf.png"))));
        // The option wants the whole name. A first name alone ends the program with exit code 2
        // and a message, where the Find dialog would accept it as the start of a match.
        const auto unknown = snapshot({ "--focus", "Gustaf" }, QStringLiteral("none.png"));
        QCOMPARE(unknown.first, 2);
        QVERIFY2(unknown.second.contains(QStringLiteral("No person is named \"Gustaf\"")),
                 qPrintable(unknown.second));
        // The name is checked before any picture is written.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("none.png"))));

        // The viewer itself stops before it shows a window.
        QProcess viewer;
        viewer.setWorkingDirectory(examples);
        viewer.start(QStringLiteral(QUORVELL_EXECUTABLE), { "--focus", "Gustaf", "MyFamily.txt" });
        // A viewer that opened its window would go on running, so ending within the minute is part
        // of the check.
        QVERIFY(viewer.waitForFinished(60000));
        QCOMPARE(viewer.exitCode(), 2);

        // In process: the document starts with Gustaf, and Back has nowhere to go.
        ModalAnswerer modals;
        CArboluxApp app(ErrorReport::MessageBox);
        QVERIFY(app.InitInstance(ExampleFamilyFile(), std::string("Gustaf Tallqvist")));
        Settle(app);
        QCOMPARE(app.Documents().front()->GetStore()->focus->name, std::string("Gustaf Tallqvist"));
        // The starting person is the first entry of the history, not a step away from the file's
        // own first person.
        QVERIFY(!app.Documents().front()->CanGoBack());
    }

    // In the window: find someone, grow the tree around them (as a double click on their
    // sign does), then find others: the lower pane zooms onto each one's sign.
    void findAfterARefocusZoomsOntoTheFoundSign()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("clan.txt"));
        std::FILE* out = std::fopen(path.toLocal8Bit().constData(), "w");
        QVERIFY(out != nullptr);
        // The result is kept and checked only after fclose, so the file is closed even when
        // writing failed.
        const bool written = ConnectedFamily(10000).Write(out);
        std::fclose(out);
        QVERIFY(written);
        StartedApp started = StartApp(path.toStdString());
        CMainFrame& main = started.Main();
        CChildFrame& frame = started.Frame();
        CArboluxDoc& document = frame.Document();
        CArboluxView& lower = *frame.Pane(1);
        // Everyone who has a sign in the first tree, apart from its centre. The pointers are used
        // again after the change of focus.
        std::vector<Person*> shown;
        for (const auto& entry : document.GetStore()->persons)
            if (entry->sign != nullptr && entry.get() != document.GetStore()->focus)
                shown.push_back(entry.get());
        QVERIFY(shown.size() > 1000);
        const auto filled = [&](const Person& person) {
            // Called for its effect, not its result: the projected corners are stored in the
            // signs, which both panes share, so they may still be those of the upper pane.
            lower.viewer.PersonAt(0, 0); // this pane's projected corners
            const Face* panel = SignPanelOf(&person);
            if (panel == nullptr)
                return false;
            // An empty box turned inside out, so the first corner replaces all four bounds.
            double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
            for (const Vec4& p : panel->box.projected) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            const double w = lower.width();
            const double h = lower.height();
            // The sign must overlap the pane and span at least half its width or half its height.
            // In a pane 800 wide, a sign from 150 to 600 passes with 450; the same sign from 850
            // to 1300 is large enough but out of sight.
            return left < w && right > 0 && top < h && bottom > 0 &&
                (right - left >= w / 2 || bottom - top >= h / 2);
        };
        // Taken from the list by position, a third of the way in and later the middle and the end,
        // so the three lie apart in the file.
        Person* first = shown[shown.size() / 3];
        main.ShowFoundPerson(frame, first);
        Settle(*started.app);
        QVERIFY(filled(*first));
        // What a double click on the sign does.
        main.ShowTreeAround(document, first);
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus, first);
        for (Person* next : { shown[shown.size() / 2], shown.back() }) {
            // They were chosen from the old tree. Without a sign in the new one, Find would grow
            // another tree instead of zooming, and the case meant here would not be tested.
            QVERIFY(next->sign != nullptr);
            main.ShowFoundPerson(frame, next);
            Settle(*started.app);
            QVERIFY2(filled(*next), next->name.c_str());
        }
    }

    // Set as Home Person: the file opens around that person from then on (the settings
    // of the tests are private), and --focus still goes first.
    void homePersonIsRememberedPerFile()
    {
        // One file serves all three starts, because the home person is remembered for the file.
        const FamilyFile family(kFamily);
        QVERIFY(family.written);
        const QString& path = family.path;
        {
            // This application ends with the block, so the next one can know the home person only
            // from the saved settings.
            StartedApp started = StartApp(path.toStdString());
            CArboluxDoc& document = started.Frame().Document();
            // With nothing remembered yet, the tree starts from the first person in the file.
            QCOMPARE(document.GetStore()->focus->name, std::string("Anna Berg"));
            // The command takes the person in focus, so Karin is brought there first.
            document.ShowTreeAround(document.GetStore()->FindPerson("Karin Östling"));
            Settle(*started.app);
            QVERIFY(started.Main().Action(kCmdSetHomePerson)->isEnabled());
            started.Main().Action(kCmdSetHomePerson)->trigger();
            QVERIFY(started.Main().MessagePane()->text().startsWith(
                QStringLiteral("Karin Östling is the home person of family.txt")));
        }
        {
            StartedApp started = StartApp(path.toStdString());
            // No name was given at this start, so Karin can only come from the setting.
            QCOMPARE(started.Frame().Document().GetStore()->focus->name, std::string("Karin Östling"));
        }
        ModalAnswerer modals;
        CArboluxApp app(ErrorReport::MessageBox);
        // The name given at the start wins over the remembered Karin. Olof is neither the first
        // person of the file nor the home person, so neither rule could give him by chance.
        QVERIFY(app.InitInstance(path.toStdString(), std::string("Olof Östling")));
        Settle(app);
        QCOMPARE(app.Documents().front()->GetStore()->focus->name, std::string("Olof Östling"));
    }
};

// Constructed during static initialisation, so the class is registered without a call from
// anywhere else.
static RegisterTest<NavigationTest> registered("NavigationTest");

} // namespace quorvell

#include "NavigationTest.moc"
