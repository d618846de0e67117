#pragma once

// What one pane is doing with the left button, the zoom and its paints: the flags of the
// pointer handlers, in one place, changed only through the events below.
//
// | Mode                       | Event                         | Then                      |
// |----------------------------|-------------------------------|---------------------------|
// | new pane                   | first paint                   | zoom-rectangle mode,      |
// |                            |                               | PowerView off             |
// | zoom-rectangle mode        | press: a click acts only on   | pressed                   |
// |                            | release, the press is held    |                           |
// | pressed, zoom-rectangle    | move: the band follows        | band (dragging)           |
// | band                       | release 3 px away or more:    | zoom-rectangle mode       |
// |                            | the rectangle is zoomed       |                           |
// | band                       | Escape (CancelBand)           | zoom-rectangle mode; the  |
// |                            |                               | release does nothing      |
// | pressed                    | release within 3 px: a click; | zoom-rectangle mode, or   |
// |                            | on empty space with PowerView | free-drag mode after an   |
// |                            | an empty click                | empty PowerView click     |
// | free-drag mode             | press: a click at once; on    | pressed (free)            |
// |                            | empty space the press is held |                           |
// | pressed (free)             | move 3 px away or more: the   | dragging (free)           |
// |                            | upper pane turns, the lower   |                           |
// |                            | pane pans                     |                           |
// | pressed or dragging (free) | release                       | free-drag mode until the  |
// |                            |                               | next paint, then zoom-    |
// |                            |                               | rectangle mode            |
// | any                        | PowerView command             | PowerView toggles         |
//
// Besides the modes: a zoom leaves its target rectangle to be outlined by the next drag
// step; a zoom handed over by the upper pane keeps the anchor the upper pane chose; and
// no pointer move is handled while a paint of either pane runs inside a handler.

#include <cstdint>

namespace quorvell {

class PaneModes {
public:
    // ---- What the pane is doing ----
    bool FirstPaintDue() const { return firstPaint != 0; }
    // Zoom-rectangle mode: a drag draws a zoom rectangle; otherwise it turns or pans.
    bool ZoomRectangle() const { return rubberBand != 0; }
    bool ButtonDown() const { return buttonDown != 0; }
    bool Dragging() const { return dragging != 0; }
    // The scene passes' quick flag: drawn without text while the pointer drags.
    std::uint8_t Quick() const { return dragging; }
    // The rubber band is on the pane: dragged in zoom-rectangle mode, not about to rearm.
    bool BandShown() const { return rubberBand != 0 && dragging != 0 && rearmOnPaint == 0; }
    // An empty PowerView click has freed the next drag.
    bool EmptyClickSeen() const { return emptyClick != 0; }
    // The next paint returns the pane to zoom-rectangle mode.
    bool RearmPending() const { return rearmOnPaint != 0; }
    bool OutlinePending() const { return outlinePending != 0; }
    // The running zoom keeps the anchor that the other pane chose.
    bool OtherPaneChoosesAnchor() const { return skipPick != 0; }
    bool PowerView() const { return powerView != 0; }
    // Whether the PowerView menu item is checked. While a restart waits for its paint,
    // the setting that paint gives back.
    bool PowerViewChecked() const { return (keptPowerView >= 0 ? keptPowerView : powerView) != 0; }
    // A paint or a pointer move is being handled: a nested pointer move does nothing.
    bool Busy() const { return painting != 0 || hoverBusy != 0; }

    // ---- Paints ----
    void BeginPaint() { painting = 1; }
    // The end of a paint: after the first, zoom-rectangle mode with PowerView off (or as
    // it was before a restart); after a release in free-drag mode, zoom-rectangle mode.
    void EndPaint();
    // Back to the state of a new pane, to run the start-up again at the next paint;
    // PowerView keeps its setting.
    void Restart();
    // The next paint returns the pane to zoom-rectangle mode.
    void RearmOnPaint() { rearmOnPaint = 1; }
    void TogglePowerView();

    // ---- The left button ----
    void Press() { buttonDown = 1; }
    // Whether the release goes on to a click or the end of a drag: not when Escape has
    // dropped the press's zoom rectangle. Ends the press and any drag.
    bool Release();
    // Drops a zoom rectangle being dragged; false when none is being dragged.
    bool CancelBand();
    // Forgets a press and a drag (the tree they were on is gone).
    void DropPress() { buttonDown = dragging = 0; }
    void BeginHover() { hoverBusy = 1; }
    void EndHover() { hoverBusy = 0; }

    // ---- Drags and zooms ----
    void Drag() { dragging = 1; }
    void EndDrag() { dragging = 0; }
    void SetZoomRectangle(bool on) { rubberBand = on ? 1 : 0; }
    // After an empty PowerView click, a drag or a zoom leaves zoom-rectangle mode.
    void FreeDragAfterEmptyClick()
    {
        if (emptyClick != 0)
            rubberBand = 0;
    }
    // A click on empty space: under PowerView it frees the next drag (once).
    void EmptyClick();
    void KeepOtherPanesAnchor(bool keep) { skipPick = keep ? 1 : 0; }
    // A zoom leaves its target rectangle for the next drag step to outline.
    void OutlineAfterZoom() { outlinePending = 1; }
    // Whether the outline is due; it is then due no more.
    bool TakeOutline();
    void DropOutline() { outlinePending = 0; }

private:
    // The bytes of the paint sequence and the pointer handlers.
    std::uint8_t buttonDown = 0;
    std::uint8_t dragging = 0;
    std::uint8_t rubberBand = 0;
    std::uint8_t emptyClick = 1;
    std::uint8_t rearmOnPaint = 0;
    std::uint8_t outlinePending = 0;
    std::uint8_t skipPick = 0;
    std::uint8_t firstPaint = 1;
    std::uint8_t painting = 0;
    std::uint8_t hoverBusy = 0;
    std::uint8_t powerView = 1;
    std::uint8_t pressCancelled = 0; // the press's zoom rectangle was cancelled
    std::int8_t keptPowerView = -1;  // PowerView to restore after a restart, or -1
};

} // namespace quorvell
