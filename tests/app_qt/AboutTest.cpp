// The About box: its caption, its texts in their order, and the Help command that shows
// it modally.

#include "ShellFixture.h"

#include "app/AboutDialog.h"
#include "app/MainFrame.h"
#include "app/Resources.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace quorvell {

// Builds the About dialog on its own to compare its labels and OK button, then reaches it through
// the running application's Help command. The first slot walks the labels named aboutText in the
// order findChildren returns them and checks that order against their vertical position. The
// second slot reads the modals object of the started application, which counts boxes and keeps
// their titles and icons. The two slots share no state, so they can run in either order.
class AboutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aboutBoxShowsItsTextsTopToBottom()
    {
        CAboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Quorvell"));
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>(QStringLiteral("aboutText"));
        QStringList texts;
        // Starting at -1 lets a first label at y 0 pass. The comparison is strict, so two labels
        // at the same height fail as well.
        int lastY = -1;
        for (const QLabel* label : labels) {
            QVERIFY(label->y() > lastY);
            lastY = label->y();
            // Blank lines are labels too: they take part in the position check but stay out of
            // texts, so an index into texts and one into labels part ways after the first blank.
            if (!label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        QCOMPARE(labels.size(), 36); // 26 texts and 10 blank lines
        QCOMPARE(texts.size(), 26);
        QCOMPARE(texts.first(), QStringLiteral("Quorvell Version 1.2 (beta)"));
        QCOMPARE(texts[1],
                 QStringLiteral("To Use (instructions are also viewable in ReadMe.txt):"));
        QCOMPARE(texts[4],
                 QStringLiteral("   entire structure from a distance as if you were on a highway "
                                "approaching road signs. To see what one says (i.e. the details of "
                                "a particular other family member),"));
        QCOMPARE(texts[12], QStringLiteral("   - click and drag to invoke a zoom rectangle"));
        QCOMPARE(
            texts[14],
            QStringLiteral("     - click on an item to see it zoom in the lower 'local view'"));
        QCOMPARE(texts.last(),
                 QStringLiteral("-- As many pictures as desired can be included for each family "
                                "member. They just stack up like a mini-slide show. Currently all "
                                "pictures must be in 256-color .bmp format to work properly."));
        // The version line stands right of the icon; the others share one left edge.
        QVERIFY(labels.first()->x() > labels[1]->x());

        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("aboutOk"));
        QVERIFY(ok != nullptr && ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // exec() blocks in its own event loop, so the click is queued beforehand and fires once
        // that loop runs. Without it the dialog would stay open and the test would hang.
        QTimer::singleShot(0, ok, &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void helpAboutShowsTheBoxModally()
    {
        StartedApp started = StartApp(ExampleFamilyFile());
        QCOMPARE(started.modals->count, 0);
        started.Main().Action(kCmdAbout)->trigger();
        QCOMPARE(started.modals->count, 1);
        QCOMPARE(started.modals->titles.value(0), QStringLiteral("About Quorvell"));
        QCOMPARE(started.modals->icons.value(0), -1);
    }
};

static RegisterTest<AboutTest> registered("AboutTest");

} // namespace quorvell

#include "AboutTest.moc"
