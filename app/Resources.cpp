/*
 * Keeps the program's texts, menus, shortcuts and toolbar in constant tables and hands them out
 * through small lookup functions. A command id ties the tables together: a menu item, a shortcut
 * and a toolbar button carry the same id, and that id also finds the command's prompt and tooltip
 * in the string table. Texts are views of string literals and the tables are static, so what the
 * functions return stays valid for the whole run and nobody has to free it.
 */
#include "app/Resources.h"

#include <array>

namespace quorvell {

namespace {

// Command prompts and other texts share this one table, so an id must not be used twice: the
// lookup stops at the first match and a later entry would never be found.
struct StringEntry {
    int id;
    std::string_view text;
};

// clang-format off
constexpr std::array kStrings{
    StringEntry{ kStrMainFrame, "Quorvell" },
    StringEntry{ kStrDocumentType, "\nArbolu\nArbolu\n\n\nArbolux.Document\nArbolu Document" },
    StringEntry{ kCmdPowerView,
                 "Enable or disable the Power Viewing capabilities (rotating, panning, one-click "
                 "zooming)\nToggle PowerView" },
    StringEntry{ kCmdFind, "Find a person by name and show them\nFind" },
    StringEntry{ kCmdBack, "Show the tree around the person shown before\nBack" },
    StringEntry{ kCmdForward, "Show the tree around the person shown next\nForward" },
    StringEntry{ kCmdSetHomePerson,
                 "Open this family file around the person the tree is grown around now\nSet as Home Person" },
    StringEntry{ kCmdCheckFamilyFile,
                 "List every line of the family file that could not be used\nCheck Family File" },
    StringEntry{ kStrAppTitle, "Quorvell" },
    StringEntry{ kStrIdlePrompt, "Drag to magnify, double-click a person to centre the tree on them" },
    StringEntry{ kCmdFileNew, "Create a new document\nNew" },
    StringEntry{ kCmdFileOpen, "Open an existing document\nOpen" },
    StringEntry{ kCmdFileClose, "Close the active document\nClose" },
    StringEntry{ kCmdReload, "Read the family file again and rebuild the tree\nReload" },
    StringEntry{ kCmdExportPicture, "Save the active pane or the whole window as a PNG picture\nExport Picture" },
    StringEntry{ kCmdPrintSetup, "Change the printer and printing options\nPrint Setup" },
    StringEntry{ kCmdPrint, "Print the active document\nPrint" },
    StringEntry{ kCmdPrintPreview, "Display full pages\nPrint Preview" },
    StringEntry{ kCmdPrintPoster, "Print the tree across several pages, to be glued into a poster\nPrint Poster" },
    StringEntry{ kCmdRecentFile, "Open this document" },
    StringEntry{ kCmdRecentFile + 1, "Open this document" },
    StringEntry{ kCmdRecentFile + 2, "Open this document" },
    StringEntry{ kCmdRecentFileLast, "Open this document" },
    StringEntry{ kCmdEditCopy, "Copy the text of the sign under the pointer, or of the sign marked, as plain text\nCopy" },
    StringEntry{ kCmdWindowNew, "Open another window for the active document\nNew Window" },
    StringEntry{ kCmdWindowArrange, "Arrange icons at the bottom of the window\nArrange Icons" },
    StringEntry{ kCmdWindowCascade, "Arrange windows so they overlap\nCascade Windows" },
    StringEntry{ kCmdWindowTile, "Arrange windows as non-overlapping tiles\nTile Windows" },
    StringEntry{ kCmdAbout, "Display program information, version number and copyright\nAbout" },
    StringEntry{ kCmdExit, "Quit the application\nExit" },
    StringEntry{ kCmdNextPane, "Switch to the next window pane\nNext Pane" },
    StringEntry{ kCmdPrevPane, "Switch back to the previous window pane\nPrevious Pane" },
    StringEntry{ kCmdViewToolbar, "Show or hide the toolbar\nToggle ToolBar" },
    StringEntry{ kCmdViewStatusBar, "Show or hide the status bar\nToggle StatusBar" },
    StringEntry{ kStrIndicatorExtended, "EXT" },
    StringEntry{ kStrIndicatorCaps, "CAP" },
    StringEntry{ kStrIndicatorNum, "NUM" },
    StringEntry{ kStrIndicatorScroll, "SCRL" },
    StringEntry{ kStrIndicatorOvertype, "OVR" },
    StringEntry{ kStrIndicatorRecord, "REC" },
};
// clang-format on

using Kind = MenuItem::Kind;

// Starts a new top-level menu in a flat table: the entries after it belong to it until the next
// Popup. In kMenu128, "&File" owns the six entries before "&View". The order of entries is
// therefore the menu's structure.
constexpr MenuItem Popup(std::string_view text)
{
    // The values follow the order of MenuItem's fields, here and in the three helpers below, so
    // reordering the fields means changing all four.
    return { Kind::Popup, text, 0, false };
}
constexpr MenuItem Item(std::string_view text, int id)
{
    return { Kind::Command, text, id, false };
}
// A command that starts out disabled. Both menus use it for the "Recent File" placeholder, which
// carries the id of the first recent-file entry.
constexpr MenuItem Grayed(std::string_view text, int id)
{
    return { Kind::Command, text, id, true };
}
constexpr MenuItem Separator()
{
    return { Kind::Separator, {}, 0, false };
}

// clang-format off
constexpr std::array kMenu128{
    Popup("&File"),
    Item("&Open...\tCtrl+O", kCmdFileOpen),
    Item("Print Set&up...", kCmdPrintSetup),
    Separator(),
    Grayed("Recent File", kCmdRecentFile),
    Separator(),
    Item("E&xit", kCmdExit),
    Popup("&View"),
    Item("&Toolbar", kCmdViewToolbar),
    Item("&Status Bar", kCmdViewStatusBar),
    Popup("&Help"),
    Item("&About Quorvell...", kCmdAbout),
};
// clang-format on

// clang-format off
constexpr std::array kMenu129{
    Popup("&File"),
    Item("&Open...\tCtrl+O", kCmdFileOpen),
    Item("&Close", kCmdFileClose),
    Item("&Reload\tF5", kCmdReload),
    Item("Chec&k Family File\u2026", kCmdCheckFamilyFile),
    Separator(),
    Item("&Print...\tCtrl+P", kCmdPrint),
    Item("Print Pre&view", kCmdPrintPreview),
    Item("Print Pos&ter\u2026", kCmdPrintPoster),
    Item("Print Set&up...", kCmdPrintSetup),
    Item("&Export Picture...", kCmdExportPicture),
    Separator(),
    Grayed("Recent File", kCmdRecentFile),
    Separator(),
    Item("E&xit", kCmdExit),
    Popup("&Edit"),
    Item("&Copy\tCtrl+C", kCmdEditCopy),
    Separator(),
    Item("&Find...\tCtrl+F", kCmdFind),
    Popup("&View"),
    Item("&Toolbar", kCmdViewToolbar),
    Item("&Status Bar", kCmdViewStatusBar),
    Item("&PowerView", kCmdPowerView),
    Separator(),
    Item("&Back\tAlt+Left", kCmdBack),
    Item("&Forward\tAlt+Right", kCmdForward),
    Item("Set as &Home Person", kCmdSetHomePerson),
    Popup("&Window"),
    Item("&New Window", kCmdWindowNew),
    Item("&Cascade", kCmdWindowCascade),
    Item("&Tile", kCmdWindowTile),
    Item("&Arrange Icons", kCmdWindowArrange),
    Popup("&Help"),
    Item("&About Quorvell...", kCmdAbout),
};
// clang-format on

// clang-format off
constexpr std::array kAccelerators{
    Accelerator{ "Ctrl+P", kCmdPrint },          Accelerator{ "Ctrl+C", kCmdEditCopy },
    Accelerator{ "Ctrl+Ins", kCmdEditCopy },
    Accelerator{ "F6", kCmdNextPane },           Accelerator{ "Shift+F6", kCmdPrevPane },
    Accelerator{ "Ctrl+O", kCmdFileOpen },       Accelerator{ "F5", kCmdReload },
    Accelerator{ "Ctrl+F", kCmdFind },           Accelerator{ "Alt+Left", kCmdBack },
    Accelerator{ "Alt+Right", kCmdForward },
};
// clang-format on

constexpr std::array kToolbar { int(kCmdAbout), int(kCmdPrint), int(kCmdBack), int(kCmdForward) };

} // namespace

// Searches the table from the start, which is enough for a few dozen entries. An id without an
// entry, such as kCmdPrintDirect, gives an empty view, which the two functions below pass on as an
// empty prompt and tooltip.
std::string_view ResourceString(int id)
{
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}

// The result is a view into the full text and is not null-terminated where it ends, so use its
// size and do not pass data() on as a C string.
std::string_view CommandPrompt(int id)
{
    const std::string_view text = ResourceString(id);
    // Without a "\n", find returns npos and substr keeps the whole text: "Open this document" is
    // all prompt.
    return text.substr(0, text.find('\n'));
}

// Cuts at the first "\n" only; further ones stay in the result. For "Create a new document\nNew"
// the cut is at index 21 and the tooltip starts at 22, giving "New".
std::string_view CommandTooltip(int id)
{
    const std::string_view text = ResourceString(id);
    const std::size_t cut = text.find('\n');
    // The test for npos is needed because npos + 1 wraps to 0, and substr(0) would return the
    // whole prompt as the tooltip.
    return cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
}

// Any id other than kMenuDocument gets the shorter menu for no open document; an unknown id is not
// reported.
std::span<const MenuItem> MenuTable(int menuId)
{
    if (menuId == kMenuDocument) {
        return kMenu129;
    }
    return kMenu128;
}

// One command may have several keys: Ctrl+C and Ctrl+Ins both send kCmdEditCopy. Menu texts repeat
// the keys after "\t", so a changed shortcut has to be changed in both tables. F6, Shift+F6 and
// Ctrl+Ins appear in no menu text.
std::span<const Accelerator> AcceleratorTable()
{
    return kAccelerators;
}

// The ids are cast to int in the table so that its element type is int and not CommandId; a span
// of const int could not view it otherwise.
std::span<const int> ToolbarButtons()
{
    return kToolbar;
}

} // namespace quorvell
