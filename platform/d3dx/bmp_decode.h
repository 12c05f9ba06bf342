// Our own BMP reader, for builds without SDL2_image: Windows and OS/2
// headers, 1, 2, 4 and 8 bits a pixel through a palette (plain or run-length
// encoded), 16 and 32 bits with or without bit fields, and 24 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3dx/image_decode.h"

namespace d3dx {

// Fills the image's size and pixels (hasAlpha is the caller's to set).
// False, with *image untouched, for a form it does not read (JPEG or PNG
// inside a BMP, OS/2 Huffman, 64 bits) and for anything that does not fit in
// the file. Reads nothing outside data[0, size).
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image);

}  // namespace d3dx
