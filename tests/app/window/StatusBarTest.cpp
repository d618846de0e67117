// The status bar's message pane: text on a colour, colour 0 keeping the background, the
// indicator panes hidden from the first text, a hidden bar ignoring texts, and the
// right button clearing the text on white.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/CheckFamilyDialog.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace quorvell {

namespace {

const QString kIdleText =
    QStringLiteral("Drag to magnify, double-click a person to centre the tree on them");

// The colour the whole window shows in an empty part of the status bar (the message
// pane right of any text), sampled from the window's own picture so that a missing fill
// shows.
QColor StatusBackground(CMainFrame& main)
{
    const QImage picture = main.grab().toImage();
    const QRect bar = main.statusBar->geometry();
    return picture.pixelColor(bar.left() + bar.width() * 3 / 4, bar.center().y());
}

} // namespace

class StatusBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indicatorsShowUntilTheFirstStatusText()
    {
        CArboluxApp app(ErrorReport::StandardError);
        CMainFrame main(app);
        QVERIFY(main.OnCreate());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.MessagePane()->text(), kIdleText);
        QStringList texts;
        for (const QLabel* pane : main.IndicatorPanes()) {
            QVERIFY(pane->isVisible());
            texts.append(pane->text());
        }
        QCOMPARE(texts, (QStringList { "CAP", "NUM", "SCRL" }));

        main.ShowStatusText("Anna Berg (born in 1901) ", Rgb(0, 128, 255));
        for (const QLabel* pane : main.IndicatorPanes()) {
            QVERIFY(!pane->isVisible());
        }
        QCOMPARE(main.MessagePane()->text(), QStringLiteral("Anna Berg (born in 1901) "));
    }

    void colourZeroKeepsTheBackgroundAndAHiddenBarIgnoresTexts()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        // Start-up cleared the text on white: the idle text shows, or the family file's
        // findings (here the pictures, which are not beside the working folder) once.
        const std::string findings = FindingsStatusText(started.Frame().Document());
        QCOMPARE(main.MessagePane()->text(),
                 findings.empty() ? kIdleText : QString::fromStdString(findings));
        QCOMPARE(StatusBackground(main), QColor(255, 255, 255));

        main.ShowStatusText("Berg", Rgb(0, 128, 255));
        QCOMPARE(StatusBackground(main), QColor(0, 128, 255));
        main.ShowStatusText("Berg and Lund", 0);
        QCOMPARE(main.MessagePane()->text(), QStringLiteral("Berg and Lund"));
        QCOMPARE(StatusBackground(main), QColor(0, 128, 255));

        main.Action(kCmdViewStatusBar)->trigger();
        QVERIFY(main.statusBar->isHidden());
        QVERIFY(!main.Action(kCmdViewStatusBar)->isChecked());
        main.ShowStatusText("Lund", Rgb(255, 0, 0));
        main.Action(kCmdViewStatusBar)->trigger();
        QVERIFY(!main.statusBar->isHidden());
        QCOMPARE(main.MessagePane()->text(), QStringLiteral("Berg and Lund"));
        QCOMPARE(StatusBackground(main), QColor(0, 128, 255));

        // The right button clears the text on white.
        QTest::mouseClick(started.Frame().Pane(0), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(main.MessagePane()->text(), kIdleText);
        QCOMPARE(StatusBackground(main), QColor(255, 255, 255));
    }

    // The text is white on dark colours and black on light ones: on blue, some text
    // pixels are as red as white is; on green, some have lost all their green.
    void textIsWhiteOnDarkColoursAndBlackOnLightOnes()
    {
        CArboluxApp app(ErrorReport::StandardError);
        CMainFrame main(app);
        QVERIFY(main.OnCreate());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto extremes = [&main](auto channel) {
            const QImage picture = main.grab().toImage();
            const QRect pane(main.MessagePane()->mapTo(&main, QPoint(0, 0)),
                             main.MessagePane()->size());
            int lowest = 255;
            int highest = 0;
            for (int y = pane.top(); y <= pane.bottom(); ++y) {
                for (int x = pane.left(); x <= pane.right(); ++x) {
                    const int value = channel(picture.pixelColor(x, y));
                    lowest = std::min(lowest, value);
                    highest = std::max(highest, value);
                }
            }
            return std::pair { lowest, highest };
        };
        main.ShowStatusText("Anna Berg (born in 1901) ", Rgb(0, 0, 255));
        QVERIFY(extremes([](const QColor& c) { return c.red(); }).second > 200);
        main.ShowStatusText("Anna Berg (born in 1901) ", Rgb(0, 255, 0));
        QVERIFY(extremes([](const QColor& c) { return c.green(); }).first < 60);
    }

    // The lower pane starts zoomed onto the focus member's sign, in its middle: hovering
    // there names the member in the status bar on the sign's colour.
    void hoverOverASignNamesItsPerson()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const CArboluxView* lower = started.Frame().Pane(1);
        const QString member =
            QString::fromStdString(started.Frame().Document().GetStore()->focus->name);

        QWindow* window = main.windowHandle();
        QTest::mouseMove(window, lower->mapTo(&main, QPoint(2, 2)));
        QTest::mouseMove(window,
                         lower->mapTo(&main, QPoint(lower->width() / 2, lower->height() / 2)));
        QTRY_VERIFY(main.MessagePane()->text().startsWith(member + QStringLiteral(" (born in ")));
        const QColor background = StatusBackground(main);
        QVERIFY(background != QColor(255, 255, 255));
        QVERIFY(background != QColor(0, 0, 0));
    }
};

static RegisterTest<StatusBarTest> registered("StatusBarTest");

} // namespace quorvell

#include "StatusBarTest.moc"
