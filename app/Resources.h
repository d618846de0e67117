#pragma once

// The program's resources as data: command ids, the string table, the two menus, the
// accelerator table and the toolbar. The shell builds its Qt actions and menus from these
// tables, so a text or id is written down once.

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvell {

// Command ids, as the menus, accelerators and toolbar name them.
enum CommandId : int {
    kCmdPowerView = 32771,
    kCmdReload = 32801,
    kCmdExportPicture = 32802,
    kCmdPrintPoster = 32803,
    kCmdFind = 32772,
    kCmdBack = 32773,
    kCmdForward = 32774,
    kCmdCheckFamilyFile = 32775,
    kCmdSetHomePerson = 32776,
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileClose = 57602,
    kCmdPrintSetup = 57606,
    kCmdPrint = 57607,
    kCmdPrintDirect = 57608,
    kCmdPrintPreview = 57609,
    kCmdRecentFile = 57616,     // the first entry of the recent-file list, or its placeholder
    kCmdRecentFileLast = 57619, // the fourth
    kCmdEditCopy = 57634,
    kCmdWindowNew = 57648,
    kCmdWindowArrange = 57649,
    kCmdWindowCascade = 57650,
    kCmdWindowTile = 57651,
    kCmdAbout = 57664,
    kCmdExit = 57665,
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
    kCmdViewToolbar = 59392,
    kCmdViewStatusBar = 59393,
};

// String-table ids of the texts that are not command prompts.
enum StringId : int {
    kStrMainFrame = 128,           // the program's name, under the main menu's id
    kStrDocumentType = 129,        // the document type's names, "\n"-separated
    kStrAppTitle = 57344,          // the window title and the title of message boxes
    kStrIdlePrompt = 57345,        // the status bar while it has nothing else to say
    kStrIndicatorExtended = 59136, // the status bar's indicator panes
    kStrIndicatorCaps = 59137,
    kStrIndicatorNum = 59138,
    kStrIndicatorScroll = 59139,
    kStrIndicatorOvertype = 59140,
    kStrIndicatorRecord = 59141,
};

// Resource ids of the menus, icons and the About dialog.
inline constexpr int kMenuNoDocument = 128;
inline constexpr int kMenuDocument = 129;
inline constexpr int kAboutDialog = 132;

// The text of a string-table entry; empty for an id that has none. Command prompts are a
// description, then "\n", then a tooltip.
std::string_view ResourceString(int id);

// The part of a command prompt before "\n" (the status-bar prompt) and after it (the
// tooltip); both empty for a command without a prompt.
std::string_view CommandPrompt(int id);
std::string_view CommandTooltip(int id);

// One item of a menu: a popup title starts a new top-level menu (id 0, separator false);
// a separator has id 0; every other item is a command.
struct MenuItem {
    enum class Kind : std::uint8_t { Popup, Command, Separator };
    Kind kind = Kind::Command;
    std::string_view text; // with '&' before the mnemonic and "\t" before the keys
    int id = 0;
    bool grayed = false;
};

// Menu 128 (no document open) or 129 (a document open), in menu order.
std::span<const MenuItem> MenuTable(int menuId);

// One entry of accelerator table 128: a key sequence in portable text form
// ("Ctrl+P", "Shift+F6") and the command it sends.
struct Accelerator {
    std::string_view keys;
    int id = 0;
};
std::span<const Accelerator> AcceleratorTable();

// The toolbar's buttons, left to right.
std::span<const int> ToolbarButtons();

} // namespace quorvell
