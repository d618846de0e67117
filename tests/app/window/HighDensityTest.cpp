// The panes on a screen of two device pixels per pane pixel: ctest runs this class with
// QT_SCALE_FACTOR=2. What a pane shows there is what --snapshot --scale 2 draws, pixel for
// pixel, while the pointer keeps working in pane pixels.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "platform/DeviceContext.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace quorvell {

namespace {

// The pane as it is shown on the screen, in device pixels.
QImage Shown(CArboluxView& pane)
{
    return pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two pictures of one size differ, for the failure message.
QString FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2): %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 0, 16)
                    .arg(b.pixel(x, y), 0, 16);
        }
    }
    return {};
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both panes of the real window, grabbed as the screen shows them, against the panes of
    // a snapshot at scale 2 made by the program in a process of its own at one pixel per
    // pixel.
    void windowShowsWhatTheSnapshotAtScaleTwoDraws()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        QCOMPARE(main.devicePixelRatioF(), 2.0);
        QCOMPARE(main.size(), QSize(800, 650));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString png = folder.filePath(QStringLiteral("scaled.png"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(
            QFileInfo(QString::fromStdString(ExampleFamilyFile())).absolutePath());
        process.start(QStringLiteral(QUORVELL_EXECUTABLE),
                      { "--snapshot", png, "--scale", "2", "MyFamily.txt" });
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QImage snapshot = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(snapshot.size(), QSize(1600, 1300));

        for (int row = 0; row < 2; ++row) {
            CArboluxView* pane = started.Frame().Pane(row);
            const QImage shown = Shown(*pane);
            QCOMPARE(shown.size(), pane->size() * 2);
            const QRect area(pane->mapTo(&main, QPoint(0, 0)) * 2, pane->size() * 2);
            const QImage expected = snapshot.copy(area);
            const QString difference = FirstDifference(shown, expected);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("pane %1: %2").arg(row).arg(difference)));
            // The pane's own picture, which the pointer works on, keeps pane pixels.
            QCOMPARE(pane->Context()->Width(), pane->width());
        }
    }

    // Hover and picking in pane pixels: the pointer over the focus member's sign, where the
    // pane's own picture shows it, names her, and a drag of the zoom rectangle is shown
    // drawn at the screen's density.
    void pointerWorksInPanePixels()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CArboluxView* lower = started.Frame().Pane(1);
        lower->window()->activateWindow();
        const QPoint middle(lower->width() / 2, lower->height() / 2);
        QWindow* window = lower->window()->windowHandle();
        QTest::mouseMove(window, lower->mapTo(lower->window(), QPoint(3, 3)));
        QTest::mouseMove(window, lower->mapTo(lower->window(), middle));
        QApplication::processEvents();
        const QString name =
            QString::fromStdString(started.app->Documents().front()->GetStore()->focus->name);
        QVERIFY2(started.Main().MessagePane()->text().contains(name),
                 qPrintable(started.Main().MessagePane()->text()));

        // A drag from the top left corner: the band shows on the dense picture at twice
        // the pane pixels.
        const QPoint from(10, 10);
        const QPoint to(lower->width() - 10, lower->height() - 10);
        QTest::mouseMove(window, lower->mapTo(lower->window(), from));
        QTest::mousePress(window, Qt::LeftButton, {}, lower->mapTo(lower->window(), from));
        QTest::mouseMove(window, lower->mapTo(lower->window(), to));
        QApplication::processEvents();
        lower->repaint();
        const DeviceContext* sharp = lower->SharpContext();
        QVERIFY(sharp != nullptr);
        QCOMPARE(sharp->Width(), lower->width() * 2);
        constexpr Colour kMagenta = 0x00FF00FF;
        QCOMPARE(sharp->Pixel(2 * from.x(), 2 * (from.y() + 20)), kMagenta);
        QCOMPARE(sharp->Pixel(2 * from.x() + 1, 2 * (from.y() + 20)), kWhite);
        QTest::mouseRelease(window, Qt::LeftButton, {}, lower->mapTo(lower->window(), to));
    }
};

static RegisterTest<HighDensityTest> registered("HighDensityTest");

} // namespace quorvell

#include "HighDensityTest.moc"
