#include "app/Shell.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/FocusOption.h"
#include "app/MainFrame.h"
#include "app/OutputFile.h"
#include "app/PanePicture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace quorvell {

namespace {

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform warns that it cannot pass size hints to a window system it does
// not have; a snapshot has no use for that line on standard error.
void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text == QStringLiteral("This plugin does not support propagateSizeHints()")) {
        return;
    }
    if (defaultMessageHandler != nullptr) {
        defaultMessageHandler(type, context, text);
    }
}

// Whether any pane of the application still has a paint to deliver.
bool PaintsPending(const CArboluxApp& app)
{
    for (const auto& document : app.Documents()) {
        for (const CChildFrame* frame : document->Frames()) {
            for (int row = 0; row < frame->PaneCount(); ++row) {
                if (frame->Pane(row)->PaintPending()) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The exit code of a start-up that failed.
int StartFailed(const CArboluxApp& app, const std::string& familyFile,
                const std::optional<std::string>& focusName)
{
    if (app.unknownFocus && focusName) {
        std::fprintf(stderr, "%s\n", UnknownFocusMessage(*focusName, familyFile).c_str());
        return kUnknownFocusExit;
    }
    return 1;
}

} // namespace

int RunViewer(int argc, char** argv, const std::string& familyFile,
              const std::optional<std::string>& focusName)
{
    QApplication application(argc, argv);
    CArboluxApp app(ErrorReport::MessageBox);
    if (!app.InitInstance(familyFile, focusName)) {
        return StartFailed(app, familyFile, focusName);
    }
    return QApplication::exec();
}

int RunViewerWithoutFile(int argc, char** argv)
{
    QApplication application(argc, argv);
    CArboluxApp app(ErrorReport::MessageBox);
    if (!app.InitWithoutFile()) {
        return 1;
    }
    return QApplication::exec();
}

int RunSnapshot(int argc, char** argv, const std::string& pngFile, const std::string& familyFile,
                const std::optional<std::string>& focusName, const SnapshotSize& size)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The offscreen platform wants a private runtime folder; a temporary one will do.
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        runtimeDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvell-XXXXXX"));
        if (runtimeDir->isValid()) {
            ::setenv("XDG_RUNTIME_DIR", runtimeDir->path().toLocal8Bit().constData(), 1);
        }
    }
    defaultMessageHandler = qInstallMessageHandler(QuietOffscreenMessages);
    QApplication application(argc, argv);
    CArboluxApp app(ErrorReport::StandardError);
    app.mainWindowSize = std::make_pair(size.width, size.height);
    if (!app.InitInstance(familyFile, focusName)) {
        return StartFailed(app, familyFile, focusName);
    }
    if (app.Documents().empty() || !app.Documents().front()->familyFileRead) {
        return 1;
    }
    // The size asked for, exactly, or no picture: one of another size would mislead.
    const QSize made = app.MainFrame()->size();
    if (made != QSize(size.width, size.height)) {
        std::fprintf(stderr, "quorvell: --size %dx%d is below the window's smallest size, %dx%d\n",
                     size.width, size.height, made.width(), made.height());
        return 2;
    }
    // Start-up ends when no pane has a paint left to deliver: the lower pane's first
    // paint zooms and asks the upper pane for another.
    for (int round = 0; round < 50; ++round) {
        QApplication::processEvents();
        if (!PaintsPending(app)) {
            break;
        }
    }
    const QImage picture = WindowPicture(*app.MainFrame(), size.scale);
    const std::string inputs[] = { familyFile };
    const auto failure = WriteOutputFile(
        pngFile, "--snapshot", kPngOutput, ExistingOutput::ReplaceSameFormat, inputs,
        [&](std::ostream& out) { return SavePng(picture, out); });
    if (failure) {
        std::fprintf(stderr, "quorvell: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}

} // namespace quorvell
