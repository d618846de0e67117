// From a finding of File > Check Family File to the place it is about: a double click
// centres the tree on the finding's person, "Open in Editor" starts the user's editor at
// the line without a shell, and the saved edit shows in the tree.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/CheckFamilyDialog.h"
#include "app/ChildFrame.h"
#include "app/Editor.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "family/FamilyStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdlib>
#include <fstream>

namespace quorvell {

namespace {

// Line 5 is the finding, in the lines of Olof Lind.
constexpr const char* kFamily = "Anna Berg\n- born 1931\n- married Olof Lind\n\n"
                                "Olof Lind\n- mohter Eva Lind\n- born 1930\n";

// Double-clicks row of the dialog's listing.
void DoubleClickRow(CCheckFamilyDlg& dialog, int row)
{
    // The listing is plain text with one block for each row, so a row number, counted from 0, is
    // also a block number.
    QPlainTextEdit* listing = dialog.listing;
    QTextCursor cursor(listing->document()->findBlockByNumber(row));
    // cursorRect answers in viewport coordinates. The point therefore suits the viewport, not the
    // widget around it, and the row has to be scrolled into view for the point to hit it.
    const QPoint at = listing->cursorRect(cursor).center();
    // The double click is sent alone, without the press and release a real mouse gives first. The
    // global position is mapped from the viewport too, so both positions name the same spot.
    QMouseEvent press(QEvent::MouseButtonDblClick, at, listing->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns only after the event has been handled, so the caller can look at the
    // dialog's state straight away.
    QApplication::sendEvent(listing->viewport(), &press);
}

// An editor of the test's own: a script that writes the arguments it was given, one a
// line, and then mends the family file's typo, as a user would.
QString FakeEditor(const QTemporaryDir& folder)
{
    // The space in the file name is deliberate test data: the path survives as one word only if
    // whoever puts it in VISUAL also quotes it.
    const QString path = folder.filePath(QStringLiteral("fake editor"));
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // before it is started. Its second loop leaves f at the last argument, the family file. sed
    // writes to a second file first, because redirecting straight into $f would empty it before
    // sed had read it, and cat then fills the original again.
    std::ofstream(path.toStdString())
        << "#!/bin/sh\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments\"\n"
           "for a in \"$@\"; do f=\"$a\"; done\n"
           "sed 's/mohter/mother/' \"$f\" > \"$f.new\" && cat \"$f.new\" > \"$f\"\n";
    // A newly written file is not executable, and without ExeOwner the script could not be started
    // as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// One test checks the command built from the environment, another the way from a listed row to
// line and person, and the last two drive the dialog itself. In those, the answer callback must be
// set before the menu action is triggered, since it acts on the dialog which that action opens.
class CheckerGoesThereTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row holds the two variables, the file, the line and the expected command. An empty list
    // stands for no command at all.
    void editorCommandIsAListOfArguments_data()
    {
        QTest::addColumn<QString>("visual");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("command"); // program, then arguments
        // When both variables are set, VISUAL wins. The line goes in front of the file as "+12".
        QTest::newRow("visual first") << "gedit" << "vi" << "/f/My.txt" << 12
                                      << QStringList { "gedit", "+12", "/f/My.txt" };
        QTest::newRow("editor without visual") << "" << "nano" << "/f/My.txt" << 3
                                               << QStringList { "nano", "+3", "/f/My.txt" };
        // Only blanks count as not set, so the choice falls to the second variable.
        QTest::newRow("blank visual") << "  " << "nano" << "/f/My.txt" << 3
                                      << QStringList { "nano", "+3", "/f/My.txt" };
        // The variable may hold options as well as a program. Its quotes keep the space inside the
        // first word, so it gives two words, and "+7" and the file follow them.
        QTest::newRow("words of the variable")
            << "\"/opt/my editor/run\" --wait" << "" << "/f/My.txt" << 7
            << QStringList { "/opt/my editor/run", "--wait", "+7", "/f/My.txt" };
        // The name must arrive as one unchanged argument: the semicolon, $( ) and backquotes are
        // plain characters when no shell reads them.
        QTest::newRow("a name that looks like a command")
            << "vi" << "" << "/f/a; rm -rf ~ $(reboot) `x`.txt" << 1
            << QStringList { "vi", "+1", "/f/a; rm -rf ~ $(reboot) `x`.txt" };
        // A relative name starting with a dash would be taken for options by the editor, so it is
        // expected as an absolute path.
        QTest::newRow("a name like an option")
            << "vi" << "" << "-rf.txt" << 2
            << QStringList { "vi", "+2", QDir::current().absoluteFilePath("-rf.txt") };
        QTest::newRow("no line") << "vi" << "" << "/f/My.txt" << 0
                                 << QStringList { "vi", "/f/My.txt" };
        QTest::newRow("neither set") << "" << "" << "/f/My.txt" << 1 << QStringList {};
    }

    void editorCommandIsAListOfArguments()
    {
        QFETCH(QString, visual);
        QFETCH(QString, editor);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QStringList, command);
        // The result is an optional. Whether it holds a command is compared first, and a mismatch
        // ends the row there, before the contents are looked at.
        const auto made = UserEditorCommand(visual, editor, file, std::size_t(line));
        QCOMPARE(made.has_value(), !command.isEmpty());
        if (made) {
            QCOMPARE(QStringList { made->program } + made->arguments, command);
        }
    }

    void rowsNameTheirLineAndPerson()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Typos.txt")).toStdString();
        std::ofstream(path) << kFamily;
        StartedApp started = StartApp(path);
        const CArboluxDoc& document = started.Frame().Document();
        // The number is found although the file name or the message has colons of its own:
        // "a:b.txt:12: x: y" gives 12. Text with no line number gives 0.
        QCOMPARE(ListedLine(QStringLiteral("Typos.txt:6: unknown keyword")), std::size_t(6));
        QCOMPARE(ListedLine(QStringLiteral("a:b.txt:12: x: y")), std::size_t(12));
        QCOMPARE(ListedLine(QStringLiteral("Typos.txt: the file as a whole")), std::size_t(0));
        QCOMPARE(document.Findings().items.size(), std::size_t(1));
        QCOMPARE(PersonOfFinding(document, 0)->name, std::string("Olof Lind"));
        // Index 1 is just past the single finding, and the answer is a null pointer, not a person.
        QCOMPARE(PersonOfFinding(document, 1), nullptr);

        // In GEDCOM the finding lies in the person's record.
        const std::string ged = folder.filePath(QStringLiteral("Family.ged")).toStdString();
        std::ofstream(ged) << "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 @I2@ INDI\n"
                              "1 NAME Olof /Lind/\n1 BIRT\n2 DATE sometime\n0 TRLR\n";
        CArboluxDoc* gedcom = started.app->OpenDocumentFile(ged);
        QVERIFY(gedcom != nullptr);
        std::size_t date = 0;
        // The finding is looked up by its line, so the test does not depend on how many others the
        // file gives or on their order. If none matches, date ends equal to the size, and the
        // check after the loop stops the test before it is used as an index.
        while (date < gedcom->Findings().items.size() && gedcom->Findings().items[date].line != 7)
            ++date;
        QVERIFY(date < gedcom->Findings().items.size());
        QCOMPARE(PersonOfFinding(*gedcom, date)->name, std::string("Olof Lind"));
    }

    void doubleClickCentresTheTreeOnTheFindingsPerson()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Typos.txt")).toStdString();
        std::ofstream(path) << kFamily;
        StartedApp started = StartApp(path);
        CArboluxDoc& document = started.Frame().Document();
        // The tree starts around Anna, so finding Olof in focus at the end can only come from the
        // double click.
        QCOMPARE(document.GetStore()->focus->name, std::string("Anna Berg"));
        started.modals->answer = [](QDialog* dialog) {
            auto* check = dynamic_cast<CCheckFamilyDlg*>(dialog);
            QVERIFY(check != nullptr);
            QCOMPARE(check->listing->document()->findBlockByNumber(0).text(),
                     QStringLiteral("Typos.txt:6: unknown keyword 'mohter' (did you mean "
                                    "'mother'?); the line is ignored"));
            DoubleClickRow(*check, 0);
            if (check->isVisible())
                check->reject(); // the double click did not close it: the test fails below
        };
        started.Main().Action(kCmdCheckFamilyFile)->trigger();
        QCOMPARE(document.GetStore()->focus->name, std::string("Olof Lind"));
    }

    void openInEditorStartsTheEditorAtTheLineAndTheEditShows()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("Typos.txt")).toStdString();
        std::ofstream(path) << kFamily;
        const QString editor = FakeEditor(folder);
        const QByteArray visualBefore = qgetenv("VISUAL");
        // The quotes keep the path, which contains a space, together as one word when the variable
        // is split.
        qputenv("VISUAL", QStringLiteral("\"%1\"").arg(editor).toLocal8Bit());
        StartedApp started = StartApp(path);
        CArboluxDoc& document = started.Frame().Document();
        QCOMPARE(document.Findings().items.size(), std::size_t(1));

        bool enabledOnRow = false;
        started.modals->answer = [&enabledOnRow](QDialog* dialog) {
            auto* check = dynamic_cast<CCheckFamilyDlg*>(dialog);
            QVERIFY(check != nullptr);
            // The cursor is put on the first row, the only finding, before the button's state is
            // read and the button clicked.
            check->listing->moveCursor(QTextCursor::Start);
            enabledOnRow = check->openInEditor->isEnabled();
            check->openInEditor->click();
            check->reject();
        };
        started.Main().Action(kCmdCheckFamilyFile)->trigger();
        // A null value means that VISUAL was not set before, so it is removed again instead of
        // being left as an empty string.
        if (visualBefore.isNull())
            qunsetenv("VISUAL");
        else
            qputenv("VISUAL", visualBefore);
        // Checked only now that VISUAL is restored, because a failing QVERIFY returns from the
        // test at once.
        QVERIFY(enabledOnRow);

        const QString arguments = folder.filePath(QStringLiteral("arguments"));
        // The editor runs as a process of its own, so its output is waited for, up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(arguments), 10000);
        QFile written(arguments);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The script writes one argument a line, so exactly two lines prove that the path with its
        // line number came through as two arguments.
        QCOMPARE(QString::fromLocal8Bit(written.readAll()),
                 QStringLiteral("+6\n%1\n").arg(QFileInfo(QString::fromStdString(path))
                                                   .absoluteFilePath()));
        // The editor saved the mended file: the tree is read again and Olof has a mother.
        QTRY_VERIFY_WITH_TIMEOUT(document.Findings().items.empty(), 10000);
        // Eva is named only on the mended line, so she is in the store only if that line was read
        // and used.
        QVERIFY(document.GetStore()->FindPerson("Eva Lind") != nullptr);
    }
};

static RegisterTest<CheckerGoesThereTest> registered("CheckerGoesThereTest");

} // namespace quorvell

#include "CheckerGoesThereTest.moc"
