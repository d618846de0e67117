/*
 * Tests a file by loading it and checking for a dib.
 */
#include "app/PictureProbe.h"

#include "render/Picture.h"

namespace quorvell {

bool DrawablePicture(const std::string& path)
{
    const Picture picture(path);
    return picture.dib != nullptr;
}

} // namespace quorvell
