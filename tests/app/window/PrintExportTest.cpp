// Printing and exporting what a pane shows, drawn by the renderer: on a PDF page through
// Qt's printer (rasterised again to look at it), and as PNG files at 1x and 2x.

#include "ShellFixture.h"

#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "platform/DeviceContext.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace quorvell {

namespace {

// The mean difference per channel of two images of one size, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    // The loops run over a's size, so b must be at least as large; callers scale one image to the
    // other's size first. An empty a gives 0.0 / 0.0, which is NaN and fails the callers' "less
    // than" checks too.
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                std::abs(p.blue() - q.blue());
        }
    }
    // Dividing by three channels per pixel keeps the result on the 0 to 255 scale: a single pixel
    // that differs by 30 in red alone gives 30 / 3 = 10.
    return sum / (3.0 * a.width() * a.height());
}

// The pane's current pixels as an image of their own. The inner QImage only wraps the context's
// memory, four bytes a pixel with no padding between rows; the conversion to another format copies
// them, so the result stays valid when the pane draws again.
QImage PaneImage(const CArboluxView& pane)
{
    const DeviceContext& dc = *pane.Context();
    return QImage(reinterpret_cast<const uchar*>(dc.Pixels().data()), dc.Width(), dc.Height(),
                  qsizetype(dc.Width()) * 4, QImage::Format_RGBX8888)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each test starts its own application. Where dialogs are expected, modals->answer is set before
// the action is triggered, because the dialogs are answered while trigger() is still running;
// modals->count then tells how many came up.
class PrintExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The page holds the pane's picture, fitted to the printable area with its aspect
    // kept and centred; rasterised at 72 dpi one pixel is one point.
    void printingPutsThePanesPictureOnThePage()
    {
        const QString rasteriser = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Without the rasteriser the page cannot be looked at, so the test fails here instead of
        // passing with nothing checked.
        if (rasteriser.isEmpty()) {
            QFAIL("pdftoppm (poppler-utils) is needed to look at the printed page");
        }
        QTemporaryDir folder;
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        CArboluxView& pane = *started.Frame().Pane(1);
        pane.setFocus();
        // The focus change may arrive through the event loop, so this waits until the main window
        // takes the pane as active. The printed page is compared with this pane below, and another
        // active pane would make that comparison meaningless.
        QTRY_COMPARE(main.ActiveView(), &pane);
        QPrinter& printer = main.Printer();
        const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
        // The printer is the main window's own, so pointing it at a PDF file before the trigger
        // sends the direct print there.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        main.Action(kCmdPrintDirect)->trigger();
        // Direct printing goes straight to the printer: no dialog may have come up.
        QCOMPARE(started.modals->count, 0);

        QProcess raster;
        // pdftoppm adds the ".png" itself, and -singlefile keeps a page number out of the name, so
        // the result is exactly page.png.
        raster.start(
            rasteriser,
            { "-r", "72", "-png", "-singlefile", pdf, folder.filePath(QStringLiteral("page")) });
        QVERIFY(raster.waitForFinished(60000));
        QCOMPARE(raster.exitCode(), 0);
        const QImage page(folder.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());

        const QRectF printable = printer.pageRect(QPrinter::Point);
        // The smaller ratio makes both sides fit. A pane of 1000 x 700 on a printable area of 500
        // x 700 points gives min(0.5, 1.0) = 0.5: a picture of 500 x 350, placed (700 - 350) / 2 =
        // 175 points below the area's top.
        const double fit =
            std::min(printable.width() / pane.width(), printable.height() / pane.height());
        const QSizeF size(pane.width() * fit, pane.height() * fit);
        const QRect target(QPointF(printable.left() + (printable.width() - size.width()) / 2.0,
                                   printable.top() + (printable.height() - size.height()) / 2.0)
                               .toPoint(),
                           size.toSize());
        // Copying beyond the page's edge would bring in blank pixels that were never printed, so
        // the target must lie wholly on the page.
        QVERIFY(page.rect().contains(target));
        // One pixel is trimmed from each side, where rounding to whole pixels may mix in the white
        // page. Halving the size evens out fine differences between the PDF's resampling and the
        // screen's pixels.
        const QImage printed =
            page.copy(target.adjusted(1, 1, -1, -1))
                .scaled(target.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Scaled to the same size as the printed piece, as the pixel-by-pixel comparison needs.
        const QImage shown =
            PaneImage(pane).scaled(printed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = MeanDifference(printed, shown);
        QVERIFY2(difference < 15.0,
                 qPrintable(QStringLiteral("mean difference %1").arg(difference)));
        // Nothing is printed outside the picture.
        QCOMPARE(NonWhitePixels(page, QRect(0, 0, page.width(), target.top() - 2)), 0);
        // Two rows on either side are left out for rounding. QRect's bottom() is the last row
        // inside: for a target in rows 175 to 524, the check above covers rows 0 to 172 and this
        // one starts at 527.
        QCOMPARE(NonWhitePixels(page, QRect(0, target.bottom() + 3, page.width(), page.height())),
                 0);
    }

    // Print asks first through the print dialog, Print Preview shows its dialog; the
    // toolbar's button is Print.
    void printCommandsAskThroughTheirDialogs()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        QStringList kinds;
        started.modals->answer = [&](QDialog* dialog) {
            if (qobject_cast<QPrintDialog*>(dialog) != nullptr) {
                kinds.append(QStringLiteral("print"));
            } else if (qobject_cast<QPrintPreviewDialog*>(dialog) != nullptr) {
                kinds.append(QStringLiteral("preview"));
            } else {
                // An unexpected dialog is recorded under its class name, so that the comparison
                // below fails and shows which one it was.
                kinds.append(dialog->metaObject()->className());
            }
            // Rejecting closes each dialog without printing, and lets trigger() return to the
            // loop.
            dialog->reject();
        };
        for (int id : { kCmdPrint, kCmdPrintPreview }) {
            QVERIFY(main.Action(id)->isEnabled());
            main.Action(id)->trigger();
        }
        QCOMPARE(kinds, (QStringList { "print", "preview" }));
    }

    // The menu's way: the choice of what and how large, then the file's name.
    void exportPictureAsksWhatAndWhere()
    {
        QTemporaryDir folder;
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        // Given without an ending, to see that the export adds one.
        const QString file = folder.filePath(QStringLiteral("window"));
        QStringList offered;
        started.modals->answer = [&](QDialog* dialog) {
            if (dialog->objectName() == QStringLiteral("exportDialog")) {
                // The two boxes are told apart by position: the first chooses the source, the
                // second the scale.
                const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
                QCOMPARE(boxes.size(), 2);
                boxes[0]->setCurrentIndex(1); // the whole window
                // The texts are read after the source is chosen, because the sizes expected below
                // are those of the whole window.
                for (int i = 0; i < boxes[1]->count(); ++i) {
                    offered.append(boxes[1]->itemText(i));
                }
                boxes[1]->setCurrentIndex(1); // 2x
                dialog->accept();
            } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(file);
                dialog->accept();
            } else {
                dialog->reject();
            }
        };
        main.Action(kCmdExportPicture)->trigger();
        // The export dialog and the file dialog, with no question about replacing, since the name
        // is new.
        QCOMPARE(started.modals->count, 2);
        const QSize window = main.size();
        // value(1) gives an empty string when there is no second entry, so the comparison fails
        // cleanly. A window of 800 x 600 is offered as "2× (1600 x 1200 pixels)".
        QCOMPARE(offered.value(1),
                 QStringLiteral("2\u00d7 (%1 x %2 pixels)")
                     .arg(window.width() * 2)
                     .arg(window.height() * 2));
        // Saved with the PNG ending added.
        QCOMPARE(QImage(file + QStringLiteral(".png")).size(), window * 2);
    }

    // A name that is taken: asked first; a text under a picture's name or the family file
    // itself is never written over, even when the answer is yes.
    void exportPictureAsksBeforeReplacing()
    {
        QTemporaryDir folder;
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        const QString old = folder.filePath(QStringLiteral("old.png"));
        const QString notes = folder.filePath(QStringLiteral("notes.png"));
        // Called directly, without dialogs, to put a real 1x export in place for the rows below.
        QVERIFY(main.ExportPicture(CMainFrame::ExportSource::ActivePane, 1, old));
        const QByteArray oldBytes = [&] {
            QFile file(old);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        {
            // The block closes the file, so the text is on disk before the export looks at it.
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("my notes\n");
        }
        // A file that cannot be opened reads as empty.
        auto bytesOf = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        struct Row {
            QString file;
            QMessageBox::StandardButton answer;
            QStringList expected; // the boxes that came up after the file dialog
            bool replaced;
        };
        // The order matters, since two rows share old.png: the refusal must find it untouched, and
        // only the last row may replace it.
        const QList<Row> rows = {
            { old, QMessageBox::No, { "replaceQuestion" }, false },
            { notes, QMessageBox::Yes, { "replaceQuestion", "warning" }, false },
            { old, QMessageBox::Yes, { "replaceQuestion" }, true },
        };
        for (const Row& row : rows) {
            // Taken anew for each row, so that a change is counted against the row that made it.
            const QByteArray before = bytesOf(row.file);
            QStringList boxes;
            started.modals->answer = [&](QDialog* dialog) {
                if (dialog->objectName() == QStringLiteral("exportDialog")) {
                    const QList<QComboBox*> choices = dialog->findChildren<QComboBox*>();
                    choices[1]->setCurrentIndex(1); // 2x, unlike the old picture
                    dialog->accept();
                } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    files->selectFile(row.file);
                    dialog->accept();
                } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                    // Every other message box is noted as "warning", whatever its own name.
                    boxes.append(box->objectName() == QStringLiteral("replaceQuestion")
                                     ? box->objectName()
                                     : QStringLiteral("warning"));
                    // Ends the box with the row's button as its result; a warning that follows the
                    // question is closed the same way.
                    box->done(row.answer);
                } else {
                    dialog->reject();
                }
            };
            main.Action(kCmdExportPicture)->trigger();
            QCOMPARE(boxes, row.expected);
            QCOMPARE(bytesOf(row.file) != before, row.replaced);
        }
        QCOMPARE(QImage(old).size(), main.ActiveView()->size() * 2);
        QCOMPARE(bytesOf(notes), QByteArray("my notes\n"));
        QVERIFY(oldBytes != bytesOf(old));
    }

    // The family file open in the window, even under a picture's name.
    void exportNeverWritesOverTheFamilyFile()
    {
        QTemporaryDir folder;
        const QString family = folder.filePath(QStringLiteral("family.png"));
        // A copy, so the example file stays as it was and can serve for the comparison at the end.
        QVERIFY(QFile::copy(QString::fromStdString(ExampleFamilyFile()), family));
        StartedApp started = StartApp(family.toStdString());
        std::string failure;
        QVERIFY(!started.Main().ExportPicture(CMainFrame::ExportSource::ActivePane, 1, family,
                                              &failure));
        QVERIFY2(failure.find("is the family file") != std::string::npos, failure.c_str());
        QFile original(QString::fromStdString(ExampleFamilyFile()));
        QFile kept(family);
        QVERIFY(original.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), original.readAll());
    }

    // A PNG picture the family shows is the family's, not an old export.
    void exportNeverWritesOverAPictureOfTheFamily()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("photo.png"));
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        QFile written(picture);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // Closed here so that the same object can be opened again after the refused export and
        // read from the start.
        written.close();
        const std::string family = folder.filePath(QStringLiteral("family.txt")).toStdString();
        // The temporary stream is destroyed at the end of the statement, which writes out and
        // closes the file before the application reads it.
        std::ofstream(family) << "Anna Berg\n- picture photo.png\n";
        StartedApp started = StartApp(family);
        std::string failure;
        QVERIFY(!started.Main().ExportPicture(CMainFrame::ExportSource::ActivePane, 1, picture,
                                              &failure));
        QVERIFY2(failure.find("is a file the family is read from") != std::string::npos,
                 failure.c_str());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);
    }

    // Twice the pixels and the same content; the whole window too.
    void exportAtTwiceThePixels()
    {
        QTemporaryDir folder;
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        const CArboluxView& pane = *main.ActiveView();
        const QString one = folder.filePath(QStringLiteral("one.png"));
        const QString two = folder.filePath(QStringLiteral("two.png"));
        QVERIFY(main.ExportPicture(CMainFrame::ExportSource::ActivePane, 1, one));
        QVERIFY(main.ExportPicture(CMainFrame::ExportSource::ActivePane, 2, two));
        const QImage single(one);
        const QImage doubled(two);
        QCOMPARE(single.size(), pane.size());
        QCOMPARE(doubled.size(), pane.size() * 2);
        // At 1x the export is the pane's own picture.
        QCOMPARE(MeanDifference(single, PaneImage(pane)), 0.0);
        // Halving brings each block of 2 x 2 pixels back to one. The doubled picture may hold
        // finer detail than the single one, so a small difference is allowed here.
        const QImage halved =
            doubled.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = MeanDifference(single, halved);
        QVERIFY2(difference < 12.0,
                 qPrintable(QStringLiteral("mean difference %1").arg(difference)));

        const QString window = folder.filePath(QStringLiteral("window.png"));
        QVERIFY(main.ExportPicture(CMainFrame::ExportSource::WholeWindow, 4, window));
        QCOMPARE(QImage(window).size(), main.size() * 4);
        // A folder that does not exist makes the export return false; the failure text is optional
        // and left out here.
        QVERIFY(!main.ExportPicture(CMainFrame::ExportSource::ActivePane, 2,
                                    QStringLiteral("/nonexistent-folder/x.png")));
    }
};

static RegisterTest<PrintExportTest> registered("PrintExportTest");

} // namespace quorvell

#include "PrintExportTest.moc"
