// A reload while a dialog or a menu holds a person: what they hold belongs to the store
// the reload frees, so they let go of it or find the person again in the new one.

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/CheckFamilyDialog.h"
#include "app/ChildFrame.h"
#include "app/FindDialog.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "view/SceneViewer.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace quorvell {

namespace {

// Karin is nobody's relative, so that finding her grows the tree around her.
constexpr const char* kFamily =
    "Anna Berg\n- female\n- born 1901\n- married Olof Ek on 1925\n\n"
    "Olof Ek\n- born 1899\n\n"
    "Per Ek\n- born 1927\n- father Olof Ek\n- mother Anna Berg\n\n"
    "Karin Holm\n- born 1930\n\n";
// The same family read again, each record new, and one more person before the rest.
constexpr const char* kRewritten =
    "Anna Berg\n- female\n- born 1901\n- married Olof Ek on 1925\n\n"
    "Olof Ek\n- born 1899\n\n"
    "Per Ek\n- born 1927\n- father Olof Ek\n- mother Anna Berg\n\n"
    "Emil Ek\n- born 1929\n- father Olof Ek\n- mother Anna Berg\n\n"
    "Karin Holm\n- born 1930\n\n";
// Per is gone.
constexpr const char* kWithoutPer =
    "Anna Berg\n- female\n- born 1901\n- married Olof Ek on 1925\n\n"
    "Olof Ek\n- born 1899\n\n";

} // namespace

class HeldAcrossReloadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Typed, then the file read again, then Enter (or the completion chosen): the person
    // of the new store is found.
    void findDialogOpenOverAReload()
    {
        for (const bool byCompletion : { false, true }) {
            FamilyFile family(kFamily);
            StartedApp started = StartApp(family.path.toStdString());
            CMainFrame& main = started.Main();
            CArboluxDoc& document = started.Frame().Document();
            QStringList completions;
            started.modals->answer = [&](QDialog* dialog) {
                auto* find = dynamic_cast<CFindDialog*>(dialog);
                if (find == nullptr) {
                    dialog->reject();
                    return;
                }
                QTest::keyClicks(find->Field(), QStringLiteral("holm"));
                family.Write(kRewritten);
                QVERIFY(!document.Reload().has_value());
                completions = find->Completions();
                if (byCompletion) {
                    QCompleter* completer = find->Completer();
                    Q_EMIT completer->activated(completer->completionModel()->index(0, 0));
                } else {
                    QTest::keyClick(find->Field(), Qt::Key_Return);
                }
                if (find->isVisible()) {
                    find->reject();
                }
            };
            main.Action(kCmdFind)->trigger();
            Settle(*started.app);
            QCOMPARE(completions, QStringList { "Karin Holm" });
            Person* karin = document.GetStore()->FindPerson("Karin Holm");
            QVERIFY(document.GetStore()->FindPerson("Emil Ek") != nullptr);
            QCOMPARE(document.GetStore()->focus, karin);
            QCOMPARE(document.GetScene().PickedFace(), SignPanelOf(karin));
        }
    }

    // A sign's menu built on the old tree, its action taken after the reload: the person
    // of that name in the new store, or nothing when the file names nobody so any more.
    void signMenuOverAReload()
    {
        for (const char* rewritten : { kRewritten, kWithoutPer }) {
            FamilyFile family(kFamily);
            StartedApp started = StartApp(family.path.toStdString());
            CArboluxDoc& document = started.Frame().Document();
            CArboluxView& upper = *started.Frame().Pane(0);
            std::unique_ptr<QMenu> menu(
                upper.SignMenu(SignCentre(upper, *document.GetStore()->FindPerson("Per Ek"))));
            QVERIFY(menu != nullptr);
            family.Write(rewritten);
            QVERIFY(!document.Reload().has_value());
            menu->actions().front()->trigger();
            Settle(*started.app);
            Person* per = document.GetStore()->FindPerson("Per Ek");
            QCOMPARE(per != nullptr, rewritten == kRewritten);
            QCOMPARE(document.GetStore()->focus,
                     per != nullptr ? per : document.GetStore()->FindPerson("Anna Berg"));
        }
        // Two namesakes of a GEDCOM file, father and son: the menu of the son finds the
        // son again, not the first of the name.
        const char* namesakes =
            "0 HEAD\n1 CHAR UTF-8\n"
            "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1900\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1930\n1 FAMC @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";
        const auto son = [](const FamilyStore& store) {
            for (const auto& person : store.persons) {
                if (person->name == "John Smith" && person->father != nullptr)
                    return person.get();
            }
            return static_cast<Person*>(nullptr);
        };
        FamilyFile family(namesakes);
        StartedApp started = StartApp(family.path.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        CArboluxView& upper = *started.Frame().Pane(0);
        QVERIFY(son(*document.GetStore()) != nullptr);
        QVERIFY(document.GetStore()->focus != son(*document.GetStore()));
        std::unique_ptr<QMenu> menu(upper.SignMenu(SignCentre(upper, *son(*document.GetStore()))));
        QVERIFY(menu != nullptr);
        family.Write(namesakes);
        QVERIFY(!document.Reload().has_value());
        menu->actions().front()->trigger();
        Settle(*started.app);
        QVERIFY(son(*document.GetStore()) != nullptr);
        QCOMPARE(document.GetStore()->focus, son(*document.GetStore()));
        // And a reload after that keeps the tree around the son, not the file's first
        // person of the same name.
        QVERIFY(!document.Reload().has_value());
        QCOMPARE(document.GetStore()->focus, son(*document.GetStore()));
    }

    // The list of File > Check Family File open over a reload lists the new reading.
    void checkListOpenOverAReload()
    {
        FamilyFile family("Anna Berg\n- mohter Eva Berg\n");
        StartedApp started = StartApp(family.path.toStdString());
        QString before;
        QString after;
        started.modals->answer = [&](QDialog* dialog) {
            auto* check = dynamic_cast<CCheckFamilyDlg*>(dialog);
            if (check == nullptr) {
                dialog->reject();
                return;
            }
            before = check->listing->toPlainText();
            family.Write("Anna Berg\n- mother Eva Berg\n");
            QVERIFY(!started.Frame().Document().Reload().has_value());
            after = check->listing->toPlainText();
            check->reject();
        };
        started.Main().Action(kCmdCheckFamilyFile)->trigger();
        QVERIFY2(before.contains(QStringLiteral("mohter")), qPrintable(before));
        QVERIFY2(after.contains(QStringLiteral("could use every line")), qPrintable(after));
    }

    // The status bar's word on the lines the old text could not use goes with it.
    void statusBarForgetsTheOldFileOnAReload()
    {
        FamilyFile family("Anna Berg\n- mohter Eva Berg\n");
        StartedApp started = StartApp(family.path.toStdString());
        Settle(*started.app);
        QLabel* status = started.Main().MessagePane();
        QVERIFY2(status->text().contains(QStringLiteral("could not be used")),
                 qPrintable(status->text()));
        family.Write("Anna Berg\n- mother Eva Berg\n");
        QVERIFY(!started.Frame().Document().Reload().has_value());
        QVERIFY(started.Frame().Document().Findings().items.empty());
        Settle(*started.app);
        QVERIFY2(!status->text().contains(QStringLiteral("could not be used")),
                 qPrintable(status->text()));
    }

    // A named pipe in place of the family file would hold the window until someone wrote
    // to it: it is refused, at the start and on a reload, and the tree read before stays.
    void aPipeIsRefusedNotWaitedOn()
    {
        FamilyFile family(kFamily);
        const QString pipe = family.folder.filePath(QStringLiteral("pipe.txt"));
        QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
        {
            StartedApp started = StartApp(pipe.toStdString());
            QVERIFY(!started.Frame().Document().FamilyFileRead());
            const QString told = (started.modals->texts + started.modals->details)
                                     .join(QLatin1Char('\n'));
            QVERIFY2(told.contains(QStringLiteral("It is a pipe or a device, not a file")),
                     qPrintable(told));
        }
        StartedApp started = StartApp(family.path.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        const std::size_t persons = document.GetStore()->persons.size();
        QVERIFY(QFile::remove(family.path));
        QCOMPARE(::mkfifo(family.path.toLocal8Bit().constData(), 0600), 0);
        const auto reason = document.Reload();
        QCOMPARE(QString::fromStdString(reason.value_or("")),
                 QStringLiteral("It is a pipe or a device, not a file"));
        QCOMPARE(document.GetStore()->persons.size(), persons);
    }

    // Alt and a letter must reach one command in each menu.
    void menusHaveOneCommandForEachLetter()
    {
        FamilyFile family(kFamily);
        StartedApp started = StartApp(family.path.toStdString());
        for (QAction* top : started.Main().menuBar()->actions()) {
            QMenu* menu = top->menu();
            QVERIFY(menu != nullptr);
            QMap<QChar, QString> taken;
            for (QAction* action : menu->actions()) {
                const QString text = action->text();
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                if (action->isSeparator() || amp < 0 || amp + 1 >= text.size()) {
                    continue;
                }
                const QChar letter = text.at(amp + 1).toLower();
                QVERIFY2(!taken.contains(letter),
                         qPrintable(top->text() + ": " + taken.value(letter) + " and " + text));
                taken.insert(letter, text);
            }
        }
    }

    // The open menu closes with the tree it was opened on.
    void openSignMenuClosesOnAReload()
    {
        FamilyFile family(kFamily);
        StartedApp started = StartApp(family.path.toStdString());
        CArboluxDoc& document = started.Frame().Document();
        CArboluxView& upper = *started.Frame().Pane(0);
        const QPoint at = SignCentre(upper, *document.GetStore()->FindPerson("Per Ek"));
        bool closedByHand = false;
        QTimer::singleShot(50, [&] {
            family.Write(kWithoutPer);
            document.Reload();
        });
        // Only when the reload did not close it.
        QTimer::singleShot(3000, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                closedByHand = true;
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, upper.mapToGlobal(at));
        QApplication::sendEvent(&upper, &event);
        QVERIFY(!closedByHand);
        QCOMPARE(document.GetStore()->FindPerson("Per Ek"), nullptr);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }
};

static RegisterTest<HeldAcrossReloadTest> registered("HeldAcrossReloadTest");

} // namespace quorvell

#include "HeldAcrossReloadTest.moc"
