/*
 * Switches a pane's flags at paints, presses and releases; EndPaint completes what Restart and
 * Release only prepare, the end of the start-up and the return to zoom-rectangle mode.
 */
#include "view/PaneModes.h"

namespace quorvell {

void PaneModes::EndPaint()
{
    if (firstPaint != 0) {
        rubberBand = 1;
        emptyClick = 0;
        powerView = 0;
        firstPaint = 0;
        if (keptPowerView >= 0) {
            // A restart runs the start-up again but leaves the user's PowerView alone.
            powerView = std::uint8_t(keptPowerView);
            keptPowerView = -1;
        }
    }
    if (rearmOnPaint != 0) {
        rubberBand = 1;
        rearmOnPaint = 0;
    }
    painting = 0;
}

// A second restart before the paint leaves keptPowerView alone, as powerView then holds the
// start-up's 1. A pane not yet painted keeps 0, the value its first paint sets.
void PaneModes::Restart()
{
    // The start-up zoom is a PowerView click: the flags of a new pane let it run.
    if (keptPowerView < 0)
        keptPowerView = std::int8_t(firstPaint != 0 ? 0 : powerView);
    buttonDown = 0;
    dragging = 0;
    rubberBand = 0;
    emptyClick = 1;
    rearmOnPaint = 0;
    outlinePending = 0;
    skipPick = 0;
    pressCancelled = 0;
    powerView = 1;
    firstPaint = 1;
}

void PaneModes::TogglePowerView()
{
    // Until that paint the toggle must change the kept setting, which EndPaint copies over
    // powerView.
    if (keptPowerView >= 0)
        keptPowerView = keptPowerView != 0 ? 0 : 1;
    else
        powerView = powerView != 0 ? 0 : 1;
}

bool PaneModes::Release()
{
    // CancelBand has already ended the press, so this release only uses up the mark.
    if (pressCancelled != 0) {
        pressCancelled = 0;
        return false;
    }
    if (emptyClick != 0) {
        rearmOnPaint = 1;
        emptyClick = 0;
    }
    buttonDown = 0;
    dragging = 0;
    return true;
}

bool PaneModes::CancelBand()
{
    if (buttonDown == 0 || rubberBand == 0 || dragging == 0)
        return false;
    buttonDown = 0;
    dragging = 0;
    pressCancelled = 1;
    return true;
}

void PaneModes::EmptyClick()
{
    if (emptyClick == 0 && powerView != 0) {
        rubberBand = 0;
        emptyClick = 1;
    }
}

bool PaneModes::TakeOutline()
{
    if (outlinePending == 0)
        return false;
    outlinePending = 0;
    return true;
}

} // namespace quorvell
