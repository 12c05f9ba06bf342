// One whole frame of the room on the software device, from Clear to Present,
// from five fixed viewpoints at 800 × 600 and at 1600 × 1200: the five boxes
// of the scene, each with a 256 × 256 texture, drawn as the system draws them.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/backend/frame_convert.h"
#include "platform/d3d8/adapter_seam.h"
#include "platform/headless/headless.h"
#include "scene/textured_box.h"

namespace {

struct View {
    const char* name;
    float m[16];
};

const View kViews[] = {
    {"start", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"left90", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {"corner", {0.936329186f, 0.00410930766f, 0.351099372f, 0, 0, 0.999931455f, -0.0117033124f, 0,
                -0.351123452f, 0.0109581528f, 0.936264992f, 0, 11.7041168f, -3.69837666f, -315.98941f, 1}},
    {"farwall", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -375, 1}},
    {"down", {1, 0, 0, 0, 0, 0.5f, -0.866025388f, 0, 0, 0.866025388f, 0.5f, 0, 0, 0, 0, 1}},
};

// The room: left wall, near wall, floor, right wall, far wall.
const struct {
    float centre[3], extent[3];
} kBoxes[] = {
    {{-130, -1, 140}, {0, 25, 500}}, {{-10, -1, -90}, {300, 25, 0}}, {{0, -15, 150}, {300, 1, 500}},
    {{130, -1, 140}, {0, 25, 500}},  {{-10, -1, 380}, {300, 25, 0}},
};

class Room {
public:
    Room(UINT width, UINT height) {
        platform::headless::Reset();
        platform::ClearAdapterOverrides();
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p;
        std::memset(&p, 0, sizeof p);
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
        p.hDeviceWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000));
        p.Windowed = FALSE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D32;
        p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        if (d3d == nullptr || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device)))
            return;
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        for (int i = 0; i < 5; ++i) {
            TexturedBox* box = new TexturedBox(device);
            box->SetCentre(kBoxes[i].centre[0], kBoxes[i].centre[1], kBoxes[i].centre[2]);
            box->SetDimensions(kBoxes[i].extent[0], kBoxes[i].extent[1], kBoxes[i].extent[2]);
            box->texture = MakeTexture(static_cast<uint32_t>(i));
            boxes.push_back(box);
        }
    }
    ~Room() {
        for (TexturedBox* box : boxes) delete box;
        if (device != nullptr) device->Release();
        if (d3d != nullptr) d3d->Release();
    }
    bool Ready() const { return device != nullptr; }

    void Frame(const D3DXMATRIX& view, const D3DXMATRIX& projection) {
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        for (TexturedBox* box : boxes) {
            device->SetTransform(D3DTS_WORLD, &world);
            box->Draw();
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    // A procedural pattern: bricks of varying tone, different per box.
    IDirect3DTexture8* MakeTexture(uint32_t seed) {
        IDirect3DTexture8* texture = nullptr;
        if (FAILED(device->CreateTexture(256, 256, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture)))
            return nullptr;
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (uint32_t y = 0; y < 256; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (uint32_t x = 0; x < 256; ++x) {
                const uint32_t brick = ((x + (y / 16 % 2) * 16) / 32) * 7 + (y / 16) * 13 + seed * 31;
                const bool mortar = y % 16 == 0 || (x + (y / 16 % 2) * 16) % 32 == 0;
                const uint32_t tone = mortar ? 200 : 90 + (brick * 37) % 100;
                row[x] = 0xFF000000u | tone << 16 | (tone * 3 / 4) << 8 | (tone / 2 + x / 8);
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    std::vector<TexturedBox*> boxes;
};

void RoomFrame(benchmark::State& state, const View& view, UINT width, UINT height) {
    Room room(width, height);
    if (!room.Ready()) {
        state.SkipWithError("the device could not be created");
        return;
    }
    D3DXMATRIX viewMatrix(view.m[0], view.m[1], view.m[2], view.m[3], view.m[4], view.m[5], view.m[6],
                          view.m[7], view.m[8], view.m[9], view.m[10], view.m[11], view.m[12], view.m[13],
                          view.m[14], view.m[15]);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, 1.0f, 500.0f);
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    for (auto _ : state) room.Frame(viewMatrix, projection);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    const double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) * 1e-6;

    // How much of the frame the room covers (the rest stays black).
    const std::vector<uint32_t> pixels = platform::ToXrgb8888(platform::headless::LastFrame());
    size_t covered = 0;
    for (uint32_t p : pixels) covered += p != 0;
    const double framePixels = double(width) * height;
    // Processor time of this thread per frame, like the CPU column.
    state.counters["ms/frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    // Megapixels, shown per second of wall time.
    state.counters["Mpix"] = benchmark::Counter(double(state.iterations()) * framePixels * 1e-6,
                                                benchmark::Counter::kIsRate);
    state.counters["covered%"] = 100.0 * double(covered) / framePixels;
}

const bool kRegistered = [] {
    for (const View& view : kViews) {
        benchmark::RegisterBenchmark((std::string("BM_RoomFrame/") + view.name).c_str(), RoomFrame, view, 800u, 600u)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_RoomFrame/") + view.name + "/1600x1200").c_str(), RoomFrame,
                                     view, 1600u, 1200u)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
