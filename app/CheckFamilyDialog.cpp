/*
 * Presents the findings a document keeps from reading its family file: as a status-bar sentence,
 * as a text listing and as a modal window over that listing. The listing puts findings in stored
 * order, one to a row, so a row's block number serves as the finding's index, which needs messages
 * without line feeds. The file line is parsed back out of the row's text instead. A double click
 * keeps both numbers, and the person is looked up from them only when the caller asks.
 */
#include "app/CheckFamilyDialog.h"

#include "app/ArboluxDoc.h"
#include "app/Editor.h"
#include "app/MainFrame.h"
#include "family/FamilyStore.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    const std::size_t count = document.Findings().items.size();
    if (count == 0) {
        return {};
    }
    // Reached only with at least one finding, so an empty store without findings yields no text. A
    // missing store falls through to the counts.
    if (document.GetStore() != nullptr && document.GetStore()->persons.empty()) {
        return FileNameOf(document.PathName()) + " holds no persons";
    }
    // A finding about the whole file (persons linked to no one) is no line that went unused.
    const bool wholeFile = std::any_of(document.Findings().items.begin(),
                                       document.Findings().items.end(),
                                       [](const Finding& finding) { return finding.line == 0; });
    if (wholeFile) {
        return std::to_string(count) + (count == 1 ? " finding about " : " findings about ") +
            FileNameOf(document.PathName()) + ": File > Check Family File";
    }
    return std::to_string(count) + (count == 1 ? " line of " : " lines of ") +
        FileNameOf(document.PathName()) + " could not be used: File > Check Family File";
}

void TellFindingsOnce(CMainFrame& mainFrame, CArboluxDoc& document)
{
    if (!document.TakeFindingsToTell()) {
        return;
    }
    std::string text = FindingsStatusText(document);
    // The start note leads and is shown even without findings; with both, they are joined by "; ".
    if (!document.StartNote().empty()) {
        text = text.empty() ? document.StartNote() : document.StartNote() + "; " + text;
    }
    if (!text.empty()) {
        mainFrame.ShowStatusText(text, 0);
    }
}

Person* PersonOfFinding(const CArboluxDoc& document, std::size_t index)
{
    const std::vector<Finding>& items = document.Findings().items;
    if (index >= items.size() || items[index].line == 0)
        return nullptr;
    // The findings and the persons they name belong to the store read with them.
    if (items[index].person != nullptr)
        return const_cast<Person*>(items[index].person);
    const std::size_t line = items[index].line;
    const Person* best = nullptr;
    std::size_t bestLine = 0;
    for (const auto& [person, first] : document.Findings().personLines) {
        if (first <= line && first > bestLine) {
            best = person;
            bestLine = first;
        }
    }
    return const_cast<Person*>(best);
}

std::size_t ListedLine(const QString& row)
{
    // "FILE:LINE: message"; the file's name may itself hold colons, the message too.
    static const QRegularExpression kRow(QStringLiteral("^.*?:([0-9]+): "));
    // The prefix is lazy, so the first ":digits: " counts: "a:b.txt:12: see 3: x" gives 12.
    const QRegularExpressionMatch match = kRow.match(row);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    // A number too large for the type clears ok and counts as no line.
    const qulonglong line = match.captured(1).toULongLong(&ok);
    return ok ? std::size_t(line) : 0;
}

std::string FindingsListing(const CArboluxDoc& document)
{
    const std::string file = FileNameOf(document.PathName());
    std::string text;
    for (const Finding& finding : document.Findings().items) {
        text += file + ':';
        // A file-wide finding gets no number, as in "b.txt: message".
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

// The document is held by reference and must outlive the window.
CCheckFamilyDlg::CCheckFamilyDlg(const CArboluxDoc& document, QWidget* parent)
    : QDialog(parent)
    , document(document)
{
    setWindowTitle(QStringLiteral("Check Family File"));
    auto* layout = new QVBoxLayout(this);
    listing = new QPlainTextEdit(this);
    listing->setReadOnly(true);
    listing->setLineWrapMode(QPlainTextEdit::NoWrap);
    listing->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    listing->setPlainText(QString::fromStdString(FindingsListing(document)));
    // Mouse events of a scroll area arrive at its viewport, so the filter belongs there and not on
    // the listing itself.
    listing->viewport()->installEventFilter(this);
    // Connected after the text is set: UpdateButtons uses openInEditor, which is still null here.
    connect(listing, &QPlainTextEdit::cursorPositionChanged, this,
            &CCheckFamilyDlg::UpdateButtons);
    layout->addWidget(listing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    openInEditor = buttons->addButton(QStringLiteral("Open in Editor"),
                                      QDialogButtonBox::ActionRole);
    openInEditor->setObjectName(QStringLiteral("openInEditor"));
    connect(openInEditor, &QPushButton::clicked, this, [this] { OpenCurrentInEditor(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 360);
    // Sets the button's first state, before any cursor movement does.
    UpdateButtons();
}

std::size_t CCheckFamilyDlg::CurrentLine() const
{
    return ListedLine(listing->textCursor().block().text());
}

bool CCheckFamilyDlg::OpenCurrentInEditor()
{
    const std::size_t line = CurrentLine();
    if (line == 0)
        return false;
    return OpenInEditor(QString::fromStdString(document.PathName()), line);
}

void CCheckFamilyDlg::UpdateButtons()
{
    openInEditor->setEnabled(CurrentLine() != 0);
}

Person* CCheckFamilyDlg::ChosenPerson() const
{
    if (!chosen)
        return nullptr;
    const auto [row, line] = *chosen;
    const std::vector<Finding>& items = document.Findings().items;
    // A reload while the window was up leaves other findings: the row is not that one.
    if (row >= items.size() || items[row].line != line)
        return nullptr;
    return PersonOfFinding(document, row);
}

bool CCheckFamilyDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == listing->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // The click is in viewport coordinates, which is what cursorForPosition expects.
        const QTextBlock block =
            listing->cursorForPosition(click->position().toPoint()).block();
        const std::size_t row = std::size_t(block.blockNumber());
        const std::size_t line = ListedLine(block.text());
        // Other rows fall through to the base class, so a double click there keeps its usual
        // effect on the text.
        if (line != 0 && PersonOfFinding(document, row) != nullptr) {
            // Stored before accept(), so that ChosenPerson can answer as soon as the modal call
            // returns.
            chosen = std::make_pair(row, line);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CCheckFamilyDlg::~CCheckFamilyDlg() = default;

} // namespace quorvell
