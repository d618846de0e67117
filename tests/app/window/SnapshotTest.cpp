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

// The -1 stands for a run without a normal exit: not started, timed out or crashed. No test
// expects it, so such a run fails the exit code comparison.
struct Run {
    int exitCode = -1;
    QString errors;
};

Run RunProgram(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(QUORVELL_EXECUTABLE), arguments);
    // This is false when the program could not be started as well as when it is still running
    // after 60 seconds. The default Run then reports -1 with no error text.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {};
    }
    // An exit code only means something after a normal exit, so a crash is turned into -1 here.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             QString::fromLocal8Bit(process.readAllStandardError()) };
}

// Used as the working directory of the runs, so that the bare name MyFamily.txt finds the example.
QString ExamplesFolder()
{
    return QFileInfo(QString::fromStdString(ExampleFamilyFile())).absolutePath();
}

} // namespace

// Each case starts the built program through RunProgram and judges it from outside, by its exit
// code, its error output and the picture file it leaves.
class SnapshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The picture comes from the other process, but the pane rectangles come from a window started
    // here. They fit the picture only while both main windows have the same size, which is why the
    // sizes are compared before any pixel is looked at.
    void snapshotShowsBothPanesOfTheExampleFamily()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString png = folder.filePath(QStringLiteral("start.png"));
        const Run run = RunProgram({ "--snapshot", png, "MyFamily.txt" }, ExamplesFolder());
        QCOMPARE(run.exitCode, 0);
        QImage picture(png);
        // An image is null when its file is missing or cannot be decoded, so this covers both.
        QVERIFY(!picture.isNull());

        // Where the panes lie in the main window, from the same start-up in this process.
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        QCOMPARE(picture.size(), main.size());
        for (int row = 0; row < 2; ++row) {
            const CArboluxView* pane = started.Frame().Pane(row);
            const QRect area(pane->mapTo(&main, QPoint(0, 0)), pane->size());
            const int painted = NonWhitePixels(picture, area);
            // More than one pixel in fifty must be painted: a pane of 600 x 250 has 150000 pixels
            // and needs over 3000.
            QVERIFY2(painted > area.width() * area.height() / 50,
                     qPrintable(QStringLiteral("pane %1: %2 pixels").arg(row).arg(painted)));
            // Signs in several surname colours, not one colour on white.
            std::set<QRgb> colours;
            // Every third pixel in both directions is enough to find the colours and reads about a
            // ninth of the area.
            for (int y = area.top(); y <= area.bottom(); y += 3) {
                for (int x = area.left(); x <= area.right(); x += 3) {
                    colours.insert(picture.pixel(x, y));
                }
            }
            QVERIFY(colours.size() > 5);
        }
    }

    // --size sets the main window, --scale draws it at twice the pixels: the same picture,
    // drawn anew, not enlarged.
    void snapshotSizeAndScale()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString plain = folder.filePath(QStringLiteral("plain.png"));
        const QString doubled = folder.filePath(QStringLiteral("doubled.png"));
        QCOMPARE(RunProgram({ "--snapshot", plain, "--size", "640x480", "MyFamily.txt" },
                            ExamplesFolder())
                     .exitCode,
                 0);
        // This run names no family file, so the comparison below relies on the program showing the
        // same example family by default.
        QCOMPARE(RunProgram({ "--snapshot", doubled, "--scale", "2", "--size", "640x480" },
                            ExamplesFolder())
                     .exitCode,
                 0);
        const QImage small(plain);
        const QImage large(doubled);
        QCOMPARE(small.size(), QSize(640, 480));
        QCOMPARE(large.size(), QSize(1280, 960));
        // Halved again, the large one looks like the small one.
        const QImage halved =
            large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Sums the absolute differences of red, green and blue over all pixels of the two small
        // images.
        double difference = 0.0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                const QColor a = small.pixelColor(x, y);
                const QColor b = halved.pixelColor(x, y);
                difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue());
            }
        }
        // Dividing by three channels per pixel gives the mean difference on the 0 to 255 scale.
        // For 640 x 480 that is 921600 values, so the limit of 12 allows a sum just under
        // 11059200. Smoothed edges and text stay below it, while a shifted or different layout is
        // meant to exceed it.
        difference /= 3.0 * small.width() * small.height();
        QVERIFY2(difference < 12.0,
                 qPrintable(QStringLiteral("mean difference %1").arg(difference)));
        // Drawn anew: thin lines stay one pixel wide, so the large one is not the small
        // one enlarged.
        const QImage enlarged = small.scaled(large.size());
        // Scaling without a mode is the fast kind, which here repeats each pixel as a block of 2 x
        // 2. A program that merely enlarged its picture that way would produce an equal image.
        QVERIFY(enlarged != large);
    }

    // Small windows are made as small as asked, not as wide as the status bar's text.
    void snapshotSizeIsHonouredDownToTheSmallest_data()
    {
        // Qt Test runs a slot with the _data suffix first and then the slot of the same name once
        // for each row. The column name has to match the variable in QFETCH.
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest") << QSize(200, 200);
        QTest::newRow("narrow") << QSize(400, 300);
        QTest::newRow("tall") << QSize(201, 900);
    }

    void snapshotSizeIsHonouredDownToTheSmallest()
    {
        QFETCH(QSize, size);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString png = folder.filePath(QStringLiteral("small.png"));
        const QString wanted = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const Run run = RunProgram({ "--snapshot", png, "--size", wanted }, ExamplesFolder());
        QCOMPARE(run.exitCode, 0);
        // The size is read from the written file, so it checks the picture delivered and not just
        // the option accepted.
        QCOMPARE(QImage(png).size(), size);
    }

    // OUT stands for a path that the test fills in for each run. Exit code 1 goes with a family
    // file or picture that cannot be read or written, and 2 with a command line that is refused.
    // The messages are fragments, so a row ending in a colon leaves the explanation after it open.
    void snapshotFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable family file")
            << QStringList { "--snapshot", "OUT", "no_such_family_file.txt" } << 1
            << "Error Reading Family File: no_such_family_file.txt";
        QTest::newRow("no output file") << QStringList { "--snapshot" } << 2 << "usage:";
        QTest::newRow("too many arguments")
            << QStringList { "--snapshot", "OUT", "a.txt", "b.txt" } << 2 << "usage:";
        QTest::newRow("size without a value")
            << QStringList { "--snapshot", "OUT", "--size" } << 2 << "--size needs a value";
        QTest::newRow("size without a cross")
            << QStringList { "--snapshot", "OUT", "--size", "800" } << 2
            << "--size 800: give WIDTHxHEIGHT";
        QTest::newRow("size too small")
            << QStringList { "--snapshot", "OUT", "--size", "10x650" } << 2 << "--size 10x650:";
        // A reader of signed numbers would take -650 as a valid height, so the sign itself has to
        // be refused.
        QTest::newRow("size with a sign")
            << QStringList { "--snapshot", "OUT", "--size", "800x-650" } << 2 << "--size 800x-650:";
        // The unit brings a second x: cut at the first one, the value falls into "800p" and
        // "x650", neither of which is a plain number.
        QTest::newRow("size with units")
            << QStringList { "--snapshot", "OUT", "--size", "800pxx650" } << 2
            << "--size 800pxx650:";
        QTest::newRow("scale zero") << QStringList { "--snapshot", "OUT", "--scale", "0" } << 2
                                    << "--scale 0: give a whole number from 1 to 8";
        QTest::newRow("scale fraction")
            << QStringList { "--snapshot", "OUT", "--scale", "1.5" } << 2 << "--scale 1.5:";
        QTest::newRow("scale too large")
            << QStringList { "--snapshot", "OUT", "--scale", "9" } << 2 << "--scale 9:";
        // The scale of 8 is within its range, but 4000 x 8 makes 32000 pixels a side, 1024 million
        // in all, so the product has to be checked as well.
        QTest::newRow("too many pixels")
            << QStringList { "--snapshot", "OUT", "--size", "4000x4000", "--scale", "8" } << 2
            << "is too large";
        QTest::newRow("unknown option")
            << QStringList { "--snapshot", "OUT", "--zoom", "2" } << 2 << "unknown option --zoom";
        QTest::newRow("unwritable output")
            << QStringList { "--snapshot", "/nonexistent-folder/out.png", "MyFamily.txt" } << 1
            << "quorvell: cannot write /nonexistent-folder/out.png: No such file";
    }

    void snapshotFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // QFETCH made a local copy of the list, so replacing the placeholder leaves the table's
        // row as it was.
        for (QString& argument : arguments) {
            if (argument == QStringLiteral("OUT")) {
                argument = folder.filePath(QStringLiteral("out.png"));
            }
        }
        const Run run = RunProgram(arguments, ExamplesFolder());
        QCOMPARE(run.exitCode, exitCode);
        // On failure the whole error output is printed, which shows what the program said instead.
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // A failed run must not leave a picture behind, not even an empty or partial one.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("out.png"))));
    }
};

// The string is the key in the registry, not the type; a second registration under the same name
// would replace this one.
static RegisterTest<SnapshotTest> registered("SnapshotTest");

} // namespace quorvell

#include "SnapshotTest.moc"
