#pragma once

// Selection helpers of the primitives: each selects its own pen, brush or background
// mode for one call and puts the previous one back when it ends.

#include "platform/DeviceContext.h"

namespace quorvell {

class SelectedPen {
public:
    SelectedPen(DeviceContext& dc, const Pen& pen)
        : dc(dc)
        , previous(dc.SelectPen(pen))
    { }
    ~SelectedPen() { dc.SelectPen(previous); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    DeviceContext& dc;
    Pen previous;
};

class SelectedBrush {
public:
    SelectedBrush(DeviceContext& dc, const Brush& brush)
        : dc(dc)
        , previous(dc.SelectBrush(brush))
    { }
    ~SelectedBrush() { dc.SelectBrush(previous); }
    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;

private:
    DeviceContext& dc;
    Brush previous;
};

class SelectedBackground {
public:
    SelectedBackground(DeviceContext& dc, BackgroundMode mode)
        : dc(dc)
        , previous(dc.SetBkMode(mode))
    { }
    ~SelectedBackground() { dc.SetBkMode(previous); }
    SelectedBackground(const SelectedBackground&) = delete;
    SelectedBackground& operator=(const SelectedBackground&) = delete;

private:
    DeviceContext& dc;
    BackgroundMode previous;
};

} // namespace quorvell
