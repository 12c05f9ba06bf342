// A check of a JPEG's Huffman tables before stb_image reads the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

// Whether stb_image would take the file for a JPEG: 0xFF, any number of
// fill bytes 0xFF, then 0xD8 (the start of image).
bool StbTakesForJpeg(const uint8_t* data, size_t size);

// Debian 12's stb_image (2.27) builds a Huffman table from the 16 code
// counts of a DHT segment without checking that they add up to at most
// 256, the room the table has: a file whose counts add up to more makes it
// write past the table. False when some table of the file could do that,
// or when checking would read more than a few times the file's size.
bool HuffmanCountsFit(const uint8_t* data, size_t size);

}  // namespace d3dx
