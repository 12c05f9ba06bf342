// SPDX-License-Identifier: MIT
#include "platform/gdi/draw_frame.h"

#include "platform/backend/letterbox.h"
#include "platform/backend/pixel_formats.h"

namespace platform::gdi {
namespace {

// BITMAPINFO with room for the three channel masks of BI_BITFIELDS.
struct DibHeader {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

DWORD Mask(ChannelBits channel) { return ((1u << channel.bits) - 1) << channel.shift; }

// GDI's own layout for 24 and 32 bits: blue in the low byte, then green and
// red (a 32-bit DIB's top byte is never read).
bool IsGdiOrder(const PixelFormat& format) {
    return format.red.bits == 8 && format.red.shift == 16 && format.green.bits == 8 &&
           format.green.shift == 8 && format.blue.bits == 8 && format.blue.shift == 0;
}

bool Describe(const FrameImage& frame, DibHeader* dib) {
    const PixelFormat* format = FindPixelFormat(frame.format);
    if (format == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
        return false;
    // A DIB's rows are a whole number of pixels and of DWORDs long: the
    // buffer's padded rows are described as a wider DIB of which only the
    // frame's width is drawn.
    const int bytes = format->bytes;
    if (frame.pitch % 4 != 0 || frame.pitch % bytes != 0 || frame.pitch / bytes < frame.width)
        return false;
    if (bytes != 2 && !IsGdiOrder(*format)) return false;

    *dib = DibHeader{};
    dib->header.biSize = sizeof dib->header;
    dib->header.biWidth = frame.pitch / bytes;
    dib->header.biHeight = -frame.height;  // top-down, like the back buffer
    dib->header.biPlanes = 1;
    dib->header.biBitCount = static_cast<WORD>(8 * bytes);
    dib->header.biCompression = BI_RGB;
    if (bytes == 2) {
        dib->header.biCompression = BI_BITFIELDS;
        dib->masks[0] = Mask(format->red);
        dib->masks[1] = Mask(format->green);
        dib->masks[2] = Mask(format->blue);
    }
    return true;
}

void Blacken(HDC dc, int x, int y, int width, int height) {
    if (width > 0 && height > 0) PatBlt(dc, x, y, width, height, BLACKNESS);
}

}  // namespace

bool DrawFrame(HDC dc, int width, int height, const FrameImage& frame) {
    DibHeader dib;
    if (!Describe(frame, &dib)) return false;
    const PixelBox box = Letterbox(width, height, frame.width, frame.height);
    // Only the bars are blackened: the picture covers the rest, so nothing
    // flickers between two frames.
    Blacken(dc, 0, 0, width, box.y);
    Blacken(dc, 0, box.y + box.height, width, height - box.y - box.height);
    Blacken(dc, 0, box.y, box.x, box.height);
    Blacken(dc, box.x + box.width, box.y, width - box.x - box.width, box.height);
    // Nearest pixel: a whole frame's worth of filtering would cost more than
    // drawing it.
    SetStretchBltMode(dc, COLORONCOLOR);
    return StretchDIBits(dc, box.x, box.y, box.width, box.height, 0, 0, frame.width, frame.height,
                         frame.pixels, reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS,
                         SRCCOPY) != 0;
}

}  // namespace platform::gdi
