// Menus and commands: the two menus, the Edit items, PowerView per pane, the
// pane keys and the toolbar.

#include "ShellFixture.h"

#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace quorvell {

namespace {

// Titles keep the & that marks their letter, and they come in the order of the menu bar, which the
// comparisons below rely on.
QStringList MenuTitles(CMainFrame& main)
{
    QStringList titles;
    for (const QAction* action : main.menuBar()->actions()) {
        titles.append(action->text());
    }
    return titles;
}

// The title must match with its &, as in "&View"; null is returned when the bar has no such menu.
// The menus change when the last document window closes, so look a menu up again after that.
QMenu* FindMenu(CMainFrame& main, const QString& title)
{
    for (QAction* action : main.menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// The PowerView item as the View menu shows it when it opens.
bool PowerViewShownChecked(CMainFrame& main)
{
    // The View menu must be on the bar, as the result is used without a check. Emitting
    // aboutToShow by hand runs what is connected to the menu's opening without showing a popup
    // that would wait for input.
    QMenu* view = FindMenu(main, QStringLiteral("&View"));
    Q_EMIT view->aboutToShow();
    return main.Action(kCmdPowerView)->isChecked();
}

} // namespace

// The tests reach commands through Action with their ids, and trigger them as a menu or button
// would. State that follows a change of window or focus is waited for with the QTRY macros, as it
// may arrive only after events have been processed.
class CommandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menusFollowWhetherADocumentWindowIsOpen()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        // The extra parentheses are needed: without them the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(MenuTitles(main), (QStringList { "&File", "&Edit", "&View", "&Window", "&Help" }));

        QMenu* edit = FindMenu(main, QStringLiteral("&Edit"));
        QVERIFY(edit != nullptr);
        Q_EMIT edit->aboutToShow();
        QStringList editItems;
        for (const QAction* action : edit->actions()) {
            // Separators carry no command, so they are left out of both the enabled check and the
            // list.
            if (!action->isSeparator()) {
                editItems.append(action->text());
                // Every item offered does something.
                QVERIFY2(action->isEnabled(), qPrintable(action->text()));
            }
        }
        QCOMPARE(editItems, (QStringList { "&Copy\tCtrl+C", "&Find...\tCtrl+F" }));

        QMenu* window = FindMenu(main, QStringLiteral("&Window"));
        QVERIFY(window != nullptr);
        for (const QAction* action : window->actions()) {
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        }
        QCOMPARE(FindMenu(main, QStringLiteral("&Help"))->actions().value(0)->text(),
                 QStringLiteral("&About Quorvell..."));

        // Closing the windows may need further events before the main window changes its menu, so
        // the menu's id is polled before the titles are read.
        main.MdiArea()->closeAllSubWindows();
        QTRY_COMPARE(main.CurrentMenu(), kMenuNoDocument);
        QCOMPARE(MenuTitles(main), (QStringList { "&File", "&View", "&Help" }));
        QStringList fileItems;
        QMenu* file = FindMenu(main, QStringLiteral("&File"));
        Q_EMIT file->aboutToShow();
        for (const QAction* action : file->actions()) {
            // Only visible items count. Separators are kept as "-", so the expected list fixes the
            // grouping of the File menu as well as its items.
            if (action->isVisible()) {
                fileItems.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            }
        }
        // With nothing opened yet, the recent-file list shows its grayed placeholder.
        QCOMPARE(fileItems,
                 (QStringList { "&Open...\tCtrl+O", "Print Set&up...", "-", "Recent File", "-",
                                "E&xit" }));
        QVERIFY(!main.Action(kCmdRecentFile)->isEnabled());
    }

    void powerViewTogglesTheActivePaneOnly()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        CChildFrame& frame = started.Frame();
        // A widget has the keyboard focus only while its window is active, so the hasFocus checks
        // below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_VERIFY(frame.Pane(0)->hasFocus());
        QAction* powerView = main.Action(kCmdPowerView);
        QVERIFY(powerView->isCheckable() && powerView->isEnabled());
        QVERIFY(!PowerViewShownChecked(main));

        powerView->trigger();
        // The upper pane has the focus, so the command changes that pane and must leave the other
        // one as it was.
        QVERIFY(frame.Pane(0)->viewer.PowerViewChecked());
        QVERIFY(!frame.Pane(1)->viewer.PowerViewChecked());
        QVERIFY(PowerViewShownChecked(main));

        // F6 moves the focus to the other pane, whose PowerView is still off.
        QTest::keyClick(&main, Qt::Key_F6);
        QTRY_VERIFY(frame.Pane(1)->hasFocus());
        QVERIFY(!PowerViewShownChecked(main));
        // Two triggers switch the lower pane on and off again, so it ends where it began. The
        // upper pane has to stay on throughout, which shows that the state is kept for each pane.
        powerView->trigger();
        powerView->trigger();
        QVERIFY(!frame.Pane(1)->viewer.PowerViewChecked());
        QVERIFY(frame.Pane(0)->viewer.PowerViewChecked());

        QTest::keyClick(&main, Qt::Key_F6, Qt::ShiftModifier);
        QTRY_VERIFY(frame.Pane(0)->hasFocus());
        // The same menu item shows a check again because the focus is back on pane 0, whose
        // PowerView was never switched off.
        QVERIFY(PowerViewShownChecked(main));
    }

    void toolbarOffersAboutPrintBackAndForwardAndCanBeHidden()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        const QList<QAction*> buttons = main.toolBar->actions();
        // The count is compared first: a failure ends the test here, before buttons[3] could reach
        // past the end of the list.
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(buttons[0], main.Action(kCmdAbout));
        QCOMPARE(buttons[1], main.Action(kCmdPrint));
        QCOMPARE(buttons[2], main.Action(kCmdBack));
        QCOMPARE(buttons[3], main.Action(kCmdForward));
        for (const QAction* button : buttons) {
            // A null icon would leave the button without a picture, so each action on the toolbar
            // has to bring one.
            QVERIFY(!button->icon().isNull());
        }
        QVERIFY(buttons[1]->isEnabled());
        // No other person has been shown yet.
        QVERIFY(!buttons[2]->isEnabled() && !buttons[3]->isEnabled());

        main.Action(kCmdViewToolbar)->trigger();
        // isHidden asks whether the toolbar itself was hidden. isVisible would also depend on
        // whether its parent window is showing.
        QVERIFY(main.toolBar->isHidden());
        QVERIFY(!main.Action(kCmdViewToolbar)->isChecked());
        main.Action(kCmdViewToolbar)->trigger();
        QVERIFY(!main.toolBar->isHidden());
    }
};

static RegisterTest<CommandTest> registered("CommandTest");

} // namespace quorvell

#include "CommandTest.moc"
