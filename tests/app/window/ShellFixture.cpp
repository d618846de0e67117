/*
 * Starts the application for the window tests and gives them ways to wait for it and to look at
 * what it shows. StartApp sets up the ModalAnswerer before InitInstance, so that a box raised
 * during start-up is answered and does not block, then waits for the main window to be exposed and
 * settles the paints. Tests reach windows through StartedApp and call Settle again after each
 * change they want to see drawn. The registry is filled by static objects before main runs, and
 * the memory helper repeats an action under a growing address-space limit.
 */
#include "ShellFixture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "platform/DeviceContext.h"
#include "view/SceneViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quorvell {

std::string ExampleFamilyFile()
{
    return std::string(QUORVELL_SOURCE_DIR) + "/examples/MyFamily.txt";
}

// The folder is declared before the path in the struct, so it already exists when the path is
// built from it. A constructor has no result to return, so the outcome is kept in written.
FamilyFile::FamilyFile(const char* text)
    : path(folder.filePath(QStringLiteral("family.txt")))
{
    written = Write(text);
}

bool FamilyFile::Write(const char* text) const
{
    if (!folder.isValid()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(text) == qint64(std::strlen(text));
}

ModalAnswerer::ModalAnswerer()
{
    // A zero interval fires whenever the event loop has no other events waiting. That includes the
    // nested loop of a dialog's exec(), which is how a dialog that blocks its caller still gets
    // answered.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Every dialog adds one entry to each list, with fillers where it is no message box, so
        // index i means the same dialog in all of them. Recording comes before answering, while
        // the dialog is still open.
        ++count;
        titles.append(dialog->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            texts.append(box->text());
            details.append(box->informativeText());
            icons.append(int(box->icon()));
        } else {
            texts.append(dialog->windowTitle());
            details.append(QString());
            icons.append(-1);
        }
        if (answer) {
            answer(dialog);
        } else {
            dialog->accept();
        }
    });
    timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

CMainFrame& StartedApp::Main() const
{
    return *app->MainFrame();
}

CChildFrame& StartedApp::Frame(int index) const
{
    // Creation order keeps an index tied to its window whichever one is active. An index out of
    // range yields a null pointer from value(), which the cast passes on to the fatal message.
    const auto windows = Main().MdiArea()->subWindowList(QMdiArea::CreationOrder);
    auto* frame = dynamic_cast<CChildFrame*>(windows.value(index));
    if (frame == nullptr) {
        qFatal("StartedApp::Frame: no document window %d", index);
    }
    return *frame;
}

bool UnderRisingMemoryLimits(const std::function<bool()>& attempt)
{
    // Only the soft limit is lowered later; the hard limit stays as it was, so the process may
    // raise the soft one back.
    rlimit before {};
    if (::getrlimit(RLIMIT_AS, &before) != 0)
        return false;
    const auto inUse = [] {
        unsigned long long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            // The first number in statm is the total size of the address space in pages, the same
            // quantity that RLIMIT_AS restricts.
            if (std::fscanf(statm, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    };
    // The room grows 16, 24, 36, 54 MB and so on. Use is measured anew in each round, since an
    // attempt may leave memory behind.
    for (unsigned long long extra = 16ull << 20; extra <= (8ull << 30); extra += extra / 2) {
        // Memory freed but kept by the allocator would count as room.
        ::malloc_trim(0);
        rlimit little = before;
        little.rlim_cur = inUse() + extra;
        if (::setrlimit(RLIMIT_AS, &little) != 0)
            return false;
        const bool ended = attempt();
        ::setrlimit(RLIMIT_AS, &before);
        if (ended)
            return true;
    }
    return false;
}

StartedApp StartApp(const std::string& familyFile)
{
    StartedApp started;
    // The answerer comes first here and is declared first in StartedApp, so it is also destroyed
    // last and outlives the application.
    started.modals = std::make_unique<ModalAnswerer>();
    started.app = std::make_unique<CArboluxApp>(ErrorReport::MessageBox);
    if (!started.app->InitInstance(familyFile)) {
        qFatal("StartApp: start-up failed");
    }
    if (!QTest::qWaitForWindowExposed(started.app->MainFrame())) {
        qFatal("StartApp: the main window was not exposed");
    }
    Settle(*started.app);
    return started;
}

void Settle(const CArboluxApp& app)
{
    // The rounds are bounded so that a pane that keeps asking for paints cannot hang a test. The
    // check follows the event processing because handling one event may request another paint.
    for (int round = 0; round < 100; ++round) {
        QApplication::processEvents();
        bool pending = false;
        for (const auto& document : app.Documents()) {
            for (const CChildFrame* frame : document->Frames()) {
                for (int row = 0; row < frame->PaneCount(); ++row) {
                    pending = pending || frame->Pane(row)->PaintPending();
                }
            }
        }
        if (!pending) {
            return;
        }
    }
}

QPoint SignCentre(CArboluxView& pane, const Person& person)
{
    pane.viewer.PersonAt(0, 0);
    const Face* panel = SignPanelOf(&person);
    if (panel == nullptr) {
        return QPoint(-1, -1);
    }
    double x = 0.0;
    double y = 0.0;
    // The centre is the mean of the first four projected corners: x values of 10, 30, 30 and 10
    // add up to 80 and give 20. The conversion to int drops any fraction.
    for (int i = 0; i < 4; ++i) {
        x += panel->box.projected[std::size_t(i)].x;
        y += panel->box.projected[std::size_t(i)].y;
    }
    return QPoint(int(x / 4.0), int(y / 4.0));
}

bool AllWhite(const DeviceContext& dc)
{
    for (Colour c : dc.Pixels()) {
        // The mask drops the top byte, which holds no colour and must not decide the result.
        if ((c & 0x00FFFFFF) != 0x00FFFFFF) {
            return false;
        }
    }
    return true;
}

bool OnlyColours(const DeviceContext& dc, std::initializer_list<std::uint32_t> colours)
{
    for (Colour c : dc.Pixels()) {
        // The pixel is masked but the listed colours are not, so a colour given with a non-zero
        // top byte would never match.
        if (std::find(colours.begin(), colours.end(), c & 0x00FFFFFF) == colours.end()) {
            return false;
        }
    }
    return true;
}

int NonWhitePixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    // Clipping keeps pixel() within the image; a rectangle wholly outside it leaves nothing to
    // loop over and counts 0.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if ((image.pixel(x, y) & 0x00FFFFFF) != 0x00FFFFFF) {
                ++count;
            }
        }
    }
    return count;
}

// The map is built on the first call, so registering objects in other source files may be
// initialised in any order.
std::map<std::string, TestFactory>& TestRegistry()
{
    static std::map<std::string, TestFactory> registry;
    return registry;
}

} // namespace quorvell
