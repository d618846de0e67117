#pragma once

// What a reading of a family file could not use or found likely to be a mistake, one
// finding per line of the file, for the checker and the viewer to tell the user.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvell {

class Person;

struct Finding {
    std::size_t line = 0; // 1-based line of the file; 0 for the file as a whole
    std::string message;
    const Person* person = nullptr; // whose lines hold it, when the checker knows
};

struct FamilyFindings {
    std::vector<Finding> items;
    // Where each person is first written (its record, or its first name line), and
    // where each picture file is named, for the findings about the whole family.
    std::unordered_map<const Person*, std::size_t> personLines;
    // The record id ("@I12@") of each person read from a GEDCOM record that has one, as
    // the file writes it, so that --focus can name a person by it.
    std::unordered_map<const Person*, std::string> personIds;
    std::unordered_map<std::string, std::size_t> pictureLines;

    void Add(std::size_t line, std::string message, const Person* person = nullptr)
    {
        items.push_back({ line, std::move(message), person });
    }
};

} // namespace quorvell
