// Posters: the page grid, File > Print Poster's dialog with its preview printing to a PDF
// file, and `quorvell --poster`, which never writes over a file. The PDF files are read
// back with poppler's tools: the page count, and the names as the text they are.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Poster.h"
#include "app/PosterDialog.h"
#include "app/Resources.h"
#include "family/FamilyStore.h"
#include "platform/DeviceContext.h"
#include "tools/ConnectedFamily.h"
#include "view/SceneViewer.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace quorvell {

namespace {

// The output of one of poppler's tools on pdf, or a null string when it is not there.
QString Poppler(const QString& tool, QStringList arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf)
{
    const QString info = Poppler(QStringLiteral("pdfinfo"), { pdf });
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The height in points of the first word of the PDF's text that is word, or 0.
double WordHeight(const QString& pdf, const QString& word)
{
    const QString boxes = Poppler(QStringLiteral("pdftotext"), { "-bbox", pdf, "-" });
    const QRegularExpression pattern(
        QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">%1<")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(boxes);
    return match.hasMatch() ? match.captured(2).toDouble() - match.captured(1).toDouble() : 0.0;
}

struct Run {
    int exitCode = -1;
    QString errors;
};

Run RunProgram(const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(QFileInfo(QString::fromStdString(ExampleFamilyFile())).absolutePath());
    process.start(QStringLiteral(QUORVELL_EXECUTABLE), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()) };
}

constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

class PosterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdfinfo and pdftotext (poppler-utils) are needed to read the posters");
    }

    // Neighbouring pages share the overlap; the poster is the pages less the overlaps.
    void gridOverlapsNeighbours_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSizeF>("poster");
        QTest::addColumn<QRectF>("last");
        QTest::newRow("one page") << 1 << 1 << QSizeF(100, 200) << QRectF(0, 0, 100, 200);
        QTest::newRow("three by two") << 3 << 2 << QSizeF(280, 390) << QRectF(180, 190, 100, 200);
        QTest::newRow("a strip") << 4 << 1 << QSizeF(370, 200) << QRectF(270, 0, 100, 200);
    }

    void gridOverlapsNeighbours()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QSizeF, poster);
        QFETCH(QRectF, last);
        const PosterGrid grid { QSizeF(100, 200), 10.0, columns, rows };
        QCOMPARE(grid.Poster(), poster);
        QCOMPARE(grid.Piece(columns - 1, rows - 1), last);
        QCOMPARE(grid.Piece(0, 0), QRectF(0, 0, 100, 200));
    }

    // A poster writes the names itself, at the size chosen: the panes' own name labels,
    // drawn in screen pixels at the screen's size, are left out of its drawing.
    void posterDrawingLeavesThePanesLabelsOut()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CArboluxView* upper = started.Frame().Pane(0);
        DeviceContext withLabels(upper->width(), upper->height(), kWhite);
        DeviceContext without(upper->width(), upper->height(), kWhite);
        DeviceContext again(upper->width(), upper->height(), kWhite);
        upper->viewer.DrawUnder(withLabels, upper->viewer.Composite(), 1.0);
        upper->viewer.DrawUnder(without, upper->viewer.Composite(), 1.0, PaneOverlays::Left);
        upper->viewer.DrawScaled(again, 1.0);
        const auto differ = [](const DeviceContext& a, const DeviceContext& b) {
            const auto x = a.Pixels();
            const auto y = b.Pixels();
            return !std::equal(x.begin(), x.end(), y.begin(), y.end());
        };
        QVERIFY(differ(withLabels, without));
        QVERIFY(!differ(withLabels, again));
    }

    // The menu's way, to a PDF file: the dialog previews the grid, then the print dialog
    // asks, then every page is printed, the names written at the size chosen.
    void printPosterDialogPrintsToPdf()
    {
        QTemporaryDir folder;
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        QAction* poster = main.Action(kCmdPrintPoster);
        QVERIFY(poster != nullptr && poster->isEnabled());
        QCOMPARE(poster->text(), QStringLiteral("Print Pos&ter\u2026"));
        const QString pdf = folder.filePath(QStringLiteral("poster.pdf"));
        QPrinter& printer = main.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);

        QSize oneByOne;
        QSize threeByOne;
        QStringList asked;
        started.modals->answer = [&](QDialog* dialog) {
            asked.append(dialog->objectName());
            if (auto* choice = dynamic_cast<CPosterDlg*>(dialog)) {
                PosterOptions options;
                options.columns = 1;
                options.rows = 1;
                choice->SetOptions(options);
                oneByOne = choice->Preview().size();
                options.columns = 3;
                choice->SetOptions(options);
                threeByOne = choice->Preview().size();
                options.columns = 2;
                options.rows = 2;
                options.nameMm = 6.0;
                choice->SetOptions(options);
            }
            dialog->accept();
        };
        poster->trigger();
        QCOMPARE(asked, (QStringList { "posterDialog", "posterPrintDialog" }));
        // Three pages across make a preview about three times as wide for its height.
        QVERIFY(!oneByOne.isEmpty() && !threeByOne.isEmpty());
        const double ratio = (double(threeByOne.width()) / threeByOne.height()) /
            (double(oneByOne.width()) / oneByOne.height());
        QVERIFY2(ratio > 2.5 && ratio < 3.2, qPrintable(QString::number(ratio)));

        QCOMPARE(PageCount(pdf), 4);
        const QString text = Poppler(QStringLiteral("pdftotext"), { pdf, "-" });
        const QString focus = QString::fromStdString(started.Frame().Document().GetStore()->focus->name);
        QVERIFY2(text.contains(focus.section(QLatin1Char(' '), 0, 0)), qPrintable(text));
        const double height = WordHeight(pdf, focus.section(QLatin1Char(' '), 0, 0));
        QVERIFY2(height > 6.0 * kPointsPerMm * 0.8 && height < 6.0 * kPointsPerMm * 1.6,
                 qPrintable(QString::number(height)));
    }

    void posterFromTheCommandLine()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("wall.pdf"));
        Run run = RunProgram({ "--poster", pdf, "--pages", "3x2", "--name-size", "5",
                               "MyFamily.txt" });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(PageCount(pdf), 6);
        const QString text = Poppler(QStringLiteral("pdftotext"), { pdf, "-" });
        // Many names of the family, readable as text.
        int names = 0;
        for (const char* name : { "Ingrid", "Gustaf", "Maria", "Henrik", "Tomas", "Ruth" })
            names += text.contains(QString::fromLatin1(name)) ? 1 : 0;
        QVERIFY2(names >= 4, qPrintable(text));
        const double height = WordHeight(pdf, QStringLiteral("Ingrid"));
        QVERIFY2(height > 5.0 * kPointsPerMm * 0.8 && height < 5.0 * kPointsPerMm * 1.6,
                 qPrintable(QString::number(height)));

        // Never over a file, whatever it holds, a poster included.
        QFile before(pdf);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        run = RunProgram({ "--poster", pdf, "--pages", "1x1", "MyFamily.txt" });
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("exists; --poster never writes over a file")),
                 qPrintable(run.errors));
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), bytes);
    }

    // A family of 3,000 whose tree is far wider than the pages: the names that find no room
    // beside their signs go into the room above and below, so that hundreds are written.
    void aLargeFamilysPosterNamesHundreds()
    {
        QTemporaryDir folder;
        const QString family = folder.filePath(QStringLiteral("Large.txt"));
        std::FILE* out = std::fopen(family.toLocal8Bit().constData(), "w");
        QVERIFY(out != nullptr);
        QVERIFY(ConnectedFamily(3000).Write(out));
        std::fclose(out);
        const QString pdf = folder.filePath(QStringLiteral("large.pdf"));
        const Run run = RunProgram({ "--poster", pdf, "--pages", "3x2", family });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(PageCount(pdf), 6);
        const QString text = Poppler(QStringLiteral("pdftotext"), { "-raw", pdf, "-" });
        QSet<QString> words;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")),
                                              Qt::SkipEmptyParts))
            words.insert(word);
        QVERIFY2(words.size() > 150, qPrintable(QString::number(words.size())));
    }

    void posterCommandLineMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pages") << QStringList { "--poster", "OUT" }
                                  << "--poster needs --pages COLUMNSxROWS";
        QTest::newRow("pages without a cross")
            << QStringList { "--poster", "OUT", "--pages", "3" } << "--pages 3: give COLUMNSxROWS";
        QTest::newRow("too many pages")
            << QStringList { "--poster", "OUT", "--pages", "11x2" } << "--pages 11x2:";
        QTest::newRow("no pages at all")
            << QStringList { "--poster", "OUT", "--pages", "0x2" } << "--pages 0x2:";
        QTest::newRow("name size")
            << QStringList { "--poster", "OUT", "--pages", "2x2", "--name-size", "0" }
            << "--name-size 0:";
        QTest::newRow("not a pdf name")
            << QStringList { "--poster", "OUT.png", "--pages", "2x2" } << "does not end in .pdf";
        // A name that is there already is still a mistake when it is no PDF name.
        QTest::newRow("the family file's name")
            << QStringList { "--poster", "MyFamily.txt", "--pages", "2x2" }
            << "does not end in .pdf";
    }

    void posterCommandLineMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir folder;
        for (QString& argument : arguments) {
            if (argument.startsWith(QStringLiteral("OUT")))
                argument = folder.filePath(argument == QStringLiteral("OUT")
                                               ? QStringLiteral("out.pdf")
                                               : argument);
        }
        const Run run = RunProgram(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

static RegisterTest<PosterTest> registered("PosterTest");

} // namespace quorvell

#include "PosterTest.moc"
