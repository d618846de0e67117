// Pictures as people have them: PNG and JPEG drawn like the 256-colour bitmaps, and
// pictures found beside the family file when the program starts in another folder (the
// window, the snapshot and the scene dump).

#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "platform/DeviceContext.h"
#include "render/Picture.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace quorvell {

namespace {

// The picture of the first picture panel of the person's sign, or none.
const Picture* PictureOf(const Person& person)
{
    const SceneNode* depth =
        person.sign != nullptr ? person.sign->childNodes.FirstObject() : nullptr;
    const SceneNode* group = depth != nullptr ? depth->childNodes.FirstObject() : nullptr;
    if (group == nullptr) {
        return nullptr;
    }
    for (const FaceList::Link* link = group->faces.first; link != nullptr; link = link->next) {
        const auto* face = dynamic_cast<const SignFace*>(link->object.get());
        if (face != nullptr && face->picture != nullptr) {
            return face->picture.get();
        }
    }
    return nullptr;
}

// Pixels of dc near colour (each channel within 40).
int PixelsNear(const DeviceContext& dc, QColor colour)
{
    int count = 0;
    for (Colour c : dc.Pixels()) {
        if (std::abs(int(RedOf(c)) - colour.red()) <= 40 &&
            std::abs(int(GreenOf(c)) - colour.green()) <= 40 &&
            std::abs(int(BlueOf(c)) - colour.blue()) <= 40) {
            ++count;
        }
    }
    return count;
}

int PixelsNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 40 &&
                std::abs(c.green() - colour.green()) <= 40 &&
                std::abs(c.blue() - colour.blue()) <= 40) {
                ++count;
            }
        }
    }
    return count;
}

// A photo-like picture: the left half one colour, the right half another.
QImage TwoColours(QColor left, QColor right, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(64, 48, format);
    image.fill(right);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 48, left);
    return image;
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

const QColor kOrange(230, 120, 20);
const QColor kTeal(20, 140, 150);
const QColor kMagenta(250, 0, 250);

} // namespace

class PictureFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commonFormatsAreDrawnLikeBitmaps_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("PNG") << "PNG" << false;
        QTest::newRow("JPEG") << "JPEG" << false;
        QTest::newRow("PNG with transparency") << "PNG" << true;
    }

    void commonFormatsAreDrawnLikeBitmaps()
    {
        QFETCH(QString, format);
        QFETCH(bool, transparent);
        QTemporaryDir folder;
        QImage image =
            TwoColours(kOrange, kTeal, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (transparent) {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(0, 0, 64, 8, Qt::transparent); // a clear band along the top
        }
        // Named without the usual extension: the content decides, as for a bitmap.
        const QString file = folder.filePath(QStringLiteral("photo.pic"));
        QVERIFY(image.save(file, format.toLatin1().constData(), 95));
        const QString family = WriteFile(folder.filePath(QStringLiteral("family.txt")),
                                         "Anna Berg\n- picture photo.pic caption At home\n");

        StartedApp started = StartApp(family.toStdString());
        const Person* anna = started.Frame().Document().GetStore()->focus;
        QVERIFY(anna != nullptr);
        const Picture* picture = PictureOf(*anna);
        QVERIFY(picture != nullptr);
        QVERIFY(picture->dib != nullptr && picture->palette.has_value());
        QCOMPARE(picture->width, 64);
        QCOMPARE(picture->height, 48);
        QVERIFY(picture->palette->entries.size() <= 256);

        // The lower pane shows Anna's sign close up: both halves of the photo, about as
        // large as each other; a transparent band is laid on white, not on black.
        const DeviceContext& lower = *started.Frame().Pane(1)->Context();
        const int orange = PixelsNear(lower, kOrange);
        const int teal = PixelsNear(lower, kTeal);
        QVERIFY2(orange > 500 && teal > 500,
                 qPrintable(QStringLiteral("%1 orange, %2 teal").arg(orange).arg(teal)));
        QVERIFY2(std::abs(orange - teal) < (orange + teal) / 5,
                 qPrintable(QStringLiteral("%1 orange, %2 teal").arg(orange).arg(teal)));
        if (transparent) {
            QCOMPARE(PixelsNear(lower, Qt::black) < orange / 4, true);
        }
    }

    // A file that no reader knows counts as missing, as a broken bitmap does: the sign
    // is there, without a picture to size its panel.
    void unknownContentCountsAsMissing()
    {
        QTemporaryDir folder;
        WriteFile(folder.filePath(QStringLiteral("notes.png")), "not a picture at all");
        const QString family = WriteFile(folder.filePath(QStringLiteral("family.txt")),
                                         "Anna Berg\n- picture notes.png\n");
        StartedApp started = StartApp(family.toStdString());
        const Person& anna = *started.Frame().Document().GetStore()->focus;
        QVERIFY(anna.sign != nullptr);
        QCOMPARE(PictureOf(anna), nullptr);
        QCOMPARE(started.modals->count, 0);
    }

    // Started in another folder, the program finds the pictures beside the family file
    // first: in the window, in the snapshot and in the scene dump.
    void picturesBesideTheFamilyFileFromAnotherFolder()
    {
        QTemporaryDir familyFolder;
        QTemporaryDir elsewhere;
        QVERIFY(
            TwoColours(kOrange, kOrange).save(familyFolder.filePath(QStringLiteral("anna.png"))));
        // The same name in the working folder loses to the one beside the family file.
        QVERIFY(
            TwoColours(kMagenta, kMagenta).save(elsewhere.filePath(QStringLiteral("anna.png"))));
        const QString family = WriteFile(familyFolder.filePath(QStringLiteral("family.txt")),
                                         "Anna Berg\n- picture anna.png\n");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        {
            StartedApp started = StartApp(family.toStdString());
            const DeviceContext& lower = *started.Frame().Pane(1)->Context();
            QVERIFY(PixelsNear(lower, kOrange) > 1000);
            QCOMPARE(PixelsNear(lower, kMagenta), 0);
        }
        QVERIFY(QDir::setCurrent(previous));

        QProcess snapshot;
        snapshot.setWorkingDirectory(elsewhere.path());
        const QString png = elsewhere.filePath(QStringLiteral("out.png"));
        snapshot.start(QStringLiteral(QUORVELL_EXECUTABLE), { "--snapshot", png, family });
        QVERIFY(snapshot.waitForFinished(60000));
        QCOMPARE(snapshot.exitCode(), 0);
        const QImage picture(png);
        QVERIFY(PixelsNear(picture, kOrange) > 1000);
        QCOMPARE(PixelsNear(picture, kMagenta), 0);

        // The dump lays the tree out with the picture's size: the same bounds from any
        // folder, wider than without the picture.
        auto dumpFrom = [&](const QString& folder) {
            QProcess dump;
            dump.setWorkingDirectory(folder);
            dump.start(QStringLiteral(QUORVELL_EXECUTABLE), { "--dump-scene", family });
            dump.waitForFinished(60000);
            return dump.readAllStandardOutput();
        };
        const QByteArray fromElsewhere = dumpFrom(elsewhere.path());
        QVERIFY(!fromElsewhere.isEmpty());
        QCOMPARE(fromElsewhere, dumpFrom(familyFolder.path()));
        QFile::remove(familyFolder.filePath(QStringLiteral("anna.png")));
        QFile::remove(elsewhere.filePath(QStringLiteral("anna.png")));
        QVERIFY(dumpFrom(elsewhere.path()) != fromElsewhere);
    }
};

static RegisterTest<PictureFilesTest> registered("PictureFilesTest");

} // namespace quorvell

#include "PictureFilesTest.moc"
