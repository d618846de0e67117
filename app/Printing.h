#pragma once

class QPrinter;

namespace quorvell {

class CArboluxView;

// Prints the pane's picture on one page: drawn by the renderer at the printer's
// resolution (as far as kMaxPicturePixels allows) and fitted to the page with its aspect
// kept, centred. False when the pane has no size or the printer cannot start a page.
bool PrintPane(QPrinter& printer, CArboluxView& pane);

} // namespace quorvell
