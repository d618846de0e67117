// The pane's side of the name labels: the person signs as this pane last drew them.

#include "view/SceneViewer.h"

#include "family/FamilyStore.h"
#include "family/Kinship.h"
#include "geometry/SceneNode.h"
#include "tree/SignAssembly.h"
#include "render/DetailLevel.h"
#include "render/GlyphFont.h"
#include "tree/SignFace.h"

#include <algorithm>
#include <cmath>

namespace quorvell {

const std::vector<LabelSources::Entry>& LabelSources::For(const SceneRoot* root,
                                                          const Person* focus)
{
    if (root == madeFor && focus == focusMember && made)
        return entries;
    entries.clear();
    made = true;
    madeFor = root;
    focusMember = focus;
    if (root == nullptr || root->store == nullptr)
        return entries;
    const Lineage lineage(focus);
    const auto& persons = root->store->persons;
    std::vector<const SceneNode*> signs(persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i)
        signs[i] = persons[i]->sign;
    std::vector<Face*> faces(persons.size());
    SignMainPanels(signs, faces);
    // The panels lie all over the scene's memory: each is asked for a few persons ahead.
    constexpr std::size_t kAhead = 8;
    entries.reserve(persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i) {
        if (i + kAhead < persons.size() && faces[i + kAhead] != nullptr)
            __builtin_prefetch(faces[i + kAhead]);
        const Person& person = *persons[i];
        const auto* panel = dynamic_cast<const SignFace*>(faces[i]);
        if (panel == nullptr || person.name.empty())
            continue;
        const double units = std::fabs(panel->box.corners[0].y - panel->box.corners[3].y);
        if (!(units > 0.0))
            continue;
        const std::uint8_t rank = &person == focus ? 0 : lineage.Contains(person) ? 1 : 2;
        // The widest row as the panel measured it when it was fitted.
        const std::size_t characters = CharacterCount(person.name);
        const NameRow name = NameRowFor(panel->lines.size(), panel->longestLine, characters,
                                        panel->charWidth, panel->lineHeight, panel->textY);
        entries.push_back(Entry { panel, &person, panel->lineHeight / units, name.height / units,
                                  std::uint32_t(i),
                                  std::uint16_t(std::min(characters, kLongestLabel)), rank });
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.panel < b.panel; });
    return entries;
}

void SceneViewer::DrawLabels(DrawSurface& s, int scale)
{
    shownLabels.clear();
    if (root == nullptr || root->store == nullptr || s.dc == nullptr)
        return;
    SceneViewer& names = NamesPane();
    // The other pane may not have taken this root yet.
    SceneViewer& owner = names.root == root ? names : *this;
    std::vector<LabelSign> signs;
    // A panel the last drawing did not put on the pane is skipped; the others are read
    // from the corners that drawing projected.
    const std::vector<LabelSources::Entry>& entries = owner.labelSources.For(root, root->store->focus);
    signs.reserve(entries.size());
    for (const LabelSources::Entry& e : entries) {
        if (e.panel->drawn == 0)
            continue;
        const auto& p = e.panel->box.projected;
        LabelSign sign;
        sign.name = e.person->name;
        sign.cells = e.cells;
        sign.fill = e.panel->fillColour;
        sign.rank = e.rank;
        sign.order = e.order;
        sign.left = std::min({ p[0].x, p[1].x, p[2].x, p[3].x });
        sign.right = std::max({ p[0].x, p[1].x, p[2].x, p[3].x });
        sign.top = std::min({ p[0].y, p[1].y, p[2].y, p[3].y });
        sign.bottom = std::max({ p[0].y, p[1].y, p[2].y, p[3].y });
        // The rows as the scene draws them, or its name alone where they are too low.
        const double seen = std::hypot(p[3].x - p[0].x, p[3].y - p[0].y);
        sign.rowPixels = seen * e.rowShare;
        if (sign.rowPixels < kReadableRowPixels && seen * e.nameShare >= kReadableRowPixels)
            sign.rowPixels = seen * e.nameShare;
        signs.push_back(sign);
    }
    shownLabels = DrawNameLabels(*s.dc, signs, scale);
}

} // namespace quorvell
