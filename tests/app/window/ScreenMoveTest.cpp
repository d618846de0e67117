// A window moved between a plain screen and one of twice its density (ctest runs this
// class on an offscreen platform with both, side by side): each pane redraws sharp on the
// screen it is on.

#include "ShellFixture.h"

#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/PanePicture.h"
#include "platform/DeviceContext.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

namespace quorvell {

namespace {

QImage Shown(CArboluxView& pane)
{
    QImage image = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0); // compared pixel for pixel
    return image;
}

QScreen* ScreenOfRatio(double ratio)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == ratio)
            return screen;
    }
    return nullptr;
}

} // namespace

class ScreenMoveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paneRedrawsSharpOnTheDenseScreenAndBack()
    {
        QScreen* plain = ScreenOfRatio(1.0);
        QScreen* dense = ScreenOfRatio(2.0);
        QVERIFY(plain != nullptr && dense != nullptr);
        StartedApp started = StartApp(ExampleFamilyFile());
        CMainFrame& main = started.Main();
        CArboluxView* upper = started.Frame().Pane(0);
        QCOMPARE(main.screen(), plain);
        const QImage before = Shown(*upper);
        QCOMPARE(before.size(), upper->size());

        main.move(dense->geometry().topLeft() + QPoint(10, 10));
        QTRY_COMPARE(main.screen(), dense);
        Settle(*started.app);
        const QImage sharp = Shown(*upper);
        QCOMPARE(sharp.size(), upper->size() * 2);
        QCOMPARE(sharp, PanePicture(*upper, 2.0));
        QVERIFY(upper->SharpContext() != nullptr);

        main.move(plain->geometry().topLeft() + QPoint(10, 10));
        QTRY_COMPARE(main.screen(), plain);
        Settle(*started.app);
        QCOMPARE(Shown(*upper), before);
        QVERIFY(upper->SharpContext() == nullptr);
    }
};

static RegisterTest<ScreenMoveTest> registered("ScreenMoveTest");

} // namespace quorvell

#include "ScreenMoveTest.moc"
