// Document windows: New Window on the same document, captions with several windows,
// and the document's life ending with its last window.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "platform/DeviceContext.h"
#include "app/Resources.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QMdiArea>
#include <QSplitter>
#include <QTest>

namespace quorvell {

// Each test starts its own application on a family file and then opens, closes or resizes windows.
// Settle comes between such a change and the checks that need its result, and where a close may
// finish later the QTRY macros poll instead.
class FrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newWindowShowsTheSameDocumentInItsOwnLinkedPanes()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        QVERIFY(QTest::qWaitForWindowActive(&started.Main()));
        // The name is optional and is dereferenced on the next line, so the test first waits until
        // it has a value.
        QTRY_VERIFY(started.app->lastFocusName.has_value());
        const QString member = QString::fromStdString(*started.app->lastFocusName);

        started.Main().Action(kCmdWindowNew)->trigger();
        Settle(*started.app);

        // The count is checked before the second window is asked for by its index.
        QCOMPARE(started.Main().MdiArea()->subWindowList().size(), 2);
        CChildFrame& first = started.Frame(0);
        CChildFrame& second = started.Frame(1);
        // The addresses are compared, so this demands one shared document object and not two equal
        // readings of the file.
        QCOMPARE(&second.Document(), &first.Document());
        QCOMPARE(started.app->Documents().size(), std::size_t(1));
        QCOMPARE(first.windowTitle(), member + QStringLiteral(":1"));
        QCOMPARE(second.windowTitle(), member + QStringLiteral(":2"));

        QCOMPARE(second.PaneCount(), 2);
        // The link runs both ways: the upper viewer names the lower one as its local view, and the
        // lower names the upper as its global view. Each must point within its own window, not
        // into the first one.
        QCOMPARE(second.Pane(0)->viewer.LocalView(), &second.Pane(1)->viewer);
        QCOMPARE(second.Pane(1)->viewer.GlobalView(), &second.Pane(0)->viewer);
        QVERIFY(second.Pane(0) != first.Pane(0));

        // Both windows lie on one another with one size and show the same tree: fitted
        // alike above, zoomed in below.
        QCOMPARE(second.geometry(), first.geometry());
        QVERIFY(first.Pane(0)->viewer.CurrentCamera() == second.Pane(0)->viewer.CurrentCamera());
        // A larger scale in the lower pane means that it shows the tree closer than the fitted
        // upper pane.
        QVERIFY(second.Pane(1)->viewer.CurrentCamera().scale >
                second.Pane(0)->viewer.CurrentCamera().scale);
        for (int row = 0; row < 2; ++row) {
            // Matching cameras do not prove that anything was painted, so each pane's context must
            // also hold something other than white.
            QVERIFY(!AllWhite(*second.Pane(row)->Context()));
        }
    }

    void documentClosesWithItsLastWindow()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        started.Main().MdiArea()->setActiveSubWindow(&started.Frame(0));
        started.Main().Action(kCmdWindowNew)->trigger();
        Settle(*started.app);
        QCOMPARE(started.Main().CurrentMenu(), kMenuDocument);
        // A plain pointer, good only while a window keeps the document open. It is used for the
        // last time while window 0 is still there, and not after that window closes.
        CArboluxDoc* document = &started.Frame(0).Document();
        // Set by hand so that the check after the last close can tell whether the pointer to the
        // vanished document was cleared.
        started.app->lastDocument = document;

        started.Frame(1).close();
        QTRY_COMPARE(started.Main().MdiArea()->subWindowList().size(), 1);
        QCOMPARE(started.app->Documents().size(), std::size_t(1));
        // With a single window left, the ":1" goes away and the caption is the document's title
        // alone.
        QTRY_COMPARE(started.Frame(0).windowTitle(), QString::fromStdString(document->GetTitle()));

        started.Frame(0).close();
        QTRY_VERIFY(started.app->Documents().empty());
        QVERIFY(started.app->lastDocument == nullptr);
        QTRY_COMPARE(started.Main().CurrentMenu(), kMenuNoDocument);
        QVERIFY(!started.Main().Action(kCmdPowerView)->isEnabled());
        QVERIFY(!started.Main().Action(kCmdWindowNew)->isEnabled());

        // New Window without a document window opens nothing.
        started.Main().Action(kCmdWindowNew)->trigger();
        QVERIFY(started.Main().MdiArea()->subWindowList().isEmpty());
    }

    // Dragging the splitter bar to an edge collapses a row; the pane stays, linked, and
    // comes back fitted when the bar is dragged back.
    void collapsedRowKeepsItsPaneAndComesBackFitted()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CChildFrame& frame = started.Frame();
        CArboluxView* upper = frame.Pane(0);
        CArboluxView* lower = frame.Pane(1);
        // The camera is copied, not referenced, so it still holds the fitted state for the
        // comparisons after the pane has been resized.
        const Camera fitted = upper->viewer.CurrentCamera();
        const QList<int> sizes = frame.splitter->sizes();

        // The lower row gets the height of both, so the total stays the same: rows of 200 and 300
        // would become 0 and 500.
        frame.splitter->setSizes({ 0, sizes[0] + sizes[1] });
        Settle(*started.app);
        QCOMPARE(upper->height(), 0);
        QCOMPARE(frame.PaneCount(), 2);
        QCOMPARE(lower->viewer.GlobalView(), &upper->viewer);
        // A pane of no height must keep its camera; fitting the tree into zero pixels would lose
        // the view that is wanted back.
        QVERIFY(upper->viewer.CurrentCamera() == fitted);
        QVERIFY(!AllWhite(*lower->Context()));

        // The saved sizes are set again, so the upper pane returns to its former height and can be
        // held against the same camera.
        frame.splitter->setSizes(sizes);
        Settle(*started.app);
        QCOMPARE(upper->height(), sizes[0]);
        QVERIFY(upper->viewer.CurrentCamera() == fitted);
        QVERIFY(!AllWhite(*upper->Context()));
    }

    // Two families whose windows show the same name: the captions, and so the Window
    // list, add the file's name, until only one is left.
    void windowsOfTheSameNameAddTheirFileNames()
    {
        // Declared before the application, the folder is destroyed after it, so the files exist
        // for as long as the documents do.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Both files get the same text, so only their names can tell the windows apart. Each QFile
        // goes out of scope at the end of its pass, which writes out and closes the file before it
        // is opened below.
        for (const char* name : { "first.txt", "second.txt" }) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Anna Berg\n- born 1901\n- father Olof Berg\n");
        }
        StartedApp started = StartApp(folder.filePath(QStringLiteral("first.txt")).toStdString());
        QCOMPARE(started.Frame(0).windowTitle(), QStringLiteral("Anna Berg"));
        QVERIFY(started.app->OpenDocumentFile(
                    folder.filePath(QStringLiteral("second.txt")).toStdString()) != nullptr);
        Settle(*started.app);
        QCOMPARE(started.Frame(0).windowTitle(), QStringLiteral("Anna Berg - first.txt"));
        QCOMPARE(started.Frame(1).windowTitle(), QStringLiteral("Anna Berg - second.txt"));
        // The person is taken from the second document's own store, since the first document holds
        // another Olof of its own. Moving that tree changes the window's name from Anna to Olof.
        started.Frame(1).Document().ShowTreeAround(
            started.Frame(1).Document().GetStore()->FindPerson("Olof Berg"));
        Settle(*started.app);
        // The names differ again, so the first window also drops its file name, although nothing
        // was done to it.
        QCOMPARE(started.Frame(0).windowTitle(), QStringLiteral("Anna Berg"));
        QCOMPARE(started.Frame(1).windowTitle(), QStringLiteral("Olof Berg"));
    }
};

static RegisterTest<FrameTest> registered("FrameTest");

} // namespace quorvell

#include "FrameTest.moc"
