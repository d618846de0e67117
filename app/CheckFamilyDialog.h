#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

class QPlainTextEdit;
class QPushButton;
class QString;

namespace quorvell {

class CArboluxDoc;
class CMainFrame;
class Person;

// The status-bar text that tells the user once, after a document opens, that its
// family file has findings; empty when it has none.
std::string FindingsStatusText(const CArboluxDoc& document);

// Shows FindingsStatusText in the main frame's status bar the first time it is asked
// for a document with findings; the first status text after it replaces it.
void TellFindingsOnce(CMainFrame& mainFrame, CArboluxDoc& document);

// The document's findings, one "FILE:LINE: message" line each, for the window.
std::string FindingsListing(const CArboluxDoc& document);

// The person a finding (by its place in document.findings) is about: the one whose lines
// hold it, where the checker knows, else the one written last before its line; none for a
// finding of the file as a whole or one that is not there.
Person* PersonOfFinding(const CArboluxDoc& document, std::size_t index);

// The line a row of the listing names ("FILE:LINE: message"), or 0 when it names none.
std::size_t ListedLine(const QString& row);

// File > Check Family File: the findings of the active document's family file in a
// window, shown modally and closed with Close. "Open in Editor" opens the file at the
// line of the row with the cursor; a double click on a row about a person closes the
// window with that row chosen, so that the tree can be centred on the person.
class CCheckFamilyDlg : public QDialog {
public:
    CCheckFamilyDlg(const CArboluxDoc& document, QWidget* parent = nullptr);
    ~CCheckFamilyDlg() override;

    // The line of the row the cursor is on, or 0.
    std::size_t CurrentLine() const;
    // After a double click on a row about a person: the person, looked up when asked in
    // the document's findings of then (a reload may have replaced them); else none.
    Person* ChosenPerson() const;
    // Opens the family file at the cursor's line in the user's editor.
    bool OpenCurrentInEditor();

    QPlainTextEdit* listing = nullptr;
    QPushButton* openInEditor = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButtons();

    const CArboluxDoc& document;
    // The row double-clicked (the finding's place) and the line it named, or none.
    std::optional<std::pair<std::size_t, std::size_t>> chosen;
};

} // namespace quorvell
