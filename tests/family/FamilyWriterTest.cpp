/*
 * Tests the writer of family texts by round trips: a store is built from GEDCOM or family text,
 * written out as text, read again and compared with the store it came from. Convert serves the
 * tests that compare dumps of the stores and the counts in the WriteReport. WriteAndReadBack
 * serves those about text that a reader could take for something else, and leaves the comparison
 * to CountReadBackDifferences. Both put the text in a temporary file before reading it. Some tests
 * alter a store or a written text by hand between the steps to set up their case.
 */
#include "family/Dates.h"
#include "family/FamilyFile.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"
#include "tests/family/GedcomFixture.h"
#include "tests/support/FamilyFixture.h"
#include "tools/FamilyGenerator.h"
#include "tools/GedcomExport.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// One pass through the writer and back. The report belongs to the writing alone; what the reader
// had to say is not kept.
struct Converted {
    std::string text; // the written family text
    WriteReport report;
    std::unique_ptr<FamilyStore> store = std::make_unique<FamilyStore>(); // the text read back
};

// Writes the store, puts the text in a temporary file and reads that into a fresh store, so the
// result shares nothing with the argument.
Converted Convert(const FamilyStore& store)
{
    Converted converted;
    std::ostringstream out;
    // EXPECT and not ASSERT, because ASSERT leaves with a plain return and so does not compile in
    // a function that returns a value. After a failure the rest still runs on whatever was
    // written.
    EXPECT_TRUE(WriteFamilyText(store, out, converted.report));
    converted.text = out.str();
    TemporaryFile file(converted.text);
    // Building the reader is what fills the store; nothing further is called on it. The family
    // text reader is used directly here, without the choice by content that ReadFamilyFile makes.
    FamilyReader reader(file.path, *converted.store);
    return converted;
}

// The converted store as it would be without the marks that keep namesakes apart.
std::string Unmarked(const FamilyStore& store)
{
    // Takes out a space, a bracketed number and nothing else, so "Anna (2) Berg" becomes "Anna
    // Berg". A mark at the very start of a name, as in "(2) 0 HEAD", has no space before it and
    // would stay.
    return std::regex_replace(StoreText(store), std::regex(" \\([0-9]+\\)"), "");
}

std::string AsGedcom(const FamilyStore& store)
{
    std::ostringstream out;
    EXPECT_TRUE(GedcomExport(store).Write(out));
    return out.str();
}

TEST(FamilyWriter, TheExampleFamilyWrittenAsGedcomConvertsBackToTheSameStore)
{
    // Fixes the current year for the length of the test, so that the results do not change with
    // the calendar.
    ScopedYear year(2026);
    FamilyStore example;
    ReadFamilyFile(QUORVELL_SOURCE_DIR "/examples/MyFamily.txt", example);
    ASSERT_GT(example.persons.size(), 40u);
    // From here on the store read from GEDCOM is the reference, not the example itself. Anything
    // the export leaves out is missing on both sides of the comparison, so only the writer and the
    // reader of the text are tested.
    ReadResult gedcom = ReadFamilyBytes(AsGedcom(example));
    ASSERT_EQ(gedcom.store->persons.size(), example.persons.size());
    Converted converted = Convert(*gedcom.store);
    EXPECT_EQ(StoreText(*converted.store), StoreText(*gedcom.store));
    // The first line of the text has to be the bare name of the focus member.
    EXPECT_EQ(converted.text.substr(0, converted.text.find('\n')), example.focus->name)
        << "the focus member first";
}

// What GEDCOM says beyond the family text: titles and occupations come back as the
// same rows of the sign (as notes), a date of another calendar as its Gregorian year;
// what the text cannot say (an open sex, a surname that is not the last word, a year
// before Christ) is counted.
TEST(FamilyWriter, GedcomFactsTheTextCannotSayAreKeptAsRowsOrCounted)
{
    ScopedYear year(2026);
    ReadResult gedcom = ReadFamilyBytes("0 HEAD\n0 @I1@ INDI\n1 NAME Victoria /Hanover/\n1 SEX F\n"
                                        "1 TITL Queen of England\n1 OCCU Monarch\n1 NOTE Reigned.\n"
                                        "1 BIRT\n2 DATE @#DHEBREW@ 1 TSH 5580\n"
                                        "0 @I2@ INDI\n1 NAME Karl /Berg/ Jr\n1 SEX U\n1 BIRT\n"
                                        "2 DATE 44 B.C.\n1 FAMC @F1@\n"
                                        "0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I2@\n0 TRLR\n");
    ASSERT_EQ(gedcom.store->persons.size(), 2u);
    Converted converted = Convert(*gedcom.store);
    // The title and the occupation. The NOTE row is a note already and is not counted.
    EXPECT_EQ(converted.report.factsAsNotes, 2u);
    EXPECT_EQ(converted.report.yearsOnly, 1u);
    EXPECT_EQ(converted.report.datesWithoutYear, 1u);
    EXPECT_EQ(converted.report.openSexes, 1u);
    EXPECT_EQ(converted.report.surnamesApart, 1u);
    const Person* queen = converted.store->FindPerson("Victoria Hanover");
    ASSERT_NE(queen, nullptr) << converted.text;
    std::vector<std::string> notes;
    for (const auto& note : queen->notes)
        notes.push_back(note->text);
    EXPECT_EQ(notes, (std::vector<std::string> { "Queen of England", "Monarch", "Reigned." }));
    // The Hebrew year 5580 less 3760 gives 1820, and Tishri lies mostly in the Gregorian year
    // before, hence 1819. The next check holds this against the year the GEDCOM reader found, so
    // the text must carry the converted year and not 5580.
    EXPECT_EQ(BirthYear(*queen), 1819);
    EXPECT_EQ(BirthYear(*queen), BirthYear(*gedcom.store->FindPerson("Victoria Hanover")));
    // The whole name survives although "Berg" is no longer its last word; what is lost is only
    // that Berg is the surname, which surnamesApart counts.
    EXPECT_NE(converted.store->FindPerson("Karl Berg Jr"), nullptr) << converted.text;
}

TEST(FamilyWriter, AGeneratedFamilyConvertsBackToTheSameStore)
{
    ScopedYear year(2026);
    // An empty file, made for its path; the generator then writes over it through a C stream.
    TemporaryFile text("");
    std::FILE* out = std::fopen(text.path.c_str(), "w");
    ASSERT_TRUE(out && FamilyGenerator(3000).Write(out));
    // Must come before the reading: rows still in the stream's buffer would be missing from the
    // file.
    std::fclose(out);
    FamilyStore generated;
    ReadFamilyFile(text.path, generated);
    ReadResult gedcom = ReadFamilyBytes(AsGedcom(generated));
    ASSERT_EQ(gedcom.store->persons.size(), 3000u);
    Converted converted = Convert(*gedcom.store);
    EXPECT_EQ(StoreText(*converted.store), StoreText(*gedcom.store));
}

// The cases the order of the written blocks has to get right: namesakes, married names
// on either side, a wife who is the husband, spouses of one year, a child written before
// its parents, a lone parent, several union pictures with captions.
TEST(FamilyWriter, TheHardCasesConvertBackToTheSameStoreButForTheMarks)
{
    ScopedYear year(2026);
    ReadResult gedcom = ReadFamilyBytes(
        "0 HEAD\n"
        "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 BIRT\n2 DATE 1931\n"
        "0 @I2@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 BIRT\n2 DATE 1900\n"
        "0 @I3@ INDI\n1 NAME Anna /Berg/\n"
        "0 @I4@ INDI\n1 NAME Bo /Adler/\n1 NAME Bo /Berg/\n2 TYPE married\n"
        "0 @I5@ INDI\n1 NAME Kim /Zorn/\n1 SEX F\n1 _MARNM Adler\n"
        "0 @I6@ INDI\n1 NAME Sam /Adler/\n1 SEX F\n"
        "0 @I7@ INDI\n1 NAME Ulf /Zorn/\n"
        "0 @I8@ INDI\n1 NAME Vera /Zorn/\n"
        "0 @F1@ FAM\n1 HUSB @I4@\n1 WIFE @I2@\n1 CHIL @I1@\n1 CHIL @I3@\n"
        "1 MARR\n2 DATE 1925\n1 OBJE\n2 FILE a.bmp\n2 TITL First\n1 OBJE\n2 FILE b.bmp\n"
        "2 TITL Second\n"
        "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 MARR\n2 DATE 1925\n2 PLAC Lund\n"
        "0 @F3@ FAM\n1 HUSB @I6@\n1 WIFE @I5@\n1 CHIL @I7@\n"
        "0 @F4@ FAM\n1 WIFE @I8@\n1 CHIL @I6@\n"
        "0 TRLR\n");
    const FamilyStore& store = *gedcom.store;
    ASSERT_EQ(store.persons.size(), 8u);
    Converted converted = Convert(store);
    // Anna (I3) and Ulf have no SEX and no role that gives them one: men in the text.
    EXPECT_EQ(Unmarked(*converted.store),
              std::regex_replace(StoreText(store), std::regex("' U born"), "' M born"))
        << converted.text;
    // Anna (I3) and Ulf. The others without a SEX row are settled by their place in a family: Bo
    // is a husband and Vera a wife.
    EXPECT_EQ(converted.report.openSexes, 2u);
    EXPECT_EQ(converted.report.marked, 2u);
    // Three persons are called Anna Berg; one keeps the plain name and two are numbered, so marked
    // is 2. The number goes before the surname, which has to stay the last word of the name.
    EXPECT_NE(converted.text.find("Anna (2) Berg\n"), std::string::npos) << converted.text;
    EXPECT_NE(converted.text.find("Anna (3) Berg\n"), std::string::npos) << converted.text;
    // Nothing may be dropped to get the order right: each parent link, each couple and each
    // marriage fact has to find a place in the text.
    EXPECT_EQ(converted.report.lostLinks + converted.report.lostUnions +
                  converted.report.lostUnionFacts,
              0u);
}

// Every written line must be read back as one line: the rest of a longer one would be a
// person of its own. Long names and places are cut, a long note becomes several.
TEST(FamilyWriter, TextsTooLongForALineAreCutAndLongNotesSplit)
{
    // Well over the 1000 bytes a written name may have. Two persons get this same name, so they
    // are still namesakes after the cut.
    const std::string longName = "Anna " + std::string(3000, 'a') + " /Berg/";
    const std::string longNote(25'000, 'n');
    ReadResult gedcom =
        ReadFamilyBytes("0 HEAD\n"
                        "0 @I1@ INDI\n1 NAME " +
                        longName + "\n1 SEX F\n1 NOTE " + longNote.substr(0, 12'000) + "\n2 CONC " +
                        longNote.substr(12'000) +
                        "\n"
                        "0 @I2@ INDI\n1 NAME Karl /Berg/\n1 BIRT\n2 PLAC " +
                        std::string(2000, 'p') +
                        "\n0 @I3@ INDI\n1 NAME Cara /Berg/\n"
                        "0 @I4@ INDI\n1 NAME " +
                        longName +
                        "\n"
                        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n1 MARR\n2 PLAC " +
                        std::string(5000, 'q') + "\n0 TRLR\n");
    ASSERT_EQ(gedcom.store->persons.size(), 4u);
    // The reader cuts a note's line to a family text's line; a longer note a store holds
    // (put there by hand) is still split into rows by the writer.
    Person* anna = gedcom.store->focus;
    // The focus is the first person of the file, the Anna with the note. The note's NOTE and CONC
    // parts must have been joined into one row for the next lines to work on it.
    ASSERT_TRUE(anna && anna->notes.size() == 1u);
    EXPECT_EQ(anna->notes[0]->text.size(), kLinePieceLength - 1);
    anna->notes[0]->text = longNote;
    Converted converted = Convert(*gedcom.store);
    std::istringstream lines(converted.text);
    // getline drops the line break, and the 1 adds it back: a line must fit the limit together
    // with its break.
    for (std::string line; std::getline(lines, line);)
        ASSERT_LT(line.size() + 1, kLinePieceLength) << line.substr(0, 40);

    const FamilyStore& back = *converted.store;
    // A line over the limit would come back in pieces, and a piece that does not start with a dash
    // would be taken for a new person, giving more than four.
    ASSERT_EQ(back.persons.size(), 4u) << "no piece of a line became a person";
    ASSERT_EQ(back.unions.size(), 1u);
    const Person* cara = back.FindPerson("Cara Berg");
    ASSERT_TRUE(cara && cara->mother && cara->father);
    std::string mother = cara->mother->name;
    // Should the mother be the namesake that carries the mark, it is taken out before the
    // comparison; 4 is the length of the space, the two brackets and the digit.
    if (std::size_t mark = mother.find(" (2)"); mark != std::string::npos)
        mother.erase(mark, 4);
    // "Anna " takes 5 bytes, which leaves 995 for the run of letters; the surname falls away
    // entirely.
    EXPECT_EQ(mother, longName.substr(0, 1000));
    EXPECT_EQ(cara->father->birthPlace.value_or("").size(), 1000u);
    ASSERT_EQ(back.unions[0]->place.value_or("").size(), 1000u);
    // Joining the rows without anything between them must give the 25,000 letters again, so the
    // split neither drops nor adds a byte.
    std::string note;
    for (const auto& row : cara->mother->notes)
        note += row->text;
    EXPECT_EQ(note, longNote);
    EXPECT_EQ(cara->mother->notes.size(), 3u);
    EXPECT_EQ(converted.report.cutTexts, 4u) << "two names and two places";
    // Counts the note that was split, not the three rows it became.
    EXPECT_EQ(converted.report.splitNotes, 1u);
    EXPECT_EQ(converted.report.marked, 1u) << "the two names, cut alike, are kept apart";
}

TEST(FamilyWriter, SaysWhatTheTextFormatCannotHold)
{
    ReadResult gedcom =
        ReadFamilyBytes("0 HEAD\n"
                        "0 @I1@ INDI\n1 NAME Anna in /Berg/\n"
                        "0 @I2@ INDI\n1 NAME Karl /Berg/\n1 BIRT\n2 PLAC Church on the hill\n"
                        "0 @I3@ INDI\n1 NAME Olof /Lind/\n"
                        "0 @I4@ INDI\n1 NAME Eva /Lind/\n"
                        "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n1 MARR\n2 DATE 1950\n"
                        "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n"
                        "0 @F3@ FAM\n1 WIFE @I4@\n1 MARR\n2 DATE 1960\n"
                        "0 TRLR\n");
    Converted converted = Convert(*gedcom.store);
    // A lower-case "in" or "on" within a name or a place would be read as the start of the next
    // part of the row. The writer capitalises the word, so it reads as plain text: "Anna In Berg"
    // and "Church On the hill".
    EXPECT_EQ(converted.report.changedTexts, 2u);
    EXPECT_NE(converted.text.find("Anna In Berg\n"), std::string::npos) << converted.text;
    EXPECT_NE(converted.text.find("- born in Church On the hill\n"), std::string::npos)
        << converted.text;
    EXPECT_EQ(converted.report.lostLinks, 1u) << "Anna is a child of two families";
    // Karl's family is kept through Anna's father row, but with no partner there is no married row
    // to hold the date 1950.
    EXPECT_EQ(converted.report.lostUnionFacts, 1u) << "Karl's lone marriage date";
    // Eva's date of 1960 goes with the union and is not counted again among the lost facts.
    EXPECT_EQ(converted.report.lostUnions, 1u) << "Eva's union with no one and no child";
}

// Written, then read back as any later reading will (either kind of file, told apart by
// content), then compared with what the writer meant.
struct RoundTrip {
    std::string text;
    WriteReport report;
    FamilyStore back;
    // Holds the counts for persons, couples and partner orders; Total is zero when the text says
    // what was meant.
    ReadBackDifferences differences;
};

// Unlike Convert, this reads through ReadFamilyFile, which decides by content what kind of file it
// has. That is what lets a first line that looks like GEDCOM do harm, and so what the tests on
// first lines need. The result lives on the heap, so the store in it stays at one address when the
// pointer is handed on.
std::unique_ptr<RoundTrip> WriteAndReadBack(const FamilyStore& store)
{
    auto trip = std::make_unique<RoundTrip>();
    std::ostringstream out;
    EXPECT_TRUE(WriteFamilyText(store, out, trip->report));
    trip->text = out.str();
    TemporaryFile file(trip->text);
    ReadFamilyFile(file.path, trip->back);
    trip->differences = CountReadBackDifferences(store, trip->back);
    return trip;
}

// Each row once came back as another family without a word on the error output.
TEST(FamilyWriter, WhatTheWriterChangesReadsBackAsWritten)
{
    ScopedYear year(2026);
    // Stored as 996 letters, a space and "Berg", 1001 bytes in all: one more than a name may have,
    // before any mark is added.
    const std::string longName = std::string(996, 'a') + " /Berg/";
    // Each row gives the input, the suffix it is read under and a check of its own. An ASSERT that
    // fails inside a check leaves only that lambda, and the loop goes on with the next row.
    const struct {
        const char* name;
        std::string file;
        std::string suffix;
        std::function<void(const RoundTrip&)> check;
    } rows[] = {
        { "dashes stripped before a keyword", "Anna Berg\n- father --d Berg\n", ".txt",
          [](const RoundTrip& trip) {
              const Person* anna = trip.back.FindPerson("Anna Berg");
              ASSERT_TRUE(anna && anna->father);
              // The name in the source is "--d Berg". Once the dashes are gone it would begin with
              // the keyword "d", so the capital has to be given after the stripping.
              EXPECT_EQ(anna->father->name, "D Berg");
          } },
        { "a cut that ends in a keyword", "0 HEAD\n0 @I1@ INDI\n1 NAME " + std::string(998, 'x') +
              " died /Berg/\n0 TRLR\n", ".ged",
          [](const RoundTrip& trip) {
              ASSERT_EQ(trip.back.persons.size(), 1u);
              // 998 letters, a space and the "d" of "died" make exactly 1000 bytes. The keyword
              // only appears through the cut, so keywords must be looked for after cutting.
              EXPECT_EQ(trip.back.persons[0]->name, std::string(998, 'x') + " D");
          } },
        { "a first person named like a GEDCOM header",
          "0 HEAD\n0 @I1@ INDI\n1 NAME 0 /HEAD/\n0 @I2@ INDI\n1 NAME Bo /Ek/\n0 TRLR\n", ".ged",
          [](const RoundTrip& trip) {
              EXPECT_EQ(trip.back.persons.size(), 2u) << trip.text;
              // As the first line, a bare "0 HEAD" would have the text read as GEDCOM. The mark is
              // put in front of the name here, since it is the start of the line that must change.
              EXPECT_NE(trip.back.FindPerson("(2) 0 HEAD"), nullptr) << trip.text;
          } },
        { "a first person whose name begins with a byte-order mark",
          "0 HEAD\n0 @I1@ INDI\n1 NAME \xEF\xBB\xBF"
          "Ada /Ek/\n0 @I2@ INDI\n1 NAME Bo /Ek/\n0 TRLR\n",
          ".ged",
          [](const RoundTrip& trip) {
              EXPECT_EQ(trip.back.persons.size(), 2u) << trip.text;
              // At the start of a file these three bytes are taken as an encoding mark and would
              // be lost from the name. The literal is in two parts because the "A" of Ada is a hex
              // digit and would be drawn into the escape before it.
              EXPECT_NE(trip.back.FindPerson("(2) \xEF\xBB\xBF" "Ada Ek"), nullptr) << trip.text;
          } },
        { "a marriage place ending in a year",
          "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Berg/\n0 @I2@ INDI\n1 NAME Eva /Ek/\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1950\n2 PLAC Route 5001\n0 TRLR\n",
          ".ged",
          [](const RoundTrip& trip) {
              ASSERT_EQ(trip.back.unions.size(), 1u);
              EXPECT_EQ(trip.back.unions[0]->date, "1950");
              // A row that ended in "5001" would have those four digits read as its year. The
              // place is given up and counted so that the date stays 1950; latestYear shows that
              // no 5001 got in.
              EXPECT_FALSE(trip.back.unions[0]->place);
              EXPECT_EQ(trip.back.latestYear, 1950);
              EXPECT_EQ(trip.report.lostPlaces, 1u);
          } },
        { "namesakes at the length limit",
          "0 HEAD\n0 @I1@ INDI\n1 NAME " + longName + "\n0 @I2@ INDI\n1 NAME " + longName +
              "\n0 TRLR\n",
          ".ged",
          [](const RoundTrip& trip) {
              ASSERT_EQ(trip.back.persons.size(), 2u);
              // The limit includes the mark: " (2)" takes 4 bytes, so the name beneath it must be
              // cut further to make room.
              for (const auto& person : trip.back.persons)
                  EXPECT_LE(person->name.size(), 1000u);
          } },
        { "a child written before the husband who married", 
          "Olle Holm\n\nJan Berg\n- married Anna Ek\n\nAda Berg\n- father Jan Berg\n"
          "- mother Anna Ek\n",
          ".txt",
          [](const RoundTrip& trip) {
              const Person* jan = trip.back.FindPerson("Jan Berg");
              ASSERT_TRUE(jan && jan->unions.size() == 1);
              // The partner whose own block has the married row comes back as partner1, so the row
              // must stay with Jan even though his child is written first.
              EXPECT_EQ(jan->unions[0]->partner1, jan);
          } },
        { "undated couples made from another's block first",
          "Olle Holm\n\nEva Ek\n- married Per Berg\n\nPer Berg\n- married Ada Lind\n", ".txt",
          [](const RoundTrip& trip) {
              const Person* per = trip.back.FindPerson("Per Berg");
              ASSERT_TRUE(per && per->unions.size() == 2);
              // Neither union has a date to sort by, so their order is that in which the text
              // first names them: Eva's block comes before Per's own.
              EXPECT_EQ(per->unions[0]->partner1->name, "Eva Ek");
              EXPECT_EQ(per->unions[1]->partner2->name, "Ada Lind");
          } },
        { "undated children out of name order",
          "Jan Berg\n- married Anna Ek\n\nPer Berg\n- father Jan Berg\n- mother Anna Ek\n\n"
          "Ada Berg\n- father Jan Berg\n- mother Anna Ek\n\nCurt Berg\n- born 1950\n"
          "- father Jan Berg\n- mother Anna Ek\n",
          ".txt",
          [](const RoundTrip& trip) {
              const Person* jan = trip.back.FindPerson("Jan Berg");
              ASSERT_TRUE(jan && jan->unions.size() == 1);
              std::string children;
              for (const Person* child : jan->unions[0]->children)
                  children += child->name + ";";
              // Per and Ada have no birth date and keep the order of the file. Sorted by name, the
              // list would be Ada, Curt, Per.
              EXPECT_EQ(children, "Per Berg;Ada Berg;Curt Berg;");
          } },
        { "a name of dashes and slashes",
          "0 HEAD\n0 @I1@ INDI\n1 NAME Eva /Ek/\n1 BIRT\n2 DATE 1900\n"
          "0 @I2@ INDI\n1 NAME -/-/\n1 BIRT\n2 DATE 1920\n2 PLAC Lund\n0 TRLR\n",
          ".ged",
          [](const RoundTrip& trip) {
              ASSERT_EQ(trip.back.persons.size(), 2u) << trip.text;
              const Person* eva = trip.back.FindPerson("Eva Ek");
              ASSERT_TRUE(eva);
              // A name line of dashes could pass for a row of the block above it. The birth in
              // 1920 in Lund would then land on Eva, so her own date and her missing place are
              // checked.
              EXPECT_EQ(eva->birthDate, "1900");
              EXPECT_FALSE(eva->birthPlace);
          } },
    };
    for (const auto& row : rows) {
        // Names the row in every failure below, including those raised inside its check.
        SCOPED_TRACE(row.name);
        ReadResult read = ReadFamilyBytes(row.file, row.suffix);
        ASSERT_FALSE(read.store->persons.empty());
        const auto trip = WriteAndReadBack(*read.store);
        // Zero even where the writer changed a name or dropped a place, because the comparison is
        // with what it meant to write. The change itself is tested by the row's own check.
        EXPECT_EQ(trip->differences.Total(), 0u) << trip->text;
        row.check(*trip);
    }
}

// A first line that starts like a packed file would have the whole text refused.
TEST(FamilyWriter, AFirstNameThatLooksLikeAnotherKindOfFileIsMarked)
{
    ReadResult read = ReadFamilyBytes("Ada Berg\nBo Berg\n", ".txt");
    ASSERT_EQ(read.store->focus->name, "Ada Berg");
    // Set by hand after the reading. 0x1F 0x8B are the bytes a gzip file opens with; the space
    // after them also ends the escape, which would otherwise take in the "A".
    read.store->focus->name = "\x1f\x8b Ada Berg";
    const auto trip = WriteAndReadBack(*read.store);
    EXPECT_EQ(trip->differences.Total(), 0u) << trip->text;
    EXPECT_EQ(trip->text.substr(0, trip->text.find('\n')), "(2) \x1f\x8b Ada Berg");
    EXPECT_EQ(trip->back.persons.size(), 2u);
}

// The count finds what differs: the same text read back with one person's parents, one
// date and one couple's children changed.
TEST(FamilyWriter, ReadBackDifferencesAreCounted)
{
    ReadResult read = ReadFamilyBytes("Jan Berg\n- married Anna Ek on 1950\n\nPer Berg\n"
                                      "- father Jan Berg\n- mother Anna Ek\n\nOlle Holm\n",
                                      ".txt");
    const auto trip = WriteAndReadBack(*read.store);
    // The unchanged text must count nothing, so that the counts below come from the two edits
    // alone.
    ASSERT_EQ(trip->differences.Total(), 0u);
    std::string text = trip->text;
    // The lengths 7 and 17 are those of the searched texts. If the writer worded these rows
    // differently, find would give npos and replace would throw, so the test cannot pass without
    // its edits.
    text.replace(text.find("on 1950"), 7, "on 1951");
    text.replace(text.find("- father Jan Berg"), 17, "- father Olle Holm");
    TemporaryFile changed(text);
    FamilyStore back;
    ReadFamilyFile(changed.path, back);
    // Per's father, and Olle and Anna with a couple more; Jan and Anna's date and child.
    const ReadBackDifferences differences =
        CountReadBackDifferences(*read.store, back);
    EXPECT_EQ(differences.persons, 3u) << text;
    // Jan and Anna's couple counts once, although both its date and its child differ.
    EXPECT_EQ(differences.couples, 1u) << text;
    EXPECT_EQ(differences.partnerOrders, 0u) << text;
}

} // namespace
} // namespace quorvell
