// Reading the family file again: after it is rewritten (by hand with F5, or seen on disk),
// after one of its pictures changes, and after it is deleted (the last tree stays).

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "tree/SceneSigns.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace quorvell {

namespace {

// A copy of the example family and its pictures in a folder of its own.
struct FamilyCopy {
    QTemporaryDir folder;
    QString file;
    FamilyCopy()
    {
        const QDir examples(
            QString::fromStdString(ExampleFamilyFile()).section(QLatin1Char('/'), 0, -2));
        for (const QString& name : examples.entryList(QDir::Files)) {
            QFile::copy(examples.filePath(name), folder.filePath(name));
        }
        file = folder.filePath(QStringLiteral("MyFamily.txt"));
    }
    void Append(const QByteArray& text) const
    {
        QFile out(file);
        out.open(QIODevice::Append);
        out.write(text);
    }
};

// Where the panel of the person's sign lies in the pane, in pane pixels.
QPointF PanelCentre(const CArboluxView& pane, const std::string& name)
{
    for (const PlacedSign& placed : SignsInDrawOrder(pane.Document().GetScene())) {
        if (placed.person != nullptr && placed.person->name == name && placed.panel != nullptr) {
            const Vec4 middle { (placed.min.x + placed.max.x) / 2.0,
                                (placed.min.y + placed.max.y) / 2.0,
                                (placed.min.z + placed.max.z) / 2.0, 1.0 };
            const Vec4 at = Transform(pane.viewer.Composite(), middle);
            return { at.x, at.y };
        }
    }
    return { -1e9, -1e9 };
}

// Whether the whole tree lies inside the pane: the fit of the upper pane.
bool TreeInsidePane(const CArboluxView& pane)
{
    const SceneRoot* root = pane.Document().GetScene().Root();
    for (const Vec4& corner : root->box.corners) {
        const Vec4 at = Transform(pane.viewer.Composite(), corner);
        if (at.x < -1.0 || at.y < -1.0 || at.x > pane.width() + 1.0 || at.y > pane.height() + 1.0) {
            return false;
        }
    }
    return true;
}

// A longer note widens the focus member's sign and a new son grows the tree: her sign
// moves.
const QByteArray kNewSon =
    "\nIngrid Tallqvist\n- note Wrote down every story her grandmother told, in eleven "
    "notebooks kept in the school attic.\n\nEmil Vall\n- male\n- born 1955 in Norrvik\n"
    "- father Henrik Vall\n- mother Ingrid Tallqvist\n";

} // namespace

class ReloadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The focus member's sign moves; the lower pane follows her there, the upper pane
    // fits the grown tree.
    void reloadKeepsTheLowerPaneOnTheSamePerson()
    {
        FamilyCopy family;
        StartedApp started = StartApp(family.file.toStdString());
        CChildFrame& frame = started.Frame();
        CArboluxDoc& document = frame.Document();
        CArboluxView* upper = frame.Pane(0);
        CArboluxView* lower = frame.Pane(1);
        const std::string focus = document.GetStore()->focus->name;
        QCOMPARE(lower->viewer.SignShown().name, focus);
        QVERIFY(!lower->viewer.SignShown().isUnion);
        const QPointF before = PanelCentre(*lower, focus);
        const double scale = lower->viewer.CurrentCamera().scale;
        const std::size_t persons = document.GetStore()->persons.size();
        const double oldWidth =
            document.GetScene().Root()->box.corners[1].x - document.GetScene().Root()->box.corners[0].x;

        family.Append(kNewSon);
        started.Main().Action(kCmdReload)->trigger();
        Settle(*started.app);

        QCOMPARE(document.GetStore()->persons.size(), persons + 1);
        QVERIFY(document.GetStore()->FindPerson("Emil Vall")->sign != nullptr);
        // The tree did grow.
        QVERIFY(document.GetScene().Root()->box.corners[1].x - document.GetScene().Root()->box.corners[0].x >
                oldWidth);
        QCOMPARE(lower->viewer.SignShown().name, focus);
        const QPointF after = PanelCentre(*lower, focus);
        QVERIFY2(std::abs(after.x() - before.x()) <= 1.0 && std::abs(after.y() - before.y()) <= 1.0,
                 qPrintable(QStringLiteral("(%1, %2) became (%3, %4)")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
        QCOMPARE(lower->viewer.CurrentCamera().scale, scale);
        QVERIFY(TreeInsidePane(*upper));
        QVERIFY(!AllWhite(*upper->Context()) && !AllWhite(*lower->Context()));
        QVERIFY(document.GetScene().PickedFace() == nullptr);
    }

    // A tree grown around someone else stays around them, and Back and Forward walk the
    // new records.
    void reloadKeepsTheTreeAroundTheShownPerson()
    {
        FamilyCopy family;
        StartedApp started = StartApp(family.file.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        document.ShowTreeAround(document.GetStore()->FindPerson("Gustaf Tallqvist"));
        Settle(*started.app);
        QVERIFY(document.CanGoBack());

        family.Append(kNewSon);
        started.Main().Action(kCmdReload)->trigger();
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus->name, std::string("Gustaf Tallqvist"));
        QVERIFY(document.GetStore()->focus->sign != nullptr);
        QCOMPARE(QString::fromStdString(document.GetTitle()), QStringLiteral("Gustaf Tallqvist"));
        QVERIFY(document.CanGoBack());
        document.GoBack();
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus->name, std::string("Ingrid Tallqvist"));
        QCOMPARE(document.GetStore()->focus, document.GetStore()->FindPerson("Ingrid Tallqvist"));
        QVERIFY(document.CanGoForward());
        document.GoForward();
        QCOMPARE(document.GetStore()->focus->name, std::string("Gustaf Tallqvist"));

        // Moved to the top of the file, a person becomes the focus member on reload: the
        // tree follows the file's first person when it was grown around the first person.
        document.GoBack();
        Settle(*started.app);
        QFile in(family.file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray text = "Ulla Sandén\n- female\n\n" + in.readAll();
        in.close();
        QFile out(family.file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        started.Main().Action(kCmdReload)->trigger();
        Settle(*started.app);
        QCOMPARE(document.GetStore()->focus->name, std::string("Ulla Sandén"));
    }

    // When the sign the lower pane showed is gone, the lower pane stays where it looked.
    void lowerPaneStaysWhenItsSignIsGone()
    {
        FamilyCopy family;
        StartedApp started = StartApp(family.file.toStdString());
        CArboluxView* lower = started.Frame().Pane(1);
        QCOMPARE(lower->viewer.SignShown().name, std::string("Ingrid Tallqvist"));
        const Camera kept = lower->viewer.CurrentCamera();
        // Renamed everywhere, Ingrid has no sign any more (Inga has one in her place).
        QFile in(family.file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        in.close();
        text.replace("Ingrid Tallqvist", "Inga Tallqvist");
        QFile out(family.file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        started.Main().Action(kCmdReload)->trigger();
        Settle(*started.app);
        CArboluxDoc& document = started.Frame().Document();
        QVERIFY(document.GetStore()->FindPerson("Ingrid Tallqvist") == nullptr);
        QCOMPARE(document.GetStore()->focus->name, std::string("Inga Tallqvist"));
        QVERIFY(lower->viewer.CurrentCamera() == kept);
    }

    // Rebuilt from the same store (as a new focus member would have it), every record
    // gets its sign again, around the new focus member.
    void rebuildFromTheSameStoreGivesEverySignAgain()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CArboluxDoc& document = started.Frame().Document();
        const std::size_t signs = SignsInDrawOrder(document.GetScene()).size();
        const FamilyStore* store = document.GetStore();
        document.RebuildScene(nullptr);
        Settle(*started.app);
        QCOMPARE(document.GetStore(), store);
        QCOMPARE(SignsInDrawOrder(document.GetScene()).size(), signs);
        QVERIFY(!AllWhite(*started.Frame().Pane(0)->Context()));

        Person* other = document.GetStore()->FindPerson("Gustaf Tallqvist");
        QVERIFY(other != nullptr);
        document.GetStore()->focus = other;
        document.RebuildScene(nullptr);
        Settle(*started.app);
        QVERIFY(other->sign != nullptr);
        QVERIFY(SignsInDrawOrder(document.GetScene()).size() > 1);
    }

    // Written on disk, by an editor that replaces the file: read again once the writes
    // have settled, without a command.
    void fileReplacedOnDiskIsReadAgain()
    {
        FamilyCopy family;
        StartedApp started = StartApp(family.file.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        const FamilyStore* first = document.GetStore();
        const std::size_t persons = first->persons.size();

        QFile original(family.file);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray text = original.readAll() + kNewSon;
        original.close();
        const QString saved = family.folder.filePath(QStringLiteral("MyFamily.txt.new"));
        QFile out(saved);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        QVERIFY(::rename(saved.toLocal8Bit().constData(), family.file.toLocal8Bit().constData()) ==
                0);

        QTRY_VERIFY_WITH_TIMEOUT(document.GetStore() != first, 5000);
        QCOMPARE(document.GetStore()->persons.size(), persons + 1);
        Settle(*started.app);
        QVERIFY(!AllWhite(*started.Frame().Pane(1)->Context()));

        // A picture it names changes: read again too, its new size in the new tree.
        const FamilyStore* second = document.GetStore();
        QVERIFY(QFile::remove(family.folder.filePath(QStringLiteral("ingrid_1952.bmp"))));
        QVERIFY(QFile::copy(family.folder.filePath(QStringLiteral("krakvik_farm.bmp")),
                            family.folder.filePath(QStringLiteral("ingrid_1952.bmp"))));
        QTRY_VERIFY_WITH_TIMEOUT(document.GetStore() != second, 5000);
    }

    // Deleted, the file cannot be read: the tree stays and the status bar says why; when
    // it comes back it is read again.
    void deletedFileKeepsTheLastTree()
    {
        FamilyCopy family;
        StartedApp started = StartApp(family.file.toStdString());
        CChildFrame& frame = started.Frame();
        CArboluxDoc& document = frame.Document();
        const FamilyStore* first = document.GetStore();
        const std::size_t persons = first->persons.size();

        QVERIFY(QFile::remove(family.file));
        QTRY_VERIFY_WITH_TIMEOUT(
            started.Main().MessagePane()->text().contains(QStringLiteral("No such file")), 5000);
        QVERIFY(started.Main().MessagePane()->text().startsWith(
            QStringLiteral("Error Reading Family File: ")));
        QVERIFY(started.Main().MessagePane()->text().contains(family.file));
        QCOMPARE(started.modals->count, 0); // no box: the user is busy in the editor
        QCOMPARE(document.GetStore(), first);
        QCOMPARE(document.GetStore()->persons.size(), persons);
        QVERIFY(document.GetScene().Root()->childNodes.first != nullptr);
        Settle(*started.app);
        for (int row = 0; row < 2; ++row) {
            QVERIFY(!AllWhite(*frame.Pane(row)->Context()));
        }

        // F5 on the missing file says so again and keeps the tree.
        started.Main().MessagePane()->clear();
        started.Main().Action(kCmdReload)->trigger();
        QVERIFY(started.Main().MessagePane()->text().contains(QStringLiteral("No such file")));
        QCOMPARE(document.GetStore(), first);

        QFile out(family.file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("Karin Ek\n- born 1950\n");
        out.close();
        QTRY_VERIFY_WITH_TIMEOUT(document.GetStore() != first, 5000);
        QCOMPARE(document.GetStore()->focus->name, std::string("Karin Ek"));
    }

    // A file read in full whose tree does not fit in the memory left: the window keeps
    // the tree read before, says why, and answers afterwards. The limit is raised step
    // by step from just above what the process uses, until the reading fits and the
    // building does not.
    void reloadWithoutMemoryForTheTreeKeepsTheOldOne()
    {
        FamilyCopy family;
        StartedApp started = StartApp(family.file.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        const FamilyStore* first = document.GetStore();
        const std::size_t persons = first->persons.size();
        {
            QFile out(family.file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            std::string text = "Big Root\n- male\n\n";
            for (int i = 0; i < 200000; ++i) {
                text += "Kid " + std::to_string(i) + "\n- father Big Root\n\n";
            }
            out.write(text.data(), qint64(text.size()));
        }
        rlimit before { };
        QCOMPARE(::getrlimit(RLIMIT_AS, &before), 0);
        const auto inUse = [] {
            unsigned long long pages = 0;
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            if (statm != nullptr) {
                if (std::fscanf(statm, "%llu", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        };
        std::optional<std::string> reason;
        for (unsigned long long extra = 16ull << 20; extra <= (8ull << 30); extra += extra / 2) {
            rlimit little = before;
            little.rlim_cur = inUse() + extra;
            QCOMPARE(::setrlimit(RLIMIT_AS, &little), 0);
            reason = document.Reload();
            QCOMPARE(::setrlimit(RLIMIT_AS, &before), 0);
            if (!reason || reason->find("to show it") != std::string::npos)
                break;
            QVERIFY2(reason->find("to read it") != std::string::npos, reason->c_str());
        }
        QVERIFY2(reason.has_value(), "the tree was built under every limit tried");
        QCOMPARE(*reason, std::string("Not enough memory to show it (200001 persons read)"));
        QCOMPARE(document.GetStore(), first);
        QCOMPARE(document.GetStore()->persons.size(), persons);
        QVERIFY(document.GetStore()->focus->sign != nullptr);
        QVERIFY(started.Main().MessagePane()->text().contains(
            QStringLiteral("Not enough memory to show it")));
        QVERIFY(document.GetScene().Root()->childNodes.first != nullptr);
        // Painted at once: the watch of the file, which would read it again with the
        // memory back, is not given its turn.
        for (int row = 0; row < 2; ++row) {
            started.Frame().Pane(row)->repaint();
            QVERIFY(!AllWhite(*started.Frame().Pane(row)->Context()));
        }

        // With the memory back, a file is read and shown again.
        {
            QFile out(family.file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Karin Ek\n- born 1950\n");
        }
        QVERIFY(!document.Reload());
        QCOMPARE(document.GetStore()->focus->name, std::string("Karin Ek"));
        Settle(*started.app);
        QVERIFY(!AllWhite(*started.Frame().Pane(0)->Context()));
    }

    // A tree grown around a new person (a click, a step in the history, a rebuild) that
    // does not fit: the tree shown before is built again, the history and the title
    // stay, and the status bar says so. The example family, and apart from it one father
    // of 200,000 children, whose tree takes about a GB. (Not built before the limits:
    // the allocator would keep its memory as room for the next one.)
    void refocusWithoutMemoryForTheTreeKeepsTheOldOne()
    {
        FamilyCopy family;
        {
            std::string text = "\nBig Root\n- male\n\n";
            for (int i = 0; i < 200000; ++i)
                text += "Kid " + std::to_string(i) + "\n- father Big Root\n\n";
            family.Append(QByteArray::fromStdString(text));
        }
        StartedApp started = StartApp(family.file.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        Person* first = document.GetStore()->focus;
        Person* big = document.GetStore()->FindPerson("Big Root");
        QVERIFY(first != nullptr && big != nullptr && first->sign != nullptr);
        const std::string title = document.GetTitle();
        const std::vector<std::pair<const char*, std::function<void()>>> ways {
            { "show tree around", [&] { document.ShowTreeAround(big); } },
            { "rebuild", [&] { QVERIFY(!document.RebuildScene(nullptr, big)); } },
        };
        for (const auto& [way, refocus] : ways) {
            started.Main().MessagePane()->clear();
            QVERIFY(UnderRisingMemoryLimits([&] {
                refocus();
                return true;
            }));
            QVERIFY2(document.GetStore()->focus == first, way);
            QVERIFY2(first->sign != nullptr && big->sign == nullptr, way);
            QCOMPARE(document.GetTitle(), title);
            QVERIFY2(!document.CanGoBack() && !document.CanGoForward(), way);
            QCOMPARE(started.Main().MessagePane()->text(),
                     QStringLiteral("Not enough memory to show the tree around Big Root - "
                                    "showing the tree shown before"));
            for (int row = 0; row < 2; ++row) {
                started.Frame().Pane(row)->repaint();
                QVERIFY2(!AllWhite(*started.Frame().Pane(row)->Context()), way);
            }
        }
        // With the memory back, the same click shows the big tree.
        document.ShowTreeAround(big);
        QCOMPARE(document.GetStore()->focus, big);
        QVERIFY(document.CanGoBack());
    }

    // A pane whose new picture does not fit keeps the old one, says so, and tells the
    // application, whose snapshot then fails rather than show a picture not drawn.
    void paneWithoutMemoryForItsPictureKeepsTheOldOne()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CArboluxView& lower = *started.Frame().Pane(1);
        const int width = lower.Context()->Width();
        QVERIFY(!started.app->drawingFailed);
        QVERIFY(UnderRisingMemoryLimits([&] {
            lower.resize(6000, 6000); // a picture of 144 MB
            return true;
        }));
        QVERIFY(started.app->drawingFailed);
        QCOMPARE(lower.Context()->Width(), width);
        QCOMPARE(started.Main().MessagePane()->text(),
                 QStringLiteral("Not enough memory to draw the tree"));
        lower.repaint();
        QVERIFY(!AllWhite(*lower.Context()));
    }
};

static RegisterTest<ReloadTest> registered("ReloadTest");

} // namespace quorvell

#include "ReloadTest.moc"
