/*
 * Works out what to call a person as seen from one focus member, such as "first cousin once
 * removed", and collects the focus member's ancestors and descendants. The Kinship constructor
 * does the searching once: a blood table from the focus member, then the spouses, then the ties
 * through one marriage, then who is linked at all. RelationOf only reads those tables and turns an
 * up/down tie into words with BloodRelationName. The tables are indexed by a person's position in
 * the store, so they hold only while the store's persons and links stay unchanged. Lineage is
 * separate and follows Person pointers without the store.
 */
#include "family/Kinship.h"

#include "family/FamilyStore.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quorvell {

namespace {

// The word for a man, a woman, or a person whose sex is open.
const char* Either(std::uint8_t gender, const char* male, const char* female, const char* open)
{
    // A gender that is neither kFemale nor kMale gets the open word.
    return gender == kFemale ? female : gender == kMale ? male : open;
}

// "great-" n times; from four on "4x great-", as family historians write it.
std::string Greats(int n)
{
    // The count replaces the repeated word, so a descendant six generations down is a "4x
    // great-grandson".
    if (n >= 4)
        return std::to_string(n) + "x great-";
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "great-";
    return text;
}

std::string Ordinal(int n)
{
    static constexpr std::array<const char*, 10> kWords { "first", "second", "third",   "fourth",
                                                          "fifth", "sixth",  "seventh", "eighth",
                                                          "ninth", "tenth" };
    // The word table starts at "first", hence n - 1; larger numbers are built from digits below.
    if (n >= 1 && n <= 10)
        return kWords[std::size_t(n - 1)];
    // 11, 12 and 13 take "th" in every hundred, so 21 gives "21st" but 112 gives "112th".
    const int lastTwo = n % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

std::string Removed(int n)
{
    // The entries bring their own leading space, because the result is put straight after "
    // cousin"; for zero nothing at all is added.
    static constexpr std::array<const char*, 11> kTimes {
        "",           " once",        " twice",       " three times", " four times", " five times",
        " six times", " seven times", " eight times", " nine times",  " ten times"
    };
    if (n == 0)
        return "";
    if (n < int(kTimes.size()))
        return std::string(kTimes[std::size_t(n)]) + " removed";
    return " " + std::to_string(n) + " times removed";
}

// "a" or "an" before a relation name.
std::string WithArticle(const std::string& name)
{
    const bool vowel =
        !name.empty() && std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

// Half siblings: a parent known for both differs. A parent unknown for either says
// nothing, so siblings with one known parent in common count as full.
bool AreHalfSiblings(const Person* a, const Person* b)
{
    // A null on either side is not a difference, so only two known and unequal parents make the
    // pair half siblings.
    const auto differ = [](const Person* x, const Person* y) {
        return x != nullptr && y != nullptr && x != y;
    };
    return differ(a->mother, b->mother) || differ(a->father, b->father);
}

} // namespace

// Here up counts the generations from the focus member to the nearest common ancestor, and down
// those from that ancestor to the person being named; gender is that person's. One of the two
// being zero means a direct line, and both being zero means the focus member, who gets an empty
// name.
std::string BloodRelationName(BloodTie tie, std::uint8_t gender)
{
    const int up = tie.up;
    const int down = tie.down;
    const std::string half = tie.half ? "half-" : "";
    if (up == 0 && down == 0)
        return "";
    if (up == 0) {
        const char* child = Either(gender, "son", "daughter", "child");
        if (down == 1)
            return child;
        // The first generation beyond the child is "grand" alone, so "great-" starts at the third:
        // down 2 gives "grandson", down 3 "great-grandson".
        return Greats(down - 2) + "grand" + child;
    }
    if (down == 0) {
        const char* parent = Either(gender, "father", "mother", "parent");
        if (up == 1)
            return parent;
        return Greats(up - 2) + "grand" + parent;
    }
    if (up == 1 && down == 1)
        return half + Either(gender, "brother", "sister", "sibling");
    // With up 1 the common ancestor is a parent, so down 2 is a sibling's child, "niece", and down
    // 3 a "great-niece".
    if (up == 1)
        return half + Greats(down - 2) + Either(gender, "nephew", "niece", "nephew or niece");
    if (down == 1)
        return half + Greats(up - 2) + Either(gender, "uncle", "aunt", "uncle or aunt");
    // The shorter side sets the degree and the difference the removal: up 2, down 2 is a "first
    // cousin"; up 3, down 5 is a "second cousin twice removed".
    return half + Ordinal(std::min(up, down) - 1) + " cousin" + Removed(std::abs(up - down));
}

Kinship::Kinship(const FamilyStore& familyStore, const Person* focusMember)
    : store(familyStore)
    , focus(focusMember)
{
    positions.reserve(store.persons.size());
    for (std::size_t i = 0; i < store.persons.size(); ++i)
        positions.emplace(store.persons[i].get(), std::uint32_t(i));
    // A null focus member, or one that is not in the store, ends the work here with the tables
    // unfilled; RelationOf tests focusIndex before it reads them.
    focusIndex = IndexOf(focus);
    if (focusIndex == kNone)
        return;
    BloodWalk walk(store.persons.size());
    blood = BloodTable(store.persons.size());
    BloodFrom(focusIndex, blood, walk);
    spouseSlot.assign(store.persons.size(), kNone);
    // Two unions with the same person visit that spouse twice; the slot test keeps one entry in
    // spouses, and the slot is the spouse's place in that list.
    ForEachSpouse(focusIndex, [&](std::uint32_t spouse) {
        if (spouseSlot[spouse] == kNone) {
            spouseSlot[spouse] = std::uint32_t(spouses.size());
            spouses.push_back(spouse);
        }
    });
    // This needs both the blood table and the spouse list finished, and reuses the walk arrays
    // that BloodFrom has put back to their starting values.
    FindMarriageTies(walk);
    FindLinkedPersons();
}

Kinship::BloodTable::BloodTable(std::size_t count)
    : total(count, kFar)
    , up(count, 0)
    , focusSide(count, kNone)
    , personSide(count, kNone)
{ }

// Resets just the persons listed in order, so the cost follows the relatives found and not the
// size of the store. That works because BloodFrom adds a person to order whenever it writes that
// person's entries.
void Kinship::BloodTable::Forget()
{
    for (std::uint32_t person : order) {
        total[person] = kFar;
        up[person] = 0;
        focusSide[person] = kNone;
        personSide[person] = kNone;
    }
    order.clear();
}

Kinship::BloodWalk::BloodWalk(std::size_t count)
    : upDistance(count, kFar)
    , upFrom(count, kNone)
{ }

std::uint32_t Kinship::IndexOf(const Person* person) const
{
    if (person == nullptr)
        return kNone;
    const auto found = positions.find(person);
    return found != positions.end() ? found->second : kNone;
}

// Children come from the unions' lists, and those not in the store are skipped. A child listed in
// two unions is visited twice, so visitors must bear repeats.
template <typename Visit>
void Kinship::ForEachChild(std::uint32_t person, Visit visit) const
{
    for (const Union* u : store.persons[person]->unions) {
        for (const Person* child : u->children) {
            const std::uint32_t index = IndexOf(child);
            if (index != kNone)
                visit(index);
        }
    }
}

template <typename Visit>
void Kinship::ForEachSpouse(std::uint32_t person, Visit visit) const
{
    const Person* self = store.persons[person].get();
    for (const Union* u : self->unions) {
        // Partner1 and partner2 have no fixed meaning here, so the other one is taken; a missing
        // partner, or a union of a person with themselves, yields no visit.
        const Person* other = u->partner1 == self ? u->partner2 : u->partner1;
        const std::uint32_t index = other != self ? IndexOf(other) : kNone;
        if (index != kNone)
            visit(index);
    }
}

// First the ancestors of start, each at its fewest generations up; then, from all of them
// at once, the walk down, level by level of up + down, so that each person is settled by
// the nearest common ancestor.
void Kinship::BloodFrom(std::uint32_t start, BloodTable& table, BloodWalk& walk) const
{
    std::vector<std::uint16_t>& upDistance = walk.upDistance;
    std::vector<std::uint32_t>& upFrom = walk.upFrom;
    std::vector<std::uint32_t>& ancestors = walk.ancestors;
    // The ancestor list doubles as the queue of a breadth-first search, so a person's first visit
    // is by the shortest way up, even where the same ancestor appears on several lines.
    ancestors.assign(1, start);
    upDistance[start] = 0;
    for (std::size_t i = 0; i < ancestors.size(); ++i) {
        const std::uint32_t child = ancestors[i];
        // Stops short of kFar, which marks a person not reached and so must not occur as a real
        // distance.
        if (upDistance[child] + 2 >= kFar)
            continue;
        const Person* person = store.persons[child].get();
        for (const Person* parent : { person->mother, person->father }) {
            const std::uint32_t index = IndexOf(parent);
            if (index == kNone || upDistance[index] != kFar)
                continue;
            upDistance[index] = std::uint16_t(upDistance[child] + 1);
            // Remembers the child through whom this ancestor was reached; it becomes the focus
            // side when half siblings are told apart.
            upFrom[index] = child;
            ancestors.push_back(index);
        }
    }

    struct Candidate {
        std::uint32_t person;
        std::uint16_t up;
        std::uint32_t focusSide;
        std::uint32_t personSide;
    };
    std::vector<std::vector<Candidate>> levels;
    for (std::uint32_t ancestor : ancestors) {
        const std::size_t level = upDistance[ancestor];
        if (levels.size() <= level)
            levels.resize(level + 1);
        // Ancestors enter their level before the walk adds anybody to it, so when a person can be
        // reached with the same total both as an ancestor and by a way down, the ancestor wins.
        levels[level].push_back({ ancestor, upDistance[ancestor], upFrom[ancestor], kNone });
    }
    // The walk's arrays are left as they were found, for the next walk.
    for (std::uint32_t ancestor : ancestors) {
        upDistance[ancestor] = kFar;
        upFrom[ancestor] = kNone;
    }

    // Levels are added while the walk runs, so the bound is read anew on each pass.
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (std::size_t i = 0; i < levels[level].size(); ++i) {
            const Candidate c = levels[level][i];
            // A person may wait in several levels or twice in one; the first candidate taken has
            // the smallest total and later ones are dropped.
            if (table.total[c.person] != kFar)
                continue;
            table.total[c.person] = std::uint16_t(level);
            table.up[c.person] = c.up;
            table.focusSide[c.person] = c.focusSide;
            table.personSide[c.person] = c.personSide;
            table.order.push_back(c.person);
            if (level + 2 >= kFar)
                continue;
            // When the level equals up, no step down has been made yet, so the next child begins
            // the person's side. From a grandmother (up 2), an aunt enters level 3 with herself as
            // personSide, and the aunt's son enters level 4 still carrying the aunt: up 2, down 2,
            // a first cousin.
            const bool atAncestor = level == c.up;
            ForEachChild(c.person, [&](std::uint32_t child) {
                if (table.total[child] != kFar)
                    return;
                if (levels.size() <= level + 1)
                    levels.resize(level + 2);
                levels[level + 1].push_back(
                    { child, c.up, c.focusSide, atAncestor ? child : c.personSide });
            });
        }
    }
}

// The person must have been reached in this table, since down is the total less up.
BloodTie Kinship::TieIn(const BloodTable& table, std::uint32_t person) const
{
    BloodTie tie;
    tie.up = table.up[person];
    tie.down = std::uint16_t(table.total[person] - tie.up);
    if (tie.up >= 1 && tie.down >= 1) {
        const std::uint32_t a = table.focusSide[person];
        const std::uint32_t b = table.personSide[person];
        // The two compared are the children of the common ancestor on either side, such as a
        // parent and an aunt, so a parent's half-sister becomes a half-aunt.
        tie.half = a != kNone && b != kNone &&
            AreHalfSiblings(store.persons[a].get(), store.persons[b].get());
    }
    return tie;
}

// Costs count the steps of the chain (generations and the marriage); the cheapest wins,
// and of equal ones the first found in the order below.
void Kinship::FindMarriageTies(BloodWalk& walk)
{
    const std::size_t count = store.persons.size();
    marriageWay.assign(count, MarriageWay::None);
    marriageVia.assign(count, kNone);
    marriageTie.assign(count, BloodTie());
    std::vector<std::uint32_t> cost(count, kNone);
    const auto offer = [&](std::uint32_t person, std::uint32_t steps, MarriageWay way,
                           std::uint32_t via) {
        // Blood relatives are refused whatever the cost, and an equal cost does not replace an
        // earlier offer, which makes the order of the searches below matter.
        if (blood.total[person] != kFar || steps >= cost[person])
            return false;
        cost[person] = steps;
        marriageWay[person] = way;
        marriageVia[person] = via;
        return true;
    };

    for (std::uint32_t relative : blood.order) {
        ForEachSpouse(relative, [&](std::uint32_t spouse) {
            offer(spouse, 1u + blood.total[relative], MarriageWay::SpouseOfBlood, relative);
        });
    }
    // One spouse's blood relatives at a time, in one table made once and cleared of each
    // spouse's entries after them: a person of many spouses costs what their relatives
    // do, not a table of the whole store each.
    BloodTable spouseBlood(count);
    for (std::size_t k = 0; k < spouses.size(); ++k) {
        BloodFrom(spouses[k], spouseBlood, walk);
        for (std::uint32_t relative : spouseBlood.order) {
            // Via is the spouse's slot here, not a person index as in the other ways. The tie is
            // stored at once, and only for an accepted offer, because the spouse's table is
            // cleared before the next one.
            if (offer(relative, 1u + spouseBlood.total[relative], MarriageWay::BloodOfSpouse,
                      std::uint32_t(k)))
                marriageTie[relative] = TieIn(spouseBlood, relative);
        }
        spouseBlood.Forget();
    }
    const Person* self = store.persons[focusIndex].get();
    for (const Person* parent : { self->mother, self->father }) {
        const std::uint32_t index = IndexOf(parent);
        if (index == kNone)
            continue;
        ForEachSpouse(index, [&](std::uint32_t stepParent) {
            const Person* other = store.persons[stepParent].get();
            // The parents' marriage to each other makes no step-parent.
            if (other == self->mother || other == self->father)
                return;
            ForEachChild(stepParent, [&](std::uint32_t child) {
                // Three steps: up to the parent, across the marriage, down to the child. Half
                // siblings are also among these children, but offer turns them away as blood
                // relatives.
                offer(child, 3u, MarriageWay::StepSibling, stepParent);
            });
        });
    }
}

void Kinship::FindLinkedPersons()
{
    // Floods outwards from the focus member over parents, children and spouses, with no limit on
    // the number of marriages; marking on entry to the queue stops loops.
    linked.assign(store.persons.size(), false);
    std::vector<std::uint32_t> queue { focusIndex };
    linked[focusIndex] = true;
    const auto reach = [&](std::uint32_t index) {
        if (index != kNone && !linked[index]) {
            linked[index] = true;
            queue.push_back(index);
        }
    };
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Person* person = store.persons[queue[i]].get();
        reach(IndexOf(person->mother));
        reach(IndexOf(person->father));
        ForEachChild(queue[i], reach);
        ForEachSpouse(queue[i], reach);
    }
}

std::string Kinship::RelationOf(const Person& person) const
{
    const std::uint32_t index = IndexOf(&person);
    if (index == kNone || focusIndex == kNone || index == focusIndex)
        return "";
    const std::uint8_t gender = person.gender;
    // Tested before blood, so a spouse who is also a cousin is called husband or wife.
    if (spouseSlot[index] != kNone)
        return Either(gender, "husband", "wife", "spouse");
    if (blood.total[index] != kFar)
        return BloodRelationName(TieIn(blood, index), gender);

    const std::uint32_t via = marriageVia[index];
    switch (marriageWay[index]) {
    case MarriageWay::None:
        // Linked only by a longer chain, such as the wife of a spouse's brother; somebody with no
        // link gets an empty text.
        return linked[index] ? "relative by marriage" : "";
    case MarriageWay::SpouseOfBlood: {
        const BloodTie tie = TieIn(blood, via);
        if (tie.up == 1 && tie.down == 0)
            return Either(gender, "stepfather", "stepmother", "step-parent");
        if (tie.up == 0 && tie.down == 1)
            return Either(gender, "son-in-law", "daughter-in-law", "child-in-law");
        if (tie.up == 1 && tie.down == 1 && !tie.half)
            return Either(gender, "brother-in-law", "sister-in-law", "sibling-in-law");
        // The relative's own gender picks the inner word: the husband of a woman at up 2, down 1
        // is the "husband of an aunt". Spouses of half siblings are worded this way too.
        return std::string(Either(gender, "husband of ", "wife of ", "spouse of ")) +
            WithArticle(BloodRelationName(tie, store.persons[via]->gender));
    }
    case MarriageWay::BloodOfSpouse: {
        const BloodTie tie = marriageTie[index];
        if (tie.up == 1 && tie.down == 0)
            return Either(gender, "father-in-law", "mother-in-law", "parent-in-law");
        if (tie.up == 0 && tie.down == 1)
            return Either(gender, "stepson", "stepdaughter", "stepchild");
        if (tie.up == 1 && tie.down == 1 && !tie.half)
            return Either(gender, "brother-in-law", "sister-in-law", "sibling-in-law");
        // This tie is counted from the spouse, so a wife's grandmother (up 2, down 0) reads
        // "grandmother of the wife".
        return BloodRelationName(tie, gender) + " of the " +
            Either(store.persons[spouses[via]]->gender, "husband", "wife", "spouse");
    }
    case MarriageWay::StepSibling:
        return Either(gender, "stepbrother", "stepsister", "stepsibling");
    }
    return "";
}

Lineage::Lineage(const Person* focusMember)
    : focus(focusMember)
{
    if (focus == nullptr)
        return;
    members.insert(focus);
    std::vector<const Person*> walk { focus };
    for (std::size_t i = 0; i < walk.size(); ++i) {
        for (const Person* parent : { walk[i]->mother, walk[i]->father }) {
            // Only a first insertion is queued, so shared ancestors are walked once and a loop in
            // the links still ends.
            if (parent != nullptr && members.insert(parent).second)
                walk.push_back(parent);
        }
    }
    // Down from the focus member only: an ancestor's other children are not the lineage.
    walk.assign(1, focus);
    // Kept apart from members, which already holds the ancestors: a descendant who is also an
    // ancestor must still be walked for their children.
    std::unordered_set<const Person*> below { focus };
    for (std::size_t i = 0; i < walk.size(); ++i) {
        for (const Union* u : walk[i]->unions) {
            for (const Person* child : u->children) {
                if (child != nullptr && below.insert(child).second) {
                    members.insert(child);
                    walk.push_back(child);
                }
            }
        }
    }
}

} // namespace quorvell
