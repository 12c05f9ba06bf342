// SPDX-License-Identifier: MIT
// A frame that repeats the last one keeps the last picture: presented as
// unchanged, with the pixels that drawing it in full gives. Anything that
// changes what a frame draws (a state, a transform, a clear, the calls, a
// resource's contents, even in the middle of a frame) draws it again.
#include <d3dx8.h>

#include <functional>
#include <set>

#include "device_fixture.h"
#include "platform/d3d8/device.h"

using namespace device_test;

namespace {

// What the frames of a script draw with: two buffers of one triangle each
// and a 2 × 2 texture.
struct Scene {
    IDirect3DDevice8* device = nullptr;
    IDirect3DVertexBuffer8* a = nullptr;
    IDirect3DVertexBuffer8* b = nullptr;
    IDirect3DTexture8* texture = nullptr;

    void Fill(IDirect3DVertexBuffer8* buffer, float left) {
        const WorldVertex triangle[3] = {{left, -0.5f, 0.5f, 0xFF00FF00, 0, 0},
                                         {left + 0.5f, 0.5f, 0.5f, 0xFF00FF00, 1, 0},
                                         {left + 0.5f, -0.5f, 0.5f, 0xFF00FF00, 1, 1}};
        BYTE* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, sizeof triangle, &data, 0), D3D_OK);
        std::memcpy(data, triangle, sizeof triangle);
        buffer->Unlock();
    }
    IDirect3DVertexBuffer8* Buffer(float left) {
        IDirect3DVertexBuffer8* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(3 * sizeof(WorldVertex), 0, kWorldVertexFormat,
                                             D3DPOOL_DEFAULT, &buffer),
                  D3D_OK);
        if (buffer != nullptr) Fill(buffer, left);
        return buffer;
    }
    void Paint(D3DCOLOR colour) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                static_cast<DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x] = colour;
        texture->UnlockRect(0);
    }
    void Draw(IDirect3DVertexBuffer8* buffer) {
        device->SetStreamSource(0, buffer, sizeof(WorldVertex));
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    }
};

// The calls of one frame of a script, between BeginScene and EndScene.
using FrameSteps = std::function<void(Scene& scene, int frame)>;

struct Script {
    const char* name;
    FrameSteps steps;
    std::set<int> unchanged;  // the frames presented as unchanged, from 1
};

// As the program draws a frame: the whole back buffer cleared, then a draw.
void Usual(Scene& s, D3DCOLOR clear = 0xFF000000) {
    s.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
    s.Draw(s.a);
}

const Script kScripts[] = {
    {"nothing changes", [](Scene& s, int) { Usual(s); }, {2, 3, 4, 5}},
    {"the world moves from frame 3",
     [](Scene& s, int frame) {
         D3DXMATRIX world;
         D3DXMatrixTranslation(&world, frame >= 3 ? -0.5f : 0.0f, 0, 0);
         s.device->SetTransform(D3DTS_WORLD, &world);
         Usual(s);
     },
     {2, 4, 5}},
    {"the cull mode culls the triangle from frame 3",
     [](Scene& s, int frame) {
         s.device->SetRenderState(D3DRS_CULLMODE, frame >= 3 ? D3DCULL_CW : D3DCULL_NONE);
         Usual(s);
     },
     {2, 4, 5}},
    {"the texture is no longer sampled from frame 3",
     [](Scene& s, int frame) {
         s.device->SetTextureStageState(0, D3DTSS_COLOROP,
                                        frame >= 3 ? D3DTOP_DISABLE : D3DTOP_SELECTARG1);
         Usual(s);
     },
     {2, 4, 5}},
    {"the clear colour changes from frame 3",
     [](Scene& s, int frame) { Usual(s, frame >= 3 ? 0xFF0000FF : 0xFF000000); },
     {2, 4, 5}},
    {"the texels are rewritten before frame 3",
     [](Scene& s, int frame) {
         if (frame == 3) s.Paint(0xFFFF0000);
         Usual(s);
     },
     {2, 4, 5}},
    {"the vertices are rewritten before frame 3",
     [](Scene& s, int frame) {
         if (frame == 3) s.Fill(s.a, -0.75f);
         Usual(s);
     },
     {2, 4, 5}},
    {"frame 3 leaves the draw out",
     [](Scene& s, int frame) {
         if (frame == 3)
             s.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
         else
             Usual(s);
     },
     {2, 5}},
    {"frame 3 draws once more",
     [](Scene& s, int frame) {
         Usual(s);
         if (frame == 3) s.Draw(s.b);
     },
     {2, 5}},
    {"another texture with the same texels from frame 3",
     [](Scene& s, int frame) {
         if (frame == 3) {
             IDirect3DTexture8* other = nullptr;
             ASSERT_EQ(
                 s.device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &other),
                 D3D_OK);
             s.texture->Release();
             s.texture = other;
             s.Paint(0xFFFFFFFF);
             s.device->SetTexture(0, other);  // lets the first one go
         }
         Usual(s);
     },
     {2, 4, 5}},
    // After the first calls of frame 3 are held, a resource they read
    // changes: they run before it does.
    {"the drawn vertices are rewritten within frame 3",
     [](Scene& s, int frame) {
         Usual(s);
         if (frame == 3) {
             s.Fill(s.a, -0.75f);
             s.Draw(s.a);
         }
     },
     {2, 5}},
    {"the sampled texels are rewritten within frame 3",
     [](Scene& s, int frame) {
         Usual(s);
         if (frame == 3) {
             s.Paint(0xFFFF0000);
             s.Draw(s.b);
         }
     },
     {2, 5}},
    {"the drawn buffer is destroyed within frame 3",
     [](Scene& s, int frame) {
         Usual(s);
         if (frame == 3) {
             s.device->SetStreamSource(0, nullptr, 0);
             s.a->Release();
             s.a = s.Buffer(0.0f);
             s.Draw(s.b);
         }
     },
     {2, 5}},
};

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

struct Presented {
    std::vector<uint32_t> pixels;
    bool unchanged;
};

class KeptPictureTest : public DeviceTest, public ::testing::WithParamInterface<Script> {
protected:
    // The script's frames 1 to 5 on a new device, keeping pictures or not
    // (frame 0 follows the device's first clear and the scene's set-up).
    std::vector<Presented> Run(const Script& script, bool keep) {
        Open(16, 16);
        dynamic_cast<d3d8::Device*>(device)->KeepUnchangedPictures(keep);
        Scene scene;
        scene.device = device;
        scene.a = scene.Buffer(0.0f);
        scene.b = scene.Buffer(-0.5f);
        EXPECT_EQ(
            device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &scene.texture),
            D3D_OK);
        scene.Paint(0xFFFFFFFF);
        device->SetVertexShader(kWorldVertexFormat);
        device->SetTexture(0, scene.texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);

        std::vector<Presented> frames;
        for (int frame = 0; frame <= 5; ++frame) {
            device->BeginScene();
            script.steps(scene, frame);
            device->EndScene();
            const std::vector<uint32_t> pixels = Frame();
            if (frame > 0) frames.push_back({pixels, platform::headless::LastFrame().unchanged});
        }
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        scene.a->Release();
        scene.b->Release();
        scene.texture->Release();
        EXPECT_EQ(device->Release(), 0u);
        device = nullptr;
        return frames;
    }
};

TEST_P(KeptPictureTest, KeepsOnlyWhatFullDrawingWouldDrawAgain) {
    const Script& script = GetParam();
    const std::vector<Presented> full = Run(script, false);
    const std::vector<Presented> kept = Run(script, true);
    ASSERT_EQ(full.size(), 5u);
    ASSERT_EQ(kept.size(), 5u);
    for (size_t i = 0; i < full.size(); ++i) {
        const int frame = static_cast<int>(i) + 1;
        EXPECT_FALSE(full[i].unchanged) << "frame " << frame;
        EXPECT_EQ(kept[i].unchanged, script.unchanged.count(frame) != 0) << "frame " << frame;
        EXPECT_EQ(kept[i].pixels, full[i].pixels) << "frame " << frame;
    }
    // The scripts draw something: a kept black picture would prove little.
    EXPECT_NE(Count(full[0].pixels, 0), static_cast<int>(full[0].pixels.size()));
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeptPictureTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Only a frame that starts by clearing the whole back buffer is decided by
// its calls alone; with a part of it cleared, or the depth buffer left as it
// was, each frame is drawn again.
TEST_F(DeviceTest, OnlyFramesThatClearEverythingFirstAreKept) {
    const D3DRECT half{0, 0, 8, 16};
    const struct {
        const char* name;
        std::function<void(IDirect3DDevice8*)> clear;
        bool kept;
    } cases[] = {
        {"target and depth",
         [](IDirect3DDevice8* d) {
             d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
         },
         true},
        {"no clear", [](IDirect3DDevice8*) {}, false},
        {"the target only",
         [](IDirect3DDevice8* d) { d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }, false},
        {"half of both",
         [&](IDirect3DDevice8* d) {
             d->Clear(1, &half, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
         },
         false},
    };
    Open(16, 16);
    const std::vector<ScreenVertex> triangle{V(0, 0), V(16, 0), V(16, 16)};
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(3 * sizeof(ScreenVertex), 0, kScreenVertexFormat,
                                         D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, triangle.data(), 3 * sizeof(ScreenVertex));
    buffer->Unlock();
    device->SetStreamSource(0, buffer, sizeof(ScreenVertex));
    device->SetVertexShader(kScreenVertexFormat);
    device->Present(nullptr, nullptr, nullptr, nullptr);  // after the device's own first clear
    for (const auto& c : cases) {
        for (int frame = 1; frame <= 3; ++frame) {
            c.clear(device);
            device->BeginScene();
            device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
            device->EndScene();
            device->Present(nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(platform::headless::LastFrame().unchanged, c.kept && frame > 1)
                << c.name << ", frame " << frame;
        }
    }
    device->SetStreamSource(0, nullptr, 0);
    buffer->Release();
}

// Rows that only the clear wrote, in this frame and the one presented
// before, with the same colour, are presented as unchanged.
TEST_F(DeviceTest, RowsOnlyClearedTwiceAreNotChanged) {
    const struct {
        float top, bottom;  // the band drawn across the target
        D3DCOLOR clear;
        int changedTop, changedBottom;
    } frames[] = {
        {4, 8, 0, 0, 16},      // nothing presented before
        {4, 8, 0, 4, 8},       // the same band again (new vertices, the same picture)
        {6, 12, 0, 4, 12},     // moved down: the rows it left and the rows it took
        {6, 12, 0xFF, 0, 16},  // another clear colour
        {0, 16, 0xFF, 0, 16},  // every row drawn
        {2, 3, 0xFF, 0, 16},   // no row only cleared the last time
    };
    Open(16, 16);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    for (const auto& f : frames) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, f.clear, 1.0f, 0);
        EXPECT_EQ(DrawScreen({V(0, f.top), V(16, f.top), V(16, f.bottom), V(0, f.top),
                              V(16, f.bottom), V(0, f.bottom)}),
                  D3D_OK);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        const platform::FrameImage shown = platform::headless::LastFrame();
        EXPECT_EQ(shown.changedTop, f.changedTop) << f.top << "-" << f.bottom;
        EXPECT_EQ(std::min(shown.changedBottom, 16), f.changedBottom) << f.top << "-" << f.bottom;
    }
    // A band drawn and then cleared again, or a part cleared in another
    // colour before the whole: the rows are written again, and show it.
    const std::function<void()> overwritten[] = {
        [&] {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            DrawScreen({V(0, 10), V(16, 10), V(16, 14), V(0, 10), V(16, 14), V(0, 14)});
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        },
        [&] {
            const D3DRECT part{0, 10, 16, 14};
            device->Clear(1, &part, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        },
    };
    for (const auto& frame : overwritten) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);  // all rows only cleared
        frame();
        EXPECT_EQ(Count(Frame(), 0), 16 * 16);
        EXPECT_EQ(platform::headless::LastFrame().changedTop, 0);
        EXPECT_GE(platform::headless::LastFrame().changedBottom, 16);
    }

    // Drawing every frame in full, every row is new; and once pictures are
    // kept again, the first frame is new too (the last one drawn in full
    // drew a band where the one kept before held only the clear).
    dynamic_cast<d3d8::Device*>(device)->KeepUnchangedPictures(false);
    for (int frame = 0; frame < 2; ++frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        DrawScreen({V(0, 10), V(16, 10), V(16, 14), V(0, 10), V(16, 14), V(0, 14)});
        device->Present(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(platform::headless::LastFrame().changedTop, 0);
        EXPECT_GE(platform::headless::LastFrame().changedBottom, 16);
    }
    dynamic_cast<d3d8::Device*>(device)->KeepUnchangedPictures(true);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    EXPECT_EQ(Count(Frame(), 0), 16 * 16);
    EXPECT_EQ(platform::headless::LastFrame().changedTop, 0);
    EXPECT_GE(platform::headless::LastFrame().changedBottom, 16);
}

// Of the rows that changed, the columns that may have: what spans drew into
// the row, in this frame or the one before, in groups of 16; the rest holds
// the clear in both. Columns of a row drawn whole, or not drawn before, are
// the whole row.
TEST_F(DeviceTest, ChangedRowsGiveTheColumnsDrawnNowAndBefore) {
    struct Band {
        float left, right, top, bottom;
    };
    const struct {
        Band band;
        bool columns;  // whether the frame says which columns changed
        std::vector<std::pair<int, platform::ColumnSpan>> expected;  // row: columns
    } frames[] = {
        {{20, 30, 4, 8}, false, {}},  // nothing presented before
        {{20, 30, 4, 8}, true, {{4, {16, 32}}, {7, {16, 32}}}},
        {{40, 50, 4, 8}, true, {{4, {16, 64}}, {7, {16, 64}}}},  // moved right
        {{0, 64, 4, 8}, true, {{4, {0, 64}}, {7, {0, 64}}}},     // drawn whole
        {{20, 30, 6, 10}, true, {{4, {0, 64}}, {6, {0, 64}}, {8, {16, 32}}, {9, {16, 32}}}},
        {{50, 51, 9, 10}, true, {{8, {16, 32}}, {9, {16, 64}}}},  // a narrow row below
    };
    Open(64, 16);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    for (const auto& f : frames) {
        SCOPED_TRACE(::testing::Message() << f.band.left << "-" << f.band.right << " x "
                                          << f.band.top << "-" << f.band.bottom);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        const Band b = f.band;
        EXPECT_EQ(DrawScreen({V(b.left, b.top), V(b.right, b.top), V(b.right, b.bottom),
                              V(b.left, b.top), V(b.right, b.bottom), V(b.left, b.bottom)}),
                  D3D_OK);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        const platform::FrameImage shown = platform::headless::LastFrame();
        ASSERT_EQ(shown.changedColumns != nullptr, f.columns);
        for (const auto& [row, columns] : f.expected) {
            EXPECT_TRUE(row >= shown.changedTop && row < shown.changedBottom) << row;
            EXPECT_EQ(shown.changedColumns[row].begin, columns.begin) << row;
            EXPECT_EQ(shown.changedColumns[row].end, columns.end) << row;
        }
    }
}

}  // namespace
