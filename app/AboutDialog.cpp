/*
 * Builds the About box without a Qt layout: the texts sit in one constant table, and the dialog's
 * constructor turns each into a child label placed in pixels. Fixed distances are given in dialog
 * units and converted by a helper that measures the dialog's font, so the box scales with that
 * font. The constructor settles the width first, then the icon and the button, and then stacks the
 * texts, because each step needs numbers from the one before. AboutTexts hands the same table to
 * callers.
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
    AboutText{ 40, 10, "Quorvell Version 1.2 (beta)" },
    AboutText{ 10, 55, "To Use (instructions are also viewable in ReadMe.txt):" },
    AboutText{ 5, 65, "" },
    AboutText{ 10, 70, "-- Edit the file MyFamily.txt with your own family information. See the sample MyFamily.txt provided and follow that example using the rules described in ReadMe.txt." },
    AboutText{ 5, 80, "" },
    AboutText{ 10, 85, "-- There are two subviews of the tree in two panes of the view window for the family member in focus ('focus member'). You have an upper, 'global view', which shows the" },
    AboutText{ 10, 95, "   entire structure from a distance as if you were on a highway approaching road signs. To see what one says (i.e. the details of a particular other family member)," },
    AboutText{ 10, 105, "   you can just move the mouse over it. To get more detail, you can just click on it and it will appear in the lower 'local view'. In addition, you can click further on the" },
    AboutText{ 10, 115, "   items appearing in the local view to zoom in on them further, such as the pictures that may appear with the family member's 'name tag' sign." },
    AboutText{ 5, 125, "" },
    AboutText{ 10, 130, "-- The overall tree structure is grown from the focus member upward, downward, and outward. Emphasis is first given to direct lineage: descendants and ancestors. More 'distant' relatives" },
    AboutText{ 10, 140, "   appear as smaller extended branches on the sides, which can be easily magnified by clicking and dragging a 'zoom' window over them. The magnification will then appear in the local view." },
    AboutText{ 5, 150, "" },
    AboutText{ 10, 155, "-- The colors are mapped into the alphabet, and identical last names share the same color and tone, This feature enables the ability to see lineages 'at a glance' from a distance." },
    AboutText{ 5, 165, "" },
    AboutText{ 10, 170, "-- As suggested above, the 3D user interface is entirely one-button driven as follows:" },
    AboutText{ 10, 180, "   - move over sign leaves on tree and its branches to see names of members and their unions appear on the lower status bar of the main window" },
    AboutText{ 10, 190, "   - click and drag to invoke a zoom rectangle" },
    AboutText{ 10, 200, "   - under PowerView (enabled via the View/PowerView menu item):" },
    AboutText{ 10, 210, "     - click on an item to see it zoom in the lower 'local view'" },
    AboutText{ 10, 220, "     - to rotate in the 'global view', click in the white space once and then click and drag" },
    AboutText{ 10, 230, "     - to pan in the 'local view', click in the white space once and then click and drag" },
    AboutText{ 5, 240, "" },
    AboutText{ 10, 245, "-- As you rotate sideways under PowerView, you will see the relative ages of the family members and when they came together...farther and farther back in time." },
    AboutText{ 5, 255, "" },
    AboutText{ 10, 260, "-- As you rotate the upper global view under PowerView, you will notice a long rectangular prism appearing. This is the 'telescope' showing where 'in the world' you are looking in the local view." },
    AboutText{ 10, 270, "   As you rotate the lower local view, you will notice the telescope reposition itself in the upper global view to give you some reference as to where you are looking. You" },
    AboutText{ 10, 280, "   can then rotate the global view again to get a better vantage point of the telescope's view path as well." },
    AboutText{ 5, 290, "" },
    AboutText{ 10, 295, "-- To reset the global view if it gets rotated out of control, just wiggle the middle window splitter. You can also shrink and grow the respective views by using the splitter as well." },
    AboutText{ 5, 305, "" },
    AboutText{ 10, 310, "-- If you want to see the ancestor tree of a different focus member, just move that person's record to the top of the MyFamily.txt file and run it again." },
    AboutText{ 10, 320, "   The program will pick out the linkages and render the new person's lineage with him or her at the center. This way, you can just keep ALL family information in one file" },
    AboutText{ 10, 330, "   and update as new information is discovered." },
    AboutText{ 5, 340, "" },
    AboutText{ 10, 345, "-- As many pictures as desired can be included for each family member. They just stack up like a mini-slide show. Currently all pictures must be in 256-color .bmp format to work properly." },
};
// clang-format on

// Dialog units in pixels of the dialog's font: a horizontal unit is a quarter of the
// font's average letter width, a vertical one an eighth of its height.
class DialogUnits {
public:
    // Averages the advance of all 52 letters, kept as a double so that the fraction survives until
    // the conversion: letters 364 pixels wide together give a baseX of 7.0.
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX = double(metrics.horizontalAdvance(letters)) / double(letters.size());
        baseY = double(metrics.height());
    }
    // Multiplies before dividing and cuts the fraction off: with a baseX of 7.0, 5 units give
    // int(8.75) = 8 pixels and 10 units give 17, so converted parts need not add up to the
    // converted whole.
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

std::span<const AboutText> AboutTexts()
{
    // The span views a constant of static lifetime, so callers may keep it for the whole run.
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
    // The parent may be a widget inside a window, so the limit comes from the top-level window
    // around it. Without a parent only the screen limits the width, and a null screen sets no
    // limit.
    const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (owner != nullptr) {
        // With a baseX of 7.0 the wanted width is 1085 pixels; an owner 800 pixels wide brings it
        // down to 800.
        width = std::min(width, owner->width());
    }
    if (screen != nullptr) {
        width = std::min(width, screen->availableGeometry().width());
    }
    const int margin = units.X(5);
    // With a baseX of 7.0 the margin is 8 and the left edge 17, which leaves 775 of 800 pixels for
    // the text. The margin steps in when 10 units come out no wider than 5, as when both round
    // down to 0.
    const int textLeft = units.X(10) - margin > 0 ? units.X(10) : margin;
    const int textWidth = width - textLeft - margin;

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    icon->setGeometry(units.X(11), units.Y(17), 32, 32);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setDefault(true);
    const QSize okSize(std::max(units.X(50), ok->sizeHint().width()),
                       std::max(units.Y(14), ok->sizeHint().height()));
    // Placed from the right edge, so the final width must be settled before: 800 - 8 - 87 puts a
    // button 87 pixels wide at x = 705.
    ok->setGeometry(width - margin - okSize.width(), units.Y(7), okSize.width(), okSize.height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    const int lineHeight = QFontMetrics(font()).lineSpacing();
    int y = units.Y(10);
    bool first = true;
    for (const AboutText& line : kAboutTexts) {
        // Parented to the dialog, which deletes it. The length is passed along because a
        // string_view promises no terminating zero.
        auto* label =
            new QLabel(QString::fromUtf8(line.text.data(), qsizetype(line.text.size())), this);
        label->setObjectName(QStringLiteral("aboutText"));
        // Keeps Qt from guessing at rich text, which would collapse the leading spaces that indent
        // the continuation lines.
        label->setTextFormat(Qt::PlainText);
        if (first) {
            // The version line, right of the icon and left of OK.
            const int left = units.X(line.x);
            label->setGeometry(left, y, ok->x() - margin - left, lineHeight);
            // The body starts below the lower of icon and button. With a font height of 16 the
            // icon spans y 34 to 65; when it reaches lower than OK, the next text starts at 65 +
            // 16 = 81.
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
        // Wrapping has to be on before the height is asked for, since the number of lines depends
        // on it. The height returned then moves y, so a longer text pushes down everything after
        // it.
        label->setWordWrap(true);
        const int height = label->heightForWidth(textWidth);
        label->setGeometry(textLeft, y, textWidth, height);
        y += height;
    }
    // y now stands at the bottom of the last label. The size is fixed because nothing would
    // rearrange the labels if the user resized the box.
    setFixedSize(width, y + margin);
}

CAboutDlg::~CAboutDlg() = default;

} // namespace quorvell
