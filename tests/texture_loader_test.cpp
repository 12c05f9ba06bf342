// SPDX-License-Identifier: MIT
// The D3DX texture loader: every good bitmap of the BMP test suite shows its
// reference picture, every bad one is refused or decoded safely, oversized
// images are refused from their headers, and a failure leaves the caller's
// pointer alone and no texture behind.
#include <gtest/gtest.h>

#include <d3dx8.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "platform/d3dx/image_decode.h"
#include "platform/d3dx/jpeg_tables.h"
#include "support/recording_d3d.h"
#include "support/scratch_dir.h"

using test_support::CallLog;
using test_support::RecordingDevice;
using test_support::RecordingTexture;
using test_support::ScratchDir;
namespace fs = std::filesystem;

// stb_image_write's deflate, which its header declares only for itself.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int size, int* compressedSize,
                                             int quality);

namespace {

// The BMP suite lives beside the checkout, in ../shared/bmpsuite; empty if
// it is not there.
fs::path BmpSuite() {
    const fs::path suite = fs::path(TARVISK_SOURCE_DIR) / ".." / "shared" / "bmpsuite";
    return fs::exists(suite / "reference.tsv") ? suite : fs::path();
}

constexpr char kNoSuite[] = "the BMP suite is not in ../shared/bmpsuite beside the checkout";

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 24-bit BMP header claiming width × height, followed by `pixelBytes` zeros.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height, size_t pixelBytes = 0) {
    std::vector<uint8_t> bytes(54 + pixelBytes, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    PutLe(bytes, 10, 54, 4);
    PutLe(bytes, 14, 40, 4);
    PutLe(bytes, 18, static_cast<uint32_t>(width), 4);
    PutLe(bytes, 22, static_cast<uint32_t>(height), 4);
    PutLe(bytes, 26, 1, 2);
    PutLe(bytes, 28, 24, 2);
    return bytes;
}

void PutBe(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A PNG chunk: length, type, data and a CRC (which stb_image does not check).
std::vector<uint8_t> PngChunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk(8, 0);
    PutBe(chunk, 0, static_cast<uint32_t>(data.size()));
    std::memcpy(&chunk[4], type, 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.insert(chunk.end(), 4, 0);
    return chunk;
}

void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The largest difference of one colour channel between a decoded picture and
// its reference. A reference twice as tall shows a picture with non-square
// pixels resampled: each of its pixels must lie within the range of the
// picture's vertical neighbours.
template <class Picture, class Reference>
int ColourDifference(const Picture& picture, const Reference& reference) {
    if (picture.width != reference.width || reference.height % picture.height != 0) return 256;
    const UINT scale = reference.height / picture.height;
    int worst = 0;
    for (UINT y = 0; y < reference.height; ++y)
        for (UINT x = 0; x < reference.width; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                auto channel = [&](const auto& t, UINT row) {
                    return static_cast<int>((t.Pixel(x, row) >> shift) & 0xFF);
                };
                const int want = channel(reference, y);
                const UINT row = y / scale;
                int low = channel(picture, row), high = low;
                if (scale > 1)
                    for (UINT r = row == 0 ? 0 : row - 1;
                         r <= std::min(row + 1, picture.height - 1); ++r) {
                        low = std::min(low, channel(picture, r));
                        high = std::max(high, channel(picture, r));
                    }
                worst = std::max(worst, want < low ? low - want : want > high ? want - high : 0);
            }
    return worst;
}

// The good bitmaps that stb_image, the Windows build's only decoder, refuses:
// it reads no run lengths and no palette before 16- or 24-bit pixels. There
// such a file is a failed load, and its box goes untextured.
const std::set<std::string> kRefusedByStb = {"g/pal4rle.bmp", "g/pal8rle.bmp", "g/rgb16-565pal.bmp",
                                             "g/rgb24pal.bmp"};
#if defined(_WIN32)
constexpr bool kStbAlone = true;
#else
constexpr bool kStbAlone = false;  // SDL2_image first
#endif

// A decoded image read as a picture.
struct Decoded {
    d3dx::DecodedImage image;
    UINT width = 0, height = 0;
    bool Decode(const std::vector<uint8_t>& bytes) {
        if (!d3dx::DecodeImageBuiltIn(bytes.data(), bytes.size(), &image)) return false;
        width = image.width;
        height = image.height;
        return true;
    }
    uint32_t Pixel(UINT x, UINT y) const { return image.words[size_t{y} * width + x]; }
};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

class TextureLoader : public ::testing::Test {
protected:
    // Loads a file; the texture is the device's, so it can be inspected
    // after the loader has let go of it.
    HRESULT Load(const fs::path& path) {
        out = &untouched;
        return D3DXCreateTextureFromFileA(&device, path.string().c_str(), &out);
    }
    HRESULT LoadBytes(const std::vector<uint8_t>& bytes) {
        out = &untouched;
        return D3DXCreateTextureFromFileInMemory(&device, bytes.data(),
                                                 static_cast<UINT>(bytes.size()), &out);
    }
    RecordingTexture* Loaded() const { return static_cast<RecordingTexture*>(out); }
    // After a failure: the caller's pointer as it was, and every texture the
    // loader created released again.
    void ExpectCleanFailure(HRESULT result) const {
        EXPECT_LT(result, 0);
        EXPECT_EQ(out, &untouched);
        for (const RecordingTexture* texture : device.textures) EXPECT_EQ(texture->references, 0u);
    }

    CallLog log;
    RecordingDevice device{&log};
    RecordingTexture untouched{&log, "Untouched"};
    IDirect3DTexture8* out = nullptr;
};

TEST_F(TextureLoader, EveryGoodBitmapShowsItsReferencePicture) {
    const fs::path suite = BmpSuite();
    if (suite.empty()) GTEST_SKIP() << kNoSuite;
    std::ifstream table(suite / "reference.tsv");
    std::string file, reference;
    std::getline(table, file);  // heading
    unsigned checked = 0, refused = 0;
    while (table >> file >> reference) {
        if (file.rfind("g/", 0) != 0) continue;
        SCOPED_TRACE(file);
        if (kStbAlone && kRefusedByStb.count(file) != 0) {
            const size_t before = device.textures.size();
            EXPECT_EQ(Load(suite / file), D3DXERR_INVALIDDATA);
            EXPECT_EQ(out, &untouched);
            EXPECT_EQ(device.textures.size(), before);
            ++refused;
            continue;
        }
        ASSERT_EQ(Load(suite / reference), D3D_OK);
        RecordingTexture* expected = Loaded();
        ASSERT_EQ(Load(suite / file), D3D_OK);
        RecordingTexture* picture = Loaded();
        EXPECT_EQ(log.calls[log.calls.size() - 3],
                  "CreateTexture(" + std::to_string(picture->width) + "," +
                      std::to_string(picture->height) + ",1,0,22,1)");
        EXPECT_EQ(picture->format, D3DFMT_X8R8G8B8);
        EXPECT_EQ(picture->references, 1u);
        // 16-bit colours may round differently by one; a resampled reference
        // rings a little at the edges.
        EXPECT_LE(ColourDifference(*picture, *expected),
                  expected->height == picture->height ? 1 : 16);
        ++checked;
    }
    EXPECT_EQ(checked + refused, 27u);
    EXPECT_EQ(refused, kStbAlone ? kRefusedByStb.size() : 0u);
}

// stb_image alone, the Windows build's decoder, on the same suite: the good
// bitmaps it reads as their references show them, the others refused or
// decoded whole at the size their header claims.
TEST(BuiltInDecoders, ReadTheBmpSuiteAsItsReferencesShowIt) {
    const fs::path suite = BmpSuite();
    if (suite.empty()) GTEST_SKIP() << kNoSuite;
    std::ifstream table(suite / "reference.tsv");
    std::string file, reference;
    std::getline(table, file);  // heading
    unsigned checked = 0;
    while (table >> file >> reference) {
        if (file.rfind("g/", 0) != 0) continue;
        SCOPED_TRACE(file);
        Decoded expected, picture;
        if (kRefusedByStb.count(file) != 0) {
            EXPECT_FALSE(picture.Decode(ReadBytes(suite / file)));
            continue;
        }
        ASSERT_TRUE(expected.Decode(ReadBytes(suite / reference)));
        ASSERT_TRUE(picture.Decode(ReadBytes(suite / file)));
        EXPECT_FALSE(picture.image.hasAlpha);
        EXPECT_LE(ColourDifference(picture, expected), expected.height == picture.height ? 1 : 16);
        ++checked;
    }
    EXPECT_EQ(checked, 27u - kRefusedByStb.size());

    for (const char* set : {"q", "b"})
        for (const fs::directory_entry& entry : fs::directory_iterator(suite / set)) {
            SCOPED_TRACE(entry.path().string());
            const std::vector<uint8_t> bytes = ReadBytes(entry.path());
            d3dx::ImageKind kind;
            uint32_t width = 0, height = 0;
            Decoded picture;
            picture.image.width = 99;
            if (!picture.Decode(bytes)) {
                EXPECT_EQ(picture.image.width, 99u);
                continue;
            }
            ASSERT_TRUE(d3dx::ReadImageHeader(bytes.data(), bytes.size(), &kind, &width, &height));
            EXPECT_EQ(picture.width, width);
            EXPECT_EQ(picture.height, height);
            EXPECT_NE(picture.image.words, nullptr);  // stb's width * height words
        }
}

// stb_image inflates a PNG into memory whole. A header that claims more rows
// than its compressed data can hold (deflate expands at most 1032-fold) is
// refused unread; a stream that inflates far beyond its rows is refused once
// it outgrows what the picture needs, where stb alone would decode it.
TEST(BuiltInDecoders, BoundWhatACompressedPngMayAllocate) {
    std::vector<uint8_t> grey;
    const std::vector<uint8_t> zeros(64 * 64, 0);
    stbi_write_png_to_func(AppendToVector, &grey, 64, 64, 1, zeros.data(), 64);
    Decoded picture;
    ASSERT_TRUE(picture.Decode(grey));
    PutBe(grey, 16, 4096);
    PutBe(grey, 20, 4096);
    // stb's last failure, set here, shows whether the decode asked it at all.
    const uint8_t notAnImage[16] = {};
    EXPECT_EQ(stbi_load_from_memory(notAnImage, 16, nullptr, nullptr, nullptr, 4), nullptr);
    const std::string before = stbi_failure_reason();
    EXPECT_FALSE(picture.Decode(grey));
    EXPECT_EQ(stbi_failure_reason(), before);

    // 16 × 16, with a million bytes of zero rows behind its own 16.
    std::vector<uint8_t> png = PngChunk("IHDR", {0, 0, 0, 16, 0, 0, 0, 16, 8, 0, 0, 0, 0});
    std::vector<uint8_t> rows(1 << 20, 0);
    int compressedSize = 0;
    unsigned char* compressed =
        stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &compressedSize, 8);
    ASSERT_NE(compressed, nullptr);
    const std::vector<uint8_t> idat(compressed, compressed + compressedSize);
    std::free(compressed);
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.insert(png.begin(), signature.begin(), signature.end());
    for (const auto& chunk : {PngChunk("IDAT", idat), PngChunk("IEND", {})})
        png.insert(png.end(), chunk.begin(), chunk.end());
    int w = 0, h = 0, channels = 0;
    stbi_uc* unbounded =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    EXPECT_NE(unbounded, nullptr);  // stb alone takes it, at a megabyte and more
    stbi_image_free(unbounded);
    EXPECT_FALSE(picture.Decode(png));
}

// With the same pixels on every build: a fingerprint of each texture's
// texels is the one it has on Linux.
TEST_F(TextureLoader, TheRoomsOwnTexturesLoadOpaqueAtTheirSize) {
    const struct {
        const char* name;
        uint64_t fingerprint;
    } textures[] = {{"1_2.bmp", 0x2cf18ce1dd381d70u}, {"11.bmp", 0x6e2c47da23f8281bu}};
    for (const auto& texture : textures) {
        SCOPED_TRACE(texture.name);
        ASSERT_EQ(Load(fs::path(TARVISK_SOURCE_DIR) / "assets" / texture.name), D3D_OK);
        EXPECT_EQ(Loaded()->width, 256u);
        EXPECT_EQ(Loaded()->height, 256u);
        EXPECT_EQ(Loaded()->format, D3DFMT_X8R8G8B8);
        int translucent = 0;  // converted straight into the texture, alpha filled in
        for (UINT y = 0; y < 256; ++y)
            for (UINT x = 0; x < 256; ++x) translucent += (Loaded()->Pixel(x, y) >> 24) != 0xFF;
        EXPECT_EQ(translucent, 0);
        uint64_t fingerprint = 0xcbf29ce484222325u;  // FNV-1a over the texels
        for (UINT y = 0; y < 256; ++y)
            for (UINT x = 0; x < 256; ++x)
                fingerprint = (fingerprint ^ Loaded()->Pixel(x, y)) * 0x100000001b3u;
        EXPECT_EQ(fingerprint, texture.fingerprint);
    }
}

TEST_F(TextureLoader, EveryQuestionableAndBadFileIsRefusedOrDecodedSafely) {
    const fs::path suite = BmpSuite();
    if (suite.empty()) GTEST_SKIP() << kNoSuite;
    for (const char* set : {"q", "b"})
        for (const fs::directory_entry& entry : fs::directory_iterator(suite / set)) {
            SCOPED_TRACE(entry.path().string());
            const size_t before = device.textures.size();
            const HRESULT result = Load(entry.path());
            if (FAILED(result)) {
                ExpectCleanFailure(result);
                continue;
            }
            ASSERT_EQ(device.textures.size(), before + 1);
            EXPECT_EQ(out, device.textures.back());
            EXPECT_EQ(Loaded()->references, 1u);
            Loaded()->Release();
        }
    // Those refused from the header alone: claimed 3 000 000 × 2 000 000,
    // a negative width, and rows that end before the file does.
    for (const char* name : {"reallybig.bmp", "badwidth.bmp", "shortfile.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(suite / "b" / name), D3DXERR_INVALIDDATA);
        EXPECT_EQ(out, &untouched);
    }
}

TEST_F(TextureLoader, ImagesBeyondTheDeviceMaximumAreRefusedFromTheirHeaders) {
    ScratchDir dir;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,    13,
                                'I',  'H', 'D', 'R', 0,    1,    0x86, 0xA0, 0, 1, 0x86, 0xA0,
                                8,    6,   0,   0,   0,    0,    0,    0,    0};  // 100 000 × 100
                                                                                  // 000
    std::vector<uint8_t> jpeg = {
        0xFF, 0xD8, 0xFF, 0xC0, 0,    17, 8, 0xFF, 0xFF, 0xFF, 0xFF, 3,
        1,    0x11, 0,    2,    0x11, 0,  3, 0x11, 0,    0xFF, 0xD9};  // 65535²
    std::vector<uint8_t> tga(18, 0);
    tga[2] = 2;  // uncompressed true colour
    PutLe(tga, 12, 65535, 2);
    PutLe(tga, 14, 65535, 2);
    tga[16] = 32;
    std::vector<uint8_t> os2 = BmpHeader(0, 0);
    PutLe(os2, 14, 12, 4);
    PutLe(os2, 18, 65535, 2);
    PutLe(os2, 20, 65535, 2);
    PutLe(os2, 22, 1, 2);
    PutLe(os2, 24, 24, 2);

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"100000x100000.bmp", BmpHeader(100000, 100000)},
        {"top-down 100000x100000.bmp", BmpHeader(100000, -100000)},
        {"4097x1.bmp", BmpHeader(4097, 1, 4097 * 3 + 1)},
        {"1x4097.bmp", BmpHeader(1, 4097, 4 * 4097)},
        {"zero width.bmp", BmpHeader(0, 1, 4)},
        {"os2 65535x65535.bmp", os2},
        {"100000x100000.png", png},
        {"65535x65535.jpg", jpeg},
        {"65535x65535.tga", tga},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.name, c.bytes);
        const HRESULT result = Load(c.name);
        EXPECT_EQ(result, D3DXERR_INVALIDDATA);
        ExpectCleanFailure(result);
    }
    EXPECT_TRUE(log.Matching("CreateTexture").empty());

    // The largest side the device takes is still accepted.
    ASSERT_EQ(LoadBytes(BmpHeader(4096, 1, 4096 * 3)), D3D_OK);
    EXPECT_EQ(Loaded()->width, 4096u);
    EXPECT_EQ(Loaded()->height, 1u);
}

TEST_F(TextureLoader, PngJpegAndTgaKeepTheirColoursAndAlphaSelectsTheFormat) {
    // 4 × 2, one pixel half transparent when the image has alpha.
    const std::vector<uint8_t> rgba = {255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255,
                                       255, 255, 255, 255, 128, 0,   0,   0,   255, 255, 255,
                                       0,   255, 0,   255, 255, 255, 128, 128, 128, 255};
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i + 3]);
    // JPEG blurs across blocks: one colour per 8 × 8 block.
    std::vector<uint8_t> blocks(16 * 8 * 3);
    for (size_t i = 0; i < 16 * 8; ++i) {
        const bool left = (i % 16) < 8;
        blocks[i * 3 + 0] = left ? 200 : 20;
        blocks[i * 3 + 1] = left ? 40 : 180;
        blocks[i * 3 + 2] = left ? 40 : 60;
    }

    auto png = [](const std::vector<uint8_t>& pixels, int width, int channels) {
        std::vector<uint8_t> file;
        const int height = static_cast<int>(pixels.size()) / (width * channels);
        stbi_write_png_to_func(AppendToVector, &file, width, height, channels, pixels.data(),
                               width * channels);
        return file;
    };
    auto tga = [](const std::vector<uint8_t>& pixels, int width, int channels, bool rle) {
        std::vector<uint8_t> file;
        const int height = static_cast<int>(pixels.size()) / (width * channels);
        stbi_write_tga_with_rle = rle ? 1 : 0;
        stbi_write_tga_to_func(AppendToVector, &file, width, height, channels, pixels.data());
        return file;
    };
    std::vector<uint8_t> jpeg;
    stbi_write_jpg_to_func(AppendToVector, &jpeg, 16, 8, 3, blocks.data(), 95);

    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const std::vector<uint8_t>& pixels;
        int channels;
        UINT width;
        D3DFORMAT format;
        int tolerance;
    } cases[] = {
        {"png rgba", png(rgba, 4, 4), rgba, 4, 4, D3DFMT_A8R8G8B8, 0},
        {"png rgb", png(rgb, 4, 3), rgb, 3, 4, D3DFMT_X8R8G8B8, 0},
        {"tga rgba", tga(rgba, 4, 4, false), rgba, 4, 4, D3DFMT_A8R8G8B8, 0},
        {"tga rle rgb", tga(rgb, 4, 3, true), rgb, 3, 4, D3DFMT_X8R8G8B8, 0},
        {"jpeg", jpeg, blocks, 3, 16, D3DFMT_X8R8G8B8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(LoadBytes(c.file), D3D_OK);
        const RecordingTexture& texture = *Loaded();
        EXPECT_EQ(texture.format, c.format);
        ASSERT_EQ(texture.width, c.width);
        ASSERT_EQ(texture.height * c.width * c.channels, c.pixels.size());
        for (UINT y = 0; y < texture.height; ++y)
            for (UINT x = 0; x < texture.width; ++x) {
                const uint8_t* want = &c.pixels[(y * texture.width + x) * c.channels];
                const uint32_t got = texture.Pixel(x, y);
                EXPECT_NEAR(static_cast<int>((got >> 16) & 0xFF), want[0], c.tolerance);
                EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), want[1], c.tolerance);
                EXPECT_NEAR(static_cast<int>(got & 0xFF), want[2], c.tolerance);
                if (c.channels == 4) {
                    EXPECT_EQ(got >> 24, want[3]);
                }
            }
    }
}

TEST_F(TextureLoader, MissingEmptyTruncatedAndMalformedFilesAreRefused) {
    ScratchDir dir;
    fs::create_directory("folder.bmp");
    WriteBytes("empty.bmp", {});
    WriteBytes("text.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    WriteBytes("header only.bmp", BmpHeader(16, 16));
    std::vector<uint8_t> png;
    const std::vector<uint8_t> grey(64 * 64, 90);
    stbi_write_png_to_func(AppendToVector, &png, 64, 64, 1, grey.data(), 64);
    // A chunk whose length runs past the end of the file: a reader that
    // ignores short reads loops here.
    std::vector<uint8_t> pastTheEnd(png.begin(), png.begin() + 33);  // signature and IHDR
    pastTheEnd.insert(pastTheEnd.end(), {0, 0, 4, 0x45, 'p', 'H', 'Y', 's', 0, 0, 0x0B, 0x13});
    WriteBytes("chunk past the end.png", pastTheEnd);
    png.resize(png.size() / 2);
    WriteBytes("half.png", png);
    std::vector<uint8_t> noise(64 * 64 * 3), jpeg;
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    stbi_write_jpg_to_func(AppendToVector, &jpeg, 64, 64, 3, noise.data(), 90);
    jpeg.resize(jpeg.size() / 2);
    WriteBytes("half.jpg", jpeg);
    std::vector<uint8_t> bmp = BmpHeader(4, 4, 4 * 12);
    bmp.pop_back();
    WriteBytes("one byte short.bmp", bmp);
    // A Huffman table of 16 × 17 = 272 codes ahead of a good JPEG's own:
    // a table holds 256. Also behind fill bytes, where the file is no JPEG
    // by its first three bytes but is one to the fallback decoder.
    std::vector<uint8_t> good;
    stbi_write_jpg_to_func(AppendToVector, &good, 16, 8, 3, noise.data(), 90);
    std::vector<uint8_t> tooManyCodes = {0xFF, 0xD8, 0xFF, 0xC4, 0, 19, 0x00};
    tooManyCodes.insert(tooManyCodes.end(), 16, 17);
    tooManyCodes.insert(tooManyCodes.end(), good.begin() + 2, good.end());
    WriteBytes("too many codes.jpg", tooManyCodes);
    tooManyCodes.insert(tooManyCodes.begin(), {0xFF, 0xFF});
    WriteBytes("fill bytes, too many codes.jpg", tooManyCodes);
    // The scan's components naming Huffman tables that no segment defined.
    std::vector<uint8_t> undefinedTables = good;
    const uint8_t startOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(undefinedTables.begin(), undefinedTables.end(),
                                  std::begin(startOfScan), std::end(startOfScan));
    ASSERT_NE(scan, undefinedTables.end());
    for (int component = 0; component < scan[4]; ++component) scan[6 + 2 * component] = 0x33;
    WriteBytes("undefined tables.jpg", undefinedTables);
    // The frame's first component naming a quantisation table that no
    // segment defined (the writer defines slots 0 and 1), baseline and, with
    // the frame marked progressive, dequantised at the end.
    const uint8_t startOfFrame[] = {0xFF, 0xC0};
    std::vector<uint8_t> undefinedQuantiser = good;
    const auto frame = std::search(undefinedQuantiser.begin(), undefinedQuantiser.end(),
                                   std::begin(startOfFrame), std::end(startOfFrame));
    ASSERT_NE(frame, undefinedQuantiser.end());
    frame[12] = 3;  // marker 2, length 2, precision 1, size 4, count 1, id 1, sampling 1
    WriteBytes("undefined quantiser.jpg", undefinedQuantiser);
    std::vector<uint8_t> progressive = good;
    progressive[frame - undefinedQuantiser.begin() + 1] = 0xC2;
    std::vector<uint8_t> progressiveUndefined = undefinedQuantiser;
    progressiveUndefined[frame - undefinedQuantiser.begin() + 1] = 0xC2;
    WriteBytes("progressive, undefined quantiser.jpg", progressiveUndefined);
    // A TGA's header says nothing that could rule this out, but to a PNM
    // reader it is a grey picture whose width overflows as it is read.
    WriteBytes("pnm.tga", {'P', '5', '9', '9',  '9', '9',  '9',  '9', '9',  '1',
                           '9', '9', '#', 0xEE, '9', 0x9A, 0x9A, '#', 0xF2, '#'});

    for (const char* name :
         {"missing.bmp", "folder.bmp", "empty.bmp", "text.bmp", "header only.bmp", "half.png",
          "chunk past the end.png", "half.jpg", "one byte short.bmp", "too many codes.jpg",
          "fill bytes, too many codes.jpg", "undefined tables.jpg", "undefined quantiser.jpg",
          "progressive, undefined quantiser.jpg", "pnm.tga"}) {
        SCOPED_TRACE(name);
        const HRESULT result = Load(name);
        EXPECT_EQ(result, D3DXERR_INVALIDDATA);
        ExpectCleanFailure(result);
    }
    EXPECT_TRUE(log.Matching("CreateTexture").empty());
    // The decoder, on tables no segment defined, uses memory it never set:
    // it may refuse the file by luck, so the check is asked itself.
    EXPECT_FALSE(d3dx::JpegTablesSound(undefinedTables.data(), undefinedTables.size()));
    EXPECT_FALSE(d3dx::JpegTablesSound(tooManyCodes.data(), tooManyCodes.size()));
    EXPECT_FALSE(d3dx::JpegTablesSound(undefinedQuantiser.data(), undefinedQuantiser.size()));
    EXPECT_FALSE(d3dx::JpegTablesSound(progressiveUndefined.data(), progressiveUndefined.size()));
    EXPECT_TRUE(d3dx::JpegTablesSound(good.data(), good.size()));
    EXPECT_TRUE(d3dx::JpegTablesSound(progressive.data(), progressive.size()));
    const uint8_t byte = 'B';
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, &byte, 0, &out), D3DXERR_INVALIDDATA);
}

TEST_F(TextureLoader, NullArgumentsAreInvalidCalls) {
    const std::vector<uint8_t> bmp = BmpHeader(1, 1, 4);
    IDirect3DTexture8* texture = &untouched;
    EXPECT_EQ(D3DXCreateTextureFromFileA(nullptr, "any.bmp", &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, nullptr, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, "any.bmp", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, bmp.data(), 58, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, nullptr, 58, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, bmp.data(), 58, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, &untouched);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(TextureLoader, DeviceFailuresArePassedOnAndLeaveNoTexture) {
    const std::vector<uint8_t> bmp = BmpHeader(2, 2, 16);
    device.createTextureResult = D3DERR_OUTOFVIDEOMEMORY;
    EXPECT_EQ(LoadBytes(bmp), D3DERR_OUTOFVIDEOMEMORY);
    ExpectCleanFailure(D3DERR_OUTOFVIDEOMEMORY);

    device.createTextureResult = D3D_OK;
    device.textureLockResult = D3DERR_INVALIDCALL;
    EXPECT_EQ(LoadBytes(bmp), D3DERR_INVALIDCALL);
    ExpectCleanFailure(D3DERR_INVALIDCALL);
    ASSERT_EQ(device.textures.size(), 1u);
    EXPECT_EQ(log.Matching("Texture::UnlockRect").size(), 0u);
}

class TextureLoaderOnTheDevice : public device_test::DeviceTest {};

TEST_F(TextureLoaderOnTheDevice, TheTextureHoldsTheFilesPixelsWithOneReference) {
    Open(8, 8);
    const fs::path wall = fs::path(TARVISK_SOURCE_DIR) / "assets" / "1_2.bmp";
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, wall.string().c_str(), &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);

    CallLog log;
    RecordingDevice recording(&log);
    IDirect3DTexture8* expected = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(&recording, wall.string().c_str(), &expected), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    int differing = 0;
    for (UINT y = 0; y < 256; ++y)
        for (UINT x = 0; x < 256; ++x) {
            uint32_t texel;
            std::memcpy(&texel, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
            differing += (texel & 0xFFFFFF) !=
                         (static_cast<RecordingTexture*>(expected)->Pixel(x, y) & 0xFFFFFF);
        }
    texture->UnlockRect(0);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST(ImageHeader, ReportsTheKindAndSizeWithoutDecoding) {
    std::vector<uint8_t> png;
    const std::vector<uint8_t> grey(3 * 5, 0);
    stbi_write_png_to_func(AppendToVector, &png, 3, 5, 1, grey.data(), 3);
    std::vector<uint8_t> topDown = BmpHeader(7, -9);  // no pixels: only the header is read
    topDown.resize(54 + 9 * 24);

    d3dx::ImageKind kind = d3dx::ImageKind::Unknown;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(d3dx::ReadImageHeader(topDown.data(), topDown.size(), &kind, &width, &height));
    EXPECT_EQ(kind, d3dx::ImageKind::Bmp);
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 9u);
    ASSERT_TRUE(d3dx::ReadImageHeader(png.data(), png.size(), &kind, &width, &height));
    EXPECT_EQ(kind, d3dx::ImageKind::Png);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 5u);

    d3dx::DecodedImage image;
    image.width = 99;
    EXPECT_FALSE(d3dx::DecodeImage(topDown.data(), 54, &image));
    EXPECT_EQ(image.width, 99u);
}

}  // namespace
