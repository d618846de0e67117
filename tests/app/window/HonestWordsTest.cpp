// What the window says and offers: a status message that stays until replaced on purpose,
// Edit > Copy of a sign's text, and a start without a family file.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "app/SignText.h"
#include "family/FamilyStore.h"
#include "view/SceneViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <fstream>

namespace quorvell {

namespace {

// Compared in full by the tests, so a new wording in the window has to be made here too.
const QString kIdleText =
    QStringLiteral("Drag to magnify, double-click a person to centre the tree on them");

// Sends the move through the top-level window, in its coordinates, so that Qt itself finds the
// widget under the pointer and the enter and leave events come as they would from a real mouse.
// The window must already be shown, since its handle is used. Events are run before returning, so
// a caller can read the message pane at once.
void MoveTo(QWidget* widget, const QPoint& at)
{
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseMove(window, widget->mapTo(widget->window(), at));
    QApplication::processEvents();
}

QPoint Middle(const QWidget* widget)
{
    return { widget->width() / 2, widget->height() / 2 };
}

} // namespace

// Every slot builds its own application as a local, so windows and documents end with the slot.
// The clipboard outlives them, which is why the copy test puts it into a known state before each
// copy.
class HonestWordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The count of lines that could not be used survives the pointer crossing empty space
    // and the toolbar; a name replaces it, and empty space then clears the name.
    void aMessageStaysUntilSomethingReplacesIt()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Typos.txt")).toStdString();
        // Only "mohter" is unusable, which gives the "1 line" of the message; the birth line is
        // good. The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before StartApp reads it.
        std::ofstream(path) << "Anna Berg\n- mohter Eva Berg\n- born 1931\n";
        StartedApp started = StartApp(path);
        CMainFrame& main = started.Main();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const QString message =
            QStringLiteral("1 line of Typos.txt could not be used: File > Check Family File");
        QCOMPARE(main.MessagePane()->text(), message);

        CArboluxView* upper = started.Frame().Pane(0);
        CArboluxView* lower = started.Frame().Pane(1);
        // Two different points, so the pane sees a move within empty space as well as the
        // pointer's arrival.
        MoveTo(upper, QPoint(3, 3));
        MoveTo(upper, QPoint(5, 4));
        QCOMPARE(main.MessagePane()->text(), message);
        // The button the toolbar made for the action; null if the action is not on the bar, hence
        // the check before it is used.
        QWidget* button = main.toolBar->widgetForAction(main.Action(kCmdAbout));
        QVERIFY(button != nullptr);
        MoveTo(button, Middle(button));
        MoveTo(upper, QPoint(4, 6));
        QCOMPARE(main.MessagePane()->text(), message);
        QVERIFY(main.MessagePane()->isVisible());

        // The middle of the lower pane lies on the sign of Anna Berg, the person the tree starts
        // with.
        MoveTo(lower, Middle(lower));
        QTRY_VERIFY(main.MessagePane()->text().startsWith(QStringLiteral("Anna Berg")));
        // The same point left the message alone above. Now a name is showing, so empty space
        // brings back the idle text.
        MoveTo(upper, QPoint(3, 3));
        QCOMPARE(main.MessagePane()->text(), kIdleText);
    }

    // Copy takes the sign under the pointer, else the sign marked; without either it says
    // so and leaves the clipboard alone.
    void copyPutsTheSignsRowsOnTheClipboard()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        CArboluxView* lower = started.Frame().Pane(1);
        const Person* member = started.Frame().Document().GetStore()->focus;
        QAction* copy = main.Action(kCmdEditCopy);
        QVERIFY(copy->isEnabled());

        // Starting from the corner makes the next call a real move onto the sign, wherever the
        // pointer was before.
        MoveTo(lower, QPoint(3, 3));
        MoveTo(lower, Middle(lower));
        QApplication::clipboard()->clear();
        copy->trigger();
        const QString copied = QApplication::clipboard()->text();
        // value() gives an empty string for a row that is not there, so too short a copy fails the
        // comparison instead of stopping the program.
        const QStringList rows = copied.split(QLatin1Char('\n'));
        QCOMPARE(rows.value(0), QString::fromStdString(member->name));
        QCOMPARE(rows.value(1), QStringLiteral("- woman"));
        QVERIFY2(copied.contains(QStringLiteral("Norrvik")), qPrintable(copied));
        QVERIFY(copied.endsWith(QLatin1Char('\n')) && !copied.endsWith(QStringLiteral("\n\n")));
        QCOMPARE(copied, QString::fromStdString(SignTextRows(*member)));

        // The marked sign when the pointer was over nothing.
        started.Frame().SetPanePointedAt(nullptr);
        // With no pane pointed at, the picked face of the document's scene is the only thing left
        // to copy from.
        Scene& scene = started.Frame().Document().GetScene();
        scene.SetPickedFace(SignPanelOf(member));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(main.CopySignText());
        QCOMPARE(QApplication::clipboard()->text(), copied);

        scene.SetPickedFace(nullptr);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // With neither source the call returns false, and "before" must still be on the clipboard.
        QVERIFY(!main.CopySignText());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(main.MessagePane()->text().startsWith(QStringLiteral("Nothing to copy")));
    }

    // No family file: the Open dialog, then the file chosen; no error box, no empty window.
    void aStartWithoutAFileOffersTheOpenDialog()
    {
        // The answerer and the list its lambda writes to are declared ahead of the application, so
        // both outlive it.
        ModalAnswerer modals;
        QStringList seen;
        modals.answer = [&seen](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            seen.append(dialog->objectName());
            if (files != nullptr) {
                // Only a file dialog gets a file selected. Any other dialog is accepted too, but
                // its name lands in the list and fails the comparison below.
                files->selectFile(QString::fromStdString(ExampleFamilyFile()));
            }
            dialog->accept();
        };
        CArboluxApp app(ErrorReport::MessageBox);
        QVERIFY(app.InitWithoutFile());
        // InitWithoutFile returns before a file is open; the dialog is answered while QTRY_COMPARE
        // runs the event loop.
        QVERIFY(app.Documents().empty());
        QVERIFY(app.MainFrame()->MessagePane()->text().startsWith(
            QStringLiteral("Open a family file: File > Open")));
        QTRY_COMPARE(app.Documents().size(), std::size_t(1));
        QCOMPARE(seen, QStringList { QStringLiteral("openDialog") });
        QVERIFY(app.Documents().front()->FamilyFileRead());
        QCOMPARE(app.MainFrame()->MdiArea()->subWindowList().size(), 1);
    }

    void aStartWithoutAFileCancelledLeavesNoWindow()
    {
        ModalAnswerer modals;
        modals.answer = [](QDialog* dialog) { dialog->reject(); };
        CArboluxApp app(ErrorReport::MessageBox);
        QVERIFY(app.InitWithoutFile());
        QTRY_COMPARE(modals.count, 1);
        // One more round of events, so that a window or box that followed the cancelled dialog
        // would be there to be noticed.
        QApplication::processEvents();
        QVERIFY(app.Documents().empty());
        QVERIFY(app.MainFrame()->MdiArea()->subWindowList().isEmpty());
        QCOMPARE(app.MainFrame()->CurrentMenu(), kMenuNoDocument);
        QCOMPARE(modals.icons, QList<int> { -1 }); // no message box
    }
};

static RegisterTest<HonestWordsTest> registered("HonestWordsTest");

} // namespace quorvell

#include "HonestWordsTest.moc"
