// SPDX-License-Identifier: MIT
// A resource's private data: bytes copied in and out under a GUID, sizes
// told to a caller whose buffer is too small, interfaces held with a
// reference of their own, and bad arguments refused without reading them.
#include "device_fixture.h"

using namespace device_test;

namespace {

// The tests store bytes or an interface pointer in a managed vertex buffer and judge the result by
// return codes, reported sizes and reference counts. The fixture makes the buffer and a texture
// afresh for each test, so no data carries over. The texture doubles as the interface being
// stored, so its count shows whether the buffer holds it. Both are released before the base
// fixture's teardown.
constexpr GUID kKey = {0x0badf00d, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
// Differs from kKey in the last byte alone, so a lookup comparing only part of the GUID would
// wrongly find kKey's data.
constexpr GUID kOtherKey = {0x0badf00d, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 11}};

class PrivateDataTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Open(4, 4);
        ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
    }
    void TearDown() override {
        // Null once a test has released the buffer itself. The buffer goes before the texture
        // because it may still hold a reference to it, and then the texture's own Release would
        // not reach 0.
        if (buffer != nullptr) {
            EXPECT_EQ(buffer->Release(), 0u);
        }
        EXPECT_EQ(texture->Release(), 0u);
        DeviceTest::TearDown();
    }
    // Release returns the count left after its decrement, so the pair reports the count on entry
    // and leaves it unchanged.
    ULONG References(IUnknown* object) {
        object->AddRef();
        return object->Release();
    }

    IDirect3DVertexBuffer8* buffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
};

TEST_F(PrivateDataTest, BytesComeBackWithTheirSizeAndAreReplacedAndFreed) {
    const char first[] = "first";
    ASSERT_EQ(buffer->SetPrivateData(kKey, first, sizeof first, 0), D3D_OK);

    DWORD size = 0;
    EXPECT_EQ(buffer->GetPrivateData(kKey, nullptr, &size), D3D_OK);  // the size alone
    EXPECT_EQ(size, sizeof first);
    char small[2] = {'x', 'x'};
    // The size goes in as the buffer's capacity and comes back as the size needed: 2 in, 6 out,
    // terminator included.
    size = sizeof small;
    EXPECT_EQ(buffer->GetPrivateData(kKey, small, &size), D3DERR_MOREDATA);
    EXPECT_EQ(size, sizeof first);
    EXPECT_EQ(small[0], 'x');  // nothing written
    char read[16] = {};
    size = sizeof read;
    EXPECT_EQ(buffer->GetPrivateData(kKey, read, &size), D3D_OK);
    EXPECT_EQ(size, sizeof first);
    EXPECT_STREQ(read, "first");

    const char second[] = "2nd";
    ASSERT_EQ(buffer->SetPrivateData(kKey, second, sizeof second, 0), D3D_OK);
    // The last read left 6 here, so the full capacity of 16 is set again.
    size = sizeof read;
    EXPECT_EQ(buffer->GetPrivateData(kKey, read, &size), D3D_OK);
    EXPECT_EQ(size, sizeof second);
    EXPECT_STREQ(read, "2nd");

    EXPECT_EQ(buffer->GetPrivateData(kOtherKey, read, &size), D3DERR_NOTFOUND);
    EXPECT_EQ(buffer->FreePrivateData(kKey), D3D_OK);
    EXPECT_EQ(buffer->GetPrivateData(kKey, read, &size), D3DERR_NOTFOUND);
    EXPECT_EQ(buffer->FreePrivateData(kKey), D3DERR_NOTFOUND);
}

TEST_F(PrivateDataTest, AnInterfaceIsHeldWithAReferenceUntilFreedOrTheResourceGoes) {
    const ULONG alone = References(texture);
    IUnknown* held = texture;
    // With this flag the data is the pointer itself, hence the address of held and the size of a
    // pointer.
    ASSERT_EQ(buffer->SetPrivateData(kKey, &held, sizeof held, D3DSPD_IUNKNOWN), D3D_OK);
    EXPECT_EQ(References(texture), alone + 1);

    IUnknown* read = nullptr;
    DWORD size = sizeof read;
    ASSERT_EQ(buffer->GetPrivateData(kKey, &read, &size), D3D_OK);
    EXPECT_EQ(read, held);
    EXPECT_EQ(References(texture), alone + 2);  // the caller's own
    read->Release();

    EXPECT_EQ(buffer->FreePrivateData(kKey), D3D_OK);
    EXPECT_EQ(References(texture), alone);

    ASSERT_EQ(buffer->SetPrivateData(kKey, &held, sizeof held, D3DSPD_IUNKNOWN), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);  // the buffer goes, and lets go of the texture
    // Keeps TearDown from releasing the destroyed buffer again.
    buffer = nullptr;
    EXPECT_EQ(References(texture), alone);
}

TEST_F(PrivateDataTest, BadArgumentsAreRefused) {
    const DWORD value = 1;
    IUnknown* none = nullptr;
    IUnknown* held = texture;
    DWORD size = 0;
    EXPECT_EQ(buffer->SetPrivateData(kKey, nullptr, 4, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->SetPrivateData(kKey, &none, sizeof none, D3DSPD_IUNKNOWN),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->SetPrivateData(kKey, &held, 1, D3DSPD_IUNKNOWN), D3DERR_INVALIDCALL);
    // A size far beyond the data is refused before anything is read or allocated.
    EXPECT_EQ(buffer->SetPrivateData(kKey, &value, 0xFFFFFFFFu, 0), E_OUTOFMEMORY);
    // Still not found, so none of the four refused calls left an entry behind.
    EXPECT_EQ(buffer->GetPrivateData(kKey, nullptr, &size), D3DERR_NOTFOUND);
    // With a value stored, the next refusal must come from the null size pointer and not from a
    // missing key.
    ASSERT_EQ(buffer->SetPrivateData(kKey, &value, sizeof value, 0), D3D_OK);
    EXPECT_EQ(buffer->GetPrivateData(kKey, nullptr, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
