// A check of a JPEG's Huffman tables before stb_image reads the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

// Debian 12's stb_image (2.27) trusts a JPEG's Huffman tables: it builds a
// table from the 16 code counts of a DHT segment without checking that they
// add up to at most 256, the room the table has, and a scan that names a
// table no DHT segment defined makes it decode with uninitialised memory.
// Both read or write past its tables. False when the file, read as
// stb_image reads it, has either; true for a file that stb_image does not
// take for a JPEG (one that does not start 0xFF, any fill bytes 0xFF, then
// 0xD8).
bool HuffmanTablesFit(const uint8_t* data, size_t size);

}  // namespace d3dx
