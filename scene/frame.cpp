// One frame: clear, move the camera, draw the five boxes through their world
// transforms, present, count.
#include <d3dx8.h>

#include <initializer_list>

#include "app/application.h"
#include "scene/textured_box.h"

namespace {

// Each world matrix is a rotation about a pivot, every angle 0; the products
// are formed left to right, the left factor acting first.
D3DXMATRIX Compose(std::initializer_list<D3DXMATRIX> factors) {
    auto factor = factors.begin();
    D3DXMATRIX product = *factor;
    for (++factor; factor != factors.end(); ++factor)
        D3DXMatrixMultiply(&product, &product, &*factor);
    return product;
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, x, y, z);
}

D3DXMATRIX RotationX(float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationX(&m, angle);
}

D3DXMATRIX RotationY(float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationY(&m, angle);
}

D3DXMATRIX RotationZ(float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationZ(&m, angle);
}

void DrawBox(IDirect3DDevice8* device, TexturedBox* box, const D3DXMATRIX& world) {
    if (box == nullptr) return;  // left out at start-up
    device->SetTransform(D3DTS_WORLD, &world);
    box->Draw();
}

}  // namespace

void Application::RenderFrame() {
    if (device == nullptr) return;

    device->Clear(0, nullptr, clearFlags, 0xFF000000, 1.0f, 0);
    device->BeginScene();

    UpdateCamera();

    const D3DXMATRIX leftWorld = RotationX(0.0f);
    const D3DXMATRIX nearWorld =
        Compose({Translation(9, 0, 0), RotationY(0.0f), Translation(-9, 0, 0)});
    const D3DXMATRIX floorWorld =
        Compose({Translation(-9, 0, 0), RotationZ(0.0f), Translation(9, 0, 0)});
    const D3DXMATRIX rightWorld =
        Compose({Translation(-27, 0, 0), RotationX(0.0f), Translation(27, 0, 0)});
    const D3DXMATRIX farWorld = Compose({Translation(0, -15, 0), RotationY(0.0f), RotationX(0.0f),
                                         RotationZ(0.0f), Translation(0, 15, 0)});

    DrawBox(device, leftWall, leftWorld);
    DrawBox(device, nearWall, nearWorld);
    DrawBox(device, floor, floorWorld);
    DrawBox(device, rightWall, rightWorld);
    DrawBox(device, farWall, farWorld);

    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    ++frameCount;
}
