// The one object that holds a run: the held keys, the log switch, the
// Direct3D objects, the run statistics, the room's boxes and the camera.
#pragma once

#include <windows.h>
#include <d3d8.h>
#include <d3dx8.h>

#include <cstdint>

// Checks the log's format strings against their arguments, where the
// compiler can.
#if defined(__GNUC__)
#define TARVISK_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define TARVISK_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

class TexturedBox;

class Application {
public:
    Application();
    virtual ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Log file (app/log.cpp).
    void OpenLog();
    void WriteLog(const char* format, ...) TARVISK_PRINTF_FORMAT(2, 3);

    // Main loop (app/main_loop.cpp).
    void RunMainLoop();

    // Device start-up (graphics/device_init.cpp).
    HRESULT InitialiseD3D(HWND window, int width, int height);
    D3DFORMAT SelectBackBufferFormat(int width, int height, int bits);

    // Scene and frame (scene/room.cpp, scene/frame.cpp).
    bool Initialise(HWND window, int width, int height);
    bool CreateScene();
    void RenderFrame();

    // Camera motion (scene/camera.cpp).
    void UpdateCamera();

    IDirect3DDevice8* GetDevice() const { return device; }

    // Fields in their fixed order; the system reads and writes them directly.
    bool keyUp;
    bool keyDown;
    bool keyLeft;
    bool keyRight;
    bool logEnabled;
    IDirect3D8* d3d;
    IDirect3DDevice8* device;
    uint32_t frameCount;
    uint32_t startTimeMs;
    uint32_t endTimeMs;
    TexturedBox* leftWall;
    TexturedBox* nearWall;
    TexturedBox* floor;
    TexturedBox* rightWall;
    TexturedBox* farWall;
    D3DXMATRIX view;
    float thrust;
    float speed;
    float bobStep;
    int32_t stepCount;
    int32_t stepPhase;
    int32_t moving;
    float turnThrust;
    float turnRate;

    // Beyond the run's own state: what each frame clears, the depth buffer
    // only when start-up found a depth format for the device.
    DWORD clearFlags;
};

extern Application* g_app;

// Deletes g_app, if any, and clears it.
void DestroyApplication();
