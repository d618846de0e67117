#pragma once

#include <string>

namespace quorvell {

class Person;

// The text rows of the person's sign as plain UTF-8 text, one row a line, a blank row
// kept as an empty line; empty when the tree shows no sign of the person.
std::string SignTextRows(const Person& person);

} // namespace quorvell
