#include "app/CheckFamilyDialog.h"

#include "app/ArboluxDoc.h"
#include "app/MainFrame.h"
#include "family/FamilyStore.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvell {

namespace {

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string FindingsStatusText(const CArboluxDoc& document)
{
    const std::size_t count = document.findings.items.size();
    if (count == 0) {
        return {};
    }
    if (document.store != nullptr && document.store->persons.empty()) {
        return FileNameOf(document.familyFile) + " holds no persons";
    }
    return std::to_string(count) + (count == 1 ? " line of " : " lines of ") +
        FileNameOf(document.familyFile) + " could not be used: File > Check Family File";
}

void TellFindingsOnce(CMainFrame& mainFrame, CArboluxDoc& document)
{
    if (document.findingsTold) {
        return;
    }
    document.findingsTold = true;
    const std::string text = FindingsStatusText(document);
    if (!text.empty()) {
        mainFrame.ShowStatusText(text, 0);
    }
}

std::string FindingsListing(const CArboluxDoc& document)
{
    const std::string file = FileNameOf(document.familyFile);
    std::string text;
    for (const Finding& finding : document.findings.items) {
        text += file + ':';
        if (finding.line > 0) {
            text += std::to_string(finding.line) + ':';
        }
        text += ' ' + finding.message + '\n';
    }
    if (text.empty()) {
        text = "Quorvell could use every line of " + file + ".\n";
    }
    return text;
}

CCheckFamilyDlg::CCheckFamilyDlg(const CArboluxDoc& document, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Check Family File"));
    auto* layout = new QVBoxLayout(this);
    listing = new QPlainTextEdit(this);
    listing->setReadOnly(true);
    listing->setLineWrapMode(QPlainTextEdit::NoWrap);
    listing->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    listing->setPlainText(QString::fromStdString(FindingsListing(document)));
    layout->addWidget(listing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 360);
}

CCheckFamilyDlg::~CCheckFamilyDlg() = default;

} // namespace quorvell
