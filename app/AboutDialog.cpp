/*
 * Builds the About box from one compile-time table of texts, which AboutTexts also hands out. The
 * constructor does the whole layout by hand, without a layout manager: it turns dialog units into
 * pixels of the dialog's font, settles the width, places icon and OK button, then walks the table
 * with a running y. The order matters, because the texts start below the icon and button and the
 * final height is known only after the last text.
 */
#include "app/AboutDialog.h"

#include "app/Icons.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <array>

namespace quorvell {

namespace {

// clang-format off
constexpr std::array kAboutTexts{
    AboutText{ 40, 10, "Quorvell Version 1.2" },
    AboutText{ 10, 55, "Quorvell shows a family as a three-dimensional tree of 'name tag' signs, grown around one person, the focus member: the ancestors above, the descendants below, and the brothers, sisters, other partners and in-laws as smaller branches at the sides. Signs of one surname share a colour; older signs lie further back." },
    AboutText{ 5, 65, "" },
    AboutText{ 10, 70, "-- File > Open (or a file dropped on the window) opens a family text file or a GEDCOM file; several families can be open at once. Quorvell only ever reads the file. Save it in your editor and the tree follows; File > Check Family File lists the lines that could not be used and opens your editor at any of them." },
    AboutText{ 5, 80, "" },
    AboutText{ 10, 85, "-- The upper pane shows the whole tree, the lower pane a part of it magnified. Move the pointer over a sign to see who it is in the status bar. Drag a rectangle to magnify it in the lower pane; the wheel, + and - zoom, the arrow keys pan, Backspace steps back and Home starts over." },
    AboutText{ 5, 95, "" },
    AboutText{ 10, 100, "-- Double-click a person's sign to grow the tree around them; Back and Forward walk through the persons shown. Edit > Find finds a person by name, Edit > Copy copies the text of a sign." },
    AboutText{ 5, 110, "" },
    AboutText{ 10, 115, "-- Under PowerView (View menu) a click on a sign zooms onto it, and a click on empty space followed by a drag rotates the upper pane or pans the lower one. The long red prism in the upper pane, the telescope, shows what the lower pane looks at." },
    AboutText{ 5, 125, "" },
    AboutText{ 10, 130, "-- Pictures may be BMP, PNG, JPEG and the other formats the system can read. File > Print, File > Print Poster (a wall chart across several pages, with the names at the size you choose) and File > Export Picture draw the tree anew at the printer's or the picture's resolution." },
    AboutText{ 5, 140, "" },
    AboutText{ 10, 145, "-- Everything is described in the manual page (man quorvell) and in the README that comes with Quorvell; quorvell --help lists the command-line modes." },
};
// clang-format on

// Dialog units in pixels of the dialog's font: a horizontal unit is a quarter of the
// font's average letter width, a vertical one an eighth of its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        // The average is taken over these 52 letters and kept as a fraction, so that rounding
        // happens once, in X and Y.
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX = double(metrics.horizontalAdvance(letters)) / double(letters.size());
        baseY = double(metrics.height());
    }
    // Truncates to whole pixels: with a baseX of 6.0, X(5) is 7 (from 7.5) and X(620) is 930.
    int X(int units) const { return int(units * baseX / 4.0); }
    int Y(int units) const { return int(units * baseY / 8.0); }
    QRect Rect(int x, int y, int width, int height) const
    {
        return QRect(X(x), Y(y), X(width), Y(height));
    }

private:
    double baseX = 6.0;
    double baseY = 13.0;
};

} // namespace

// The span looks into a table with static storage, so it stays valid for the whole run.
std::span<const AboutText> AboutTexts()
{
    return kAboutTexts;
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Quorvell"));
    setModal(true);
    const DialogUnits units(font());

    // The box is 620 units wide unless that is wider than the window it belongs to (or
    // the screen); its texts wrap to that width, one below the other in their order, and
    // the box grows to hold them all.
    int width = units.X(620);
    // The parent may be a widget deep inside a window, so its top-level window is the one
    // measured. Without a parent the primary screen alone limits the width.
    const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (owner != nullptr) {
        // For example, 930 pixels wanted over an 800 pixel window on a 1280 pixel screen give 800.
        width = std::min(width, owner->width());
    }
    if (screen != nullptr) {
        width = std::min(width, screen->availableGeometry().width());
    }
    const int margin = units.X(5);
    const int textLeft = units.X(10) - margin > 0 ? units.X(10) : margin;
    // With a baseX of 6.0 and a width of 800, the margin is 7 and textLeft 15, which leaves 778
    // pixels for the text.
    const int textWidth = width - textLeft - margin;

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    icon->setGeometry(units.X(11), units.Y(17), 32, 32);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setDefault(true);
    // The size in dialog units is a minimum; a style or font that needs more room gets its size
    // hint.
    const QSize okSize(std::max(units.X(50), ok->sizeHint().width()),
                       std::max(units.Y(14), ok->sizeHint().height()));
    ok->setGeometry(width - margin - okSize.width(), units.Y(7), okSize.width(), okSize.height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    const int lineHeight = QFontMetrics(font()).lineSpacing();
    int y = units.Y(10);
    bool first = true;
    for (const AboutText& line : kAboutTexts) {
        // The length is passed along because a string_view need not end in a null character. The
        // dialog, as parent, deletes the label.
        auto* label =
            new QLabel(QString::fromUtf8(line.text.data(), qsizetype(line.text.size())), this);
        label->setObjectName(QStringLiteral("aboutText"));
        label->setTextFormat(Qt::PlainText);
        if (first) {
            // The version line, right of the icon and left of OK.
            const int left = units.X(line.x);
            // Needs the OK button already in place, since its left edge ends this line.
            label->setGeometry(left, y, ok->x() - margin - left, lineHeight);
            // With a baseY of 13.0 the icon spans y 27 to 58; if OK ends higher, the next text
            // starts at 58 + 13 = 71.
            y = std::max(icon->geometry().bottom(), ok->geometry().bottom()) + units.Y(8);
            first = false;
            continue;
        }
        if (line.text.empty()) {
            // A blank spacer line: half a line of room.
            label->setGeometry(textLeft, y, textWidth, lineHeight / 2);
            y += lineHeight / 2;
            continue;
        }
        // Wrapping must be on before the height is asked for, or the wrapped lines would not be
        // counted.
        label->setWordWrap(true);
        const int height = label->heightForWidth(textWidth);
        label->setGeometry(textLeft, y, textWidth, height);
        y += height;
    }
    // By now y lies below the last text. The size is fixed because the positions above are not
    // worked out again on a resize.
    setFixedSize(width, y + margin);
}

CAboutDlg::~CAboutDlg() = default;

} // namespace quorvell
