// A family file with findings: the status bar says so once after opening, until the
// first status text replaces it, and File > Check Family File lists the findings.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/CheckFamilyDialog.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace quorvell {

// Opens small family files in the started application and checks what the user is told about them.
// Each test writes its file into a temporary folder, passes the path to StartApp, then reads the
// message pane, the document or the findings listing. The file must be complete before StartApp,
// since the pane is read straight after it with no further step. Between them the tests tell apart
// unusable lines, a finding about the whole file, a file without findings and one without persons.
class CheckFamilyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFileWithFindingsIsReportedOnceAndListed()
    {
        // Declared before the started application, so it is destroyed after it and the folder
        // outlasts the program that opened the file.
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Typos.txt")).toStdString();
        std::ofstream(path)
            << "Anna Berg\n- mohter Eva Berg\n- maried Olof Lind\n- deceased 1999\n";
        StartedApp started = StartApp(path);
        CMainFrame& main = started.Main();
        QCOMPARE(
            main.MessagePane()->text(),
            QStringLiteral("3 lines of Typos.txt could not be used: File > Check Family File"));

        QAction* check = main.Action(kCmdCheckFamilyFile);
        QVERIFY(check != nullptr);
        QVERIFY(check->isEnabled());
        QCOMPARE(check->text(), QStringLiteral("Chec&k Family File\u2026"));

        // The window's listing, read while it is up, then closed.
        QString listed;
        // Queued before the trigger, because the trigger does not return while the dialog is up:
        // the timer fires inside the dialog's own event loop. Rejecting the dialog ends that loop;
        // without it the test would hang. If another window or none is modal, the listing stays
        // empty and the comparison below fails.
        QTimer::singleShot(0, [&listed] {
            auto* dialog = dynamic_cast<CCheckFamilyDlg*>(QApplication::activeModalWidget());
            if (dialog != nullptr) {
                listed = dialog->listing->toPlainText();
                dialog->reject();
            }
        });
        check->trigger();
        QCOMPARE(listed,
                 QStringLiteral("Typos.txt:2: unknown keyword 'mohter' (did you mean 'mother'?); "
                                "the line is ignored\n"
                                "Typos.txt:3: unknown keyword 'maried' (did you mean 'married'?); "
                                "the line is ignored\n"
                                "Typos.txt:4: unknown keyword 'deceased' (did you mean "
                                "'deceased:'?); the line is ignored\n"));

        // The trailing space must come through unchanged: the pane shows the text as given, with
        // nothing of the findings message left.
        main.ShowStatusText("Anna Berg ", 0x00FF8000);
        QCOMPARE(main.MessagePane()->text(), QStringLiteral("Anna Berg "));
    }

    void aCleanFileLeavesTheStatusBarAsItWas()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Clean.txt")).toStdString();
        std::ofstream(path) << "Anna Berg\n- born 1931\n";
        StartedApp started = StartApp(path);
        // Rules out just the findings message; whatever else the pane says at the start is left
        // open.
        QVERIFY(
            !started.Main().MessagePane()->text().contains(QStringLiteral("could not be used")));
        QCOMPARE(QString::fromStdString(FindingsListing(started.Frame().Document())),
                 QStringLiteral("Quorvell could use every line of Clean.txt.\n"));
    }

    void aGedcomFileOpensInTheViewer()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Family.ged")).toStdString();
        // I1 and I2 have INDI records and become the two persons. I9 is named by F2 but has no
        // record, and no person is made up for it.
        std::ofstream(path)
            << "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 @I2@ INDI\n1 NAME Olof /Lind/\n"
               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 @F2@ FAM\n1 HUSB @I9@\n0 TRLR\n";
        StartedApp started = StartApp(path);
        const CArboluxDoc& document = started.Frame().Document();
        QVERIFY(document.FamilyFileRead());
        QCOMPARE(document.GetStore()->persons.size(), std::size_t(2));
        QCOMPARE(
            started.Main().MessagePane()->text(),
            QStringLiteral("2 lines of Family.ged could not be used: File > Check Family File"));
    }

    // Two families, the second linked to no one: the finding is about the file, not a line.
    void aFindingAboutTheWholeFileIsNoUnusedLine()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Two.ged")).toStdString();
        // I1 and I2 point to F1 and F1 points back to both, so I3 alone stands apart.
        std::ofstream(path)
            << "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 FAMS @F1@\n0 @I2@ INDI\n"
               "1 NAME Olof /Lind/\n1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Eva /Ek/\n"
               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n";
        StartedApp started = StartApp(path);
        QCOMPARE(started.Frame().Document().Findings().items.size(), std::size_t(1));
        // The wording differs from that for unusable lines, and a single finding takes the
        // singular.
        QCOMPARE(started.Main().MessagePane()->text(),
                 QStringLiteral("1 finding about Two.ged: File > Check Family File"));
    }

    void aFileWithoutPersonsSaysSo()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Empty.txt")).toStdString();
        std::ofstream(path) << "\n\n";
        StartedApp started = StartApp(path);
        // The store is there even with no one in it; an empty family is not a missing one.
        QCOMPARE(started.Frame().Document().GetStore()->persons.size(), std::size_t(0));
        QCOMPARE(started.Main().MessagePane()->text(),
                 QStringLiteral("Empty.txt holds no persons"));
    }
};

// The constructor runs during static initialisation, so no code here has to call it.
static RegisterTest<CheckFamilyTest> registered("CheckFamilyTest");

} // namespace quorvell

#include "CheckFamilyTest.moc"
