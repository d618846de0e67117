/*
 * Carries out two command-line jobs on a family file: writing it as family text, and listing what
 * in it could not be used. Each job loads the file into a store of its own, writes its messages to
 * the streams it is given and returns the process's exit code. The conversion also reads its own
 * output back and compares the two stores, so that losses the writer did not count are reported as
 * well.
 */
#include "app/Dumps.h"

#include "app/FamilyLoad.h"
#include "app/OutputFile.h"
#include "family/FamilyFile.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"

#include <ostream>

namespace quorvell {

namespace {

// Reports what the text format could not take over, one line for each kind.
void ReportConversion(const WriteReport& report, const std::string& in, std::ostream& err)
{
    // Prints nothing for a count of 0 and picks the singular text for exactly 1, so a conversion
    // without losses leaves the error stream empty.
    auto say = [&](std::size_t count, const char* one, const char* many) {
        if (count > 0)
            err << "quorvell: " << in << ": " << count << ' ' << (count == 1 ? one : many) << '\n';
    };
    say(report.marked,
        "person who shares a name with another has a mark such as \"(2)\" before the surname",
        "persons who share a name with another have a mark such as \"(2)\" before the surname");
    say(report.unnamed, "person without a name is written as \"Unnamed\"",
        "persons without a name are written as \"Unnamed\"");
    say(report.changedTexts,
        "name or value holds a keyword; its first letter is written in capitals",
        "names or values hold a keyword; their first letters are written in capitals");
    say(report.lostLinks, "child of a second family cannot be written and stays with its first",
        "children of a second family cannot be written and stay with their first");
    say(report.lostUnionFacts, "union with one partner loses its date, place or pictures",
        "unions with one partner lose their dates, places or pictures");
    say(report.lostUnions, "union with one partner and no children cannot be written",
        "unions with one partner and no children cannot be written");
    say(report.datesWithoutYear, "date without a year at its end cannot be written",
        "dates without a year at their end cannot be written");
    say(report.lostPlaces, "marriage place ends in a year, which would be read as its date, and is left out",
        "marriage places end in a year, which would be read as their dates, and are left out");
    say(report.cutTexts, "name or value is too long for a line and is cut short",
        "names or values are too long for a line and are cut short");
    say(report.splitNotes, "note is too long for a line and is written as several notes",
        "notes are too long for a line and are written as several notes");
    say(report.yearsOnly, "date of another calendar is written as its Gregorian year",
        "dates of other calendars are written as their Gregorian years");
    say(report.openSexes, "person whose sex is open is written as a man",
        "persons whose sex is open are written as men");
    say(report.surnamesApart,
        "person's surname is not the last word of the name; the text reads the last word",
        "persons' surnames are not the last words of their names; the text reads the last "
        "words");
    say(report.factsAsNotes, "title or occupation is written as a note",
        "titles and occupations are written as notes");
}

std::string FormatName(const FamilyFileInfo& info)
{
    if (info.format == FamilyFormat::Text)
        return "family text";
    return "GEDCOM, character set " + std::string(CharsetName(info.charset));
}

} // namespace

// Returns 1 when the output is refused, the input cannot be read or the writing fails. Losses in
// the conversion are reported but still give 0, because the file was written.
int ConvertFamily(const std::string& in, const std::string& out, std::ostream& err)
{
    const std::string inputs[] = { in };
    // Asked before the reading, so that an output name that will be refused does not cost the
    // reading of a large file first. WriteOutputFile below gets the same name, rule and inputs
    // again.
    if (const auto refusal = OutputRefusal(out, "--convert", kFamilyTextOutput,
                                           ExistingOutput::Refuse, inputs)) {
        err << "quorvell: " << *refusal << '\n';
        return 1;
    }
    FamilyStore store;
    if (const auto reason = LoadFamilyFile(in, store)) {
        err << OneLine(FamilyFileErrorText(in, *reason)) << '\n';
        return 1;
    }
    WriteReport report;
    ReadBackDifferences differences;
    // What was written is read back as any later reading will read it, so that whatever
    // the text cannot say, and the list above misses, is still counted.
    auto readBack = [&](const std::string& written) {
        // A fresh store, since LoadFamilyFile needs an empty one and the comparison needs the
        // first store unchanged.
        FamilyStore again;
        // A file that cannot be read back at all counts every person as different: with 40 persons
        // the message below speaks of 40, and couples stay at 0.
        if (LoadFamilyFile(written, again))
            differences.persons = store.persons.size();
        else
            differences = CountReadBackDifferences(store, again);
    };
    // Both callbacks work on the locals above by reference: the first writes the store and fills
    // in the report, the second takes the name of what was written and fills in the differences.
    // Neither result means anything until this call has returned without a failure.
    if (const auto failure = WriteOutputFile(
            out, "--convert", kFamilyTextOutput, ExistingOutput::Refuse, inputs,
            [&](std::ostream& file) { return WriteFamilyText(store, file, report); },
            readBack)) {
        err << "quorvell: " << *failure << '\n';
        return 1;
    }
    ReportConversion(report, in, err);
    // Persons and couples are added into one number: 2 persons and 1 couple give "3 persons or
    // couples". Partner orders are kept out of it and get a line of their own below.
    const std::size_t otherwise = differences.persons + differences.couples;
    if (otherwise > 0) {
        err << "quorvell: " << in << ": " << otherwise
            << (otherwise == 1 ? " person or couple reads back from "
                               : " persons or couples read back from ")
            << out << " otherwise than written\n";
    }
    if (differences.partnerOrders > 0) {
        err << "quorvell: " << in << ": " << differences.partnerOrders
            << (differences.partnerOrders == 1
                    ? " person has couples of one year, or without a year, in another order\n"
                    : " persons have couples of one year, or without a year, in another order\n");
    }
    return 0;
}

// The exit code is 0 for a file without findings and 1 both for one with findings and for one that
// cannot be read. The two are told apart by the stream: findings go to out, a failed reading to
// err.
int CheckFamily(const std::string& file, std::ostream& out, std::ostream& err)
{
    FamilyStore store;
    FamilyFindings findings;
    FamilyFileInfo info;
    if (const auto reason = LoadFamilyFile(file, store, &findings, &info)) {
        err << OneLine(FamilyFileErrorText(file, *reason)) << '\n';
        return 1;
    }
    for (const Finding& finding : findings.items) {
        out << file << ':';
        if (finding.line > 0)
            out << finding.line << ':';
        out << ' ' << finding.message << '\n';
    }
    const std::size_t count = findings.items.size();
    // The closing line is written even with nothing found, so the output also tells which format
    // the file was read as: "a.txt: no findings (family text)".
    out << file << ": "
        << (count == 0 ? std::string("no findings")
                       : std::to_string(count) + (count == 1 ? " finding" : " findings"))
        << " (" << FormatName(info) << ")\n";
    // Pushes the listing out of the stream's buffer before the exit code goes back to the caller.
    out.flush();
    return count == 0 ? 0 : 1;
}

} // namespace quorvell
