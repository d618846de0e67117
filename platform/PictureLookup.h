#pragma once

#include <string>

namespace quorvell {

// Where a picture named in a family file is read from. An absolute name stands as it is;
// a relative one is looked up in the family file's folder first, then in the working
// folder, so that a family started from another folder still finds the pictures beside
// it. The name to open, or empty when no such file exists. familyFolder "" means the
// working folder.
std::string FindPictureFile(const std::string& name, const std::string& familyFolder);

// The folder part of a file name: "a/b.txt" gives "a", "/b.txt" gives "/", a bare name
// gives "".
std::string FolderOf(const std::string& path);

} // namespace quorvell
