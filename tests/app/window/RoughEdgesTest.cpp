// The shell's rough edges: Cascade leaves windows of a useful size, the Window menu lists
// the open windows, a maximised window names its document once in the main title, the
// About box's texts all fit inside it, and a quick second press is not lost.

#include "ShellFixture.h"

#include "app/AboutDialog.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace quorvell {

namespace {

// Titles are compared with their mnemonic ampersand, so a caller passes "&Window", not "Window".
// The first match decides, and nullptr also comes back when that action carries no menu.
QMenu* FindMenu(CMainFrame& main, const QString& title)
{
    for (QAction* action : main.menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

} // namespace

class RoughEdgesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With the window from start-up, two more make the three that the loop addresses by creation
    // index. Both new windows must have settled before Cascade runs, and Cascade's own resizing
    // must have settled before any size is read.
    void cascadeLeavesWindowsOfAUsefulSize()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        main.Action(kCmdWindowNew)->trigger();
        main.Action(kCmdWindowNew)->trigger();
        Settle(*started.app);
        main.Action(kCmdWindowCascade)->trigger();
        Settle(*started.app);
        // The viewport is the region the document windows are laid out in, so it is the measure
        // for what counts as half.
        const QSize area = main.MdiArea()->viewport()->size();
        for (int i = 0; i < 3; ++i) {
            CChildFrame& frame = started.Frame(i);
            // The halves are whole-number divisions: in an area of 785 x 601 a window needs at
            // least 392 x 300.
            QVERIFY2(frame.width() >= area.width() / 2 && frame.height() >= area.height() / 2,
                     qPrintable(QStringLiteral("window %1: %2 x %3 in %4 x %5")
                                    .arg(i)
                                    .arg(frame.width())
                                    .arg(frame.height())
                                    .arg(area.width())
                                    .arg(area.height())));
            // A window of good size could still have its splitter squeeze one pane to nothing, so
            // each pane must keep more than 50 pixels.
            QVERIFY(frame.Pane(0)->height() > 50 && frame.Pane(1)->height() > 50);
        }
    }

    void windowMenuListsTheOpenWindowsAndActivatesThem()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        main.Action(kCmdWindowNew)->trigger();
        Settle(*started.app);
        QMenu* window = FindMenu(main, QStringLiteral("&Window"));
        QVERIFY(window != nullptr);
        // The menu is never really opened here. Its window list is filled in answer to this
        // signal, so emitting it by hand brings the list up to date without a popup.
        Q_EMIT window->aboutToShow();
        QStringList listed;
        QAction* first = nullptr;
        for (QAction* action : window->actions()) {
            // Window entries are told from the menu's commands by their numbered mnemonic: "&1
            // name" passes, while an ampersand followed by a letter does not.
            if (action->text().startsWith(QLatin1Char('&')) && action->text().at(1).isDigit()) {
                listed.append(action->text());
                // The entry has just been appended, so size() - 1 is its own index: the first
                // entry gives 0 and is compared with Frame(0). The check mark has to agree with
                // the active window in both directions.
                QCOMPARE(action->isChecked(),
                         main.MdiArea()->activeSubWindow() == &started.Frame(listed.size() - 1));
                if (first == nullptr) {
                    first = action;
                }
            }
        }
        QCOMPARE(listed,
                 (QStringList { QStringLiteral("&1 ") + started.Frame(0).windowTitle(),
                                QStringLiteral("&2 ") + started.Frame(1).windowTitle() }));
        // The newest window is active beforehand, which makes the trigger below a real change and
        // not a confirmation of the state it started in.
        QCOMPARE(main.MdiArea()->activeSubWindow(), &started.Frame(1));
        // The pointer is used before the menu is announced again, because the rebuilt list need
        // not contain this same action.
        first->trigger();
        QCOMPARE(main.MdiArea()->activeSubWindow(), &started.Frame(0));
        // Shown again, the list is rebuilt, not appended to.
        Q_EMIT window->aboutToShow();
        // Only entries numbered 1 are counted: a list that was appended to would hold two of them.
        int count = 0;
        for (QAction* action : window->actions()) {
            count += action->text().startsWith(QStringLiteral("&1 ")) ? 1 : 0;
        }
        QCOMPARE(count, 1);
    }

    void maximisedWindowNamesItsDocumentOnce()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CChildFrame& frame = started.Frame();
        const QString caption = frame.windowTitle();
        frame.showMaximized();
        Settle(*started.app);
        // Qt can add a maximised subwindow's title to that of its main window. The comparison is
        // for the whole string, so a name added a second time, in brackets or otherwise, fails it.
        QCOMPARE(started.Main().windowTitle(), QStringLiteral("Quorvell - ") + caption);
        frame.showNormal();
        Settle(*started.app);
        QCOMPARE(started.Main().windowTitle(), QStringLiteral("Quorvell - ") + caption);
    }

    // Destroying the answerer stops its timer, which would otherwise accept a modal dialog as soon
    // as events run. The dialog must be exposed before it is measured, since its layout is only
    // settled by then.
    void aboutBoxTextsAllLieInsideIt()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        started.modals.reset(); // the box stays open to be measured
        CAboutDlg dialog(&started.Main());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2(dialog.width() <= started.Main().width(),
                 qPrintable(QStringLiteral("%1 wide").arg(dialog.width())));
        // The available geometry leaves out space the desktop reserves, such as a task bar.
        QVERIFY2(dialog.height() <= dialog.screen()->availableGeometry().height(),
                 qPrintable(QStringLiteral("%1 high").arg(dialog.height())));
        const QRect inside = dialog.rect();
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>(QStringLiteral("aboutText"));
        // The labels are found by object name, so this count also guards the loop: with no label
        // found, the loop would pass without checking anything.
        QCOMPARE(qsizetype(labels.size()), qsizetype(AboutTexts().size()));
        for (const QLabel* label : labels) {
            // A label's own position is relative to its direct parent, which may be a nested
            // widget; mapTo gives it in the dialog's coordinates, the ones inside uses.
            const QRect at(label->mapTo(&dialog, QPoint(0, 0)), label->size());
            QVERIFY2(inside.contains(at), qPrintable(label->text()));
            // Every line of the text is shown: the label is as tall as its wrapped text.
            if (!label->text().isEmpty()) {
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(label->text()));
            }
        }
        dialog.close();
    }

    // Qt turns the second press of a quick pair into a double click: it must still be a
    // press for the pane.
    void quickSecondPressIsAPress()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CArboluxView* pane = started.Frame().Pane(0);
        // On empty space: a double click on a person's sign grows the tree around them.
        const QPointF at(3, 3);
        QVERIFY(pane->viewer.PersonAt(3, 3) == nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, at, pane->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The last two button arguments differ: the left button caused the event, but none is held
        // any more once it is released.
        QMouseEvent release(QEvent::MouseButtonRelease, at, pane->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Only the event type differs from the first press, and no ordinary press comes before it,
        // just as Qt delivers a quick pair.
        QMouseEvent second(QEvent::MouseButtonDblClick, at, pane->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once and leaves the event with the caller, so the button state can
        // be checked on the next line and release can be sent twice.
        QApplication::sendEvent(pane, &press);
        QApplication::sendEvent(pane, &release);
        QVERIFY(!pane->viewer.Modes().ButtonDown());
        QApplication::sendEvent(pane, &second);
        QVERIFY(pane->viewer.Modes().ButtonDown());
        // The press point shows that the second press was taken in full, position included, and
        // did not merely set the button flag.
        QCOMPARE(pane->viewer.PressPoint().x, int(at.x()));
        QApplication::sendEvent(pane, &release);
        QVERIFY(!pane->viewer.Modes().ButtonDown());
    }
};

static RegisterTest<RoughEdgesTest> registered("RoughEdgesTest");

} // namespace quorvell

#include "RoughEdgesTest.moc"
