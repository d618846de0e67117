#pragma once

#include <string>

namespace quorvell {

// Whether Quorvell's picture loader can draw the file: it reads as a picture.
bool DrawablePicture(const std::string& path);

} // namespace quorvell
