// Start-up of the full-screen device: the Direct3D object, the back-buffer
// and depth formats, the device itself and its three render states, each
// choice or reason for giving up written to the log.
#include <d3d8.h>

#include "app/application.h"

namespace {

bool IsSixteenBitFormat(D3DFORMAT format) {
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_X4R4G4B4;
}

// Alpha formats are no display formats: A8R8G8B8 counts as neither.
bool IsThirtyTwoBitFormat(D3DFORMAT format) {
    return format == D3DFMT_R8G8B8 || format == D3DFMT_X8R8G8B8;
}

struct DepthChoice {
    D3DFORMAT format;
    const char* logLine;
};

// Deepest first.
const DepthChoice kDepthChoices[] = {
    {D3DFMT_D32, "\t32bit depth buffer selected"},
    {D3DFMT_D24X8, "\t24bit depth buffer selected"},
    {D3DFMT_D16, "\t16bit depth buffer selected"},
};

}  // namespace

D3DFORMAT Application::SelectBackBufferFormat(int width, int height, int bits) {
    // The count is asked afresh before each index.
    for (UINT i = 0; i < d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT); ++i) {
        D3DDISPLAYMODE mode;
        // A mode the adapter cannot describe is skipped, not read.
        if (FAILED(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode))) continue;
        if (mode.Width != static_cast<UINT>(width) || mode.Height != static_cast<UINT>(height))
            continue;
        // The refresh rate is never compared: the first match wins.
        if (IsSixteenBitFormat(mode.Format)) {
            if (bits == 16) return mode.Format;
        } else if (IsThirtyTwoBitFormat(mode.Format)) {
            if (bits == 32) return mode.Format;
        }
    }
    return D3DFMT_UNKNOWN;
}

HRESULT Application::InitialiseD3D(HWND window, int width, int height) {
    WriteLog("InitialiseD3D Started...");

    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (d3d == nullptr) {
        WriteLog("\tUnable to create DirectX8 interface.");
        return E_FAIL;
    }

    D3DFORMAT format = SelectBackBufferFormat(width, height, 32);
    if (format != D3DFMT_UNKNOWN) {
        WriteLog("\t%d x %d x 32bit back buffer format selected. Format = %d.", width, height,
                 static_cast<int>(format));
    } else {
        format = SelectBackBufferFormat(width, height, 16);
        if (format == D3DFMT_UNKNOWN) {
            WriteLog("\tUnable to select back buffer format for %d x %d.", width, height);
            return E_FAIL;
        }
        WriteLog("\t%d x %d x 16bit back buffer format selected. Format = %d.", width, height,
                 static_cast<int>(format));
    }

    D3DPRESENT_PARAMETERS parameters;
    ZeroMemory(&parameters, sizeof parameters);
    parameters.BackBufferWidth = static_cast<UINT>(width);
    parameters.BackBufferHeight = static_cast<UINT>(height);
    parameters.BackBufferFormat = format;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    parameters.hDeviceWindow = window;
    parameters.Windowed = FALSE;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;

    bool depthFound = false;
    for (const DepthChoice& choice : kDepthChoices) {
        // Only D3D_OK counts; a positive result is no yes.
        if (d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, format,
                                   D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                   choice.format) == D3D_OK) {
            parameters.AutoDepthStencilFormat = choice.format;
            parameters.EnableAutoDepthStencil = TRUE;
            WriteLog("%s", choice.logLine);
            depthFound = true;
            break;
        }
    }
    if (!depthFound) {
        // The device is then created without a depth buffer, which the
        // frame's clear must not name.
        parameters.EnableAutoDepthStencil = FALSE;
        clearFlags = D3DCLEAR_TARGET;
        WriteLog("\tUnable to select depth buffer.");
    }

    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device))) {
        device = nullptr;
        WriteLog("\tUnable to create device.");
        return E_FAIL;
    }

    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

    WriteLog("InitialiseD3D Finished OK");
    return S_OK;
}
