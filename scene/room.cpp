// The room: a floor slab and four thin walls, and the start-up chain of
// device and scene.
#include <new>

#include "app/application.h"
#include "scene/textured_box.h"

namespace {

struct BoxPlacement {
    TexturedBox* Application::*field;
    float centreX, centreY, centreZ;
    float width, height, depth;
    const char* textureFile;
};

// In creation order. The walls stand 1 unit above the floor's top (y = -14.5);
// the end walls run past the side walls and the side walls past the end walls.
const BoxPlacement kRoom[] = {
    {&Application::leftWall, -130.0f, -1.0f, 140.0f, 0.0f, 25.0f, 500.0f, "1_2.bmp"},
    {&Application::nearWall, -10.0f, -1.0f, -90.0f, 300.0f, 25.0f, 0.0f, "1_2.bmp"},
    {&Application::floor, 0.0f, -15.0f, 150.0f, 300.0f, 1.0f, 500.0f, "11.bmp"},
    {&Application::rightWall, 130.0f, -1.0f, 140.0f, 0.0f, 25.0f, 500.0f, "1_2.bmp"},
    {&Application::farWall, -10.0f, -1.0f, 380.0f, 300.0f, 25.0f, 0.0f, "1_2.bmp"},
};

}  // namespace

bool Application::Initialise(HWND window, int width, int height) {
    if (FAILED(InitialiseD3D(window, width, height))) return false;
    return CreateScene();
}

bool Application::CreateScene() {
    for (const BoxPlacement& placement : kRoom) {
        // A box that cannot be allocated is left out of the room; the rest of
        // the room is still built and drawn.
        TexturedBox* box = new (std::nothrow) TexturedBox(device);
        this->*placement.field = box;
        if (box == nullptr) continue;
        box->SetCentre(placement.centreX, placement.centreY, placement.centreZ);
        box->SetDimensions(placement.width, placement.height, placement.depth);
        box->LoadTexture(placement.textureFile);
    }
    return true;
}
