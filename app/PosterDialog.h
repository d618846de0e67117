#pragma once

#include "app/Poster.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QSpinBox;

namespace quorvell {

class CChildFrame;

// File > Print Poster: what to print (the whole tree or a pane's view), how many pages
// across and down, how high the names and how wide the overlaps, with a preview of the
// pages over the tree on the printer's paper; Print asks for the printer (a PDF file is
// one of its choices) and prints.
class CPosterDlg : public QDialog {
public:
    CPosterDlg(CChildFrame& frame, QPrinter& printer, QWidget* parent = nullptr);
    ~CPosterDlg() override;

    PosterOptions Options() const;
    void SetOptions(const PosterOptions& options);
    // The preview as it shows now.
    QImage Preview() const { return preview; }

    QComboBox* source = nullptr;
    QSpinBox* columns = nullptr;
    QSpinBox* rows = nullptr;
    QDoubleSpinBox* nameSize = nullptr;
    QDoubleSpinBox* overlap = nullptr;
    QLabel* previewLabel = nullptr;

private:
    void UpdatePreview();

    CChildFrame& frame;
    QPrinter& printer;
    QImage preview;
};

} // namespace quorvell
