// SPDX-License-Identifier: MIT
// The GDI backend's parts under Windows' own GDI and windows: frames drawn
// from their own memory in every back-buffer format, letterboxed; the device
// window taken over and given back; held keys released when the window
// loses the keyboard; and the program's manifest as Windows reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/backend/frame_watch.h"
#include "platform/backend/pixel_formats.h"
#include "platform/gdi/draw_frame.h"
#include "platform/gdi/full_screen_window.h"
#include "platform/gdi/held_keys.h"

namespace {

using platform::FrameImage;

constexpr uint32_t kWhite = 0x00FFFFFF;

// A 32-bit top-down DIB section in a memory DC, filled white: where a frame
// is drawn and read back.
class Target {
public:
    Target(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i) static_cast<uint32_t*>(bits_)[i] = kWhite;
    }
    ~Target() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    uint32_t At(int x, int y) const {
        GdiFlush();
        return static_cast<const uint32_t*>(bits_)[y * width_ + x] & 0x00FFFFFF;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// A frame whose rows are padded as the device pads them, each pixel a
// colour of its own.
struct Frame {
    Frame(D3DFORMAT format, int width, int height) {
        const platform::PixelFormat* f = platform::FindPixelFormat(format);
        const int pitch = (width + 15) / 16 * 16 * f->bytes;
        bytes.assign(static_cast<size_t>(pitch) * height, 0xAB);  // the padding: never drawn
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = platform::Pack(*f, Colour(x, y));
                for (int b = 0; b < f->bytes; ++b)
                    bytes[static_cast<size_t>(y) * pitch + x * f->bytes + b] =
                        static_cast<uint8_t>(pixel >> (8 * b));
            }
        image = {bytes.data(), width, height, pitch, format};
    }
    static D3DCOLOR Colour(int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(40 + x * 25) << 16 |
               static_cast<uint32_t>(30 + y * 35) << 8 | static_cast<uint32_t>(200 - 9 * (x + y));
    }
    std::vector<uint8_t> bytes;
    FrameImage image;
};

// The drawn pixel holds the colour to the precision of the format: GDI may
// widen a short channel by repeating its bits or by zeros.
void ExpectColour(uint32_t drawn, D3DCOLOR colour, D3DFORMAT format, int x, int y) {
    const platform::PixelFormat* f = platform::FindPixelFormat(format);
    const platform::ChannelBits channels[] = {f->red, f->green, f->blue};
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const uint32_t keep = (0xFFu << (8 - channels[c].bits)) & 0xFFu;
        EXPECT_EQ((drawn >> shift) & keep, (colour >> shift) & keep)
            << "format " << format << ", channel " << c << " at " << x << "," << y << ": drawn "
            << std::hex << drawn << ", colour " << colour;
    }
}

TEST(DrawFrame, EveryBackBufferFormatFromItsOwnMemory) {
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5,
                                   D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4}) {
        const Frame frame(format, 8, 6);
        Target target(8, 6);
        ASSERT_TRUE(platform::gdi::DrawFrame(target.dc(), 8, 6, frame.image)) << format;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ExpectColour(target.At(x, y), Frame::Colour(x, y), format, x, y);
    }
}

// The picture as large as fits with its shape kept, centred, scaled to the
// nearest pixel; the bars black, whatever was there before.
TEST(DrawFrame, LetterboxedWithBlackBars) {
    const struct {
        int width, height;  // of the output
        int x, y, scale;    // where the picture goes
    } cases[] = {
        {20, 6, 6, 0, 1},   // wide: bars left and right
        {8, 10, 0, 2, 1},   // tall: bars above and below
        {16, 12, 0, 0, 2},  // the same shape, twice the size
        {21, 12, 2, 0, 2},  // wide and scaled: the odd column goes right
    };
    const Frame frame(D3DFMT_X8R8G8B8, 8, 6);
    for (const auto& c : cases) {
        Target target(c.width, c.height);
        ASSERT_TRUE(platform::gdi::DrawFrame(target.dc(), c.width, c.height, frame.image));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int sx = (x - c.x) / c.scale, sy = (y - c.y) / c.scale;
                const bool inside = x >= c.x && y >= c.y && sx < 8 && sy < 6;
                EXPECT_EQ(target.At(x, y), inside ? Frame::Colour(sx, sy) & 0x00FFFFFF : 0u)
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
    }
}

TEST(DrawFrame, RefusesWhatGdiCannotTakeAndDrawsNothing) {
    const Frame good(D3DFMT_X8R8G8B8, 8, 6);
    FrameImage noPixels = good.image;
    noPixels.pixels = nullptr;
    FrameImage unknownFormat = good.image;
    unknownFormat.format = D3DFMT_A1R5G5B5;
    FrameImage shortRows = good.image;
    shortRows.pitch = 7 * 4;  // fewer pixels than the frame is wide
    FrameImage oddPitch = good.image;
    oddPitch.pitch = 8 * 4 + 2;  // not whole DWORDs
    FrameImage empty = good.image;
    empty.width = 0;
    for (const FrameImage& frame : {noPixels, unknownFormat, shortRows, oddPitch, empty}) {
        Target target(8, 6);
        EXPECT_FALSE(platform::gdi::DrawFrame(target.dc(), 8, 6, frame));
        EXPECT_EQ(target.At(0, 0), kWhite);
        EXPECT_EQ(target.At(7, 5), kWhite);
    }
}

TEST(HeldKeys, ReleasesEveryHeldKeyButEscapeOnceAndPlainKeysComeUpPlainly) {
    platform::gdi::HeldKeys keys;
    const LPARAM upPressed = 0x01480001;    // scan code 0x48, extended
    const LPARAM leftPressed = 0x014B0001;  // scan code 0x4B, extended
    keys.Observe(WM_KEYDOWN, VK_UP, upPressed);
    keys.Observe(WM_KEYDOWN, VK_UP, upPressed | 1 << 30);  // auto-repeat: still one key
    keys.Observe(WM_KEYDOWN, VK_LEFT, leftPressed);
    keys.Observe(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    keys.Observe(WM_KEYDOWN, VK_RIGHT, 0x014D0001);
    keys.Observe(WM_KEYUP, VK_RIGHT, 0xC14D0001);  // released here: nothing to make up
    keys.Observe(WM_KEYDOWN, VK_DOWN, 0x01500001);
    // Released with Alt held: it comes up plainly, as it went down.
    EXPECT_EQ(keys.Observe(WM_SYSKEYUP, VK_DOWN, 0xE1500001), static_cast<UINT>(WM_KEYUP));
    // Pressed with Alt held: a system key throughout, and never held.
    EXPECT_EQ(keys.Observe(WM_SYSKEYDOWN, VK_RIGHT, 0x214D0001), static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(keys.Observe(WM_SYSKEYUP, VK_RIGHT, 0xE14D0001), static_cast<UINT>(WM_SYSKEYUP));

    const std::vector<platform::gdi::KeyRelease> releases = keys.TakeReleases();
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].key, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(static_cast<uint32_t>(releases[0].lParam), 0xC14B0001u);  // up, was down, extended
    EXPECT_EQ(releases[1].key, static_cast<WPARAM>(VK_UP));
    EXPECT_EQ(static_cast<uint32_t>(releases[1].lParam), 0xC1480001u);
    EXPECT_TRUE(keys.TakeReleases().empty());
}

// A window of its own class whose procedure records what reaches it.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        seen().clear();
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Record;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Tarvisk GDI test window";
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "test", WS_OVERLAPPEDWINDOW, 10, 20,
                                 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClassA("Tarvisk GDI test window", GetModuleHandleA(nullptr));
    }

    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static std::vector<Seen>& seen() {
        static std::vector<Seen> messages;
        return messages;
    }
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            seen().push_back({message, wParam, lParam});
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Dispatches what is waiting; the key messages the procedure saw.
    static std::vector<Seen> Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return seen();
    }

    HWND window = nullptr;
};

TEST_F(WindowTest, TakenOverFullScreenAndGivenBackAsItWas) {
    RECT before;
    GetWindowRect(window, &before);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));

    {
        platform::gdi::FullScreenWindow fullScreen;
        ASSERT_TRUE(fullScreen.TakeOver(window, nullptr));
        EXPECT_EQ(fullScreen.Handle(), window);
        const LONG_PTR taken = GetWindowLongPtrA(window, GWL_STYLE);
        EXPECT_NE(taken & WS_POPUP, 0);
        EXPECT_EQ(taken & (WS_CAPTION | WS_THICKFRAME), 0);
        EXPECT_EQ(taken & WS_VISIBLE, 0);  // hidden it was, hidden it stays
        EXPECT_NE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_TRUE(EqualRect(&rect, &monitor.rcMonitor));
        GetClientRect(window, &rect);  // no frame: the client area is the monitor
        EXPECT_EQ(rect.right, monitor.rcMonitor.right - monitor.rcMonitor.left);
        EXPECT_EQ(rect.bottom, monitor.rcMonitor.bottom - monitor.rcMonitor.top);

        std::string why;
        platform::gdi::FullScreenWindow second;
        EXPECT_FALSE(second.TakeOver(window, &why));  // one device window at a time
        EXPECT_FALSE(why.empty());
    }  // given back when it goes

    RECT after;
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&after, &before));
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), style);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE), exStyle);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Record));
}

// Under the system's runtime, which shapes the window itself, only the keys
// are watched: style, place and z-order stay the runtime's, through a loss
// of the keyboard too, and the held arrows still come up.
TEST_F(WindowTest, TakenAsItIsOnlyTheKeysAreWatched) {
    RECT before;
    GetWindowRect(window, &before);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    {
        platform::gdi::FullScreenWindow keys;
        ASSERT_TRUE(keys.WatchKeys(window, nullptr));
        SendMessageA(window, WM_KEYDOWN, VK_UP, 0x01480001);
        SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
        SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
        const std::vector<Seen> messages = Pump();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().message, static_cast<UINT>(WM_KEYUP));
        EXPECT_EQ(messages.back().wParam, static_cast<WPARAM>(VK_UP));
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_TRUE(EqualRect(&rect, &before));
        EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), style);
        EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE), exStyle);
    }
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&after, &before));
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), style);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE), exStyle);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Record));
}

// A demo that plays the arrows: the keyboard's (with a scan code) are left
// out, its own (posted without one) and every other key go on, on our
// device's window and on the system runtime's alike.
class PlayingDemo final : public platform::FrameWatcher {
public:
    PlayingDemo() { platform::SetFrameWatcher(this); }
    ~PlayingDemo() override { platform::SetFrameWatcher(nullptr); }
    void PresentationOpened(HWND) override {}
    void FramePresented() override {}
    bool ArrowKeysPlayed() const override { return true; }
};

TEST_F(WindowTest, WhileADemoPlaysTheKeyboardsArrowsAreLeftOut) {
    for (const bool keysOnly : {false, true}) {
        seen().clear();
        PlayingDemo demo;
        platform::gdi::FullScreenWindow taken;
        ASSERT_TRUE(keysOnly ? taken.WatchKeys(window, nullptr) : taken.TakeOver(window, nullptr));
        SendMessageA(window, WM_KEYDOWN, VK_UP, 0x01480001);    // the keyboard's Up
        SendMessageA(window, WM_KEYDOWN, VK_LEFT, 0x00000001);  // the demo's Left
        SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
        SendMessageA(window, WM_KEYUP, VK_UP, 0xC1480001);
        const std::vector<Seen> messages = Pump();
        ASSERT_EQ(messages.size(), 2u) << keysOnly;
        EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(VK_LEFT)) << keysOnly;
        EXPECT_EQ(messages[1].wParam, static_cast<WPARAM>(VK_SPACE)) << keysOnly;
    }
}

TEST_F(WindowTest, NoWindowIsTakenOver) {
    platform::gdi::FullScreenWindow fullScreen;
    std::string why;
    EXPECT_FALSE(fullScreen.TakeOver(nullptr, &why));
    EXPECT_FALSE(why.empty());
    DestroyWindow(window);
    EXPECT_FALSE(fullScreen.TakeOver(window, &why));
    EXPECT_EQ(fullScreen.Handle(), nullptr);
}

// The keys reach the window procedure as before; when the window loses the
// keyboard (its focus, or the whole program's activation), the held arrows
// come up, Escape does not.
TEST_F(WindowTest, HeldKeysComeUpWhenTheKeyboardGoes) {
    for (const UINT loss : {WM_KILLFOCUS, WM_ACTIVATEAPP}) {
        seen().clear();
        platform::gdi::FullScreenWindow fullScreen;
        ASSERT_TRUE(fullScreen.TakeOver(window, nullptr));
        SendMessageA(window, WM_KEYDOWN, VK_UP, 0x01480001);
        SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        SendMessageA(window, loss, 0, 0);
        SendMessageA(window, loss, 0, 0);  // a second loss has nothing more to release

        const std::vector<Seen> messages = Pump();
        ASSERT_EQ(messages.size(), 3u) << loss;
        EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(messages[2].message, static_cast<UINT>(WM_KEYUP));
        EXPECT_EQ(messages[2].wParam, static_cast<WPARAM>(VK_UP));
        EXPECT_EQ(static_cast<uint32_t>(messages[2].lParam), 0xC1480001u);
    }
}

TEST_F(WindowTest, APlainKeyReleasedWithAltHeldComesUpPlainly) {
    platform::gdi::FullScreenWindow fullScreen;
    ASSERT_TRUE(fullScreen.TakeOver(window, nullptr));
    SendMessageA(window, WM_KEYDOWN, VK_UP, 0x01480001);
    SendMessageA(window, WM_SYSKEYUP, VK_UP, 0xE1480001);
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[1].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(seen()[1].wParam, static_cast<WPARAM>(VK_UP));
    EXPECT_EQ(static_cast<uint32_t>(seen()[1].lParam), 0xC1480001u);
}

// What may take the window's picture away is noted once: the next frame is
// drawn even when it is unchanged.
TEST_F(WindowTest, APaintOrAResizeAsksForTheNextPictureOnce) {
    platform::gdi::FullScreenWindow fullScreen;
    ASSERT_TRUE(fullScreen.TakeOver(window, nullptr));
    fullScreen.TakeRepaint();  // taking over resized it
    EXPECT_FALSE(fullScreen.TakeRepaint());
    for (const UINT message : {WM_PAINT, WM_ERASEBKGND, WM_SIZE, WM_DISPLAYCHANGE}) {
        SendMessageA(window, message, 0, 0);
        EXPECT_TRUE(fullScreen.TakeRepaint()) << message;
        EXPECT_FALSE(fullScreen.TakeRepaint()) << message;
    }
}

TEST_F(WindowTest, DestroyedWhileTakenOver) {
    platform::gdi::FullScreenWindow fullScreen;
    ASSERT_TRUE(fullScreen.TakeOver(window, nullptr));
    SendMessageA(window, WM_KEYDOWN, VK_LEFT, 0x014B0001);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(fullScreen.Handle(), nullptr);
    fullScreen.Restore();  // nothing left to give back
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYUP, WM_KEYUP, PM_REMOVE));
}

// As a window: overlapped, a client area of 800 x 600, not topmost. Alt+Enter
// switches to full screen and back to the same place without reaching the
// window procedure; F12 asks for the picture and goes on to it.
TEST_F(WindowTest, AWindowAltEnterSwitchesAndF12GoesOn) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
    platform::gdi::FullScreenWindow taken;
    int pictures = 0;
    taken.OnScreenshotKey([&pictures] { ++pictures; });
    ASSERT_TRUE(taken.TakeOver(window, nullptr, false));
    const auto expectWindow = [&] {
        EXPECT_FALSE(taken.FullScreen());
        const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
        EXPECT_EQ(style & WS_POPUP, 0);
        EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 600);
    };
    expectWindow();
    RECT placed;
    GetWindowRect(window, &placed);

    const LPARAM altEnter = 0x201C0001;  // Alt held, scan code 0x1C
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, altEnter);
    EXPECT_TRUE(taken.FullScreen());
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_TRUE(EqualRect(&rect, &monitor.rcMonitor));
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, altEnter | 0x40000000);  // held: once
    EXPECT_TRUE(taken.FullScreen());
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, altEnter);
    expectWindow();
    GetWindowRect(window, &rect);
    EXPECT_TRUE(EqualRect(&rect, &placed));

    SendMessageA(window, WM_KEYDOWN, VK_F12, 0x00580001);
    EXPECT_EQ(pictures, 1);
    ASSERT_EQ(seen().size(), 1u);  // F12 alone of the keys reached the procedure
    EXPECT_EQ(seen()[0].wParam, static_cast<WPARAM>(VK_F12));
}

// The manifest linked into this test is the program's, as Windows reads it
// at the start. (Wine makes every program DPI aware whatever its manifest
// says, so what counts is the setting, not the awareness Wine reports.)
TEST(Manifest, PerMonitorDpiAwareOnWindows10And11) {
    const struct {
        const wchar_t* schema;
        const wchar_t* name;
        const wchar_t* value;
    } settings[] = {
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
         L"PerMonitorV2, PerMonitor"},
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
    };
    for (const auto& setting : settings) {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        ASSERT_TRUE(QueryActCtxSettingsW(0, nullptr, setting.schema, setting.name, value,
                                         std::size(value), &written))
            << "no " << setting.name << " in the manifest";
        EXPECT_STREQ(value, setting.value);
    }

    // The supported systems, Windows 10 and 11 among them. Found by their
    // bytes: the record's layout has grown between versions of Windows.
    alignas(8) unsigned char info[1024];
    SIZE_T size = 0;
    ASSERT_TRUE(QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, info,
                             sizeof info, &size));
    EXPECT_EQ(
        reinterpret_cast<const ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION*>(info)->ElementCount,
        4u);
    const GUID windows10 = {
        0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&windows10);
    EXPECT_NE(std::search(info, info + size, bytes, bytes + sizeof windows10), info + size);
}

}  // namespace
