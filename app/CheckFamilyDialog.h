#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace quorvell {

class CArboluxDoc;
class CMainFrame;

// The status-bar text that tells the user once, after a document opens, that its
// family file has findings; empty when it has none.
std::string FindingsStatusText(const CArboluxDoc& document);

// Shows FindingsStatusText in the main frame's status bar the first time it is asked
// for a document with findings; the first status text after it replaces it.
void TellFindingsOnce(CMainFrame& mainFrame, CArboluxDoc& document);

// The document's findings, one "FILE:LINE: message" line each, for the window.
std::string FindingsListing(const CArboluxDoc& document);

// File > Check Family File: the findings of the active document's family file in a
// window, shown modally and closed with Close.
class CCheckFamilyDlg : public QDialog {
public:
    CCheckFamilyDlg(const CArboluxDoc& document, QWidget* parent = nullptr);
    ~CCheckFamilyDlg() override;

    QPlainTextEdit* listing = nullptr;
};

} // namespace quorvell
