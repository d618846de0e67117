// The snapshot mode of the program, run as a separate process: the picture of the main
// window after start-up, both panes painted; and its failures.

#include "ShellFixture.h"

#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace quorvell {

namespace {

// The defaults stand for a run without a usable exit code. The tests expect 0, 1 or 2, so -1 fails
// their comparison.
struct Run {
    int exitCode = -1;
    QString errors;
};

// The working directory matters because the tests pass the family file by its bare name, which the
// program has to find there.
Run RunProgram(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(QUORVELL_EXECUTABLE), arguments);
    // False after 60 seconds, and also when the program could not be started. Both give the
    // default Run, with -1 and no error text.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {};
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into -1
    // here.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             QString::fromLocal8Bit(process.readAllStandardError()) };
}

QString ExamplesFolder()
{
    return QFileInfo(QString::fromStdString(ExampleFamilyFile())).absolutePath();
}

} // namespace

class SnapshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void snapshotShowsBothPanesOfTheExampleFamily()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString png = folder.filePath(QStringLiteral("start.png"));
        const Run run = RunProgram({ "--snapshot", png, "MyFamily.txt" }, ExamplesFolder());
        QCOMPARE(run.exitCode, 0);
        QImage picture(png);
        QVERIFY(!picture.isNull());

        // Where the panes lie in the main window, from the same start-up in this process.
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        // The pane rectangles below come from this process but are applied to the other process's
        // picture, so they fit only while both windows have the same size.
        QCOMPARE(picture.size(), main.size());
        for (int row = 0; row < 2; ++row) {
            const CArboluxView* pane = started.Frame().Pane(row);
            const QRect area(pane->mapTo(&main, QPoint(0, 0)), pane->size());
            const int painted = NonWhitePixels(picture, area);
            // More than a fiftieth of the pane must differ from white: a pane of 400 by 300 pixels
            // has 120000 and needs over 2400.
            QVERIFY2(painted > area.width() * area.height() / 50,
                     qPrintable(QStringLiteral("pane %1: %2 pixels").arg(row).arg(painted)));
            // Signs in several surname colours, not one colour on white.
            std::set<QRgb> colours;
            // Every third pixel in both directions is looked at, about one in nine, which is
            // plenty for counting colours. The set drops repeats and the background counts as a
            // colour too, so at least six different values are needed.
            for (int y = area.top(); y <= area.bottom(); y += 3) {
                for (int x = area.left(); x <= area.right(); x += 3) {
                    colours.insert(picture.pixel(x, y));
                }
            }
            QVERIFY(colours.size() > 5);
        }
    }

    // Exit code 1 goes with files that cannot be read or written, 2 with a wrong argument list.
    // OUT is a placeholder, since the folder for the picture is made only when a row runs.
    void snapshotFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable family file")
            << QStringList{ "--snapshot", "OUT", "no_such_family_file.txt" } << 1
            << "Error Reading Family File: no_such_family_file.txt";
        QTest::newRow("no output file") << QStringList{ "--snapshot" } << 2 << "usage:";
        QTest::newRow("too many arguments")
            << QStringList{ "--snapshot", "OUT", "a.txt", "b.txt" } << 2 << "usage:";
        QTest::newRow("unwritable output")
            << QStringList{ "--snapshot", "/nonexistent-folder/out.png", "MyFamily.txt" } << 1
            << "Cannot write the snapshot";
    }

    void snapshotFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Only an argument that is exactly OUT is replaced, so the row with the unwritable path
        // keeps it as written.
        for (QString& argument : arguments) {
            if (argument == QStringLiteral("OUT")) {
                argument = folder.filePath(QStringLiteral("out.png"));
            }
        }
        const Run run = RunProgram(arguments, ExamplesFolder());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("out.png"))));
    }
};

static RegisterTest<SnapshotTest> registered("SnapshotTest");

} // namespace quorvell

#include "SnapshotTest.moc"
