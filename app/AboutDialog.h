#pragma once

#include <QDialog>

#include <span>
#include <string_view>

namespace quorvell {

// One static text of the About box, in dialog units (x, y of its top-left corner).
struct AboutText {
    int x = 10;
    int y = 0;
    std::string_view text; // empty for a blank spacer line
};

// The texts of dialog 132 in their order, spacer lines included.
std::span<const AboutText> AboutTexts();

// The About box: dialog 132, shown modally and closed with OK.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;
};

} // namespace quorvell
