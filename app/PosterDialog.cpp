/*
 * Builds a form of poster settings and redraws a small picture of the poster as they change. The
 * controls themselves hold the settings: Options reads them out, SetOptions writes them in, and
 * UpdatePreview passes what Options returns, with the printer's page size, to PosterPreview. The
 * frame and printer are held by reference, so both must outlive the dialog.
 */
#include "app/PosterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvell {

namespace {

constexpr QSize kPreviewRoom(420, 260);

} // namespace

CPosterDlg::CPosterDlg(CChildFrame& frame, QPrinter& printer, QWidget* parent)
    : QDialog(parent)
    , frame(frame)
    , printer(printer)
{
    setWindowTitle(QStringLiteral("Print Poster"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    source = new QComboBox(this);
    source->addItem(QStringLiteral("The whole tree"), int(PosterSource::WholeTree));
    source->addItem(QStringLiteral("The upper pane's view"), int(PosterSource::UpperPane));
    source->addItem(QStringLiteral("The lower pane's view"), int(PosterSource::LowerPane));
    form->addRow(QStringLiteral("&Print:"), source);
    columns = new QSpinBox(this);
    columns->setRange(1, kMaxPosterPages);
    form->addRow(QStringLiteral("Pages &across:"), columns);
    rows = new QSpinBox(this);
    rows->setRange(1, kMaxPosterPages);
    form->addRow(QStringLiteral("Pages &down:"), rows);
    nameSize = new QDoubleSpinBox(this);
    nameSize->setRange(1.0, 50.0);
    nameSize->setDecimals(1);
    nameSize->setSuffix(QStringLiteral(" mm"));
    form->addRow(QStringLiteral("&Names:"), nameSize);
    overlap = new QDoubleSpinBox(this);
    overlap->setRange(0.0, 30.0);
    overlap->setDecimals(0);
    overlap->setSuffix(QStringLiteral(" mm"));
    form->addRow(QStringLiteral("&Overlap:"), overlap);
    layout->addLayout(form);
    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("posterPreview"));
    // Reserves the largest size a preview can have, so a change in the poster's shape does not
    // make the label need more room.
    previewLabel->setMinimumSize(kPreviewRoom);
    previewLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(previewLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Accepting only closes the dialog with the Accepted result; the caller then reads Options.
    QPushButton* print = buttons->addButton(QStringLiteral("P&rint..."), QDialogButtonBox::AcceptRole);
    print->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Runs before the connections below, so filling in the defaults draws one preview, not one per
    // changed control. It needs every control and the label to exist.
    SetOptions(PosterOptions {});
    connect(source, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    for (QSpinBox* box : { columns, rows })
        connect(box, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    connect(overlap, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePreview(); });
}

CPosterDlg::~CPosterDlg() = default;

PosterOptions CPosterDlg::Options() const
{
    PosterOptions options;
    // The item data holds the enumerator's number, so the order of the items is free to change.
    options.source = PosterSource(source->currentData().toInt());
    options.columns = columns->value();
    options.rows = rows->value();
    options.nameMm = nameSize->value();
    options.overlapMm = overlap->value();
    return options;
}

// The spin boxes clamp to their ranges: 12 columns become 10, so Options may return other values
// than were set.
void CPosterDlg::SetOptions(const PosterOptions& options)
{
    source->setCurrentIndex(source->findData(int(options.source)));
    columns->setValue(options.columns);
    rows->setValue(options.rows);
    nameSize->setValue(options.nameMm);
    overlap->setValue(options.overlapMm);
    // Needed even with the signals connected, as a control set to the value it already has emits
    // none.
    UpdatePreview();
}

// The printer's paper as Print Setup left it.
void CPosterDlg::UpdatePreview()
{
    // Read anew each time, in millimetres inside the margins: A4 upright with 10 mm margins gives
    // 190 x 277.
    const QSizeF page = printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
    preview = PosterPreview(frame, Options(), page, kPreviewRoom);
    previewLabel->setPixmap(QPixmap::fromImage(preview));
}

} // namespace quorvell
