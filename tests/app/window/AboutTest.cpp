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

class AboutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aboutBoxShowsItsTextsTopToBottom()
    {
        CAboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Quorvell"));
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>(QStringLiteral("aboutText"));
        QStringList texts;
        int lastY = -1;
        for (const QLabel* label : labels) {
            QVERIFY(label->y() > lastY);
            lastY = label->y();
            if (!label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        QCOMPARE(labels.size(), 14); // 8 texts and 6 blank lines
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts.first(), QStringLiteral("Quorvell Version 1.2"));
        QVERIFY(texts[1].startsWith(QStringLiteral("Quorvell shows a family as a three-dimensional")));
        QVERIFY(texts.last().contains(QStringLiteral("man quorvell")));
        // Nothing of what the program no longer is.
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(QStringLiteral("ReadMe.txt")) &&
                         !text.contains(QStringLiteral("256-colo")) &&
                         !text.contains(QStringLiteral("move that person's record to the top")),
                     qPrintable(text));
        }
        // The version line stands right of the icon; the others share one left edge.
        QVERIFY(labels.first()->x() > labels[1]->x());

        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("aboutOk"));
        QVERIFY(ok != nullptr && ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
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
