// SPDX-License-Identifier: MIT
// The picture on both presentation paths: where the letterbox goes in
// outputs of every shape, and the scaled pixels of the window-surface path
// (our scaler) and of the renderer path (SDL's renderer, here its software
// one drawing into a surface) against one reference scaling.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/changed_rows.h"
#include "platform/sdl/renderer_painter.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/surface_painter.h"

namespace {

using platform::ColumnSpan;
using platform::FrameImage;
using platform::sdl::Letterbox;
using platform::sdl::RendererPainter;
using platform::sdl::RowBands;
using platform::sdl::Scaler;
using platform::sdl::SurfacePainter;

struct Size {
    int width, height;
};

// The sizes of the tests: common screens, the device's own size, one
// smaller, a portrait screen, a high-DPI output twice the window size, one
// whose picture is no multiple of eight wide, and 4K.
const struct {
    Size output;
    SDL_Rect picture;
} kOutputs[] = {
    {{1280, 1024}, {0, 32, 1280, 960}},   {{1920, 1080}, {240, 0, 1440, 1080}},
    {{1366, 768}, {171, 0, 1024, 768}},   {{800, 600}, {0, 0, 800, 600}},
    {{640, 480}, {0, 0, 640, 480}},       {{1080, 1920}, {0, 555, 1080, 810}},
    {{2560, 2048}, {0, 64, 2560, 1920}},  {{1000, 700}, {33, 0, 933, 700}},
    {{3840, 2160}, {480, 0, 2880, 2160}},
};

TEST(SdlLetterbox, LargestCentredPictureOfTheFramesShape) {
    for (const auto& c : kOutputs) {
        const SDL_Rect got = Letterbox(c.output.width, c.output.height, 800, 600);
        EXPECT_TRUE(got.x == c.picture.x && got.y == c.picture.y && got.w == c.picture.w &&
                    got.h == c.picture.h)
            << c.output.width << "x" << c.output.height << ": " << got.x << "," << got.y << " "
            << got.w << "x" << got.h;
    }
    // Nothing to scale, or nowhere to put it: the whole output, never negative.
    const SDL_Rect empty = Letterbox(640, 480, 0, 600);
    EXPECT_TRUE(empty.x == 0 && empty.y == 0 && empty.w == 640 && empty.h == 480);
    const SDL_Rect none = Letterbox(-5, 0, 800, 600);
    EXPECT_TRUE(none.w == 0 && none.h == 0);
}

// A frame whose every pixel differs from its neighbours.
struct TestFrame {
    TestFrame(int width, int height, int padding = 3) : width(width), height(height) {
        pitchPixels = width + padding;
        pixels.resize(static_cast<size_t>(pitchPixels) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) At(x, y) = 0x00010203u * (x + 1) ^ 0x00F00F00u * y;
    }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * pitchPixels + x]; }
    FrameImage Image() const {
        return {pixels.data(), width, height, pitchPixels * 4, D3DFMT_X8R8G8B8};
    }
    int width, height, pitchPixels;
    std::vector<uint32_t> pixels;
};

// The reference: the source pixel under the centre of each output pixel,
// worked out in double precision.
struct Source {
    int x, y;
};
Source ReferenceSource(const TestFrame& frame, const SDL_Rect& picture, int x, int y) {
    return {static_cast<int>((x - picture.x + 0.5) * frame.width / picture.w),
            static_cast<int>((y - picture.y + 0.5) * frame.height / picture.h)};
}

uint32_t Pixel(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0x00FFFFFFu;
}

// Whether the pixel is the source pixel at `at` or, with `slack`, beside it.
bool FromSource(TestFrame& frame, Source at, int slack, uint32_t pixel) {
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
            const int x = at.x + dx, y = at.y + dy;
            if (x >= 0 && y >= 0 && x < frame.width && y < frame.height &&
                (frame.At(x, y) & 0x00FFFFFFu) == pixel)
                return true;
        }
    return false;
}

// Every pixel of the surface: the reference inside the picture, black
// outside. `slack` 1 lets a pixel come from a source beside the reference's,
// for SDL's software renderer, which steps through the source in 16.16 fixed
// point where a GPU samples at each pixel's centre.
::testing::AssertionResult ShowsLetterboxed(const SDL_Surface* surface, TestFrame& frame,
                                            int slack = 0) {
    const SDL_Rect picture = Letterbox(surface->w, surface->h, frame.width, frame.height);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const bool inside = x >= picture.x && x < picture.x + picture.w && y >= picture.y &&
                                y < picture.y + picture.h;
            const uint32_t pixel = Pixel(surface, x, y);
            if (inside ? !FromSource(frame, ReferenceSource(frame, picture, x, y), slack, pixel)
                       : pixel != 0)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " of " << surface->w << "x" << surface->h
                       << " is " << std::hex << pixel
                       << (inside ? ", not the reference's" : ", not black");
        }
    return ::testing::AssertionSuccess();
}

SDL_Surface* MakeSurface(Size size, Uint32 format = SDL_PIXELFORMAT_RGB888) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, format);
    if (surface != nullptr) SDL_FillRect(surface, nullptr, 0x00ABCDEF);  // not black
    return surface;
}

TEST(Scaler, BothWidthsMatchTheReferenceUpAndDown) {
    // Up and down, from the device's frame and from one narrower than a load.
    const struct {
        Size source, target;
    } cases[] = {{{800, 600}, {1280, 960}},  {{800, 600}, {933, 700}}, {{800, 600}, {640, 480}},
                 {{800, 600}, {2880, 2160}}, {{7, 5}, {37, 29}},       {{800, 600}, {13, 3}}};
    // Rows 32-byte aligned (stored past the caches with AVX2) and not.
    for (const auto& c : cases)
        for (const bool wide : {false, true})
            for (const bool aligned : {false, true}) {
                if (wide && !Scaler::CanScaleWide()) continue;
                SCOPED_TRACE(::testing::Message()
                             << c.source.width << "x" << c.source.height << " to " << c.target.width
                             << "x" << c.target.height << (wide ? " (AVX2)" : "")
                             << (aligned ? " aligned" : ""));
                TestFrame frame(c.source.width, c.source.height);
                const int pitch = aligned ? (c.target.width + 15) / 8 * 8 : c.target.width + 5;
                std::vector<uint32_t> storage(static_cast<size_t>(pitch) * c.target.height + 8,
                                              0xDEAD);
                uint32_t* target = storage.data();
                while (reinterpret_cast<uintptr_t>(target) % 32 != (aligned ? 0 : 4)) ++target;
                Scaler scaler(wide);
                scaler.Scale(frame.pixels.data(), frame.pitchPixels * 4, frame.width, frame.height,
                             target, pitch * 4, c.target.width, c.target.height);
                const SDL_Rect whole{0, 0, c.target.width, c.target.height};
                int wrong = 0;
                for (int y = 0; y < c.target.height; ++y) {
                    for (int x = 0; x < c.target.width; ++x)
                        wrong += !FromSource(frame, ReferenceSource(frame, whole, x, y), 0,
                                             target[y * pitch + x] & 0xFFFFFF);
                    for (int x = c.target.width; x < pitch; ++x)
                        wrong += target[y * pitch + x] != 0xDEAD;
                }
                EXPECT_EQ(wrong, 0);
            }
}

TEST(SurfacePainter, PaintsTheLetterboxAndFillsTheBarsOncePerSurface) {
    for (const auto& c : kOutputs) {
        SCOPED_TRACE(::testing::Message() << c.output.width << "x" << c.output.height);
        SDL_Surface* surface = MakeSurface(c.output);
        ASSERT_NE(surface, nullptr);
        TestFrame frame(800, 600);
        SurfacePainter painter;
        SDL_Rect shown = painter.Paint(surface, frame.Image());
        EXPECT_TRUE(shown.x == 0 && shown.y == 0 && shown.w == surface->w && shown.h == surface->h)
            << "a fresh surface is shown whole";
        EXPECT_TRUE(ShowsLetterboxed(surface, frame));

        // Later frames write only the picture, a mark left in a bar stays,
        // and show the picture's rows whole.
        const bool bars = c.picture.w < c.output.width || c.picture.h < c.output.height;
        if (bars) static_cast<uint32_t*>(surface->pixels)[0] = 0x123456;
        frame.At(400, 300) = 0x00FFFFFF;
        shown = painter.Paint(surface, frame.Image());
        EXPECT_TRUE(shown.x == 0 && shown.y == c.picture.y && shown.w == c.output.width &&
                    shown.h == c.picture.h);
        if (bars) {
            EXPECT_EQ(Pixel(surface, 0, 0), 0x123456u);
        }
        painter.Forget();  // resized, replaced or exposed: the bars are filled again
        shown = painter.Paint(surface, frame.Image());
        EXPECT_EQ(shown.w, surface->w);
        EXPECT_TRUE(ShowsLetterboxed(surface, frame));
        SDL_FreeSurface(surface);
    }
}

// A frame that differs from `frame` in every pixel.
TestFrame Repainted(const TestFrame& frame) {
    TestFrame next = frame;
    for (int y = 0; y < next.height; ++y)
        for (int x = 0; x < next.width; ++x) next.At(x, y) ^= 0x00808080u;
    return next;
}

// What a window shows after `shown` and then the rows [top, bottom) of `next`.
TestFrame WithRows(const TestFrame& shown, TestFrame next, int top, int bottom) {
    TestFrame seen = shown;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < seen.width; ++x) seen.At(x, y) = next.At(x, y);
    return seen;
}

// Once the window shows a frame, the next is painted and shown in the rows
// it says changed alone, and not at all when it says it is unchanged; a
// forgotten surface, or a frame that was not shown, is painted whole.
TEST(SurfacePainter, ShowsOnlyTheRowsThatChangedSinceTheFrameShown) {
    const Size output{1280, 1024};  // the picture: 1280 × 960 at y = 32
    SDL_Surface* surface = MakeSurface(output);
    ASSERT_NE(surface, nullptr);
    TestFrame first(800, 600);
    SurfacePainter painter;
    painter.Paint(surface, first.Image());
    painter.Shown();

    // Rows 100 to 199 changed: the output rows whose centres fall in them.
    TestFrame second = Repainted(first);
    FrameImage image = second.Image();
    image.changedTop = 100;
    image.changedBottom = 200;
    SDL_Rect shown = painter.Paint(surface, image);
    EXPECT_TRUE(shown.x == 0 && shown.y == 32 + 160 && shown.w == 1280 && shown.h == 160)
        << shown.x << "," << shown.y << " " << shown.w << "x" << shown.h;
    TestFrame seen = WithRows(first, second, 100, 200);
    EXPECT_TRUE(ShowsLetterboxed(surface, seen));

    painter.Shown();
    image.unchanged = true;
    image.changedBottom = 0;
    EXPECT_TRUE(painter.Shows(surface, image));
    image.unchanged = false;
    EXPECT_FALSE(painter.Shows(surface, image));
    EXPECT_EQ(painter.Paint(surface, image).h, 0);  // nothing changed, nothing to send

    // Not shown (the last paint never reached the screen), then forgotten:
    // each time the whole picture.
    image.changedTop = image.changedBottom = 0;
    shown = painter.Paint(surface, image);
    EXPECT_EQ(shown.h, 960);
    EXPECT_TRUE(ShowsLetterboxed(surface, second));
    painter.Shown();
    painter.Forget();
    image.unchanged = true;
    EXPECT_FALSE(painter.Shows(surface, image));
    EXPECT_EQ(painter.Paint(surface, image).h, surface->h);
    SDL_FreeSurface(surface);
}

// Each changed row in exactly one band of whole rows, and the unchanged rows
// between two changed ones in the band where another request would cost
// more than copying them.
TEST(ChangedRows, BandsJoinChangedRowsWhereThatIsCheaper) {
    const struct {
        const char* name;
        std::vector<uint8_t> changed;
        int width, requestPixels;
        std::vector<SDL_Rect> expected;
    } cases[] = {
        {"nothing changed", {0, 0, 0}, 1280, 2048, {}},
        {"one row", {0, 1, 0}, 1280, 2048, {{0, 1, 1280, 1}}},
        {"the whole frame", {1, 1, 1, 1}, 1280, 0, {{0, 0, 1280, 4}}},
        {"two regions far apart",
         {1, 1, 0, 0, 0, 0, 1, 1},
         1280,
         2048,
         {{0, 0, 1280, 2}, {0, 6, 1280, 2}}},
        {"two regions, the unchanged row between them sent",
         {1, 0, 1},
         1280,
         2048,
         {{0, 0, 1280, 3}}},
        {"... apart on a wide screen", {1, 0, 1}, 3840, 2048, {{0, 0, 3840, 1}, {0, 2, 3840, 1}}},
        {"... and where a request is free", {1, 0, 1}, 1280, 0, {{0, 0, 1280, 1}, {0, 2, 1280, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SDL_Rect> got = RowBands(c.changed, c.width, c.requestPixels);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].x == c.expected[i].x && got[i].y == c.expected[i].y &&
                        got[i].w == c.expected[i].w && got[i].h == c.expected[i].h)
                << i << ": " << got[i].x << "," << got[i].y << " " << got[i].w << "x" << got[i].h;
        for (int y = 0; y < static_cast<int>(c.changed.size()); ++y) {
            if (c.changed[y] == 0) continue;
            int covering = 0;
            for (const SDL_Rect& r : got) covering += y >= r.y && y < r.y + r.h;
            EXPECT_EQ(covering, 1) << "row " << y;
        }
    }
}

// Within the rows that changed, only the columns the frame says changed are
// written, and the rows are sent whole, bars and all, each changed row once
// and no other; the window's picture is the whole new frame's, scaled up
// (rows 32-byte aligned and not) and down.
TEST(SurfacePainter, WritesTheChangedPartsOfRowsAndSendsTheRowsWhole) {
    for (const Size output :
         {Size{1920, 1080}, Size{1366, 768}, Size{800, 480}, Size{1280, 1024}}) {
        SCOPED_TRACE(::testing::Message() << output.width << "x" << output.height);
        SDL_Surface* surface = MakeSurface(output);
        ASSERT_NE(surface, nullptr);
        const SDL_Rect picture = Letterbox(output.width, output.height, 800, 600);
        Scaler rows;
        rows.Prepare(800, 600, picture.w, picture.h);
        TestFrame first(800, 600);
        SurfacePainter painter;
        painter.Paint(surface, first.Image());
        painter.Shown();

        // A block in rows 100 to 199, a pixel at the right edge of row 250;
        // rows 200 to 249 changed nothing.
        TestFrame second = first;
        for (int y = 100; y < 200; ++y)
            for (int x = 300; x < 340; ++x) second.At(x, y) ^= 0x00808080u;
        second.At(799, 250) ^= 0x00808080u;
        std::vector<ColumnSpan> columns(600);
        for (int y = 100; y < 200; ++y) columns[y] = {300, 340};
        columns[250] = {799, 800};
        FrameImage image = second.Image();
        image.changedTop = 100;
        image.changedBottom = 251;
        image.changedColumns = columns.data();
        // A mark left of the block in a changed row: not written over.
        int marked = 0;
        while (rows.SourceRow(marked) != 150) ++marked;
        auto* mark = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                 (picture.y + marked) * surface->pitch) +
                     picture.x;
        const uint32_t underMark = *mark;
        *mark = 0x00123456u;
        const SDL_Rect shown = painter.Paint(surface, image);
        EXPECT_EQ(Pixel(surface, picture.x, picture.y + marked), 0x123456u);
        *mark = underMark;
        EXPECT_TRUE(ShowsLetterboxed(surface, second));
        EXPECT_TRUE(shown.x == 0 && shown.w == output.width);
        EXPECT_LT(painter.Written(), static_cast<long long>(picture.w) * picture.h / 10);
        std::vector<int> sent(output.height);
        for (const SDL_Rect& part : painter.Parts()) {
            EXPECT_TRUE(part.x == 0 && part.w == output.width && part.y >= shown.y &&
                        part.y + part.h <= shown.y + shown.h);
            for (int y = part.y; y < part.y + part.h; ++y) ++sent[y];
        }
        for (int y = 0; y < output.height; ++y) {
            const int source =
                y >= picture.y && y < picture.y + picture.h ? rows.SourceRow(y - picture.y) : -1;
            const bool changed = (source >= 100 && source < 200) || source == 250;
            EXPECT_EQ(sent[y], changed ? 1 : 0) << "row " << y;
        }
        painter.Shown();

        // The frame after changes back part of the block: the window again
        // shows it whole.
        TestFrame third = second;
        for (int y = 150; y < 160; ++y)
            for (int x = 310; x < 320; ++x) third.At(x, y) = first.At(x, y);
        for (int y = 150; y < 160; ++y) columns[y] = {310, 320};
        image = third.Image();
        image.changedTop = 150;
        image.changedBottom = 160;
        image.changedColumns = columns.data();
        painter.Paint(surface, image);
        EXPECT_TRUE(ShowsLetterboxed(surface, third));
        SDL_FreeSurface(surface);
    }
}

TEST(SurfacePainter, OtherFramesAreUnpackedOtherSurfacesRefused) {
    // A 16-bit frame: its colours widened as the backend's conversion does.
    const uint16_t pixels[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};  // red, green, blue, white
    const FrameImage frame{pixels, 2, 2, 4, D3DFMT_R5G6B5};
    SDL_Surface* surface = MakeSurface({4, 2});
    ASSERT_NE(surface, nullptr);
    SurfacePainter painter;
    EXPECT_GT(painter.Paint(surface, frame).w, 0);
    EXPECT_EQ(Pixel(surface, 0, 0), 0x000000u);  // bar
    EXPECT_EQ(Pixel(surface, 1, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(surface, 2, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(surface, 1, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(surface, 2, 1), 0xFFFFFFu);
    SDL_FreeSurface(surface);

    for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR888}) {
        SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, format);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(SurfacePainter::Supports(other));
        EXPECT_EQ(painter.Paint(other, frame).w, 0);
        SDL_FreeSurface(other);
    }
    EXPECT_FALSE(SurfacePainter::Supports(nullptr));
    EXPECT_EQ(painter.Paint(nullptr, frame).w, 0);
    TestFrame good(8, 6);
    FrameImage empty = good.Image();
    empty.pixels = nullptr;
    SDL_Surface* target = MakeSurface({8, 6});
    EXPECT_EQ(painter.Paint(target, empty).w, 0);
    SDL_FreeSurface(target);
}

TEST(RendererPainter, SdlsRendererScalesAsTheReference) {
    for (const auto& c : kOutputs) {
        if (c.output.width * c.output.height > 2560 * 2048) continue;  // 4K: the scaler's own test
        SCOPED_TRACE(::testing::Message() << c.output.width << "x" << c.output.height);
        SDL_Surface* surface = MakeSurface(c.output);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        TestFrame frame(800, 600);
        RendererPainter painter;
        ASSERT_TRUE(painter.Paint(renderer, frame.Image()));
        SDL_RenderPresent(renderer);
        EXPECT_TRUE(ShowsLetterboxed(surface, frame, 1));
        painter.Release();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

// The renderer's texture takes the changed rows alone once it holds the
// frame presented before.
TEST(RendererPainter, UploadsOnlyTheRowsThatChanged) {
    SDL_Surface* surface = MakeSurface({800, 600});
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    TestFrame first(800, 600);
    RendererPainter painter;
    ASSERT_TRUE(painter.Paint(renderer, first.Image()));
    SDL_RenderPresent(renderer);
    painter.Shown();

    TestFrame second = Repainted(first);
    FrameImage image = second.Image();
    image.changedTop = 100;
    image.changedBottom = 200;
    ASSERT_TRUE(painter.Paint(renderer, image));
    SDL_RenderPresent(renderer);
    TestFrame seen = WithRows(first, second, 100, 200);
    EXPECT_TRUE(ShowsLetterboxed(surface, seen));
    painter.Shown();
    image.unchanged = true;
    EXPECT_TRUE(painter.Shows(renderer, image));
    painter.Forget();
    EXPECT_FALSE(painter.Shows(renderer, image));
    painter.Release();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
