#include "app/Dumps.h"

#include "app/FamilyLoad.h"
#include "app/FocusOption.h"
#include "app/JsonText.h"
#include "family/FamilyLinks.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"
#include "view/SceneFocus.h"
#include "view/SignStatus.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <new>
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

template <typename Records, typename Record = typename Records::value_type::element_type>
std::unordered_map<const Record*, std::size_t> PositionsOf(const Records& records)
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
              const std::unordered_map<const Union*, std::size_t>& unions, const FamilyStore& store,
              SignStatus& status)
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
    // What the status bar shows over a person's sign.
    if (placed.person != nullptr)
        entry["status"] = JsonText(status.PersonText(&store, *placed.person));
    return entry;
}

// Writes a value as the root's member at this depth of a document pretty-printed with
// two spaces: the value's own lines shifted right by `indent` spaces. Strings of the
// dump hold no raw line feed, so every line feed starts a line of the value.
void WriteIndented(std::ostream& out, const Json& value, std::size_t indent)
{
    std::string text = value.dump(2);
    std::string shifted;
    shifted.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        shifted += c;
        if (c == '\n')
            shifted.append(indent, ' ');
    }
    out << shifted;
}

} // namespace

// The scene the document builds from the family file: the root's bounds and every sign
// in the order it is painted, for a user or a test to see how the tree is laid out.
int DumpScene(const std::string& file, const std::optional<std::string>& focusName,
              std::ostream& out, std::ostream& err)
{
    FamilyStore store;
    Person* named = nullptr;
    if (const auto failed = ReadFamilyAndFocus(file, focusName, store, named, err))
        return *failed;
    // The viewer's start: a first person linked to nobody gives way to the largest family.
    Person* focus = named != nullptr ? named : StartPerson(store);

    // The document's own way of growing a tree around someone.
    Scene scene;
    try {
        BuildSceneAround(scene, store, focus);
    } catch (const std::bad_alloc&) {
        // As the window says it: the file was read, its tree does not fit.
        scene.Clear();
        err << OneLine(FamilyFileErrorText(file, NotEnoughMemoryToShow(store.persons.size())))
            << '\n';
        return 1;
    }
    const auto persons = PositionsOf(store.persons);
    const auto unions = PositionsOf(store.unions);
    // The same text as the whole document pretty-printed at once, written a sign at a
    // time.
    out << "{\n  \"bounds\": ";
    WriteIndented(out, BoundsOf(scene.Root()->box), 2);
    out << ",\n  \"signs\": [";
    const char* separator = "\n    ";
    const std::vector<PlacedSign> signs = SignsInDrawOrder(scene);
    SignStatus status;
    for (const PlacedSign& placed : signs) {
        out << separator;
        WriteIndented(out, SignJson(placed, persons, unions, store, status), 4);
        separator = ",\n    ";
    }
    out << (signs.empty() ? "]" : "\n  ]") << "\n}\n";
    return out ? 0 : 1;
}

} // namespace quorvell
