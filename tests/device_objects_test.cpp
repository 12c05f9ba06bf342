// SPDX-License-Identifier: MIT
// The software device's objects: the adapter and its test seam, device
// creation and its refusals, reference counts and release order, buffer and
// texture locking, default states, and draws that are refused.
#include "device_fixture.h"

using namespace device_test;

namespace {

class AdapterTest : public ::testing::Test {
protected:
    test_support::PlatformReset platformReset;
};

TEST_F(AdapterTest, CreationNeedsTheVersionAndCanBeMadeToFail) {
    // One below the expected SDK version is enough to be refused, and the refusal is a null
    // pointer, not an error code.
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);
    platform::SimulatedPlatform simulated;
    simulated.noDirect3D = true;
    platform::SimulatePlatform(simulated);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    // Installing a default platform replaces the earlier one completely, so noDirect3D no longer
    // applies and creation works again.
    platform::SimulatePlatform({});
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST_F(AdapterTest, ModesComeFromTheBackendOrTheOverride) {
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    const std::vector<D3DDISPLAYMODE> standard = platform::StandardDisplayModes();
    ASSERT_EQ(d3d->GetAdapterModeCount(0), standard.size());
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(d3d->EnumAdapterModes(0, 1, &mode), D3D_OK);
    // Index 1 is compared, not 0, so an implementation that ignored the index and returned the
    // first mode would be caught if the first two differ.
    EXPECT_EQ(mode.Width, standard[1].Width);
    EXPECT_EQ(mode.Format, standard[1].Format);

    platform::SimulatedPlatform simulated;
    simulated.modes = {{800, 600, 75, D3DFMT_R5G6B5}};
    // The interface already exists at this point. The new list must show through it at once, so
    // modes have to be looked up on each call and not stored at creation.
    platform::SimulatePlatform(simulated);
    EXPECT_EQ(d3d->GetAdapterModeCount(0), 1u);
    ASSERT_EQ(d3d->EnumAdapterModes(0, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);

    EXPECT_EQ(d3d->GetAdapterModeCount(1), 0u);
    // Index 1 was valid with the standard list and is now one past the end of a list of one. The
    // next line keeps a valid mode index and makes the adapter wrong instead.
    EXPECT_EQ(d3d->EnumAdapterModes(0, 1, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->EnumAdapterModes(1, 0, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->EnumAdapterModes(0, 0, nullptr), D3DERR_INVALIDCALL);
    d3d->Release();
}

TEST_F(AdapterTest, DepthFormatsAcceptedByDefaultAndByOverride) {
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // The defaults form an accepted query when paired with a supported depth format, so each
    // refusal below differs from a good call in one argument.
    auto check = [&](D3DFORMAT depth, DWORD usage = D3DUSAGE_DEPTHSTENCIL,
                     D3DRESOURCETYPE type = D3DRTYPE_SURFACE) {
        return d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, usage, type, depth);
    };
    EXPECT_EQ(check(D3DFMT_D16), D3D_OK);
    EXPECT_EQ(check(D3DFMT_D24X8), D3D_OK);
    EXPECT_EQ(check(D3DFMT_D32), D3D_OK);
    EXPECT_EQ(check(D3DFMT_D24S8), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(check(D3DFMT_D16, 0), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(check(D3DFMT_D16, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE), D3DERR_NOTAVAILABLE);
    // An adapter that does not exist is an invalid call, whereas an unsupported format, usage or
    // resource type on adapter 0 is merely not available.
    EXPECT_EQ(d3d->CheckDeviceFormat(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, D3DFMT_D16),
              D3DERR_INVALIDCALL);

    platform::SimulatedPlatform simulated;
    // The override replaces the default list and does not add to it: D32 was accepted above and is
    // refused now, through the same interface.
    simulated.depthFormats = std::vector<D3DFORMAT>{D3DFMT_D16};
    platform::SimulatePlatform(simulated);
    EXPECT_EQ(check(D3DFMT_D32), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(check(D3DFMT_D16), D3D_OK);
    d3d->Release();
}

// ---- Device creation -----------------------------------------------------------

class CreateDeviceTest : public DeviceTest {
protected:
    // The parameters are taken by value, so CreateDevice gets a copy to work on and the tables of
    // cases stay unchanged. Success overwrites the fixture's device without releasing an earlier
    // one, so a test that creates several must release the old one and set the member to null
    // first.
    HRESULT Create(D3DPRESENT_PARAMETERS p, DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
        const HRESULT result =
            d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(), flags, &p, &device);
        if (FAILED(result)) {
            EXPECT_EQ(device, nullptr);
        }
        return result;
    }
};

// Full screen differs from windowed in that size and format must match a mode the adapter offers.
// The swap effect and interval are the ones the application's start-up is expected to ask for.
D3DPRESENT_PARAMETERS FullScreen(UINT width, UINT height, D3DFORMAT format, D3DFORMAT depth) {
    D3DPRESENT_PARAMETERS p = WindowedParameters(width, height, format, depth);
    p.Windowed = FALSE;
    p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    return p;
}

// Failure codes are negative HRESULT values, so most checks here accept any failure and leave the
// exact code open. The last two rows fail for being full screen: 801 x 600 matches no offered
// mode, and X1R5G5B5 is a back buffer format that works in a window.
TEST_F(CreateDeviceTest, RefusesWhatItCannotHonour) {
    const struct {
        const char* name;
        D3DPRESENT_PARAMETERS parameters;
    } cases[] = {
        {"zero width", WindowedParameters(0, 600)},
        {"zero height", WindowedParameters(800, 0)},
        {"absurd size", WindowedParameters(100000, 600)},
        {"unknown format", WindowedParameters(800, 600, static_cast<D3DFORMAT>(12345))},
        {"alpha-only format", WindowedParameters(800, 600, D3DFMT_A8)},
        {"stencil depth format", WindowedParameters(800, 600, D3DFMT_X8R8G8B8, D3DFMT_D24S8)},
        {"colour as depth format", WindowedParameters(800, 600, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8)},
        {"full screen mode not offered", FullScreen(801, 600, D3DFMT_X8R8G8B8, D3DFMT_D32)},
        {"full screen format not offered", FullScreen(800, 600, D3DFMT_X1R5G5B5, D3DFMT_D32)},
    };
    for (const auto& c : cases) EXPECT_LT(Create(c.parameters), 0) << c.name;

    D3DPRESENT_PARAMETERS p = WindowedParameters(64, 64);
    p.SwapEffect = static_cast<D3DSWAPEFFECT>(7);  // representable, but no swap effect
    EXPECT_LT(Create(p), 0) << "swap effect";
    p = WindowedParameters(64, 64);
    // The focus window passed below is null too, so the device has no window at all to present to.
    // Create cannot express this, as it always passes a window.
    p.hDeviceWindow = nullptr;
    EXPECT_LT(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                                &device),
              0);
    EXPECT_LT(Create(WindowedParameters(64, 64), 0), 0) << "no vertex processing";
    // First the parameters and then the output pointer are null. Both calls bypass Create, which
    // always supplies the two.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, nullptr),
              D3DERR_INVALIDCALL);
}

TEST_F(CreateDeviceTest, HonoursEveryFormatAndTheSystemsParameters) {
    // Five colour formats with four depth choices give 20 devices. A window may have any size, so
    // 33 x 17 needs no matching display mode.
    for (D3DFORMAT format :
         {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4})
        for (D3DFORMAT depth : {D3DFMT_UNKNOWN, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32}) {
            ASSERT_EQ(Create(WindowedParameters(33, 17, format, depth)), D3D_OK)
                << format << " " << depth;
            // The frame has to be presented before LastFrame can describe it. The format and width
            // read back show that the back buffer was not converted to some other layout.
            device->Present(nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(platform::headless::LastFrame().format, format);
            EXPECT_EQ(platform::headless::LastFrame().width, 33);
            // A count of zero shows that presenting left no extra reference behind. The member is
            // then cleared, ready for the next round.
            EXPECT_EQ(device->Release(), 0u);
            device = nullptr;
        }
    // As the system asks for it: full screen 800 × 600, vertical sync.
    EXPECT_EQ(Create(FullScreen(800, 600, D3DFMT_X8R8G8B8, D3DFMT_D32)), D3D_OK);
}

TEST_F(CreateDeviceTest, SeamAndBackendMakeCreationFail) {
    platform::SimulatedPlatform simulated;
    simulated.failCreateDevice = true;
    platform::SimulatePlatform(simulated);
    EXPECT_EQ(Create(WindowedParameters(64, 64)), D3DERR_NOTAVAILABLE);

    // Starts again from a default platform. Otherwise failCreateDevice would stay set and the next
    // refusal would prove nothing about depth formats.
    simulated = platform::SimulatedPlatform();
    simulated.depthFormats = std::vector<D3DFORMAT>{D3DFMT_D16};
    platform::SimulatePlatform(simulated);
    // An unsupported depth format is refused, not replaced by a supported one. The next call
    // differs only in asking for D16 and succeeds, which shows that depth was the reason.
    EXPECT_LT(Create(WindowedParameters(64, 64, D3DFMT_X8R8G8B8, D3DFMT_D32)), 0);
    ASSERT_EQ(Create(WindowedParameters(64, 64, D3DFMT_X8R8G8B8, D3DFMT_D16)), D3D_OK);
    device->Release();
    device = nullptr;

    simulated = platform::SimulatedPlatform();
    simulated.hasScreen = false;
    platform::SimulatePlatform(simulated);
    EXPECT_LT(Create(WindowedParameters(64, 64)), 0);
}

// A user without a working display learns why from the backend, in one line.
TEST_F(CreateDeviceTest, FailedPresentationSaysWhyOnStderr) {
    platform::SimulatedPlatform simulated;
    simulated.hasScreen = false;
    platform::SimulatePlatform(simulated);
    ::testing::internal::CaptureStderr();
    const HRESULT result = Create(WindowedParameters(64, 64));
    // This call also ends the capture, so it comes before the checks and their own messages go to
    // the real stderr. Only what Create wrote is compared, and the whole text must match.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(said, "tarvisk: the headless backend was set up without a screen\n");
}

// ---- Reference counts ------------------------------------------------------------

TEST_F(DeviceTest, DeviceHoldsItsCreatorAndBindingsHoldTheirObjects) {
    // AddRef and Release both return the new count, so the test reads a count by calling the two
    // as a pair. A result of 3 from AddRef means that two references existed before it.
    Open(8, 8);
    EXPECT_EQ(d3d->AddRef(), 3u);  // ours, the device's, this one
    EXPECT_EQ(d3d->Release(), 2u);
    IDirect3D8* creator = nullptr;
    // GetDirect3D hands out a counted reference, which the caller must release. The count falling
    // back to 2 shows that exactly one was added.
    ASSERT_EQ(device->GetDirect3D(&creator), D3D_OK);
    EXPECT_EQ(creator, d3d);
    EXPECT_EQ(creator->Release(), 2u);

    IDirect3DTexture8* texture = nullptr;
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, kWorldVertexFormat, D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, buffer, 24), D3D_OK);
    // Creation gives one reference, the binding a second and this call the third. Without the
    // binding's own reference, releasing a bound texture would leave the device with a dangling
    // pointer.
    EXPECT_EQ(texture->AddRef(), 3u);
    EXPECT_EQ(texture->Release(), 2u);
    EXPECT_EQ(buffer->AddRef(), 3u);
    EXPECT_EQ(buffer->Release(), 2u);
    IDirect3DBaseTexture8* bound = nullptr;
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, texture);
    EXPECT_EQ(bound->Release(), 2u);
    IDirect3DDevice8* owner = nullptr;
    ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    // Falls to 1 although a texture and a buffer exist: neither holds a counted reference to the
    // device. If they did, the device could not be freed before them.
    EXPECT_EQ(owner->Release(), 1u);

    // Rebinding lets go of what was bound.
    device->SetTexture(0, nullptr);
    // The binding's reference is gone, which leaves the test's own and this one.
    EXPECT_EQ(texture->AddRef(), 2u);
    texture->Release();
    // The system's order: boxes, device, Direct3D. Everything is freed (asan).
    EXPECT_EQ(texture->Release(), 0u);
    // The test has now given up its claim and the device holds the last reference. The pointer
    // must not be used after the device is released below.
    EXPECT_EQ(buffer->Release(), 1u);  // still the stream
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    // Zero is reached only because the device gave back its reference to Direct3D when it was
    // destroyed.
    EXPECT_EQ(d3d->Release(), 0u);
    d3d = nullptr;
}

TEST_F(DeviceTest, ObjectsMayOutliveTheDevice) {
    Open(8, 8);
    IDirect3DTexture8* texture = nullptr;
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, 0, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    // The texture is bound when the device goes and the buffer is not, so the test covers one
    // object the device still refers to and one it has no hold on.
    device->SetTexture(0, texture);
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    EXPECT_EQ(d3d->Release(), 0u);
    d3d = nullptr;
    // A non-null starting value, never dereferenced, so the null check below proves that the
    // failing call wrote to it. Since the texture does not keep its device alive, it must notice
    // that the device is gone and not hand out a dead pointer.
    IDirect3DDevice8* owner = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(texture->GetDevice(&owner), D3DERR_INVALIDCALL);
    EXPECT_EQ(owner, nullptr);
    BYTE* data = nullptr;
    // Locking needs no device, so the buffer's memory must belong to the buffer itself.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    buffer->Unlock();
    // Zero shows that the destroyed device let go of its texture binding. Otherwise one reference
    // would remain.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

// ---- Buffers and textures ----------------------------------------------------------

TEST_F(DeviceTest, VertexBufferLocksStayInside) {
    Open(8, 8);
    IDirect3DVertexBuffer8* buffer = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(0, 0, 0, D3DPOOL_DEFAULT, &buffer), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexBuffer(10, 0, kWorldVertexFormat, D3DPOOL_DEFAULT, &buffer),
              D3DERR_INVALIDCALL);  // shorter than one vertex
    EXPECT_EQ(device->CreateVertexBuffer(432, 0, 0x142, D3DPOOL_DEFAULT, nullptr),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateVertexBuffer(432, 0, 0x142, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    // A size of 0 means everything from the offset to the end. 400 + 32 = 432 fits exactly and 33
    // is one byte too many. Offset 432 has nothing left to lock, even with size 0. In 32 bits
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, so a bounds check that simply added the two would let that
    // row through.
    const struct {
        UINT offset, size;
        HRESULT result;
        ptrdiff_t at;
    } cases[] = {
        {0, 432, D3D_OK, 0},
        {0, 0, D3D_OK, 0},
        {24, 0, D3D_OK, 24},
        {400, 32, D3D_OK, 400},
        {400, 33, D3DERR_INVALIDCALL, 0},
        {432, 0, D3DERR_INVALIDCALL, 0},
        {0xFFFFFFF0u, 0x20, D3DERR_INVALIDCALL, 0},
        {0, 0xFFFFFFFFu, D3DERR_INVALIDCALL, 0},
    };
    // The address from a full lock serves as the reference for the table, so successive locks must
    // return the same memory and not a fresh copy.
    BYTE* base = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &base, 0), D3D_OK);
    buffer->Unlock();
    for (const auto& c : cases) {
        // A non-null value that is no real address: on a refused lock the buffer has to overwrite
        // it with null.
        BYTE* data = reinterpret_cast<BYTE*>(1);
        EXPECT_EQ(buffer->Lock(c.offset, c.size, &data, 0), c.result) << c.offset << "+" << c.size;
        if (c.result == D3D_OK) {
            EXPECT_EQ(data, base + c.at);
            EXPECT_EQ(buffer->Unlock(), D3D_OK);
        } else {
            EXPECT_EQ(data, nullptr);
        }
    }
    EXPECT_EQ(buffer->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
    // Each successful lock has been undone, so nothing is locked now. The refused lock just above
    // must not count as one.
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 432u);
    EXPECT_EQ(desc.FVF, 0x142u);
    buffer->Release();
}

TEST_F(DeviceTest, TexturesCheckTheirArgumentsAndLocks) {
    Open(8, 8);
    IDirect3DTexture8* texture = nullptr;
    // The rows mark the limits: 4096 is the largest side and 4097 is refused, sides need not be
    // powers of two, and 0 levels asks for the full chain. A 16 x 16 chain is 16, 8, 4, 2, 1,
    // which makes five levels, so six is an error.
    const struct {
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        HRESULT result;
    } cases[] = {
        {256, 256, 1, 0, D3DFMT_X8R8G8B8, D3D_OK},
        {4096, 16, 1, 0, D3DFMT_A8R8G8B8, D3D_OK},
        {5, 3, 0, 0, D3DFMT_X8R8G8B8, D3D_OK},
        {0, 16, 1, 0, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},
        {4097, 16, 1, 0, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},
        {16, 16, 6, 0, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},  // longer than the full chain
        {16, 16, 1, 0, D3DFMT_D16, D3DERR_INVALIDCALL},
        {16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},
    };
    for (const auto& c : cases) {
        // Cleared before each call, since the pointer from the last round has been released and
        // the check below reads null as "nothing was created".
        texture = nullptr;
        EXPECT_EQ(device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format,
                                        D3DPOOL_MANAGED, &texture),
                  c.result)
            << c.width << "x" << c.height;
        EXPECT_EQ(texture != nullptr, c.result == D3D_OK);
        if (texture != nullptr) texture->Release();
    }
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, nullptr),
              D3DERR_INVALIDCALL);

    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1: the shorter side stays at 1 until the longer
    // one gets there. Valid indices are 0 to 3, so 4 is refused below.
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(1, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(texture->GetLevelDesc(4, &desc), D3DERR_INVALIDCALL);

    D3DLOCKED_RECT locked;
    // The members are left, top, right, bottom, with right and bottom exclusive. On the 8 x 4
    // level a right edge of 8 is therefore still inside and 9 is not. The third rectangle has no
    // width, as left equals right.
    const RECT inside{2, 1, 8, 4}, outside{2, 1, 9, 4}, empty{3, 1, 3, 4};
    ASSERT_EQ(texture->LockRect(0, &locked, &inside, 0), D3D_OK);
    // The pitch is that of the whole row, 8 pixels of 4 bytes, although the locked rectangle is
    // only 6 pixels wide.
    EXPECT_EQ(locked.Pitch, 32);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    // The level is unlocked again here, so these refusals come from the arguments and not from a
    // lock still being held.
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(0, &locked, &empty, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(4, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    texture->Release();
}

// ---- State ---------------------------------------------------------------------------

TEST_F(DeviceTest, DefaultsAreDirect3Ds) {
    Open(40, 30);
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},         {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ZWRITEENABLE, TRUE},          {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    };
    for (const auto& c : renderStates) {
        // No expected value equals 0xDEAD, so a call that reported success without writing
        // anything would be noticed.
        DWORD value = 0xDEAD;
        ASSERT_EQ(device->GetRenderState(c.state, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "render state " << c.state;
    }
    // The fixture turned lighting and culling off; a fresh device has them on.
    IDirect3DDevice8* fresh = nullptr;
    D3DPRESENT_PARAMETERS p = WindowedParameters(8, 8);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &fresh),
              D3D_OK);
    DWORD value = 0;
    fresh->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    fresh->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    // Stage 0 multiplies texture and current colour, and stage 1 is disabled, which ends the
    // chain. A fresh device therefore applies one texture with point sampling, no mipmaps and
    // wrapped coordinates.
    const struct {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } stageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},   {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},   {0, D3DTSS_MINFILTER, D3DTEXF_POINT},
        {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},    {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
        {0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
    };
    for (const auto& c : stageStates) {
        ASSERT_EQ(fresh->GetTextureStageState(c.stage, c.type, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "stage " << c.stage << " state " << c.type;
    }
    D3DMATRIX m;
    // Each matrix must start as the identity, so vertices pass through unchanged until a transform
    // is set.
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
        ASSERT_EQ(fresh->GetTransform(t, &m), D3D_OK);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
    }
    EXPECT_EQ(fresh->Release(), 0u);

    // Without any SetViewport call the viewport covers the whole 40 x 30 back buffer and the full
    // depth range.
    D3DVIEWPORT8 viewport{};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 40u);
    EXPECT_EQ(viewport.Height, 30u);
    EXPECT_EQ(viewport.MinZ, 0.0f);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
    // The first starts at x = 1 and so ends at 41, one pixel past a 40-pixel back buffer. The
    // second fits in size and fails only because its MaxZ of 2 is above 1.
    const D3DVIEWPORT8 tooWide{1, 0, 40, 30, 0, 1}, badDepth{0, 0, 8, 8, 0, 2};
    EXPECT_EQ(device->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetViewport(&badDepth), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(300), &value),
              D3DERR_INVALIDCALL);
    // Texture stages run from 0 to 7, so 8 is the first invalid one.
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, ScenesAndRefusedDraws) {
    Open(8, 8);
    // Scenes do not nest, and each end needs its beginning.
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    // A scene is left open on purpose, so that the refusals below are due to their own arguments
    // and not to a missing BeginScene.
    EXPECT_EQ(device->BeginScene(), D3D_OK);

    EXPECT_EQ(device->SetVertexShader(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetVertexShader(D3DFVF_DIFFUSE), D3DERR_INVALIDCALL);  // no position
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1),
              D3DERR_INVALIDCALL);  // nothing bound

    // Two triangles' worth of vertices: a third triangle reads past the end.
    std::vector<ScreenVertex> v = {V(0, 0), V(8, 0), V(0, 8), V(8, 0), V(8, 8), V(0, 8)};
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(ScreenVertex), 0, kScreenVertexFormat,
                                         D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    BYTE* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, v.data(), 6 * sizeof(ScreenVertex));
    buffer->Unlock();
    device->SetStreamSource(0, buffer, sizeof(ScreenVertex));
    device->SetVertexShader(kScreenVertexFormat);
    // A list of n triangles needs 3n vertices and a strip n + 2, counted from the start vertex,
    // and the buffer holds six. The list of two from vertex 1 needs 1 + 6 = 7, and the strip of
    // five needs 7 as well. The rows with 0xFFFFFFFF would wrap in 32 bits: start plus 3 gives 2,
    // which looks valid. Point lists are refused even though their vertices exist, while zero
    // triangles is a valid draw that does nothing.
    const struct {
        D3DPRIMITIVETYPE type;
        UINT start, count;
        HRESULT result;
    } cases[] = {
        {D3DPT_TRIANGLELIST, 0, 3, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLELIST, 1, 2, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLESTRIP, 0, 5, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLESTRIP, 0xFFFFFFFFu, 1, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLELIST, 0, 0xFFFFFFFFu, D3DERR_INVALIDCALL},
        {D3DPT_POINTLIST, 0, 1, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLELIST, 0, 0, D3D_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device->DrawPrimitive(c.type, c.start, c.count), c.result)
            << c.type << " " << c.start;
    // 64 is every pixel of the 8 x 8 frame, still black.
    EXPECT_EQ(Count(Frame(), 0), 64) << "a refused draw draws nothing";
    // Setting a stride of 8 succeeds, and only the draw fails. Stride and vertex format are set by
    // separate calls in either order, so they can be compared only once both are known.
    EXPECT_EQ(device->SetStreamSource(0, buffer, 8), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL)
        << "stride below the vertex";
    // Puts the proper stride back, so that the draws below can be refused only for being outside a
    // scene.
    EXPECT_EQ(device->SetStreamSource(0, buffer, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // Outside a scene the same draws are refused and draw nothing.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 2, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(Count(Frame(), 0), 64);
    // The same two draws now succeed, so the scene was the only thing missing. The strip reads
    // vertices 2 to 5 and the list 0 to 5, and both end exactly at the last vertex.
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 2, 2), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // The two triangles of the list form the whole 8 x 8 square. All 64 pixels being white means
    // that no gap is left along the diagonal they share.
    EXPECT_EQ(Count(Frame(), 0xFFFFFF), 64);
    // Unbinding drops the device's reference, so the Release that follows is the last one and
    // frees the buffer.
    device->SetStreamSource(0, nullptr, 0);
    buffer->Release();
}

}  // namespace
