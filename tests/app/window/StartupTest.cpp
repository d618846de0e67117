// Start-up: the error box for a missing family file, the document window with its two
// linked panes, and the caption that follows the focus.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>

namespace quorvell {

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingFamilyFileIsReportedOnceThenAnEmptyTreeShows()
    {
        StartedApp started = StartApp("no_such_family_file.txt");

        QCOMPARE(started.modals->count, 1);
        QCOMPARE(started.modals->texts.value(0), QStringLiteral("Error Reading Family File"));
        QCOMPARE(started.modals->icons.value(0), int(QMessageBox::Critical));
        QCOMPARE(started.modals->titles.value(0), QStringLiteral("Quorvell"));

        QVERIFY(started.Main().isVisible());
        QCOMPARE(started.Main().MdiArea()->subWindowList().size(), 1);
        CChildFrame& frame = started.Frame();
        QCOMPARE(frame.windowTitle(), QStringLiteral("no_such_family_file.txt"));
        QCOMPARE(frame.PaneCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const CArboluxView* pane = frame.Pane(row);
            QVERIFY(pane->width() > 0 && pane->height() > 0);
            // Nothing but white, and in the upper pane the outline of the lower pane's
            // volume (the telescope seen head-on).
            QVERIFY2(OnlyColours(*pane->Context(), { kWhite, kTelescopeRed, kTelescopePale }),
                     qPrintable(QStringLiteral("pane %1").arg(row)));
        }
        QVERIFY(frame.Document().GetStore()->persons.empty());
        QVERIFY(frame.Document().GetScene().Root()->childNodes.first == nullptr);
    }

    void exampleFamilyShowsTwoLinkedPanesOfOneTree()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        QCOMPARE(started.modals->count, 0);

        CMainFrame& main = started.Main();
        QCOMPARE(main.pos(), QPoint(10, 10));
        QCOMPARE(main.size(), QSize(800, 650));

        CChildFrame& frame = started.Frame();
        QCOMPARE(frame.pos(), QPoint(0, 0));
        const int clientHeight = main.height() - main.menuBar()->sizeHint().height();
        QCOMPARE(frame.size(), QSize(800 * 980 / 1000, clientHeight * 886 / 1000));

        QCOMPARE(frame.PaneCount(), 2);
        CArboluxView* upper = frame.Pane(0);
        CArboluxView* lower = frame.Pane(1);
        QCOMPARE(upper->viewer.LocalView(), &lower->viewer);
        QCOMPARE(lower->viewer.GlobalView(), &upper->viewer);
        QVERIFY(upper->viewer.GlobalView() == nullptr && lower->viewer.LocalView() == nullptr);
        QCOMPARE(upper->height(), frame.splitter->height() / 2);
        QVERIFY(upper->hasMouseTracking() && lower->hasMouseTracking());

        // Both panes have painted: the fitted tree above, the zoomed focus member below,
        // each out of start-up's zoom-rectangle mode with PowerView off.
        for (const CArboluxView* pane : { upper, lower }) {
            QVERIFY(!AllWhite(*pane->Context()));
            QVERIFY(!pane->viewer.Modes().FirstPaintDue());
            QVERIFY(!pane->viewer.Modes().PowerView());
        }
        QVERIFY(lower->viewer.CurrentCamera().scale > upper->viewer.CurrentCamera().scale);
    }

    // The active window gives its upper pane the focus, as soon as the window system
    // has activated it; until then the caption is the file's name.
    void captionIsTheFileNameUntilAPaneTakesTheFocus()
    {
        ModalAnswerer modals;
        CArboluxApp app(ErrorReport::MessageBox);
        QVERIFY(app.InitInstance(ExampleFamilyFile()));
        CChildFrame& frame = *app.Documents().front()->Frames().front();
        const std::string member = frame.Document().GetStore()->focus->name;
        QVERIFY(!member.empty());
        QCOMPARE(frame.windowTitle(), QStringLiteral("MyFamily.txt"));
        QVERIFY(app.lastDocument == nullptr);

        QVERIFY(QTest::qWaitForWindowActive(app.MainFrame()));
        QTRY_VERIFY(frame.Pane(0)->hasFocus());
        QCOMPARE(frame.windowTitle(), QString::fromStdString(member));
        QCOMPARE(app.lastDocument, &frame.Document());
        QCOMPARE(app.lastFocusName.value_or(""), member);
        QCOMPARE(frame.Document().GetTitle(), member);

        frame.Pane(1)->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(frame.Pane(1)->hasFocus());
        QCOMPARE(frame.ActiveView(), frame.Pane(1));
        QCOMPARE(modals.count, 0);
    }
};

static RegisterTest<StartupTest> registered("StartupTest");

} // namespace quorvell

#include "StartupTest.moc"
