/*
 * Checks how GEDCOM bytes become persons, unions, notes, pictures and findings. A test writes its
 * sample to a temporary file, reads it through ReadAndCheckFamilyFile, directly or by way of
 * ReadFamilyBytes, and inspects the store that was filled. Person and Union pointers taken from a
 * store are borrowed, so the ReadResult or FamilyStore must outlive them. Findings are compared as
 * text with line numbers, so a line added to a sample moves the numbers expected after it. The
 * tests share no state and can run in any order.
 */
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/GedcomReader.h"
#include "tests/family/GedcomFixture.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quorvell {
namespace {

using namespace std::string_literals;

// Finds a person by exact name, with occurrence counting the namesakes in store order from 0. The
// result points into the store and is null when there are too few matches.
const Person* Named(const FamilyStore& store, std::string_view name, int occurrence = 0)
{
    for (const auto& person : store.persons) {
        // The countdown runs only on a matching name, since && stops at a failed comparison. With
        // occurrence 1 the first match compares 1 with 0 and lowers it to 0, and the second match
        // is returned.
        if (person->name == name && occurrence-- == 0)
            return person.get();
    }
    return nullptr;
}

// Tries the detection on bare bytes first, then through the whole reader with suffixes that
// contradict the content in both directions.
TEST(GedcomReader, RecognisesAFileByItsContentNotItsName)
{
    struct Row {
        const char* label;
        // A std::string, because the UTF-16 sample contains NUL bytes. Its explicit length of 14
        // is 2 bytes of byte-order mark plus 6 characters of 2 bytes.
        std::string head;
        bool gedcom;
    };
    // The byte-order marks stand in literals of their own because a hex escape swallows the hex
    // digits after it, and the 0 of "0 HEAD" is one. "0 HEADER" shows that HEAD must be the whole
    // tag, "1 HEAD" that its level must be 0.
    const Row rows[] {
        { "plain", "0 HEAD\n1 CHAR UTF-8\n", true },
        { "byte-order mark",
          "\xEF\xBB\xBF"
          "0 HEAD\r\n",
          true },
        { "leading blanks", "  0 HEAD\n", true },
        { "nothing after HEAD", "0 HEAD", true },
        { "UTF-16",
          std::string("\xFF\xFE"
                      "0\0 \0H\0E\0A\0D\0",
                      14),
          true },
        { "another first record", "0 HEADER\n", false },
        { "a family text", "Anna Berg\n- born 1931\n", false },
        { "a level-1 first line", "1 HEAD\n", false },
        { "empty", "", false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(LooksLikeGedcom(row.head), row.gedcom) << row.label;

    // The reader follows the content: a GEDCOM file named .txt, a family text named .ged.
    ReadResult gedcom =
        ReadFamilyBytes("0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 TRLR\n", ".txt");
    EXPECT_EQ(gedcom.info.format, FamilyFormat::Gedcom);
    ASSERT_EQ(gedcom.store->persons.size(), 1u);
    ReadResult text = ReadFamilyBytes("Anna Berg\n- born 1931\n", ".ged");
    EXPECT_EQ(text.info.format, FamilyFormat::Text);
    // Ends the test if the count is off, because the next line indexes persons[0].
    ASSERT_EQ(text.store->persons.size(), 1u);
    EXPECT_EQ(text.store->persons[0]->birthDate, "1931");
}

// Five persons in two families. The persons point to families, a note and a picture whose records
// come later in the file, so pointers must resolve forwards as well.
TEST(GedcomReader, MapsEveryTagIntoTheStore)
{
    // A folder of its own instead of ReadFamilyBytes, because the expected picture paths begin
    // with the folder the file lies in.
    TemporaryFolder folder;
    const std::string file = "0 HEAD\n"
                             "1 CHAR UTF-8\n"
                             "1 SOUR Somewhere\n"
                             "0 @I1@ INDI\n"
                             "1 NAME Anna /Berg/\n"
                             "1 NAME Anna /Lind/\n"
                             "2 TYPE married\n"
                             "1 SEX F\n"
                             "1 BIRT\n"
                             "2 DATE 12 MAR 1931\n"
                             "2 PLAC Lund\n"
                             "1 DEAT\n"
                             "2 DATE 1999\n"
                             "1 BURI\n"
                             "2 PLAC Nowhere\n"
                             "1 NOTE Kept the family\n"
                             "2 CONC  records.\n"
                             "2 CONT Wrote them down.\n"
                             "1 NOTE @N1@\n"
                             "1 OBJE\n"
                             "2 FILE anna.bmp\n"
                             "2 TITL Anna at twenty\n"
                             "1 OBJE @O1@\n"
                             "1 FAMC @F1@\n"
                             "1 FAMS @F2@\n"
                             "0 @I2@ INDI\n"
                             "1 NAME Karl /Berg/ Jr\n"
                             "1 CHR\n"
                             "2 DATE 1902\n"
                             "1 BURI\n"
                             "2 DATE 1975\n"
                             "2 PLAC Lund\n"
                             "0 @I3@ INDI\n"
                             "1 NAME\n"
                             "2 GIVN Eva\n"
                             "2 SURN Berg\n"
                             "0 @I4@ INDI\n"
                             "1 NAME Olof /Lind/\n"
                             "0 @I5@ INDI\n"
                             "1 NAME Nils /Berg/\n"
                             "1 BAPM\n"
                             "2 DATE 1935\n"
                             "0 @F1@ FAM\n"
                             "1 HUSB @I2@\n"
                             "1 WIFE @I3@\n"
                             "1 CHIL @I5@\n"
                             "1 CHIL @I1@\n"
                             "0 @F2@ FAM\n"
                             "1 HUSB @I4@\n"
                             "1 WIFE @I1@\n"
                             "1 MARR\n"
                             "2 DATE 1955\n"
                             "2 PLAC Malmo\n"
                             "1 DIV\n"
                             "2 DATE 1960\n"
                             "1 OBJE\n"
                             "2 FILE /pictures/wedding.bmp\n"
                             "3 TITL The wedding\n"
                             "0 @N1@ NOTE Taught music.\n"
                             "0 @O1@ OBJE\n"
                             "1 FILE sub/anna2.bmp\n"
                             "0 TRLR\n";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file. Binary mode keeps the line ends as written.
    std::ofstream(folder.path / "family.ged", std::ios::binary) << file;
    FamilyStore store;
    FamilyFindings findings;
    ReadAndCheckFamilyFile((folder.path / "family.ged").string(), store, findings);
    const std::string dir = folder.path.string();

    ASSERT_EQ(store.persons.size(), 5u);
    const Person* anna = Named(store, "Anna Berg");
    const Person* karl = Named(store, "Karl Berg Jr");
    const Person* eva = Named(store, "Eva Berg");
    const Person* olof = Named(store, "Olof Lind");
    const Person* nils = Named(store, "Nils Berg");
    // A missing name ends the test here, before the pointers are used, and prints the store to
    // show which names were read. Eva's NAME line has no value; her name is put together from GIVN
    // and SURN.
    ASSERT_TRUE(anna && karl && eva && olof && nils) << StoreText(store);
    EXPECT_EQ(store.focus, anna);
    // The surname is the part between the slashes, not the last word, which would be Jr.
    EXPECT_EQ(*karl->SurnameOf(), "Berg");

    EXPECT_EQ(anna->gender, kFemale);
    EXPECT_EQ(anna->birthDate, "12 MAR 1931");
    EXPECT_EQ(anna->birthPlace, "Lund");
    EXPECT_EQ(anna->deathDate, "1999");
    // Anna's DEAT has no PLAC, and the place of her BURI does not fill the gap because a death is
    // given.
    EXPECT_EQ(anna->deathPlace, std::nullopt) << "the death, not the burial";
    // Two NOTE tags give three notes. CONC joins its text to the line before and keeps the blank
    // that opens its value, CONT starts a further note, and @N1@ brings in the text of the shared
    // record.
    ASSERT_EQ(anna->notes.size(), 3u);
    EXPECT_EQ(anna->notes[0]->text, "Kept the family records.");
    EXPECT_EQ(anna->notes[1]->text, "Wrote them down.");
    EXPECT_EQ(anna->notes[2]->text, "Taught music.");
    ASSERT_EQ(anna->pictures.size(), 2u);
    // A relative FILE is joined to the folder of the GEDCOM file; an absolute one, like the
    // wedding picture below, stays as it is.
    EXPECT_EQ(anna->pictures[0]->file.text, dir + "/anna.bmp");
    ASSERT_TRUE(anna->pictures[0]->caption);
    EXPECT_EQ(anna->pictures[0]->caption->text, "Anna at twenty");
    EXPECT_EQ(anna->pictures[1]->file.text, dir + "/sub/anna2.bmp");
    EXPECT_FALSE(anna->pictures[1]->caption);

    // Christening and burial stand in for a birth and a death the file does not give.
    EXPECT_EQ(karl->birthDate, "1902");
    // Karl has no DEAT at all, so his BURI supplies both the date and the place.
    EXPECT_EQ(karl->deathDate, "1975");
    EXPECT_EQ(karl->deathPlace, "Lund");
    EXPECT_EQ(nils->birthDate, "1935");
    // Partners without SEX take it from their role.
    EXPECT_EQ(karl->gender, kMale);
    EXPECT_EQ(eva->gender, kFemale);

    EXPECT_EQ(anna->father, karl);
    EXPECT_EQ(anna->mother, eva);
    // Nils has no FAMC line; his parents come from the CHIL line of @F1@ alone.
    EXPECT_EQ(nils->father, karl);
    const Union* parents = karl->FindUnionWith(eva);
    ASSERT_TRUE(parents);
    // The file lists Nils (1935) before Anna (1931), so file order would fail here. Both sides are
    // built as the same vector type to compare them element by element.
    EXPECT_EQ((std::vector<const Person*> { parents->children.begin(), parents->children.end() }),
              (std::vector<const Person*> { anna, nils }))
        << "sorted by birth year";
    const Union* marriage = anna->FindUnionWith(olof);
    ASSERT_TRUE(marriage);
    EXPECT_EQ(marriage->date, "1955");
    EXPECT_EQ(marriage->place, "Malmo");
    EXPECT_EQ(marriage->divorceDate, "1960");
    // The test leaves open which partner fills which slot and picks the one that belongs to Anna.
    // Her second NAME, marked TYPE married, is expected there.
    const auto& annasName =
        marriage->partner1 == anna ? marriage->marriedName1 : marriage->marriedName2;
    EXPECT_EQ(annasName, "Anna Lind");
    ASSERT_EQ(marriage->pictures.size(), 1u);
    EXPECT_EQ(marriage->pictures[0]->file.text, "/pictures/wedding.bmp");
    // This TITL sits below FILE at level 3, while Anna's sits beside FILE at level 2; both places
    // give a caption.
    ASSERT_TRUE(marriage->pictures[0]->caption);
    EXPECT_EQ(marriage->pictures[0]->caption->text, "The wedding");
    // The FAMC and FAMS pointers name the same two families as the FAM records and must not add
    // unions.
    EXPECT_EQ(store.unions.size(), 2u);
    // Substitute dates count towards the range: 1902 is Karl's christening, 1999 is Anna's death.
    EXPECT_EQ(store.earliestYear, 1902);
    EXPECT_EQ(store.latestYear, 1999);
    EXPECT_EQ(FindingsText(findings),
              "21: the picture '" + dir +
                  "/anna.bmp' does not exist\n"
                  "57: the picture '/pictures/wedding.bmp' does not exist\n"
                  "61: the picture '" +
                  dir + "/sub/anna2.bmp' does not exist\n");
}

// With two Annas and two Karls, a link by name that took the first match would make @A@ her own
// mother and @C@ his own father. The right parents are the second of each pair, @B@ and @D@.
TEST(GedcomReader, LinksPersonsByRecordNeverByName)
{
    ReadResult read = ReadFamilyBytes("0 HEAD\n"
                                      "0 @A@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n"
                                      "0 @B@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n"
                                      "0 @C@ INDI\n1 NAME Karl /Berg/\n"
                                      "0 @D@ INDI\n1 NAME Karl /Berg/\n"
                                      "0 @F@ FAM\n1 HUSB @D@\n1 WIFE @B@\n1 CHIL @A@\n1 CHIL @C@\n"
                                      // A family whose records disagree: the FAM record wins.
                                      "0 @G@ FAM\n1 HUSB @C@\n"
                                      "0 TRLR\n");
    const FamilyStore& store = *read.store;
    ASSERT_EQ(store.persons.size(), 4u);
    // Relies on the store keeping the order of the records: occurrence 0 is @A@ or @C@, occurrence
    // 1 is @B@ or @D@.
    const Person* firstAnna = Named(store, "Anna Berg", 0);
    const Person* secondAnna = Named(store, "Anna Berg", 1);
    const Person* firstKarl = Named(store, "Karl Berg", 0);
    const Person* secondKarl = Named(store, "Karl Berg", 1);
    EXPECT_EQ(store.focus, firstAnna);
    EXPECT_EQ(firstAnna->mother, secondAnna);
    EXPECT_EQ(firstAnna->father, secondKarl);
    EXPECT_EQ(firstKarl->mother, secondAnna);
    EXPECT_EQ(secondAnna->mother, nullptr);
    EXPECT_EQ(secondKarl->father, nullptr);
    // Being a child in @F@ adds nothing to his unions. The one counted comes from @G@, which has a
    // single partner and still makes a union.
    EXPECT_EQ(firstKarl->unions.size(), 1u) << "the lone partner's family";
}

// The sample mixes CR LF, lone CR and LF as line ends, indents a line, puts several blanks between
// its parts and has no line end after TRLR. None of this may raise a finding.
TEST(GedcomReader, ReadsTheLineGrammarInAllItsForms)
{
    // 1 << 20 is 1048576 bytes, the length quoted in the finding below.
    const std::string longNote(1 << 20, 'x');
    ReadResult read = ReadFamilyBytes("0 HEAD\r\n"
                                      "0 @I1@ INDI\r"
                                      "   1   NAME   Anna /Berg/\n"
                                      "1 NOTE " +
                                      longNote +
                                      "\r\n"
                                      "1 _CUSTOM something\n"
                                      "2 DEEPER still\n"
                                      "3 NAME Not a name\n"
                                      "1 SOUR @S1@\n"
                                      "1 SOUR @S2@\n"
                                      "1 BIRT\n"
                                      "2 DATE MAR 1931\n"
                                      "2 SOUR @S1@\n"
                                      "0 @S1@ SOUR\n"
                                      "0 TRLR");
    ASSERT_EQ(read.store->persons.size(), 1u);
    const Person& anna = *read.store->persons[0];
    EXPECT_EQ(anna.name, "Anna Berg");
    ASSERT_EQ(anna.notes.size(), 1u);
    // The kept length is the 9998 of the finding. EXPECT_TRUE on a comparison, unlike EXPECT_EQ,
    // keeps both long texts out of the failure output.
    EXPECT_TRUE(anna.notes[0]->text == longNote.substr(0, kLinePieceLength - 1))
        << "cut to a family text's line";
    EXPECT_EQ(anna.birthDate, "MAR 1931");
    EXPECT_EQ(FindingsText(read.findings),
              "4: a note line of 1048576 bytes is longer than a line of a family text and is "
              "cut to 9998\n"
              "5: '_CUSTOM' skipped 1 time (the first here)\n"
              "8: 'SOUR' skipped 4 times (the first here)\n");
}

// @VOID@ is a pointer that names no record on purpose, so unlike a pointer to a missing record it
// is passed over without a finding.
TEST(GedcomReader, ReadsWhatVersion7FilesKeepOfTheGrammar)
{
    ReadResult read =
        ReadFamilyBytes("\xEF\xBB\xBF"
                        "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                        "0 @I1@ INDI\n1 NAME \xC3\x85sa /Ek/\n1 SNOTE @N1@\n"
                        "1 OBJE @O1@\n"
                        "0 @F1@ FAM\n1 HUSB @VOID@\n1 WIFE @I1@\n1 CHIL @VOID@\n"
                        "0 @N1@ SNOTE Shared\n1 CONT note\n"
                        "0 @O1@ OBJE\n1 FILE /p/a.jpg\n2 FORM image/jpeg\n2 TITL At home\n"
                        "0 TRLR\n");
    ASSERT_EQ(read.store->persons.size(), 1u);
    const Person& asa = *read.store->persons[0];
    EXPECT_EQ(asa.name, "\xC3\x85sa Ek");
    // One SNOTE pointer gives two notes, because the shared record has a CONT line.
    ASSERT_EQ(asa.notes.size(), 2u);
    EXPECT_EQ(asa.notes[1]->text, "note");
    ASSERT_EQ(asa.pictures.size(), 1u);
    ASSERT_TRUE(asa.pictures[0]->caption);
    EXPECT_EQ(asa.pictures[0]->caption->text, "At home");
    EXPECT_EQ(FindingsText(read.findings), "15: the picture '/p/a.jpg' does not exist\n")
        << "no word of @VOID@";
}

// Broken files open, keep what can be read, and say what they could not use.
TEST(GedcomReader, BrokenAndHostileFilesOpenWithWhatCanBeRead)
{
    struct Row {
        const char* label;
        std::string file;
        std::size_t persons;
        std::size_t unions;
        const char* findings;
    };
    // The row with NUL bytes needs its s suffix, or the string would end at the first NUL, inside
    // the name. A bad pointer costs its own line and not the record: with HUSB @I9@ missing, @F1@
    // keeps Anna as lone partner and makes one union.
    const Row rows[] {
        { "cut short in a record", "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 BIR", 1, 0,
          "4: 'BIR' skipped 1 time (the first here)\n"
          "4: the file ends without its TRLR line: it may have been cut short\n" },
        { "levels jump", "0 HEAD\n0 @I1@ INDI\n3 NAME Anna /Berg/\n0 TRLR\n", 1, 0,
          "3: level 3 follows level 0; read as level 1\n" },
        { "missing records",
          "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NOTE @N9@\n1 FAMC @F9@\n"
          "0 @F1@ FAM\n1 HUSB @I9@\n1 WIFE @I1@\n1 CHIL @F1@\n0 TRLR\n",
          1, 1,
          "4: @N9@ is not a record of this file; NOTE is skipped\n"
          "5: @F9@ is not a record of this file; FAMC is skipped\n"
          "7: @I9@ is not a record of this file; HUSB is skipped\n"
          "9: @F1@ is a FAM record, not a person; CHIL is skipped\n" },
        { "own parent",
          "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I1@\n0 TRLR\n",
          1, 1, "4: 'Anna Berg' is their own parent in the family @F1@\n" },
        { "a picture record that points to itself",
          "0 HEAD\n0 @I1@ INDI\n1 OBJE @O1@\n0 @O1@ OBJE @O1@\n"
          "1 FILE /nowhere/a.bmp\n0 TRLR\n",
          1, 0, "5: the picture '/nowhere/a.bmp' does not exist\n" },
        { "no partners",
          "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 @F1@ FAM\n1 CHIL @I1@\n0 TRLR\n", 1, 0,
          "4: the family @F1@ has no partners; its children are not linked to it\n" },
        { "both partners one person",
          "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n1 NAME Karl /Berg/\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n1 CHIL @I2@\n0 TRLR\n",
          2, 1, "5: the family @F1@ names a person without a name as both partners\n" },
        { "a couple twice",
          "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
          "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n",
          2, 1, "7: the family @F2@ has the same partners as @F1@ (line 4); read as one union\n" },
        { "NUL bytes and garbage",
          "0 HEAD\n0 @I1@ INDI\n1 NAME An\0na /Berg/\n\x01\x02\x03\n0 TRLR\n"s, 1, 0,
          "4: this line is not a GEDCOM line (level, tag, value) and is skipped\n" },
        { "only a header", "0 HEAD", 0, 0,
          "0: no persons\n"
          "1: the file ends without its TRLR line: it may have been cut short\n" },
        { "a 10 MB line",
          "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NOTE " + std::string(10 << 20, 'n') +
              "\n0 TRLR\n",
          1, 0,
          "4: a note line of 10485760 bytes is longer than a line of a family text and is cut "
          "to 9998\n" },
    };
    for (const Row& row : rows) {
        ReadResult read = ReadFamilyBytes(row.file);
        EXPECT_EQ(read.store->persons.size(), row.persons) << row.label;
        // A string_view compares the characters, where two const char pointers would compare
        // addresses. The NUL inside the name is dropped and does not cut the name short.
        if (std::string_view(row.label) == "NUL bytes and garbage") {
            EXPECT_EQ(read.store->persons[0]->name, "Anna Berg");
        }
        EXPECT_EQ(read.store->unions.size(), row.unions) << row.label;
        EXPECT_EQ(FindingsText(read.findings), row.findings) << row.label;
    }
}

// A note or picture record is copied for each pointer to it: many pointers to a large
// record must not make a family of gigabytes from a file of kilobytes.
TEST(GedcomReader, AFamilyOfManyChildrenKeepsEachChildOnce)
{
    // Children listed twice, in one record and in a second record of the same couple
    // that comes after another family of the mother, count once.
    constexpr int kChildren = 200'000;
    // Anna is the mother in three FAM records: @F1@ and @F3@ with Karl, and @F2@ with Olof between
    // them.
    std::string file = "0 HEAD\n0 @M@ INDI\n1 NAME Anna /Berg/\n0 @P@ INDI\n1 NAME Karl /Berg/\n"
                       "0 @Q@ INDI\n1 NAME Olof /Lind/\n";
    // The name carries the number, so the check below can turn C123 back into index 123.
    for (int i = 0; i < kChildren; ++i)
        file += "0 @C" + std::to_string(i) + "@ INDI\n1 NAME C" + std::to_string(i) + "\n";
    file += "0 @F1@ FAM\n1 HUSB @P@\n1 WIFE @M@\n";
    for (int i = 0; i < kChildren; ++i)
        file += "1 CHIL @C" + std::to_string(i) + "@\n";
    // Adds three repeats for the one couple: C7 inside @F1@, then C5 and C199999 in @F3@. C199999
    // is the last child written out by hand, so it has to change together with kChildren.
    file += "1 CHIL @C7@\n0 @F2@ FAM\n1 HUSB @Q@\n1 WIFE @M@\n1 CHIL @C5@\n"
            "0 @F3@ FAM\n1 HUSB @P@\n1 WIFE @M@\n1 CHIL @C5@\n1 CHIL @C199999@\n0 TRLR\n";
    ReadResult read = ReadFamilyBytes(file);
    const FamilyStore& store = *read.store;
    const Person* anna = Named(store, "Anna Berg");
    const Person* karl = Named(store, "Karl Berg");
    const Person* olof = Named(store, "Olof Lind");
    ASSERT_NE(anna, nullptr);
    ASSERT_NE(karl, nullptr);
    ASSERT_NE(olof, nullptr);
    ASSERT_EQ(karl->unions.size(), 1u);
    const Union& family = *karl->unions[0];
    // 200,000 and not 200,003. Searching the list anew for each added child would take about 20
    // billion comparisons at this size.
    ASSERT_EQ(family.children.size(), std::size_t(kChildren));
    std::vector<bool> seen(kChildren, false);
    // With the count right, a repeated child would mean that another is missing. The fatal
    // assertions stop at the first bad child instead of printing a failure for thousands.
    for (const Person* child : family.children) {
        const int number = std::stoi(child->name.substr(1));
        ASSERT_FALSE(seen[number]) << child->name;
        seen[number] = true;
        ASSERT_EQ(child->father, karl) << child->name;
        ASSERT_EQ(child->mother, anna) << child->name;
    }
    ASSERT_EQ(olof->unions.size(), 1u);
    // C5 stays in Olof's list although the father link, checked above, names Karl from the earlier
    // @F1@. A union's children can therefore include a person whose father is someone else.
    ASSERT_EQ(olof->unions[0]->children.size(), 1u) << "also listed in the second family";
    EXPECT_EQ(olof->unions[0]->children[0]->name, "C5");
}

// The first half shows that ordinary sharing loses nothing, the second that the copies stop at a
// limit and that a finding tells where.
TEST(GedcomReader, CopiesOfSharedRecordsStayWithinABudget)
{
    // Adds up the notes and pictures of the persons with the bytes of their texts, paths and
    // captions. Pictures of unions are not counted; these samples have no families.
    auto total = [](const FamilyStore& store) {
        std::size_t bytes = 0, copies = 0;
        for (const auto& person : store.persons) {
            for (const auto& note : person->notes) {
                bytes += note->text.size();
                ++copies;
            }
            for (const auto& picture : person->pictures) {
                bytes += picture->file.text.size() +
                    (picture->caption ? picture->caption->text.size() : 0);
                ++copies;
            }
        }
        return std::pair(bytes, copies);
    };
    // Fifty persons citing one note of a kilobyte and one picture record: every copy is kept.
    std::string shared = "0 HEAD\n";
    // Fifty persons with two pointers make the 100 copies expected below. They come to about 50 kB
    // from a file of less than 4 kB, so outgrowing the file does not by itself cost a copy.
    for (int i = 0; i < 50; ++i)
        shared += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) +
            " /Q/\n1 NOTE @N1@\n1 OBJE @O1@\n";
    shared += "0 @N1@ NOTE " + std::string(1000, 'n') +
        "\n0 @O1@ OBJE\n1 FILE /nowhere/a.bmp\n2 TITL Tea\n0 TRLR\n";
    ReadResult fifty = ReadFamilyBytes(shared);
    EXPECT_EQ(total(*fifty.store).second, 100u);

    // One person citing a note of 10 kB two thousand times, and a picture record with a
    // title of 10 kB as often, in a file of 80 kB: about a megabyte of copies in all.
    std::string hostile = "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n";
    for (int i = 0; i < 2000; ++i)
        hostile += "1 NOTE @N1@\n1 OBJE @O1@\n";
    hostile += "0 @N1@ NOTE " + std::string(10'000, 'n') +
        "\n0 @O1@ OBJE\n1 FILE /nowhere/a.bmp\n2 TITL " + std::string(10'000, 't') + "\n0 TRLR\n";
    ReadResult many = ReadFamilyBytes(hostile);
    auto [bytes, copies] = total(*many.store);
    // At about 10 kB a copy, 1048576 bytes hold some 104 copies, so the lower bound of 90 catches
    // a budget that ends much too early.
    EXPECT_LE(bytes, std::size_t(1) << 20);
    EXPECT_GT(copies, 90u) << "copies within the budget are kept";
    ASSERT_FALSE(many.findings.items.empty());
    const Finding& first = many.findings.items.front();
    EXPECT_EQ(first.line, 4 + copies);
    EXPECT_NE(first.message.find(" is copied so often that the copies would outgrow the file; "),
              std::string::npos)
        << first.message;
}

} // namespace
} // namespace quorvell
