#pragma once

#include "app/MainFrame.h"

#include <QDialog>

class QComboBox;

namespace quorvell {

// File > Export Picture's questions: the active pane or the whole window, at 1, 2 or 4
// times its pixels. The sizes offered are shown in pixels.
class ExportDialog : public QDialog {
public:
    ExportDialog(QSize paneSize, QSize windowSize, QWidget* parent);

    CMainFrame::ExportSource Source() const;
    int Scale() const;

    QComboBox* sourceBox = nullptr;
    QComboBox* scaleBox = nullptr;

private:
    void UpdateSizes();

    QSize paneSize;
    QSize windowSize;
};

} // namespace quorvell
