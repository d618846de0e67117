/*
 * Builds a small modal form of two combo boxes and reads the choice back from them. The
 * constructor fills the boxes, and a change of source rewrites the size texts through UpdateSizes.
 * Source and Scale read the current row on each call, so the boxes themselves hold the answer and
 * no copy can go stale.
 */
#include "app/ExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace quorvell {

namespace {

constexpr int kScales[] = { 1, 2, 4 };

} // namespace

ExportDialog::ExportDialog(QSize paneSize, QSize windowSize, QWidget* parent)
    : QDialog(parent)
    , paneSize(paneSize)
    , windowSize(windowSize)
{
    setWindowTitle(QStringLiteral("Export Picture"));
    setObjectName(QStringLiteral("exportDialog"));
    sourceBox = new QComboBox(this);
    sourceBox->addItem(QStringLiteral("The active pane"));
    sourceBox->addItem(QStringLiteral("The whole window"));
    scaleBox = new QComboBox(this);
    for (int scale : kScales) {
        // The factor is kept as item data, so Scale and UpdateSizes never parse the visible text,
        // which UpdateSizes sets.
        scaleBox->addItem(QString(), scale);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Picture of:"), sourceBox);
    layout->addRow(QStringLiteral("Size:"), scaleBox);
    layout->addRow(buttons);
    // Connected only after both boxes exist: the first addItem moves sourceBox from index -1 to 0,
    // which would run UpdateSizes while scaleBox is still null.
    connect(sourceBox, &QComboBox::currentIndexChanged, this, [this] { UpdateSizes(); });
    UpdateSizes();
}

CMainFrame::ExportSource ExportDialog::Source() const
{
    return sourceBox->currentIndex() == 1 ? CMainFrame::ExportSource::WholeWindow
                                          : CMainFrame::ExportSource::ActivePane;
}

int ExportDialog::Scale() const
{
    return scaleBox->currentData().toInt();
}

void ExportDialog::UpdateSizes()
{
    const QSize base = Source() == CMainFrame::ExportSource::WholeWindow ? windowSize : paneSize;
    for (int i = 0; i < scaleBox->count(); ++i) {
        const int scale = scaleBox->itemData(i).toInt();
        // A base of 800 x 600 at scale 2 reads "2× (1600 x 1200 pixels)".
        scaleBox->setItemText(i,
                              QStringLiteral("%1\u00d7 (%2 x %3 pixels)")
                                  .arg(scale)
                                  .arg(base.width() * scale)
                                  .arg(base.height() * scale));
    }
}

} // namespace quorvell
