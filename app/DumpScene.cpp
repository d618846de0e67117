#include "app/Dumps.h"

#include "app/FamilyLoad.h"
#include "app/FocusOption.h"
#include "app/JsonText.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"
#include "view/SceneFocus.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <unordered_map>

namespace quorvell {

namespace {

using Json = nlohmann::ordered_json;

Json Point(const Vec4& p)
{
    return Json::array({ p.x, p.y, p.z });
}

std::string HexColour(Colour c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

template <typename Record>
std::unordered_map<const Record*, std::size_t>
PositionsOf(const std::vector<std::unique_ptr<Record>>& records)
{
    std::unordered_map<const Record*, std::size_t> positions;
    positions.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        positions.emplace(records[i].get(), i);
    }
    return positions;
}

template <typename Record>
Json IndexOf(const std::unordered_map<const Record*, std::size_t>& positions, const Record* r)
{
    auto found = r != nullptr ? positions.find(r) : positions.end();
    return found == positions.end() ? Json(nullptr) : Json(found->second);
}

Json BoundsOf(const NodeBox& box)
{
    Vec4 lo = box.corners[0];
    Vec4 hi = box.corners[0];
    for (const Vec4& c : box.corners) {
        lo = { std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z), 1.0 };
        hi = { std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z), 1.0 };
    }
    Json bounds;
    bounds["min"] = Point(lo);
    bounds["max"] = Point(hi);
    return bounds;
}

Json SignJson(const PlacedSign& placed,
              const std::unordered_map<const Person*, std::size_t>& persons,
              const std::unordered_map<const Union*, std::size_t>& unions)
{
    Json entry;
    entry["kind"] = placed.person != nullptr ? "person" : "union";
    entry["person"] = IndexOf(persons, static_cast<const Person*>(placed.person));
    entry["union"] = IndexOf(unions, static_cast<const Union*>(placed.union_));
    entry["min"] = Point(placed.min);
    entry["max"] = Point(placed.max);
    Json lines = Json::array();
    if (placed.panel != nullptr) {
        entry["fill"] = HexColour(placed.panel->fillColour);
        for (const SignLine& line : placed.panel->lines) {
            lines.push_back(line ? Json(JsonText(*line)) : Json(nullptr));
        }
    } else {
        entry["fill"] = nullptr;
    }
    entry["lines"] = std::move(lines);
    entry["pictures"] = placed.pictures;
    return entry;
}

// A value dumped on its own, moved right by `by` spaces after each of its line ends (a
// dump has line ends only between its parts: those in strings are escaped).
std::string Indented(const std::string& text, std::size_t by)
{
    std::string moved;
    moved.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        moved += c;
        if (c == '\n') {
            moved.append(by, ' ');
        }
    }
    return moved;
}

} // namespace

// The scene the document builds from the family file: the root's bounds and every sign
// in the order it is painted, for a user or a test to see how the tree is laid out.
int DumpScene(const std::string& file, const std::optional<std::string>& focusName,
              std::ostream& out, std::ostream& err)
{
    FamilyStore store;
    if (const auto reason = LoadFamilyFile(file, store)) {
        err << OneLine(FamilyFileErrorText(file, *reason)) << '\n';
        return 1;
    }
    Person* focus = store.focus;
    if (focusName) {
        focus = store.FindPerson(*focusName);
        if (focus == nullptr) {
            err << UnknownFocusMessage(*focusName, file) << '\n';
            return kUnknownFocusExit;
        }
    }

    // The document's own way of growing a tree around someone.
    Scene scene;
    BuildSceneAround(scene, store, focus);
    const auto persons = PositionsOf(store.persons);
    const auto unions = PositionsOf(store.unions);
    // Written sign by sign, laid out as the whole document dumped with an indent of 2.
    out << "{\n  \"bounds\": " << Indented(BoundsOf(scene.root->box).dump(2), 2)
        << ",\n  \"signs\": ";
    const std::vector<PlacedSign> signs = SignsInDrawOrder(scene);
    if (signs.empty()) {
        out << "[]";
    } else {
        out << "[\n";
        for (std::size_t i = 0; i < signs.size(); ++i) {
            out << "    " << Indented(SignJson(signs[i], persons, unions).dump(2), 4)
                << (i + 1 < signs.size() ? ",\n" : "\n");
        }
        out << "  ]";
    }
    out << "\n}\n";
    return out ? 0 : 1;
}

} // namespace quorvell
