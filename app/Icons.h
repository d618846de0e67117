#pragma once

#include <QIcon>

namespace quorvell {

// Icons drawn in code: 128 (the program and the About box), 129 (a document window) and
// the 16 x 15 toolbar buttons.
QIcon ApplicationIcon();
QIcon DocumentIcon();
// The button image of a toolbar command (About, Print, Back, Forward); a null icon for
// another id.
QIcon ToolbarIcon(int commandId);

} // namespace quorvell
