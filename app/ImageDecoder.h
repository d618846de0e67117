#pragma once

// The program's decoder for pictures that are not 256-colour bitmaps (PNG, JPEG and
// every other format the image library reads). Kept free of Qt in its header, so that
// main() can register it for the dump modes too.

namespace quorvell {

// Registers the decoder with the picture loader (render/PictureDecoder.h).
void RegisterImageDecoder();

} // namespace quorvell
