// SPDX-License-Identifier: MIT
// A check of a JPEG's tables before stb_image reads the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

// Debian 12's stb_image (2.27) trusts a JPEG's tables: it builds a Huffman
// table from the 16 code counts of a DHT segment without checking that they
// add up to at most 256, the room the table has, and it decodes with
// uninitialised memory where a scan names a Huffman table, or a component a
// quantisation table, that no segment defined. False when the file, read as
// stb_image reads it, has any of these; true for a file that stb_image does
// not take for a JPEG (one that does not start 0xFF, any fill bytes 0xFF,
// then 0xD8).
bool JpegTablesSound(const uint8_t* data, size_t size);

}  // namespace d3dx
