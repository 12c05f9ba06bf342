// SPDX-License-Identifier: MIT
// The program's demo settings, linked into tarvisk only: TARVISK_RECORD=FILE
// records the walk, TARVISK_PLAY=FILE plays one in place of the keyboard's
// arrow keys (Escape and Alt+F4 still end the run), TARVISK_PLAY_LOOP=1
// starts it again from the first view after its last frame. Set up as the
// program loads, before WinMain: a demo that cannot be played ends the run
// with one line and exit code 2 before anything has started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/application.h"
#include "platform/backend/frame_watch.h"
#include "platform/demo/demo_file.h"
#include "platform/demo/demo_writer.h"
#if !defined(_WIN32)
#include "platform/seams/input.h"
#endif

namespace platform::demo {
namespace {

constexpr WPARAM kKeyOfFlag[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};

uint8_t HeldFlags(const Application& app) {
    return static_cast<uint8_t>((app.keyUp ? kUp : 0) | (app.keyDown ? kDown : 0) |
                                (app.keyLeft ? kLeft : 0) | (app.keyRight ? kRight : 0));
}

// Played keys carry no scan code, which the keyboard's always have: that is
// how the Windows backend tells them apart.
void PostKey(HWND window, UINT message, WPARAM key) {
    const LPARAM lParam = message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001u) : 1;
#if defined(_WIN32)
    PostMessageA(window, message, key, lParam);
#else
    PostInputMessage(window, message, key, lParam);
#endif
}

class Session final : public FrameWatcher {
public:
    Session() {
        const char* record = std::getenv("TARVISK_RECORD");
        const char* play = std::getenv("TARVISK_PLAY");
        const char* loop = std::getenv("TARVISK_PLAY_LOOP");
        if (play != nullptr && *play != '\0') {
            std::string error;
            if (!ReadDemoFile(play, &demo_, &error)) {
                std::fprintf(stderr, "tarvisk: TARVISK_PLAY: %s: %s\n", play, error.c_str());
                std::exit(2);
            }
            playing_ = true;
            looping_ = loop != nullptr && std::strcmp(loop, "1") == 0;
            std::fprintf(stderr, "tarvisk: playing the demo %s: %zu frames%s\n", play,
                         demo_.keys.size(), looping_ ? ", looped" : "");
        }
        if (record != nullptr && *record != '\0') writer_.Open(record);
        if (playing_ || writer_.Recording()) SetFrameWatcher(this);
    }
    ~Session() override {
        SetFrameWatcher(nullptr);
        writer_.Finish();
    }

    void PresentationOpened(HWND window) override {
        window_ = window;
        if (playing_) PlayFrame(0);
    }

    void FramePresented() override {
        if (g_app == nullptr) return;
        writer_.Frame(HeldFlags(*g_app), BitsOf(g_app->view.m));
        if (!playing_ || ended_) return;
        ++played_;
        if (played_ == demo_.keys.size() && looping_) {
            Restart();
            played_ = 0;
        }
        PlayFrame(played_);
    }

    bool ArrowKeysPlayed() const override { return playing_; }

private:
    // Sends the key changes that bring the held keys to those of the demo's
    // frame `index` (from 0); past its last frame, the releases and Escape.
    void PlayFrame(size_t index) {
        const bool over = index >= demo_.keys.size();
        const uint8_t wanted = over ? 0 : demo_.keys[index];
        for (int i = 0; i < 4; ++i) {
            const uint8_t bit = static_cast<uint8_t>(1u << i);
            if ((held_ & bit) == (wanted & bit)) continue;
            PostKey(window_, (wanted & bit) != 0 ? WM_KEYDOWN : WM_KEYUP, kKeyOfFlag[i]);
        }
        held_ = wanted;
        if (over) {
            PostKey(window_, WM_KEYDOWN, VK_ESCAPE);
            PostKey(window_, WM_KEYUP, VK_ESCAPE);
            ended_ = true;
        }
    }

    // The walk's first view again, as a new run would start it.
    static void Restart() {
        Application& app = *g_app;
        D3DXMatrixIdentity(&app.view);
        app.thrust = app.speed = app.bobStep = app.turnThrust = app.turnRate = 0.0f;
        app.stepCount = app.stepPhase = app.moving = 0;
    }

    Demo demo_;
    Writer writer_;
    HWND window_ = nullptr;
    bool playing_ = false, looping_ = false, ended_ = false;
    size_t played_ = 0;
    uint8_t held_ = 0;
};

Session session;

}  // namespace
}  // namespace platform::demo
