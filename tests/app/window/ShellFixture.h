#pragma once

// What the window tests share: starting the application on a family file while
// answering its message boxes, letting start-up settle, and reading pixels back.

#include "app/ArboluxApp.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

class QDialog;
class QImage;
class QWidget;

namespace quorvell {

class CArboluxView;
class CChildFrame;
class CMainFrame;
class DeviceContext;
class Person;

// The example family of the repository.
std::string ExampleFamilyFile();

// A family file of the given text, in a folder of its own that goes with it.
struct FamilyFile {
    explicit FamilyFile(const char* text);
    // Writes text over the file; false when the folder or the file could not be made.
    bool Write(const char* text) const;
    QTemporaryDir folder;
    QString path;
    bool written = false; // whether the text given at construction was written
};

// Accepts every modal dialog as soon as its event loop runs, and remembers their texts.
class ModalAnswerer {
public:
    ModalAnswerer();
    ~ModalAnswerer();
    // When set, answers a dialog instead of accepting it (a file dialog, to pick a file).
    std::function<void(QDialog*)> answer;
    int count = 0;
    QStringList texts; // a message box's text, else the dialog's window title
    QStringList titles;
    QStringList details; // a message box's informative text
    QList<int> icons;    // QMessageBox::Icon of message boxes, -1 for other dialogs

private:
    QTimer timer;
};

// A started application: main frame shown and exposed, start-up paints delivered.
struct StartedApp {
    std::unique_ptr<ModalAnswerer> modals; // answers the boxes of start-up and later
    std::unique_ptr<CArboluxApp> app;
    CMainFrame& Main() const;
    // The only (or the first) document window.
    CChildFrame& Frame(int index = 0) const;
};
StartedApp StartApp(const std::string& familyFile);

// Runs the event loop until no pane has a paint to deliver.
void Settle(const CArboluxApp& app);

// The centre of a person's first sign panel as a pane shows it, (-1, -1) when the
// person has none. A pick refreshes the faces' projected corners for that pane first.
QPoint SignCentre(CArboluxView& pane, const Person& person);

inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kTelescopeRed = 0x000000FF;  // RGB (255, 0, 0)
inline constexpr std::uint32_t kTelescopePale = 0x007F7FFF; // RGB (255, 127, 127)

bool AllWhite(const DeviceContext& dc);
// Whether every pixel of dc has one of the colours (0x00BBGGRR).
bool OnlyColours(const DeviceContext& dc, std::initializer_list<std::uint32_t> colours);
// The number of pixels of rect in image that are not white.
int NonWhitePixels(const QImage& image, const QRect& rect);

// Runs attempt under a limit of address space just above what the process uses (memory
// freed but kept by the allocator given back first), from
// 16 MB above it up by half each time, until attempt returns true; the limit is lifted
// after each run. False when no limit up to 8 GB above use ended it.
bool UnderRisingMemoryLimits(const std::function<bool()>& attempt);

// Test classes register themselves by name; main() runs the one named on the command line.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, TestFactory>& TestRegistry();

template <typename Test>
struct RegisterTest {
    explicit RegisterTest(const char* name)
    {
        TestRegistry()[name] = [] { return std::make_unique<Test>(); };
    }
};

} // namespace quorvell
