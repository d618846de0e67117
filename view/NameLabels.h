#pragma once

// Names on the tree at every zoom: after the scene is drawn, a pane draws the names of
// person signs as labels in screen pixels, in the built-in font at its own size whatever
// the zoom, each on its sign's colour with the readable text colour and a frame of it.
//
// The placement rule lives here alone. A sign whose name row the scene already shows
// large enough to read gets no label. The others are taken in order of priority (the
// focus member, then the focus member's ancestors and descendants, then the rest by
// their size on the screen, largest first); each label goes on its sign, else below,
// above, right or left of it, at the first of these places where it covers no label
// placed before it and stays on the pane. An occupancy grid of the pane answers that,
// so placing costs a few cells per label tried.

#include "platform/RasterTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvell {

class DeviceContext;
class Person;
class SceneRoot;
class SignFace;

// A sign that may get a label, as a pane sees it now. Coordinates are device pixels of
// the surface drawn on, x right, y down.
struct LabelSign {
    std::string_view name;
    std::size_t cells = 0; // CharacterCount(name), or kLongestLabel when more
    Colour fill = 0;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0; // the main panel's bounds
    double rowPixels = 0.0; // the height of the text rows the scene draws on the sign (its
                            // rows, or its name alone where they are too low)
    std::uint8_t rank = 2;  // 0 the focus member, 1 the lineage, 2 anyone else
    std::uint32_t order = 0; // of signs of one rank and size, the lower goes first (then
                             // the one given first)
};

// The longest name a label shows whole, in font cells.
inline constexpr std::size_t kLongestLabel = 40;

// A text row at least this many pane pixels high is read on the sign itself. A label
// beside a sign whose smaller rows the scene draws keeps off the sign.
inline constexpr double kNameRowReadablePixels = 9.0;

// Where the labels went, in the order placed: for tests and for the benchmarks.
struct PlacedLabel {
    PixelRect rect;
    std::string_view name;
};

// Chooses and draws the labels of signs onto dc, whose device pixels are scale (1 or
// more) times the pane's: labels are placed in pane pixels and drawn scale times as large,
// so that every density shows the same. signs is changed. The rectangles
// returned are in device pixels.
std::vector<PlacedLabel> DrawNameLabels(DeviceContext& dc, std::vector<LabelSign>& signs,
                                        int scale);

// The person signs of a scene that may get labels, with their priority, gathered once for
// each scene and focus member: a paint only reads what each panel's drawing left. They
// are kept in the order of their panels in memory, which is the order the tree is drawn
// in, so that a paint reads them as they lie.
class LabelSources {
public:
    struct Entry {
        const SignFace* panel; // the sign's main panel
        const Person* person;
        double rowShare;     // one text row's height over the panel's, in its own frame
        double nameShare;    // the same of the name row drawn alone (NameRowOf)
        std::uint32_t order; // the person's place in the store
        std::uint16_t cells; // as LabelSign's
        std::uint8_t rank;   // as LabelSign's
    };
    // The entries of root's signs (none without a root or a store), ranked from focus,
    // the focus member.
    const std::vector<Entry>& For(const SceneRoot* root, const Person* focus);
    // Drops them: the scene may be gone.
    void Forget()
    {
        entries.clear();
        made = false;
        madeFor = nullptr;
        focusMember = nullptr;
    }

private:
    std::vector<Entry> entries;
    bool made = false;
    const SceneRoot* madeFor = nullptr;
    const Person* focusMember = nullptr;
};

} // namespace quorvell
