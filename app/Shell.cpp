#include "app/Shell.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/FocusOption.h"
#include "app/MainFrame.h"
#include "app/OutputFile.h"
#include "app/PanePicture.h"
#include "app/Poster.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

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

// The platform of the modes without a display: offscreen unless QT_QPA_PLATFORM names
// another, with a private runtime folder (a temporary one, which the caller keeps).
std::unique_ptr<QTemporaryDir> UseOffscreenPlatform()
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        runtimeDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvell-XXXXXX"));
        if (runtimeDir->isValid()) {
            ::setenv("XDG_RUNTIME_DIR", runtimeDir->path().toLocal8Bit().constData(), 1);
        }
    }
    defaultMessageHandler = qInstallMessageHandler(QuietOffscreenMessages);
    return runtimeDir;
}

// Start-up ends when no pane has a paint left to deliver: the lower pane's first paint
// zooms and asks the upper pane for another.
void SettlePaints(const CArboluxApp& app)
{
    for (int round = 0; round < 50; ++round) {
        QApplication::processEvents();
        if (!PaintsPending(app)) {
            break;
        }
    }
}

// The exit code of a start-up that failed.
int StartFailed(const CArboluxApp& app, const std::string& familyFile,
                const std::optional<std::string>& focusName)
{
    if (!app.focusCandidates.empty() && focusName) {
        std::fprintf(stderr, "%s\n", app.focusCandidates.c_str());
        return kAmbiguousFocusExit;
    }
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
    const auto runtimeDir = UseOffscreenPlatform();
    QApplication application(argc, argv);
    CArboluxApp app(ErrorReport::StandardError);
    app.mainWindowSize = std::make_pair(size.width, size.height);
    if (!app.InitInstance(familyFile, focusName)) {
        return StartFailed(app, familyFile, focusName);
    }
    if (app.Documents().empty() || !app.Documents().front()->FamilyFileRead()) {
        return 1;
    }
    // The size asked for, exactly, or no picture: one of another size would mislead.
    const QSize made = app.MainFrame()->size();
    if (made != QSize(size.width, size.height)) {
        std::fprintf(stderr, "quorvell: --size %dx%d is below the window's smallest size, %dx%d\n",
                     size.width, size.height, made.width(), made.height());
        return 2;
    }
    SettlePaints(app);
    const QImage picture = WindowPicture(*app.MainFrame(), size.scale);
    if (app.drawingFailed) {
        std::fprintf(stderr, "quorvell: not enough memory to draw the tree of %s\n",
                     familyFile.c_str());
        return 1;
    }
    // The family file and the pictures it shows are only ever read.
    const std::vector<std::string> inputs = app.Documents().front()->WatchedFiles();
    // Refused like the family file is before the family was read: exit 2, nothing drawn.
    if (const auto refusal = OutputRefusal(pngFile, "--snapshot", kPngOutput,
                                           ExistingOutput::ReplaceSameFormat, inputs)) {
        std::fprintf(stderr, "quorvell: %s\n", refusal->c_str());
        return 2;
    }
    const auto failure = WriteOutputFile(
        pngFile, "--snapshot", kPngOutput, ExistingOutput::ReplaceSameFormat, inputs,
        [&](std::ostream& out) { return SavePng(picture, out); });
    if (failure) {
        std::fprintf(stderr, "quorvell: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}

int RunPoster(int argc, char** argv, const std::string& pdfFile, const std::string& familyFile,
              const std::optional<std::string>& focusName, const PosterRequest& request)
{
    const auto runtimeDir = UseOffscreenPlatform();
    QApplication application(argc, argv);
    CArboluxApp app(ErrorReport::StandardError);
    if (!app.InitInstance(familyFile, focusName)) {
        return StartFailed(app, familyFile, focusName);
    }
    if (app.Documents().empty() || !app.Documents().front()->FamilyFileRead() ||
        app.Documents().front()->Frames().empty()) {
        return 1;
    }
    SettlePaints(app);
    CChildFrame& frame = *app.Documents().front()->Frames().front();
    PosterOptions options;
    options.columns = request.columns;
    options.rows = request.rows;
    options.nameMm = request.nameMm;
    std::optional<QString> problem;
    const std::string inputs[] = { familyFile };
    const auto failure = WriteOutputFile(
        pdfFile, "--poster", kPdfOutput, ExistingOutput::Refuse, inputs, [&](std::ostream& out) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&buffer);
                writer.setResolution(kPosterDpi);
                writer.setPageSize(QPageSize(QPageSize::A4));
                writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
                writer.setPageOrientation(BestOrientation(frame, options.columns, options.rows));
                writer.setCreator(QStringLiteral("Quorvell"));
                problem = PrintPoster(writer, frame, options);
            }
            if (problem)
                return false;
            out.write(buffer.data().constData(), buffer.data().size());
            return bool(out);
        });
    if (problem) {
        std::fprintf(stderr, "quorvell: %s\n", problem->toLocal8Bit().constData());
        return 1;
    }
    if (failure) {
        std::fprintf(stderr, "quorvell: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}

} // namespace quorvell
