#pragma once

// The window modes of the program, for main(). This header keeps Qt out of main.cpp, so
// the dump modes never start a QApplication.

#include <optional>
#include <string>

namespace quorvell {

// The viewer: the main window with a document window on familyFile, until it closes;
// with focusName the tree grows around that person. Returns the process exit code (2
// when focusName names nobody, with the reason on standard error).
int RunViewer(int argc, char** argv, const std::string& familyFile,
              const std::optional<std::string>& focusName);

// The viewer started without a family file: the main window with the Open dialog.
int RunViewerWithoutFile(int argc, char** argv);

// The snapshot's main window size, in pixels, and how many times its pixels it is drawn.
struct SnapshotSize {
    int width = 800;
    int height = 650;
    int scale = 1;
};

// Renders the main window as it looks after start-up, without a display (the offscreen
// platform unless QT_QPA_PLATFORM names another), and writes it to pngFile, the panes
// drawn by the renderer at the snapshot's scale. 0 on success; 1 when the family file
// cannot be read or the image cannot be written, 2 when focusName names nobody or the
// window cannot be made as small as size asks, with the reason on standard error.
int RunSnapshot(int argc, char** argv, const std::string& pngFile, const std::string& familyFile,
                const std::optional<std::string>& focusName, const SnapshotSize& size = {});

// Pages along either side of a poster at most.
inline constexpr int kMaxPosterPages = 10;

// The poster's pages and name size from the command line.
struct PosterRequest {
    int columns = 3;
    int rows = 2;
    double nameMm = 4.0;
};

// Prints the whole tree, as the viewer grows it after start-up, as a poster of A4 pages
// (turned the way that shows it largest) into the new PDF file pdfFile, without a display.
// 0 on success; 1 when the family file cannot be read or pdfFile exists or cannot be
// written; 2 when focusName names nobody; the reason on standard error.
int RunPoster(int argc, char** argv, const std::string& pdfFile, const std::string& familyFile,
              const std::optional<std::string>& focusName, const PosterRequest& request);

} // namespace quorvell
