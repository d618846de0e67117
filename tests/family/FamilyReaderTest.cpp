/*
 * Tests the reading of a family text from single lines up to whole files. The line tests call the
 * normalising, keyword and pair functions directly. The file tests read a text into a store, turn
 * that store into strings with Describe and compare them with literals, so one expected list
 * covers persons, unions and the links between them. ExpectConsistentLinks checks the same stores,
 * and one built from random text, for pointers that disagree. Tests whose result depends on the
 * current year pin it with ScopedYear before they read. The last tests go through real paths, to
 * see how a failed open is reported and how a pipe is read.
 */
#include "family/Dates.h"
#include "family/FamilyFile.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "platform/ErrorMessage.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvell {
namespace {

using namespace std::string_literals;

// ---- the pieces of a line ----

TEST(FamilyReaderLines, NormaliseLine)
{
    struct Row {
        std::string in;
        std::string out;
    };
    // Whitespace at both ends goes, and a run inside the line shrinks to its first character,
    // whatever that is. So "a \tb" keeps the space, "a\t b" keeps the tab, and "a\r\v\fb" keeps
    // the carriage return. The kept tab matters further on, because words are split at spaces and
    // not at tabs.
    const std::vector<Row> rows {
        { "  Karl   Berg  \r\n", "Karl Berg" },
        { "\t- born  1900\n", "- born 1900" },
        { "a \tb", "a b" },
        { "a\t b", "a\tb" },
        { "a\r\v\fb", "a\rb" },
        { " \t\r\n\v\f", "" },
        { "", "" },
        { "\xa0"
          "Anna\x85",
          "\xa0"
          "Anna\x85" }, // bytes above 0x7f are never whitespace
    };
    for (const auto& row : rows)
        EXPECT_EQ(NormaliseLine(row.in), row.out) << '"' << row.in << '"';
}

// Serves both the failure messages and the strings built by Pairs, so changing a name here also
// changes what the NextPair test has to expect.
const char* KeywordName(Keyword keyword)
{
    switch (keyword) {
    case Keyword::None:
        return "None";
    case Keyword::Male:
        return "Male";
    case Keyword::Female:
        return "Female";
    case Keyword::Born:
        return "Born";
    case Keyword::Mother:
        return "Mother";
    case Keyword::Father:
        return "Father";
    case Keyword::Married:
        return "Married";
    case Keyword::MarriedName:
        return "MarriedName";
    case Keyword::Divorced:
        return "Divorced";
    case Keyword::In:
        return "In";
    case Keyword::On:
        return "On";
    case Keyword::Picture:
        return "Picture";
    case Keyword::Caption:
        return "Caption";
    case Keyword::Note:
        return "Note";
    case Keyword::Died:
        return "Died";
    }
    // Reached only by a value that matches none of the enumerators above. The switch has no
    // default, so a compiler that warns about unhandled enumerators can point out a newly added
    // keyword.
    return "?";
}

} // namespace

// Keywords in failure messages by name, not by number.
static void PrintTo(Keyword keyword, std::ostream* os)
{
    *os << KeywordName(keyword);
}

namespace {

TEST(FamilyReaderLines, FindKeywordAcceptsEveryFormWithCase)
{
    struct Row {
        const char* word;
        Keyword keyword;
    };
    // The colon forms are separate entries, not a general rule: "born" and "born:" both match, but
    // "died" matches without the colon only and "deceased:" with it only. Case counts as well,
    // with "marriedName" the one spelling here that has a capital. The rows that expect None hold
    // these limits in place.
    const std::vector<Row> rows {
        { "male", Keyword::Male },
        { "m", Keyword::Male },
        { "female", Keyword::Female },
        { "f", Keyword::Female },
        { "born", Keyword::Born },
        { "b", Keyword::Born },
        { "born:", Keyword::Born },
        { "b:", Keyword::Born },
        { "mother", Keyword::Mother },
        { "mother:", Keyword::Mother },
        { "father", Keyword::Father },
        { "father:", Keyword::Father },
        { "married", Keyword::Married },
        { "mated", Keyword::Married },
        { "married:", Keyword::Married },
        { "mated:", Keyword::Married },
        { "marriedname", Keyword::MarriedName },
        { "marriedname:", Keyword::MarriedName },
        { "marriedName", Keyword::MarriedName },
        { "marriedName:", Keyword::MarriedName },
        { "divorced", Keyword::Divorced },
        { "in", Keyword::In },
        { "on", Keyword::On },
        { "picture", Keyword::Picture },
        { "photo", Keyword::Picture },
        { "picture:", Keyword::Picture },
        { "photo:", Keyword::Picture },
        { "caption", Keyword::Caption },
        { "caption:", Keyword::Caption },
        { "note", Keyword::Note },
        { "note:", Keyword::Note },
        { "died", Keyword::Died },
        { "d", Keyword::Died },
        { "deceased:", Keyword::Died },
        { "", Keyword::None },
        { "Born", Keyword::None },
        { "MALE", Keyword::None },
        { "died:", Keyword::None },
        { "deceased", Keyword::None },
        { "divorced:", Keyword::None },
        { "in:", Keyword::None },
        { "born\t1900", Keyword::None },
        { "Marriedname", Keyword::None },
    };
    for (const auto& row : rows)
        EXPECT_EQ(FindKeyword(row.word), row.keyword) << '"' << row.word << '"';
}

// Renders a whole line as Keyword[value] items by following pair.next from offset 0 until NextPair
// answers None. The loop ends only because NextPair moves next forward. An empty result means that
// the first word was no keyword.
std::string Pairs(std::string_view words)
{
    std::string out;
    for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None;
         pair = NextPair(words, pair.next))
        out += std::string(KeywordName(pair.keyword)) + "[" + std::string(pair.value) + "]";
    return out;
}

TEST(FamilyReaderLines, NextPairSplitsAtKeywords)
{
    struct Row {
        std::string words;
        std::string pairs;
    };
    // A value runs up to the next keyword and may be empty, so "born in" gives Born[] and In[].
    // Caption and note are the exceptions and take the rest of the line, keywords included. A line
    // whose first word is no keyword yields no pairs at all, even if one follows, as in "Anna born
    // 1931".
    const std::vector<Row> rows {
        { "born 12 Mar 1931 in Lund", "Born[12 Mar 1931]In[Lund]" },
        { "born", "Born[]" },
        { "born in", "Born[]In[]" },
        { "father in Lund", "Father[]In[Lund]" },
        { "Anna born 1931", "" },
        { "picture photo album.bmp", "Picture[]Picture[album.bmp]" },
        { "picture a.bmp caption Our house picture b.bmp",
          "Picture[a.bmp]Caption[Our house picture b.bmp]" },
        { "note born in Lund", "Note[born in Lund]" },
        { "note", "Note[]" },
        { "born\t1900", "" },
        { "married Olof\tLind in Malmo", "Married[Olof\tLind]In[Malmo]" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(Pairs(row.words), row.pairs) << '"' << row.words << '"';
}

// ---- whole files ----

std::string Quote(const std::optional<std::string>& text)
{
    // Keeps an absent value, shown as -, apart from an empty one, shown as ''.
    return text ? "'" + *text + "'" : "-";
}

// No person prints as -, a person without a name as ''. So "U - + ''" reads as a union with no
// first partner and a nameless second one.
std::string NameOf(const Person* person)
{
    return person ? "'" + person->name + "'" : "-";
}

void AddPictures(std::string& out, const std::vector<std::unique_ptr<PictureRef>>& pictures)
{
    for (const auto& picture : pictures) {
        out += " pic='" + picture->file.text + "'";
        // The bar appears only if a caption object exists, so pic='' means no caption, while
        // pic=''|'x' is a picture with an empty file name and the caption x.
        if (picture->caption)
            out += "|'" + picture->caption->text + "'";
    }
}

// One line per person in store order, then one per union in store order, showing every
// field that is not at its creation value.
std::vector<std::string> Describe(const FamilyStore& store)
{
    std::vector<std::string> lines;
    for (const auto& p : store.persons) {
        std::string out = NameOf(p.get());
        if (store.focus == p.get())
            out += " focus";
        // Only female leaves a mark, so a person with a "- male" line looks the same as one with
        // no gender line.
        if (p->gender == kFemale)
            out += " female";
        if (!p->birthDate.empty())
            out += " born='" + p->birthDate + "'";
        // Dates are plain strings for which empty means not set, but places are optional. A place
        // that was set to nothing therefore still shows: "- born in" gives bornIn=''.
        if (p->birthPlace)
            out += " bornIn=" + Quote(p->birthPlace);
        if (!p->deathDate.empty())
            out += " died='" + p->deathDate + "'";
        if (p->deathPlace)
            out += " diedIn=" + Quote(p->deathPlace);
        // Father and mother come from the person's own pointers, while the child entries further
        // down come from the unions. An expected list thus shows both directions of the link, and
        // a change that updates just one of them is noticed.
        if (p->father)
            out += " father=" + NameOf(p->father);
        if (p->mother)
            out += " mother=" + NameOf(p->mother);
        for (const auto& note : p->notes)
            out += " note='" + note->text + "'";
        AddPictures(out, p->pictures);
        lines.push_back(out);
    }
    for (const auto& u : store.unions) {
        // Both partners are printed even if one is missing, so the text also fixes which side each
        // stands on. The married names follow the same sides: name1 belongs to partner1 and name2
        // to partner2.
        std::string out = "U " + NameOf(u->partner1) + " + " + NameOf(u->partner2);
        if (!u->date.empty())
            out += " on='" + u->date + "'";
        if (u->place)
            out += " in=" + Quote(u->place);
        if (u->marriedName1)
            out += " name1=" + Quote(u->marriedName1);
        if (u->marriedName2)
            out += " name2=" + Quote(u->marriedName2);
        if (!u->divorceDate.empty())
            out += " divorced='" + u->divorceDate + "'";
        for (const Person* child : u->children)
            out += " child=" + NameOf(child);
        AddPictures(out, u->pictures);
        lines.push_back(out);
    }
    return lines;
}

// The links between persons and unions must agree with each other whatever the file holds.
void ExpectConsistentLinks(const FamilyStore& store)
{
    // Filled in the first pass and looked up in the second, so the unions have to be walked before
    // the persons. A child's father and mother are not compared with the unions here: after
    // "father K" and a later "father L", K's union still lists the child.
    std::set<const Union*> owned;
    for (const auto& u : store.unions) {
        EXPECT_TRUE(owned.insert(u.get()).second) << "union owned twice";
        EXPECT_TRUE(u->partner1 || u->partner2) << "union without partners";
        // The set drops repeats, so it is smaller than the list if a child was added twice.
        std::set<const Person*> children(u->children.begin(), u->children.end());
        EXPECT_EQ(children.size(), u->children.size()) << "child listed twice";
    }
    std::set<std::string> names;
    for (const auto& p : store.persons) {
        // Nameless persons are left out of the uniqueness check, because each empty father or
        // mother name creates a new person and several may share the empty name.
        if (!p->name.empty()) {
            EXPECT_TRUE(names.insert(p->name).second) << "name twice: " << p->name;
        }
        std::set<const Union*> seen;
        for (const Union* u : p->unions) {
            EXPECT_TRUE(owned.contains(u)) << "union not in the store";
            EXPECT_TRUE(seen.insert(u).second) << "union listed twice";
            EXPECT_TRUE(u->partner1 == p.get() || u->partner2 == p.get()) << "not a partner";
        }
    }
    // The pass above goes from persons to their unions; this one goes back from the unions to the
    // partners, and so finds a union that a partner doesn't know of. The count stays 1 even for
    // someone married to themselves, where both partners are the same person.
    for (const auto& u : store.unions) {
        for (const Person* partner : { u->partner1, u->partner2 }) {
            if (partner) {
                EXPECT_EQ(std::count(partner->unions.begin(), partner->unions.end(), u.get()), 1);
            }
        }
    }
}

TEST(FamilyReader, ReadsTheSampleFamily)
{
    ScopedYear now(2026);
    auto store = ReadFamilyText("Anna Berg\n"
                                "- female\n"
                                "- born 12 Mar 1931 in Lund\n"
                                "- father Karl Berg\n"
                                "- mother Eva Berg\n"
                                "- married Olof Lind on 1955 in Malmo\n"
                                "- picture anna.bmp caption Anna at twenty\n"
                                "- note Kept the family records.\n"
                                "Olof Lind\n"
                                "- married Anna Berg marriedname Anna Lind\n"
                                "Karl Berg\n"
                                "- male\n"
                                "- born 1902\n"
                                "- died 1975 in Lund\n"
                                "Eva Berg\n"
                                "- born: 1905\n"
                                "END\n");
    // Persons come out in the store's order and not the file's: Olof Lind has the second block but
    // is listed last. Eva is female without a line that says so, because Anna's block names her as
    // mother. The married name in Olof's block belongs to the spouse on that line, Anna, so it
    // lands in name1. END leaves no person behind.
    EXPECT_EQ(Describe(*store),
              (std::vector<std::string> {
                  "'Anna Berg' focus female born='12 Mar 1931' bornIn='Lund' father='Karl Berg' "
                  "mother='Eva Berg' "
                  "note='Kept the family records.' pic='anna.bmp'|'Anna at twenty'",
                  "'Eva Berg' female born='1905'",
                  "'Karl Berg' born='1902' died='1975' diedIn='Lund'",
                  "'Olof Lind'",
                  "U 'Anna Berg' + 'Olof Lind' on='1955' in='Malmo' name1='Anna Lind'",
                  "U 'Eva Berg' + 'Karl Berg' child='Anna Berg'",
              }));
    // The range spans births, marriages and deaths of all persons together. Here Karl supplies
    // both ends, born 1902 and died 1975, with 1905, 1931 and 1955 in between.
    EXPECT_EQ(store->earliestYear, 1902);
    EXPECT_EQ(store->latestYear, 1975);
    ExpectConsistentLinks(*store);
}

struct FileCase {
    const char* name;
    std::string text;
    // Holds the lines Describe is expected to return, persons first and then unions, in exact
    // order.
    std::vector<std::string> store;
};

void ExpectFileCases(const std::vector<FileCase>& cases)
{
    // One pinned year covers all cases, while each case gets a store of its own. The checks are
    // EXPECTs, so a failing case doesn't hide the ones after it.
    ScopedYear now(2026);
    for (const auto& c : cases) {
        auto store = ReadFamilyText(c.text);
        EXPECT_EQ(Describe(*store), c.store) << c.name;
        ExpectConsistentLinks(*store);
    }
}

TEST(FamilyReader, LinesAndBytes)
{
    // 9,999 characters is the most one line can hold; what follows is read as the next line.
    const std::string longName(9999, 'X');
    // In the long-note case "- note " takes 7 characters, which leaves room for 9,992 of the 9,993
    // n's. The last n and "Berg" then form a line without a hyphen, and so a new person 'nBerg'.
    // Likewise the "- note tail" behind the long name becomes an attribute line of that person.
    // The texts with a NUL need the s suffix, since a plain literal would be cut at the first NUL
    // before the reader saw it.
    ExpectFileCases({
        { "no final line feed", "Anna\n- female", { "'Anna' focus female" } },
        { "final line feed", "Anna\n- note x\n", { "'Anna' focus note='x'" } },
        { "CR LF line ends",
          "Anna Berg\r\n- female\r\n- born 1931 in Lund\r\n",
          { "'Anna Berg' focus female born='1931' bornIn='Lund'" } },
        { "blanks between and around words",
          "  Karl   Berg \n- born 1900\nAnna\n- father Karl Berg\n",
          { "'Anna' father='Karl Berg'", "'Karl Berg' focus born='1900'",
            "U - + 'Karl Berg' child='Anna'" } },
        { "empty file", "", {} },
        { "only blank lines", "\n \r\n\t\n", {} },
        { "attribute lines before the first person",
          "- female\n- born 1900\nAnna\n",
          { "'Anna' focus" } },
        { "END neither starts nor ends a person",
          "Anna\nEND\n- female\n",
          { "'Anna' focus female" } },
        { "lower-case end is a person", "Anna\nend\n", { "'Anna' focus", "'end'" } },
        { "a NUL ends the line's text",
          "Anna\0 Berg\n- born 1900\0 in Lund\n"s,
          { "'Anna' focus born='1900'" } },
        { "a NUL-only line is empty", "\0\0\nAnna\n"s, { "'Anna' focus" } },
        { "Latin-1 and UTF-8 names are different bytes",
          "\xc5sa Berg\n- father Nils \xc3\x85"
          "berg\n\xc3\x85sa Berg\n",
          { "'\xc3\x85sa Berg'",
            "'\xc5sa Berg' focus father='Nils \xc3\x85"
            "berg'",
            "'Nils \xc3\x85"
            "berg'",
            "U - + 'Nils \xc3\x85"
            "berg' child='\xc5sa Berg'" } },
        { "a line of 12,000 characters is two lines",
          longName + "- note tail\n",
          { "'" + longName + "' focus note='tail'" } },
        { "a line of exactly 9,999 characters is one",
          longName + "\n- note x\n",
          { "'" + longName + "' focus note='x'" } },
        { "a long note is cut into lines",
          "Anna\n- note " + std::string(9993, 'n') + "Berg\n",
          { "'Anna' focus note='" + std::string(9992, 'n') + "'", "'nBerg'" } },
    });
}

TEST(FamilyReader, AttributeLinesAndKeywords)
{
    // The first keyword picks how a line is handled, and later pairs count only where that
    // handling takes them. So "- father Karl Berg mother Eva Berg" sets no mother, and "- male
    // female" stays male. A tab hides a keyword: in "- born 1901\tin Lund" the words are "born",
    // "1901\tin" and "Lund", so the value is no date and there is no place either.
    ExpectFileCases({
        { "with and without the space after the hyphen",
          "A\n-born 1900\nB\n- born 1901\n",
          { "'A' focus born='1900'", "'B' born='1901'" } },
        { "keywords match with case", "A\n- Born 1900\n- FEMALE\n", { "'A' focus" } },
        { "other forms",
          "A\n- born: 1900\nB\n- b 1901\n- d 1950\nC\n- deceased: 1960\n- f\n",
          { "'A' focus born='1900'", "'B' born='1901' died='1950'", "'C' female died='1960'" } },
        { "a tab is part of a word", "A\n- born\t1900\n- born 1901\tin Lund\n", { "'A' focus" } },
        { "a tab after the hyphen", "A\n-\tborn 1900\n", { "'A' focus" } },
        { "first word not a keyword", "A\n- Karl born 1900\n", { "'A' focus" } },
        { "male female stays male", "A\n- female\n- male female\n", { "'A' focus" } },
        { "female male stays female", "A\n- female male\n", { "'A' focus female" } },
        { "only the first keyword's pairs count",
          "A\n- father Karl Berg mother Eva Berg\n",
          { "'A' focus father='Karl Berg'", "'Karl Berg'", "U - + 'Karl Berg' child='A'" } },
        { "lines without a handler",
          "A\n- caption Hello\n- in Lund\n- divorced 1970\n- on 1950\n- marriedname X\n",
          { "'A' focus" } },
        { "a lone note is empty", "A\n- note\n", { "'A' focus note=''" } },
        { "a note keeps keywords",
          "A\n- note born in Lund 1900\n",
          { "'A' focus note='born in Lund 1900'" } },
        { "a name repeated later continues the record",
          "A\n- born 1900\nB\nA\n- note x\n",
          { "'A' focus born='1900' note='x'", "'B'" } },
        { "the focus is the first person line",
          "A\n- father K\nK\n",
          { "'A' focus father='K'", "'K'", "U - + 'K' child='A'" } },
    });
}

TEST(FamilyReader, BirthAndDeath)
{
    // Dates and places follow opposite rules: the last valid date wins, but the first place stays,
    // even an empty one. A value that is no date is skipped without losing the rest of its line,
    // so "born about 1900s in Lund" still sets the place. The stored date is cut at 12 characters:
    // "12 March 1901" has 13 and loses its final 1. In "born 1900 died 1950 in Lund" the place
    // goes to the birth, as the line began with born.
    ExpectFileCases({
        { "the first place stays, a later date replaces",
          "A\n- born 1900 in Lund\n- born in Ystad\n- born 1901\n",
          { "'A' focus born='1901' bornIn='Lund'" } },
        { "an empty place blocks a later one",
          "A\n- born in\n- born in Lund\n",
          { "'A' focus bornIn=''" } },
        { "not a date is ignored",
          "A\n- born about 1900s in Lund\n- died Mar 31\n",
          { "'A' focus bornIn='Lund'" } },
        { "dates are cut to 12 characters",
          "A\n- born 12 March 1901\n- died 1 February 1975 in Ystad\n",
          { "'A' focus born='12 March 190' died='1 February 1' diedIn='Ystad'" } },
        { "several born pairs on a line",
          "A\n- born 1900 b 1902 born: 1901\n",
          { "'A' focus born='1901'" } },
        { "a born line skips died but takes any in",
          "A\n- born 1900 died 1950 in Lund\n",
          { "'A' focus born='1900' bornIn='Lund'" } },
    });
}

TEST(FamilyReader, Parents)
{
    // The mother is partner1 and the father partner2, by role and not by gender: K, named as
    // mother and later marked male, still stands first. A marriage takes in a child only if both
    // partners are its parents, in whichever order the lines name them; a child with one known
    // parent goes into a separate union with that parent. In the marriage case Karl is first made
    // female as the spouse of Eva, who has no gender line yet, and becomes male again when A names
    // him as father.
    ExpectFileCases({
        { "an empty father name makes a new person each time",
          "A\n- father\nB\n- father in Lund\n",
          { "''", "''", "'A' focus father=''", "'B' father=''", "U - + '' child='A'",
            "U - + '' child='B'" } },
        { "a parent gets the parent's gender",
          "A\n- mother K\n- father E\nK\n- male\nE\n- female\nB\n- father K\n",
          { "'A' focus father='E' mother='K'", "'B' father='K'", "'E' female", "'K'",
            "U 'K' + 'E' child='A'", "U - + 'K' child='B'" } },
        { "a child with only a mother",
          "A\n- mother Eva\n",
          { "'A' focus mother='Eva'", "'Eva' female", "U 'Eva' + - child='A'" } },
        { "the parents' marriage holds the child",
          "Eva\n- married Karl\nA\n- father Karl\n- mother Eva\nB\n- mother Eva\n- father Karl\n",
          { "'A' father='Karl' mother='Eva'", "'B' father='Karl' mother='Eva'",
            "'Eva' focus female", "'Karl'", "U 'Eva' + 'Karl' child='A' child='B'" } },
        { "a one-parent union stays apart from a marriage",
          "Eva\n- female\n- married Karl\nA\n- mother Eva\n",
          { "'A' mother='Eva'", "'Eva' focus female", "'Karl'", "U 'Eva' + 'Karl'",
            "U 'Eva' + - child='A'" } },
        { "a split block adds the child once",
          "A\n- father K\nB\nA\n- note x\n",
          { "'A' focus father='K' note='x'", "'B'", "'K'", "U - + 'K' child='A'" } },
        { "a changed father puts the child in a second union",
          "A\n- father K\nA\n- father L\n",
          { "'A' focus father='L'", "'K'", "'L'", "U - + 'K' child='A'", "U - + 'L' child='A'" } },
    });
}

TEST(FamilyReader, Marriages)
{
    // The word after "in" decides its meaning: 1955 is a date, Malmo a place. A new union gives
    // the spouse the gender opposite to the block's person at that moment, so someone marrying
    // themselves ends up female. A union that already exists, found from either partner's block,
    // changes no gender; it keeps its first place and first married name but still takes a missing
    // date. After a second married pair on the line, the pairs that follow belong to the new
    // union: 1960, 1970 and c.bmp go to A and C.
    ExpectFileCases({
        { "in takes a date or a place",
          "A\n- married B in 1955\nC\n- married D in Malmo\n",
          { "'A' focus", "'B' female", "'C'", "'D' female", "U 'A' + 'B' on='1955'",
            "U 'C' + 'D' in='Malmo'" } },
        { "the spouse gets the opposite gender",
          "A\n- female\n- married B\n",
          { "'A' focus female", "'B'", "U 'A' + 'B'" } },
        { "a found union changes no gender and keeps its first place",
          "A\n- married B in Lund\nB\n- male\n- married A in Ystad on 1950\n",
          { "'A' focus", "'B'", "U 'A' + 'B' on='1950' in='Lund'" } },
        { "married name from either block",
          "Anna\n- female\n- married Olof marriedname Olof Lind\nOlof\n- married Anna marriedname "
          "Anna Lind marriedName Other\n",
          { "'Anna' focus female", "'Olof'",
            "U 'Anna' + 'Olof' name1='Anna Lind' name2='Olof Lind'" } },
        { "an empty spouse name",
          "A\n- married: on 1950 in Lund\n",
          { "'' female", "'A' focus", "U 'A' + '' on='1950' in='Lund'" } },
        { "a later married pair switches the union",
          "A\n- married B on 1950 mated C on 1960 divorced 1970 picture c.bmp caption Us two\n",
          { "'A' focus", "'B' female", "'C' female", "U 'A' + 'B' on='1950'",
            "U 'A' + 'C' on='1960' divorced='1970' pic='c.bmp'|'Us two'" } },
        { "undated on and divorced are ignored",
          "A\n- married B on spring divorced later\n",
          { "'A' focus", "'B' female", "U 'A' + 'B'" } },
        { "a married line skips other pairs",
          "A\n- married B born 1900 note hello\n",
          { "'A' focus", "'B' female", "U 'A' + 'B'" } },
        { "marrying oneself",
          "A\n- married A marriedname X\n",
          { "'A' focus female", "U 'A' + 'A' name1='X' name2='X'" } },
    });
}

TEST(FamilyReader, Pictures)
{
    // A caption belongs to the last picture before it on the same line, even one with an empty
    // file name, so "- picture caption x" gives pic=''|'x'. Because a caption swallows the rest of
    // the line, a second picture has to stand before it to count. Pictures on a married line go to
    // the union and not to the person.
    ExpectFileCases({
        { "a caption runs to the end of the line",
          "A\n- picture a.bmp caption Our house picture b.bmp\n",
          { "'A' focus pic='a.bmp'|'Our house picture b.bmp'" } },
        { "photo is a keyword",
          "A\n- picture photo album.bmp\n",
          { "'A' focus pic='' pic='album.bmp'" } },
        { "the caption goes to the line's last picture",
          "A\n- photo: a.bmp picture: b.bmp caption: B\n- picture c.bmp\n",
          { "'A' focus pic='a.bmp' pic='b.bmp'|'B' pic='c.bmp'" } },
        { "a caption without a picture is dropped",
          "A\n- picture\n- picture caption x\n",
          { "'A' focus pic='' pic=''|'x'" } },
        { "a married line's pictures are the union's",
          "A\n- married B picture x.bmp caption X\n",
          { "'A' focus", "'B' female", "U 'A' + 'B' pic='x.bmp'|'X'" } },
    });
}

TEST(FamilyReader, DatesAreRecordedFromTheFullValue)
{
    ScopedYear now(2026);
    // The year is taken from the whole value and not from the shortened date: the birth date is
    // stored as "12 March 190", yet its year is 1901. Letters in front of the digits, as in
    // abc1800, don't keep the year from being recorded.
    auto store = ReadFamilyText(
        "A\n- born 12 March 1901\n- married B on 1 December 1999 divorced 2100\n- died abc1800\n");
    // 2100 is later than now, so the next year recorded, 1800, replaces it.
    EXPECT_EQ(store->earliestYear, 1800);
    // Both ends now come from 1800 alone; 1901 and 1999, read earlier on, don't survive in the
    // range.
    EXPECT_EQ(store->latestYear, 1800);

    auto undated = ReadFamilyText("A\n- born 1900s\n- married B in Lund\n");
    // Neither line holds a year that counts, since "1900s" is no date. The range then keeps its
    // starting value, the year after the pinned one, at both ends.
    EXPECT_EQ(undated->earliestYear, 2027);
    EXPECT_EQ(undated->latestYear, 2027);
}

TEST(FamilyReader, GarbageKeepsTheLinksConsistent)
{
    // The seed is fixed and the numbers are used through % alone, with no library distribution, so
    // the text is the same on each run and a failure can be repeated.
    std::mt19937 random(20260101);
    // Just two names, A and B, and mostly linking words, so that blocks keep coming back to the
    // same persons and marry or parent them again. That is where repeated unions and children
    // would show up.
    const std::vector<std::string> words { "- ",       "married ", "father ", "mother ",
                                           "in ",      "on 1950 ", "A ",      "B ",
                                           "\n",       "\r\n",     "\t",      "\0"s,
                                           "caption ", "picture ", "END\n",   "born 1900 " };
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        // About one step in four adds a raw byte of any value, which breaks words and lines apart;
        // the others add a whole piece from the list.
        if (random() % 4 == 0)
            text += static_cast<char>(random() % 256);
        else
            text += words[random() % words.size()];
    }
    auto store = ReadFamilyText(text);
    // Without these two checks the consistency check could pass on an empty store and prove
    // nothing.
    EXPECT_FALSE(store->persons.empty());
    EXPECT_FALSE(store->unions.empty());
    ExpectConsistentLinks(*store);
}

TEST(FamilyReader, AFileThatCannotBeReadSaysWhyAndShowsNothing)
{
    ScopedYear now(2026);
    std::vector<std::string> shown;
    // Collects whatever would be shown to the user, so that the test can check at the end that
    // reading reported its failures through the return values alone.
    SetErrorMessageHook([&shown](const std::string& text) { shown.push_back(text); });
    const std::string folder = std::filesystem::temp_directory_path().string();
    TemporaryFile plain("Ann\n");
    const struct {
        std::string path;
        ReadFailure reason;
    } rows[] = {
        { "no-such-family-file.txt", ReadFailure::NoSuchFile },
        { "", ReadFailure::NoSuchFile },
        { folder, ReadFailure::Folder },
        { plain.path + "/inside", ReadFailure::NoSuchFile }, // a file on the way, no folder
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        FamilyStore store;
        FamilyReader reader(row.path, store);
        // Has to be an ASSERT, because the lines below follow Error(), which holds something only
        // after a failure.
        ASSERT_FALSE(reader.Opened());
        EXPECT_EQ(reader.Error()->reason, row.reason);
        EXPECT_EQ(reader.Error()->path, row.path);
        // Uses the same store as the reader above, so the checks that follow cover both ways of
        // reading: neither may leave a person, a focus or a year behind.
        const FamilyFileInfo info = ReadFamilyFile(row.path, store);
        ASSERT_TRUE(info.error.has_value());
        EXPECT_EQ(info.error->reason, row.reason);
        EXPECT_TRUE(store.persons.empty());
        EXPECT_EQ(store.focus, nullptr);
        // The year after the pinned 2026, as in a store that has recorded no date.
        EXPECT_EQ(store.earliestYear, 2027);
    }
    // A file of zero bytes counts as opened. Only a path that can't be read is an error.
    TemporaryFile empty("");
    FamilyStore store;
    FamilyReader reader(empty.path, store);
    EXPECT_TRUE(reader.Opened());
    EXPECT_TRUE(shown.empty()) << "the caller reports a failure, not the reader";
    // The hook refers to the local list, so it is removed before that list goes out of scope.
    SetErrorMessageHook({});
}

// A pipe has no size to go by: the reader reads on to its end, past any first guess.
TEST(FamilyReader, ReadsAFamilyFromAPipeToItsEnd)
{
    // Comes to nearly 490,000 bytes, more than a pipe usually buffers, so the writer has to wait
    // while the reader drains it. Birth years repeat every 200 persons: 19999 % 200 is 199, so the
    // last one is born in 1999.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "Person " + std::to_string(i) + "\n- born " + std::to_string(1800 + i % 200) + "\n";
    // The process id keeps test runs that share the temporary folder from using the same pipe.
    std::string path =
        (std::filesystem::temp_directory_path() / ("quorvell-pipe-" + std::to_string(getpid())))
            .string();
    const std::vector<std::pair<const char*, std::function<bool(FamilyStore&)>>> ways {
        { "FamilyReader", [&](FamilyStore& store) { return FamilyReader(path, store).Opened(); } },
        { "ReadFamilyFile",
          [&](FamilyStore& store) { return ReadFamilyFile(path, store).Opened(); } },
    };
    for (const auto& [name, read] : ways) {
        SCOPED_TRACE(name);
        // mkfifo fails if the path exists, so each round removes the pipe before the next one
        // makes it again. A failure here returns before the thread starts, which leaves nothing to
        // join.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        // Opening a pipe for writing blocks until someone opens it for reading, so the writer
        // needs its own thread. The temporary stream closes at the end of the statement, and that
        // close is what gives the reader its end of file.
        std::thread writer([&] { std::ofstream(path, std::ios::binary) << text; });
        FamilyStore store;
        const bool opened = read(store);
        // Joined before any ASSERT below can return from the test, as destroying a thread that is
        // still joinable ends the whole program.
        writer.join();
        std::filesystem::remove(path);
        EXPECT_TRUE(opened);
        ASSERT_EQ(store.persons.size(), 20000u);
        EXPECT_NE(store.FindPerson("Person 0"), nullptr);
        // The last person shows that the end of the text arrived, and with its value intact, which
        // the count alone doesn't prove.
        EXPECT_EQ(store.FindPerson("Person 19999")->birthDate, "1999");
    }
}

// Read once, a pipe's bytes are told apart by their content like a file's.
TEST(FamilyReader, TellsGedcomFromAPipeByItsContent)
{
    const std::string gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 TRLR\n";
    // The path has no file extension, so nothing but the bytes can tell the reader that this is
    // GEDCOM.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quorvell-gedpipe-" + std::to_string(getpid())))
            .string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << gedcom; });
    FamilyStore store;
    const FamilyFileInfo info = ReadFamilyFile(path, store);
    writer.join();
    std::filesystem::remove(path);
    EXPECT_TRUE(info.Opened());
    // The person found below shows that the bytes used to recognise the format were still there to
    // be parsed; a pipe can't be rewound and read again. The slashes around the surname are not
    // part of the stored name.
    EXPECT_EQ(info.format, FamilyFormat::Gedcom);
    EXPECT_NE(store.FindPerson("Anna Berg"), nullptr);
}

} // namespace
} // namespace quorvell
