// SPDX-License-Identifier: MIT
// The device's objects as a C program or another runtime's caller sees them:
// a pointer to a table of functions, each taking the object first, in COM's
// calling convention. Every slot of each interface is called through that
// table (lpVtbl), and each must reach the method documented at that place:
// the row's index is the documented slot, the method's name gives the slot
// the compiler assigns it, and the call checks what that method does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "device_fixture.h"
#include "platform/backend/backend.h"
#if defined(TARVISK_THROUGH_SYSTEM_WRAPPER)
#include "platform/gdi/forwarding_device.h"
#include "platform/gdi/system_direct3d.h"
#endif

using namespace device_test;

namespace {

// The vtable slot a compiler gives a virtual method: in the Itanium C++ ABI
// (GCC on Linux and MinGW) a pointer to a virtual member function holds one
// plus the slot's byte offset in the table.
template <class Method>
int VtableSlot(Method method) {
    struct Representation {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    };
    static_assert(sizeof(Method) == sizeof(Representation));
    Representation r;
    std::memcpy(&r, &method, sizeof r);
    if ((r.pointer & 1) == 0) return -1;  // not virtual
    return static_cast<int>((r.pointer - 1) / sizeof(void*));
}

#if defined(__i386__)
// On i686 each call goes through a few instructions of our own that push the
// arguments, call, and note how far the stack pointer moved back: a method
// in COM's calling convention (__stdcall) takes its own arguments off the
// stack, four bytes for each and four for the object. A compiler's caller
// would hide a method that does not, by restoring the stack from its frame.
extern "C" uint32_t TarviskStdcallCall(const void* function, const void* object, uint32_t count,
                                       const uint32_t* words);
extern "C" {
uint32_t tarviskStdcallTaken = 0;
}
asm(R"(
    .text
    .globl _TarviskStdcallCall
_TarviskStdcallCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 16(%ebp), %ecx
    movl 20(%ebp), %esi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  pushl 12(%ebp)
    movl %esp, %edi
    call *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    movl %ecx, _tarviskStdcallTaken
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

// An argument as the word pushed for it: a reference is passed as its address.
template <class A>
uint32_t Word(A& argument) {
    uint32_t word = 0;
    if constexpr (std::is_reference_v<A>) {
        word = reinterpret_cast<uintptr_t>(&argument);
    } else {
        static_assert(sizeof(A) == sizeof word);
        std::memcpy(&word, &argument, sizeof word);
    }
    return word;
}
#endif

// Slot k of object's table as the C function it is, bound to the object.
template <class Signature>
struct Slot;
template <class R, class... Args>
struct Slot<R(Args...)> {
    template <class Object>
    static auto Of(Object* object, int k) {
        using Function = R(STDMETHODCALLTYPE*)(Object*, Args...);
        void** table = *reinterpret_cast<void***>(object);
        const Function function = reinterpret_cast<Function>(table[k]);
#if defined(__i386__)
        return [object, function](Args... args) -> R {
            const uint32_t words[] = {Word<Args>(args)..., 0};
            tarviskStdcallTaken = 0;
            const uint32_t result = TarviskStdcallCall(reinterpret_cast<const void*>(function),
                                                       object, sizeof...(Args), words);
            EXPECT_EQ(tarviskStdcallTaken, 4 * (1 + sizeof...(Args)))
                << "the method did not take its own arguments off the stack";
            if constexpr (!std::is_void_v<R>) {
                static_assert(sizeof(R) <= sizeof result);
                R value;
                std::memcpy(&value, &result, sizeof value);
                return value;
            }
        };
#else
        return [object, function](Args... args) { return function(object, args...); };
#endif
    }
};

struct Objects {
    IDirect3D8* d3d;
    IDirect3DDevice8* device;
    IDirect3DTexture8* texture;      // managed, 4 × 4 with three levels
    IDirect3DVertexBuffer8* buffer;  // managed, three screen vertices
    IDirect3DDevice8* owner;         // the device that made them (behind a wrapper)
};

// One table entry under test. ROW builds it from the method's name, so the name and the slot
// cannot disagree. The macro takes the check's body as variadic arguments because commas inside
// braces, as in `DWORD read = 0, size = sizeof read;`, still split macro arguments, and
// __VA_ARGS__ joins them again.
struct Row {
    // Used in the trace message, so that a failure inside a check names its method.
    const char* name;
    int slot;  // where the compiler puts the method of that name
    // Returns nothing, which the ASSERT_ macros require of the function they appear in. A failed
    // ASSERT_ therefore leaves this one check, and RunTable carries on with the next row.
    std::function<void(Objects&, int)> check;
};

// The slot of the named method; the check's arguments are the objects and
// the documented slot.
#define ROW(Interface, Method, ...) \
    Row { #Method, VtableSlot(&Interface::Method), [=](Objects & o, int k) __VA_ARGS__ }

// IUnknown's QueryInterface has a template overload in the platform's header.
template <class Interface>
int QueryInterfaceSlot() {
    // Because of the template overload, &Interface::QueryInterface names a set of functions and
    // the type of VtableSlot's parameter could not be deduced. The cast picks the virtual
    // two-argument one. The calling convention is part of the method's type, so it has to be
    // written here too.
    return VtableSlot(static_cast<HRESULT (STDMETHODCALLTYPE Interface::*)(REFIID, void**)>(
        &Interface::QueryInterface));
}

// Compares and calls the slots in ascending order. The position in rows is the documented slot, so
// leaving out or inserting a row shifts those after it. The rows share the same objects, and what
// one check sets is still there for the next; some rows count on that, so their order matters for
// state as well as for numbering.
void RunTable(const std::vector<Row>& rows, Objects& objects) {
    for (size_t k = 0; k < rows.size(); ++k) {
        // Lives until the end of this iteration and adds the slot and the name to failures
        // reported within it, including those raised inside the check or in ExpectRefusedWith.
        SCOPED_TRACE(testing::Message() << "slot " << k << ", " << rows[k].name);
        // Catches a header whose methods are declared in another order. It is an EXPECT, so a
        // mismatch is reported and the remaining slots are still examined.
        EXPECT_EQ(rows[k].slot, static_cast<int>(k));
        // Passes the documented index k and not rows[k].slot. With the compiler's slot, a
        // misplaced method would still be found and its behaviour check would pass, hiding what a
        // C caller with the documented table would meet.
        rows[k].check(objects, static_cast<int>(k));
    }
}

// A private-data key of the test's own.
constexpr GUID kKey = {0x1234abcd, 0x5678, 0x9abc, {1, 2, 3, 4, 5, 6, 7, 8}};

// A pointer that is not null and points to no object, used to fill an out-parameter before a call
// that must clear it. Starting from null could not tell a method that stores null from one that
// leaves the parameter alone. The value is compared but must not be dereferenced or released.
template <class T>
T* Sentinel() {
    // The number is widened to uintptr_t first so that the integer being cast has the width of a
    // pointer.
    return reinterpret_cast<T*>(static_cast<uintptr_t>(0x5e47));
}

// Slots 0 to 2, the same on every interface: the interface's own identifier
// answers with the object and a reference more.
template <class Interface>
std::vector<Row> UnknownRows(Interface* (*pick)(Objects&), const IID& own) {
    // pick is stored as a plain function pointer and called when the check runs, because no
    // Objects exists yet while the rows are built. own is captured by reference, which requires an
    // identifier that outlives the rows; the tests pass the platform's IID_ constants, which do.
    return {
        Row{"QueryInterface", QueryInterfaceSlot<Interface>(),
            [pick, &own](Objects& o, int k) {
                Interface* object = pick(o);
                void* out = nullptr;
                // The identifier arrives in C++ as a reference and is passed as an address, which
                // is what the function in the table takes.
                EXPECT_EQ(Slot<HRESULT(REFIID, void**)>::Of(object, k)(own, &out), S_OK);
                // Comparing as void* checks the address itself: asking for the object's own
                // interface must give back the same pointer, not a wrapper.
                EXPECT_EQ(out, static_cast<void*>(object));
                // Gives back the reference that a successful call added. The guard keeps a failed
                // call from turning into a crash that would hide the other slots.
                if (out != nullptr) object->Release();
                // Without this, out would still hold the object or null from the first call, and
                // the check for null below would mean less.
                out = Sentinel<void>();
                // kKey identifies private data and no interface, so it serves here as an
                // identifier the object cannot know. The failure must both return E_NOINTERFACE
                // and clear the pointer.
                EXPECT_EQ(Slot<HRESULT(REFIID, void**)>::Of(object, k)(kKey, &out), E_NOINTERFACE);
                EXPECT_EQ(out, nullptr);
            }},
        Row{"AddRef", VtableSlot(&Interface::AddRef),
            [pick](Objects& o, int k) {
                Interface* object = pick(o);
                // This direct call establishes the current count without assuming what it is,
                // since other objects may hold references. If it returns 2, the call through the
                // table must return 3, and the two releases below bring the count back to 1.
                const ULONG before = object->AddRef();
                EXPECT_EQ(Slot<ULONG()>::Of(object, k)(), before + 1);
                // Two releases balance the direct AddRef and the one made through the table. The
                // count has to end where it began, because TearDown expects the texture and the
                // buffer to vanish on their last release.
                object->Release();
                object->Release();
            }},
        Row{"Release", VtableSlot(&Interface::Release),
            [pick](Objects& o, int k) {
                Interface* object = pick(o);
                // The extra reference is what the call through the table then drops, so the object
                // survives the test of its own Release. If this returns 2, the slot must return 1,
                // and no further release is due.
                const ULONG before = object->AddRef();
                EXPECT_EQ(Slot<ULONG()>::Of(object, k)(), before - 1);
            }},
    };
}

// Slots 3 to 10 of a resource (managed, so priorities hold).
template <class Interface>
std::vector<Row> ResourceRows(Interface* (*pick)(Objects&), D3DRESOURCETYPE type) {
    return {
        ROW(Interface, GetDevice,
            {
                IDirect3DDevice8* device = nullptr;
                EXPECT_EQ(Slot<HRESULT(IDirect3DDevice8**)>::Of(pick(o), k)(&device), D3D_OK);
                EXPECT_EQ(device, o.owner);
                if (device != nullptr) device->Release();
            }),
        ROW(Interface, SetPrivateData,
            {
                const DWORD value = 0xC0FFEE;
                EXPECT_EQ((Slot<HRESULT(REFGUID, const void*, DWORD, DWORD)>::Of(pick(o), k)(
                              kKey, &value, sizeof value, 0)),
                          D3D_OK);
                DWORD read = 0, size = sizeof read;
                EXPECT_EQ(pick(o)->GetPrivateData(kKey, &read, &size), D3D_OK);
                EXPECT_EQ(read, value);
            }),
        ROW(Interface, GetPrivateData,
            {
                const DWORD value = 0xBEEF;
                pick(o)->SetPrivateData(kKey, &value, sizeof value, 0);
                DWORD read = 0, size = sizeof read;
                EXPECT_EQ(
                    (Slot<HRESULT(REFGUID, void*, DWORD*)>::Of(pick(o), k)(kKey, &read, &size)),
                    D3D_OK);
                EXPECT_EQ(read, value);
            }),
        ROW(Interface, FreePrivateData,
            {
                const DWORD value = 1;
                pick(o)->SetPrivateData(kKey, &value, sizeof value, 0);
                EXPECT_EQ(Slot<HRESULT(REFGUID)>::Of(pick(o), k)(kKey), D3D_OK);
                DWORD size = 0;
                EXPECT_EQ(pick(o)->GetPrivateData(kKey, nullptr, &size), D3DERR_NOTFOUND);
            }),
        ROW(Interface, SetPriority,
            {
                pick(o)->SetPriority(4);
                EXPECT_EQ(Slot<DWORD(DWORD)>::Of(pick(o), k)(5), 4u);
                EXPECT_EQ(pick(o)->GetPriority(), 5u);
            }),
        ROW(Interface, GetPriority,
            {
                pick(o)->SetPriority(9);
                EXPECT_EQ(Slot<DWORD()>::Of(pick(o), k)(), 9u);
            }),
        ROW(Interface, PreLoad, { Slot<void()>::Of(pick(o), k)(); }),
        Row{"GetType", VtableSlot(&Interface::GetType),
            [pick, type](Objects& o, int k) {
                EXPECT_EQ(Slot<D3DRESOURCETYPE()>::Of(pick(o), k)(), type);
            }},
    };
}

// Appends b's rows after a's. The order of the arguments is the order of the table: a base
// interface's methods occupy the lower slots, so its rows must come first. The first parameter is
// a copy, so the caller's vector is left unchanged.
std::vector<Row> Join(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    // A by-value parameter is moved out on return, so the rows are not copied a second time here.
    return a;
}

// These four functions let the shared row builders work on whichever object the interface under
// test belongs to. They add no reference, so the checks must not release what they return without
// an AddRef of their own.
IDirect3D8* PickDirect3D(Objects& o) { return o.d3d; }
IDirect3DDevice8* PickDevice(Objects& o) { return o.device; }
IDirect3DTexture8* PickTexture(Objects& o) { return o.texture; }
IDirect3DVertexBuffer8* PickBuffer(Objects& o) { return o.buffer; }

class DeviceAbiTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
#if defined(TARVISK_THROUGH_SYSTEM_WRAPPER)
        // The wrapper that tarvisk.exe puts around the system's runtime, here
        // around our device: every slot must reach the same method behind it.
        d3d = platform::gdi::WrapSystemDirect3D(d3d, false);
#endif
        Open(8, 8);
        ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        const std::vector<ScreenVertex> triangle = {V(0, 0), V(8, 0), V(0, 8)};
        const UINT bytes = static_cast<UINT>(triangle.size() * sizeof(ScreenVertex));
        ASSERT_EQ(
            device->CreateVertexBuffer(bytes, 0, kScreenVertexFormat, D3DPOOL_MANAGED, &buffer),
            D3D_OK);
        BYTE* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, triangle.data(), bytes);
        buffer->Unlock();
    }
    void TearDown() override {
        EXPECT_EQ(texture->Release(), 0u);
        EXPECT_EQ(buffer->Release(), 0u);
        DeviceTest::TearDown();
    }
    Objects All() {
#if defined(TARVISK_THROUGH_SYSTEM_WRAPPER)
        // Resources are the runtime's own, made by the device behind ours.
        return {d3d, device, texture, buffer,
                static_cast<platform::gdi::ForwardingDevice*>(device)->Inner()};
#else
        return {d3d, device, texture, buffer, device};
#endif
    }

    // Holds the one reference CreateTexture returned, until TearDown releases it.
    IDirect3DTexture8* texture = nullptr;
    // Holds the one reference CreateVertexBuffer returned. The rows lock and bind the buffer but
    // keep its contents as SetUp wrote them.
    IDirect3DVertexBuffer8* buffer = nullptr;
};

// Covers slots 0 to 15: three from IUnknown and thirteen of the interface's own. Most of these
// methods are queries that leave no state behind. The last row creates a second device beside the
// fixture's and releases it to 0, so the fixture's device and its resources are unaffected.
TEST_F(DeviceAbiTest, EveryDirect3DSlotReachesItsMethod) {
    using I = IDirect3D8;
    using platform::StandardDisplayModes;
    // The four Check rows ask twice, once for a supported combination and once for one that must
    // give D3DERR_NOTAVAILABLE, so a slot that returns D3D_OK for everything fails.
    // EnumAdapterModes asks for mode 1 and compares it with the second entry of
    // StandardDisplayModes. GetDeviceCaps asks for the reference type and expects it echoed in
    // DeviceType, which shows that the argument arrived. GetAdapterMonitor passes adapter 1, one
    // past the single adapter, and expects null.
    const std::vector<Row> rows = Join(
        UnknownRows<I>(PickDirect3D, IID_IDirect3D8),
        {
            ROW(I, RegisterSoftwareDevice,
                { EXPECT_EQ(Slot<HRESULT(void*)>::Of(o.d3d, k)(nullptr), D3DERR_INVALIDCALL); }),
            ROW(I, GetAdapterCount, { EXPECT_EQ(Slot<UINT()>::Of(o.d3d, k)(), 1u); }),
            ROW(I, GetAdapterIdentifier,
                {
                    D3DADAPTER_IDENTIFIER8 id{};
                    EXPECT_EQ((Slot<HRESULT(UINT, DWORD, D3DADAPTER_IDENTIFIER8*)>::Of(o.d3d, k)(
                                  0, 0, &id)),
                              D3D_OK);
                    EXPECT_GT(std::strlen(id.Description), 0u);
                }),
            ROW(I, GetAdapterModeCount,
                { EXPECT_EQ(Slot<UINT(UINT)>::Of(o.d3d, k)(0), StandardDisplayModes().size()); }),
            ROW(I, EnumAdapterModes,
                {
                    D3DDISPLAYMODE mode{};
                    EXPECT_EQ(
                        (Slot<HRESULT(UINT, UINT, D3DDISPLAYMODE*)>::Of(o.d3d, k)(0, 1, &mode)),
                        D3D_OK);
                    EXPECT_EQ(mode.Width, StandardDisplayModes()[1].Width);
                }),
            ROW(I, GetAdapterDisplayMode,
                {
                    D3DDISPLAYMODE mode{};
                    EXPECT_EQ((Slot<HRESULT(UINT, D3DDISPLAYMODE*)>::Of(o.d3d, k)(0, &mode)),
                              D3D_OK);
                    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
                }),
            ROW(I, CheckDeviceType,
                {
                    auto call =
                        Slot<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL)>::Of(o.d3d, k);
                    EXPECT_EQ(call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE),
                              D3D_OK);
                    EXPECT_EQ(call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE),
                              D3DERR_NOTAVAILABLE);
                }),
            ROW(I, CheckDeviceFormat,
                {
                    auto call = Slot<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                             D3DFORMAT)>::Of(o.d3d, k);
                    EXPECT_EQ(call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                   D3DRTYPE_SURFACE, D3DFMT_D16),
                              D3D_OK);
                    EXPECT_EQ(call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                   D3DFMT_R5G6B5),
                              D3DERR_NOTAVAILABLE);
                }),
            ROW(I, CheckDeviceMultiSampleType,
                {
                    auto call =
                        Slot<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE)>::Of(
                            o.d3d, k);
                    EXPECT_EQ(call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_NONE),
                              D3D_OK);
                    EXPECT_EQ(
                        call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_2_SAMPLES),
                        D3DERR_NOTAVAILABLE);
                }),
            ROW(I, CheckDepthStencilMatch,
                {
                    auto call =
                        Slot<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT)>::Of(o.d3d,
                                                                                             k);
                    EXPECT_EQ(
                        call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24X8),
                        D3D_OK);
                    EXPECT_EQ(
                        call(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8),
                        D3DERR_NOTAVAILABLE);
                }),
            ROW(I, GetDeviceCaps,
                {
                    D3DCAPS8 caps{};
                    EXPECT_EQ((Slot<HRESULT(UINT, D3DDEVTYPE, D3DCAPS8*)>::Of(o.d3d, k)(
                                  0, D3DDEVTYPE_REF, &caps)),
                              D3D_OK);
                    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_REF);
                    EXPECT_EQ(caps.MaxStreams, 1u);
                }),
            ROW(I, GetAdapterMonitor,
                { EXPECT_EQ(Slot<HMONITOR(UINT)>::Of(o.d3d, k)(1), nullptr); }),
            ROW(I, CreateDevice,
                {
                    D3DPRESENT_PARAMETERS p = WindowedParameters(4, 4);
                    IDirect3DDevice8* second = nullptr;
                    EXPECT_EQ((Slot<HRESULT(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                            IDirect3DDevice8**)>::Of(o.d3d,
                                                                     k)(
                                  0, D3DDEVTYPE_HAL, TestWindow(), D3DCREATE_MIXED_VERTEXPROCESSING,
                                  &p, &second)),
                              D3D_OK);
                    ASSERT_NE(second, nullptr);
                    D3DDEVICE_CREATION_PARAMETERS created{};
                    EXPECT_EQ(second->GetCreationParameters(&created), D3D_OK);
                    EXPECT_EQ(created.BehaviorFlags, DWORD{D3DCREATE_MIXED_VERTEXPROCESSING});
                    EXPECT_EQ(second->Release(), 0u);
                }),
        });
    // A named local, because the checks take the objects by non-const reference.
    Objects objects = All();
    RunTable(rows, objects);
}

// Methods the device refuses: D3DERR_INVALIDCALL, and any out-pointer cleared.
// (The out-pointer is read here, after the call.)
template <class T>
void ExpectRefusedWith(HRESULT result, T* const* out) {
    // The caller passes the address of its pointer together with the result of the call. Passing
    // the pointer itself would not do: C++ leaves the order in which arguments are evaluated open,
    // so the old value could be copied before the call had changed it.
    EXPECT_EQ(result, D3DERR_INVALIDCALL);
    // Reads the pointer once the call has finished. This has meaning because the callers fill it
    // with Sentinel first, so null here can only have been stored by the method.
    EXPECT_EQ(*out, nullptr);
}

// The rows run on one device from slot 3 upwards and lean on its state. GetViewport expects the
// height of 4 that SetViewport stored one row earlier. MultiplyTransform needs the world matrix
// still untouched, so the two rows before it use the view and the projection. The Clear row runs
// before the viewport is narrowed to start at row 2, because it reads a pixel in row 1. ShowCursor
// switches the cursor on and off again. Moving or adding a call can therefore break a later row.
TEST_F(DeviceAbiTest, EveryDeviceSlotReachesItsMethod) {
    using I = IDirect3DDevice8;
    using S = IDirect3DSurface8*;
    // Setters are called through the table and read back directly, getters the other way round,
    // each pair with different values: stride 28 for SetStreamSource and 32 for GetStreamSource.
    // Refused methods must return D3DERR_INVALIDCALL and, where they have an output, clear it:
    // pointers start as a sentinel, and tokens and shader handles at 77 or 5. The gamma row
    // expects the identity ramp, entry i being i × 257, so red[1] is 257 and blue[255] is 65535,
    // or 0xFFFF. DrawPrimitive is tried outside a scene, inside one, and past the last vertex.
    const std::vector<Row> rows = Join(
        UnknownRows<I>(PickDevice, IID_IDirect3DDevice8),
        {
            ROW(I, TestCooperativeLevel,
                { EXPECT_EQ(Slot<HRESULT()>::Of(o.device, k)(), D3D_OK); }),
            ROW(I, GetAvailableTextureMem,
                { EXPECT_GE(Slot<UINT()>::Of(o.device, k)(), 1u << 20); }),
            ROW(I, ResourceManagerDiscardBytes,
                { EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(0), D3D_OK); }),
            ROW(I, GetDirect3D,
                {
                    IDirect3D8* d3d = nullptr;
                    EXPECT_EQ(Slot<HRESULT(IDirect3D8**)>::Of(o.device, k)(&d3d), D3D_OK);
                    EXPECT_EQ(d3d, o.d3d);
                    if (d3d != nullptr) d3d->Release();
                }),
            ROW(I, GetDeviceCaps,
                {
                    D3DCAPS8 caps{};
                    EXPECT_EQ(Slot<HRESULT(D3DCAPS8*)>::Of(o.device, k)(&caps), D3D_OK);
                    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
                    EXPECT_EQ(caps.MaxSimultaneousTextures, 1u);
                }),
            ROW(I, GetDisplayMode,
                {
                    D3DDISPLAYMODE mode{};
                    EXPECT_EQ(Slot<HRESULT(D3DDISPLAYMODE*)>::Of(o.device, k)(&mode), D3D_OK);
                    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);  // the desktop's, windowed
                }),
            ROW(I, GetCreationParameters,
                {
                    D3DDEVICE_CREATION_PARAMETERS p{};
                    EXPECT_EQ(Slot<HRESULT(D3DDEVICE_CREATION_PARAMETERS*)>::Of(o.device, k)(&p),
                              D3D_OK);
                    EXPECT_EQ(p.hFocusWindow, TestWindow());
                    EXPECT_EQ(p.BehaviorFlags, DWORD{D3DCREATE_SOFTWARE_VERTEXPROCESSING});
                }),
            ROW(I, SetCursorProperties,
                {
                    EXPECT_EQ((Slot<HRESULT(UINT, UINT, S)>::Of(o.device, k)(0, 0, nullptr)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetCursorPosition, { Slot<void(UINT, UINT, DWORD)>::Of(o.device, k)(1, 2, 0); }),
            ROW(I, ShowCursor,
                {
                    auto call = Slot<BOOL(BOOL)>::Of(o.device, k);
                    EXPECT_EQ(call(TRUE), FALSE);  // the previous setting
                    EXPECT_EQ(call(FALSE), TRUE);
                }),
            ROW(I, CreateAdditionalSwapChain,
                {
                    D3DPRESENT_PARAMETERS p = WindowedParameters(4, 4);
                    IDirect3DSwapChain8* chain = Sentinel<IDirect3DSwapChain8>();
                    ExpectRefusedWith(
                        Slot<HRESULT(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8**)>::Of(
                            o.device, k)(&p, &chain),
                        &chain);
                }),
            ROW(I, Reset,
                {
                    D3DPRESENT_PARAMETERS p = WindowedParameters(8, 8);
                    EXPECT_EQ(Slot<HRESULT(D3DPRESENT_PARAMETERS*)>::Of(o.device, k)(&p),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, Present,
                {
                    o.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
                    EXPECT_EQ((Slot<HRESULT(const RECT*, const RECT*, HWND, const RGNDATA*)>::Of(
                                  o.device, k)(nullptr, nullptr, nullptr, nullptr)),
                              D3D_OK);
                    const std::vector<uint32_t> frame =
                        platform::ToXrgb8888(platform::headless::LastFrame());
                    ASSERT_EQ(frame.size(), 64u);
                    EXPECT_EQ(frame[0], 0x102030u);
                }),
            ROW(I, GetBackBuffer,
                {
                    S surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(Slot<HRESULT(UINT, D3DBACKBUFFER_TYPE, S*)>::Of(o.device, k)(
                                          0, D3DBACKBUFFER_TYPE_MONO, &surface),
                                      &surface);
                }),
            ROW(I, GetRasterStatus,
                {
                    D3DRASTER_STATUS status{};
                    EXPECT_EQ(Slot<HRESULT(D3DRASTER_STATUS*)>::Of(o.device, k)(&status),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetGammaRamp,
                {
                    D3DGAMMARAMP ramp{};
                    Slot<void(DWORD, const D3DGAMMARAMP*)>::Of(o.device, k)(0, &ramp);
                }),
            ROW(I, GetGammaRamp,
                {
                    D3DGAMMARAMP ramp{};
                    Slot<void(D3DGAMMARAMP*)>::Of(o.device, k)(&ramp);
                    EXPECT_EQ(ramp.blue[255], 0xFFFF);  // the identity
                    EXPECT_EQ(ramp.red[1], 257);
                }),
            ROW(I, CreateTexture,
                {
                    IDirect3DTexture8* texture = nullptr;
                    EXPECT_EQ((Slot<HRESULT(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                            IDirect3DTexture8**)>::Of(o.device,
                                                                      k)(
                                  2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture)),
                              D3D_OK);
                    ASSERT_NE(texture, nullptr);
                    EXPECT_EQ(texture->GetLevelCount(), 1u);
                    EXPECT_EQ(texture->Release(), 0u);
                }),
            ROW(I, CreateVolumeTexture,
                {
                    IDirect3DVolumeTexture8* texture = Sentinel<IDirect3DVolumeTexture8>();
                    ExpectRefusedWith(
                        Slot<HRESULT(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                     IDirect3DVolumeTexture8**)>::Of(o.device,
                                                                     k)(
                            2, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                        &texture);
                }),
            ROW(I, CreateCubeTexture,
                {
                    IDirect3DCubeTexture8* texture = Sentinel<IDirect3DCubeTexture8>();
                    ExpectRefusedWith(Slot<HRESULT(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                   IDirect3DCubeTexture8**)>::Of(o.device,
                                                                                 k)(
                                          2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                                      &texture);
                }),
            ROW(I, CreateVertexBuffer,
                {
                    IDirect3DVertexBuffer8* buffer = nullptr;
                    EXPECT_EQ(
                        (Slot<HRESULT(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer8**)>::Of(
                            o.device, k)(64, 0, 0, D3DPOOL_DEFAULT, &buffer)),
                        D3D_OK);
                    ASSERT_NE(buffer, nullptr);
                    D3DVERTEXBUFFER_DESC desc{};
                    buffer->GetDesc(&desc);
                    EXPECT_EQ(desc.Size, 64u);
                    EXPECT_EQ(buffer->Release(), 0u);
                }),
            ROW(I, CreateIndexBuffer,
                {
                    IDirect3DIndexBuffer8* buffer = Sentinel<IDirect3DIndexBuffer8>();
                    ExpectRefusedWith(
                        Slot<HRESULT(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8**)>::Of(
                            o.device, k)(64, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &buffer),
                        &buffer);
                }),
            ROW(I, CreateRenderTarget,
                {
                    S surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(
                        Slot<HRESULT(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL, S*)>::Of(
                            o.device, k)(4, 4, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, TRUE,
                                         &surface),
                        &surface);
                }),
            ROW(I, CreateDepthStencilSurface,
                {
                    S surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(
                        Slot<HRESULT(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, S*)>::Of(
                            o.device, k)(4, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, &surface),
                        &surface);
                }),
            ROW(I, CreateImageSurface,
                {
                    S surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(Slot<HRESULT(UINT, UINT, D3DFORMAT, S*)>::Of(o.device, k)(
                                          4, 4, D3DFMT_X8R8G8B8, &surface),
                                      &surface);
                }),
            ROW(I, CopyRects,
                {
                    EXPECT_EQ((Slot<HRESULT(S, const RECT*, UINT, S, const POINT*)>::Of(
                                  o.device, k)(nullptr, nullptr, 0, nullptr, nullptr)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, UpdateTexture,
                {
                    EXPECT_EQ((Slot<HRESULT(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*)>::Of(
                                  o.device, k)(o.texture, o.texture)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetFrontBuffer,
                { EXPECT_EQ(Slot<HRESULT(S)>::Of(o.device, k)(nullptr), D3DERR_INVALIDCALL); }),
            ROW(I, SetRenderTarget,
                {
                    EXPECT_EQ((Slot<HRESULT(S, S)>::Of(o.device, k)(nullptr, nullptr)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetRenderTarget,
                {
                    S surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(Slot<HRESULT(S*)>::Of(o.device, k)(&surface), &surface);
                }),
            ROW(I, GetDepthStencilSurface,
                {
                    S surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(Slot<HRESULT(S*)>::Of(o.device, k)(&surface), &surface);
                }),
            ROW(I, BeginScene,
                {
                    EXPECT_EQ(Slot<HRESULT()>::Of(o.device, k)(), D3D_OK);
                    EXPECT_EQ(o.device->EndScene(), D3D_OK);  // the scene it began
                }),
            ROW(I, EndScene,
                {
                    EXPECT_EQ(Slot<HRESULT()>::Of(o.device, k)(), D3DERR_INVALIDCALL);  // none
                    o.device->BeginScene();
                    EXPECT_EQ(Slot<HRESULT()>::Of(o.device, k)(), D3D_OK);
                }),
            ROW(I, Clear,
                {
                    EXPECT_EQ(
                        (Slot<HRESULT(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD)>::Of(
                            o.device, k)(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0)),
                        D3D_OK);
                    o.device->Present(nullptr, nullptr, nullptr, nullptr);
                    EXPECT_EQ(platform::ToXrgb8888(platform::headless::LastFrame())[9], 0x00FF00u);
                }),
            ROW(I, SetTransform,
                {
                    D3DMATRIX m{};
                    m._41 = 7.0f;
                    EXPECT_EQ((Slot<HRESULT(D3DTRANSFORMSTATETYPE, const D3DMATRIX*)>::Of(
                                  o.device, k)(D3DTS_VIEW, &m)),
                              D3D_OK);
                    D3DMATRIX read{};
                    o.device->GetTransform(D3DTS_VIEW, &read);
                    EXPECT_EQ(read._41, 7.0f);
                }),
            ROW(I, GetTransform,
                {
                    D3DMATRIX m{};
                    m._42 = 9.0f;
                    o.device->SetTransform(D3DTS_PROJECTION, &m);
                    D3DMATRIX read{};
                    EXPECT_EQ((Slot<HRESULT(D3DTRANSFORMSTATETYPE, D3DMATRIX*)>::Of(o.device, k)(
                                  D3DTS_PROJECTION, &read)),
                              D3D_OK);
                    EXPECT_EQ(read._42, 9.0f);
                }),
            ROW(I, MultiplyTransform,
                {
                    // The world starts as the identity; the product is the
                    // matrix given.
                    D3DMATRIX m{};
                    m._11 = 2.0f;
                    m._44 = 1.0f;
                    EXPECT_EQ((Slot<HRESULT(D3DTRANSFORMSTATETYPE, const D3DMATRIX*)>::Of(
                                  o.device, k)(D3DTS_WORLD, &m)),
                              D3D_OK);
                    D3DMATRIX read{};
                    o.device->GetTransform(D3DTS_WORLD, &read);
                    EXPECT_EQ(read._11, 2.0f);
                    EXPECT_EQ(read._22, 0.0f);
                }),
            ROW(I, SetViewport,
                {
                    const D3DVIEWPORT8 viewport{1, 2, 3, 4, 0.0f, 1.0f};
                    EXPECT_EQ(Slot<HRESULT(const D3DVIEWPORT8*)>::Of(o.device, k)(&viewport),
                              D3D_OK);
                    D3DVIEWPORT8 read{};
                    o.device->GetViewport(&read);
                    EXPECT_EQ(read.Y, 2u);
                }),
            ROW(I, GetViewport,
                {
                    D3DVIEWPORT8 read{};
                    EXPECT_EQ(Slot<HRESULT(D3DVIEWPORT8*)>::Of(o.device, k)(&read), D3D_OK);
                    EXPECT_EQ(read.Height, 4u);  // as the row before set it
                }),
            ROW(I, SetMaterial,
                {
                    D3DMATERIAL8 material{};
                    material.Power = 3.0f;
                    EXPECT_EQ(Slot<HRESULT(const D3DMATERIAL8*)>::Of(o.device, k)(&material),
                              D3D_OK);
                    D3DMATERIAL8 read{};
                    o.device->GetMaterial(&read);
                    EXPECT_EQ(read.Power, 3.0f);
                }),
            ROW(I, GetMaterial,
                {
                    D3DMATERIAL8 material{};
                    material.Power = 5.0f;
                    o.device->SetMaterial(&material);
                    D3DMATERIAL8 read{};
                    EXPECT_EQ(Slot<HRESULT(D3DMATERIAL8*)>::Of(o.device, k)(&read), D3D_OK);
                    EXPECT_EQ(read.Power, 5.0f);
                }),
            ROW(I, SetLight,
                {
                    D3DLIGHT8 light{};
                    light.Type = D3DLIGHT_POINT;
                    EXPECT_EQ((Slot<HRESULT(DWORD, const D3DLIGHT8*)>::Of(o.device, k)(0, &light)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetLight,
                {
                    D3DLIGHT8 light{};
                    EXPECT_EQ((Slot<HRESULT(DWORD, D3DLIGHT8*)>::Of(o.device, k)(0, &light)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, LightEnable,
                {
                    EXPECT_EQ((Slot<HRESULT(DWORD, BOOL)>::Of(o.device, k)(0, TRUE)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetLightEnable,
                {
                    BOOL enabled = FALSE;
                    EXPECT_EQ((Slot<HRESULT(DWORD, BOOL*)>::Of(o.device, k)(0, &enabled)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetClipPlane,
                {
                    const float plane[4] = {0, 0, 1, 0};
                    EXPECT_EQ((Slot<HRESULT(DWORD, const float*)>::Of(o.device, k)(0, plane)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetClipPlane,
                {
                    float plane[4] = {};
                    EXPECT_EQ((Slot<HRESULT(DWORD, float*)>::Of(o.device, k)(0, plane)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetRenderState,
                {
                    EXPECT_EQ((Slot<HRESULT(D3DRENDERSTATETYPE, DWORD)>::Of(o.device, k)(
                                  D3DRS_AMBIENT, 0x123)),
                              D3D_OK);
                    DWORD read = 0;
                    o.device->GetRenderState(D3DRS_AMBIENT, &read);
                    EXPECT_EQ(read, 0x123u);
                }),
            ROW(I, GetRenderState,
                {
                    o.device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
                    DWORD read = 0;
                    EXPECT_EQ((Slot<HRESULT(D3DRENDERSTATETYPE, DWORD*)>::Of(o.device, k)(
                                  D3DRS_ZFUNC, &read)),
                              D3D_OK);
                    EXPECT_EQ(read, DWORD{D3DCMP_GREATER});
                }),
            ROW(I, BeginStateBlock,
                { EXPECT_EQ(Slot<HRESULT()>::Of(o.device, k)(), D3DERR_INVALIDCALL); }),
            ROW(I, EndStateBlock,
                {
                    DWORD token = 77;
                    EXPECT_EQ(Slot<HRESULT(DWORD*)>::Of(o.device, k)(&token), D3DERR_INVALIDCALL);
                    EXPECT_EQ(token, 0u);
                }),
            ROW(I, ApplyStateBlock,
                { EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(1), D3DERR_INVALIDCALL); }),
            ROW(I, CaptureStateBlock,
                { EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(1), D3DERR_INVALIDCALL); }),
            ROW(I, DeleteStateBlock,
                { EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(1), D3DERR_INVALIDCALL); }),
            ROW(I, CreateStateBlock,
                {
                    DWORD token = 77;
                    EXPECT_EQ((Slot<HRESULT(D3DSTATEBLOCKTYPE, DWORD*)>::Of(o.device, k)(D3DSBT_ALL,
                                                                                         &token)),
                              D3DERR_INVALIDCALL);
                    EXPECT_EQ(token, 0u);
                }),
            ROW(I, SetClipStatus,
                {
                    const D3DCLIPSTATUS8 status{};
                    EXPECT_EQ(Slot<HRESULT(const D3DCLIPSTATUS8*)>::Of(o.device, k)(&status),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetClipStatus,
                {
                    D3DCLIPSTATUS8 status{};
                    EXPECT_EQ(Slot<HRESULT(D3DCLIPSTATUS8*)>::Of(o.device, k)(&status),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetTexture,
                {
                    o.device->SetTexture(0, o.texture);
                    IDirect3DBaseTexture8* read = nullptr;
                    EXPECT_EQ(
                        (Slot<HRESULT(DWORD, IDirect3DBaseTexture8**)>::Of(o.device, k)(0, &read)),
                        D3D_OK);
                    EXPECT_EQ(read, o.texture);
                    if (read != nullptr) read->Release();
                    o.device->SetTexture(0, nullptr);
                }),
            ROW(I, SetTexture,
                {
                    EXPECT_EQ((Slot<HRESULT(DWORD, IDirect3DBaseTexture8*)>::Of(o.device, k)(
                                  1, o.texture)),
                              D3D_OK);
                    IDirect3DBaseTexture8* read = nullptr;
                    o.device->GetTexture(1, &read);
                    EXPECT_EQ(read, o.texture);
                    if (read != nullptr) read->Release();
                    o.device->SetTexture(1, nullptr);
                }),
            ROW(I, GetTextureStageState,
                {
                    DWORD read = 0;
                    EXPECT_EQ((Slot<HRESULT(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*)>::Of(
                                  o.device, k)(0, D3DTSS_ADDRESSU, &read)),
                              D3D_OK);
                    EXPECT_EQ(read, DWORD{D3DTADDRESS_WRAP});
                }),
            ROW(I, SetTextureStageState,
                {
                    EXPECT_EQ((Slot<HRESULT(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD)>::Of(
                                  o.device, k)(2, D3DTSS_MAXANISOTROPY, 3)),
                              D3D_OK);
                    DWORD read = 0;
                    o.device->GetTextureStageState(2, D3DTSS_MAXANISOTROPY, &read);
                    EXPECT_EQ(read, 3u);
                }),
            ROW(I, ValidateDevice,
                {
                    DWORD passes = 0;
                    EXPECT_EQ(Slot<HRESULT(DWORD*)>::Of(o.device, k)(&passes), D3D_OK);
                    EXPECT_EQ(passes, 1u);
                }),
            ROW(I, GetInfo,
                {
                    DWORD info[4] = {};
                    EXPECT_EQ(
                        (Slot<HRESULT(DWORD, void*, DWORD)>::Of(o.device, k)(1, info, sizeof info)),
                        S_FALSE);
                }),
            ROW(I, SetPaletteEntries,
                {
                    const PALETTEENTRY entries[256] = {};
                    EXPECT_EQ(
                        (Slot<HRESULT(UINT, const PALETTEENTRY*)>::Of(o.device, k)(0, entries)),
                        D3DERR_INVALIDCALL);
                }),
            ROW(I, GetPaletteEntries,
                {
                    PALETTEENTRY entries[256] = {};
                    EXPECT_EQ((Slot<HRESULT(UINT, PALETTEENTRY*)>::Of(o.device, k)(0, entries)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetCurrentTexturePalette,
                { EXPECT_EQ(Slot<HRESULT(UINT)>::Of(o.device, k)(0), D3DERR_INVALIDCALL); }),
            ROW(I, GetCurrentTexturePalette,
                {
                    UINT palette = 0;
                    EXPECT_EQ(Slot<HRESULT(UINT*)>::Of(o.device, k)(&palette), D3DERR_INVALIDCALL);
                }),
            ROW(I, DrawPrimitive,
                {
                    auto call = Slot<HRESULT(D3DPRIMITIVETYPE, UINT, UINT)>::Of(o.device, k);
                    o.device->SetStreamSource(0, o.buffer, sizeof(ScreenVertex));
                    o.device->SetVertexShader(kScreenVertexFormat);
                    EXPECT_EQ(call(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // no scene
                    o.device->BeginScene();
                    EXPECT_EQ(call(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
                    EXPECT_EQ(call(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);  // past the end
                    o.device->EndScene();
                    o.device->SetStreamSource(0, nullptr, 0);
                }),
            ROW(I, DrawIndexedPrimitive,
                {
                    EXPECT_EQ((Slot<HRESULT(D3DPRIMITIVETYPE, UINT, UINT, UINT, UINT)>::Of(
                                  o.device, k)(D3DPT_TRIANGLELIST, 0, 3, 0, 1)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, DrawPrimitiveUP,
                {
                    const ScreenVertex vertices[3] = {V(0, 0), V(8, 0), V(0, 8)};
                    EXPECT_EQ(
                        (Slot<HRESULT(D3DPRIMITIVETYPE, UINT, const void*, UINT)>::Of(o.device, k)(
                            D3DPT_TRIANGLELIST, 1, vertices, sizeof(ScreenVertex))),
                        D3DERR_INVALIDCALL);
                }),
            ROW(I, DrawIndexedPrimitiveUP,
                {
                    const ScreenVertex vertices[3] = {V(0, 0), V(8, 0), V(0, 8)};
                    const WORD indices[3] = {0, 1, 2};
                    EXPECT_EQ((Slot<HRESULT(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*,
                                            D3DFORMAT, const void*, UINT)>::Of(o.device,
                                                                               k)(
                                  D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16, vertices,
                                  sizeof(ScreenVertex))),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, ProcessVertices,
                {
                    EXPECT_EQ((Slot<HRESULT(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD)>::Of(
                                  o.device, k)(0, 0, 3, o.buffer, 0)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, CreateVertexShader,
                {
                    DWORD handle = 5;
                    EXPECT_EQ((Slot<HRESULT(const DWORD*, const DWORD*, DWORD*, DWORD)>::Of(
                                  o.device, k)(nullptr, nullptr, &handle, 0)),
                              D3DERR_INVALIDCALL);
                    EXPECT_EQ(handle, 0u);
                }),
            ROW(I, SetVertexShader,
                {
                    EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(kWorldVertexFormat), D3D_OK);
                    DWORD read = 0;
                    o.device->GetVertexShader(&read);
                    EXPECT_EQ(read, kWorldVertexFormat);
                }),
            ROW(I, GetVertexShader,
                {
                    o.device->SetVertexShader(kScreenVertexFormat);
                    DWORD read = 0;
                    EXPECT_EQ(Slot<HRESULT(DWORD*)>::Of(o.device, k)(&read), D3D_OK);
                    EXPECT_EQ(read, kScreenVertexFormat);
                }),
            ROW(I, DeleteVertexShader,
                {
                    EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(kScreenVertexFormat),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetVertexShaderConstant,
                {
                    const float constant[4] = {};
                    EXPECT_EQ(
                        (Slot<HRESULT(DWORD, const void*, DWORD)>::Of(o.device, k)(0, constant, 1)),
                        D3DERR_INVALIDCALL);
                }),
            ROW(I, GetVertexShaderConstant,
                {
                    float constant[4] = {};
                    EXPECT_EQ((Slot<HRESULT(DWORD, void*, DWORD)>::Of(o.device, k)(0, constant, 1)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetVertexShaderDeclaration,
                {
                    DWORD size = 0;
                    EXPECT_EQ((Slot<HRESULT(DWORD, void*, DWORD*)>::Of(o.device, k)(
                                  kScreenVertexFormat, nullptr, &size)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetVertexShaderFunction,
                {
                    DWORD size = 0;
                    EXPECT_EQ((Slot<HRESULT(DWORD, void*, DWORD*)>::Of(o.device, k)(
                                  kScreenVertexFormat, nullptr, &size)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, SetStreamSource,
                {
                    EXPECT_EQ((Slot<HRESULT(UINT, IDirect3DVertexBuffer8*, UINT)>::Of(o.device, k)(
                                  0, o.buffer, 28)),
                              D3D_OK);
                    IDirect3DVertexBuffer8* read = nullptr;
                    UINT stride = 0;
                    o.device->GetStreamSource(0, &read, &stride);
                    EXPECT_EQ(read, o.buffer);
                    EXPECT_EQ(stride, 28u);
                    if (read != nullptr) read->Release();
                    o.device->SetStreamSource(0, nullptr, 0);
                }),
            ROW(I, GetStreamSource,
                {
                    o.device->SetStreamSource(0, o.buffer, 32);
                    IDirect3DVertexBuffer8* read = nullptr;
                    UINT stride = 0;
                    EXPECT_EQ((Slot<HRESULT(UINT, IDirect3DVertexBuffer8**, UINT*)>::Of(
                                  o.device, k)(0, &read, &stride)),
                              D3D_OK);
                    EXPECT_EQ(read, o.buffer);
                    EXPECT_EQ(stride, 32u);
                    if (read != nullptr) read->Release();
                    o.device->SetStreamSource(0, nullptr, 0);
                }),
            ROW(I, SetIndices,
                {
                    EXPECT_EQ(
                        (Slot<HRESULT(IDirect3DIndexBuffer8*, UINT)>::Of(o.device, k)(nullptr, 0)),
                        D3D_OK);
                }),
            ROW(I, GetIndices,
                {
                    IDirect3DIndexBuffer8* indices = Sentinel<IDirect3DIndexBuffer8>();
                    UINT base = 9;
                    EXPECT_EQ((Slot<HRESULT(IDirect3DIndexBuffer8**, UINT*)>::Of(o.device, k)(
                                  &indices, &base)),
                              D3D_OK);
                    EXPECT_EQ(indices, nullptr);
                    EXPECT_EQ(base, 0u);
                }),
            ROW(I, CreatePixelShader,
                {
                    DWORD handle = 5;
                    EXPECT_EQ(
                        (Slot<HRESULT(const DWORD*, DWORD*)>::Of(o.device, k)(nullptr, &handle)),
                        D3DERR_INVALIDCALL);
                    EXPECT_EQ(handle, 0u);
                }),
            ROW(I, SetPixelShader,
                {
                    auto call = Slot<HRESULT(DWORD)>::Of(o.device, k);
                    EXPECT_EQ(call(0), D3D_OK);  // fixed function
                    EXPECT_EQ(call(1), D3DERR_INVALIDCALL);
                }),
            ROW(I, GetPixelShader,
                {
                    DWORD handle = 5;
                    EXPECT_EQ(Slot<HRESULT(DWORD*)>::Of(o.device, k)(&handle), D3D_OK);
                    EXPECT_EQ(handle, 0u);
                }),
            ROW(I, DeletePixelShader,
                { EXPECT_EQ(Slot<HRESULT(DWORD)>::Of(o.device, k)(1), D3DERR_INVALIDCALL); }),
            ROW(I, SetPixelShaderConstant,
                {
                    const float constant[4] = {};
                    EXPECT_EQ(
                        (Slot<HRESULT(DWORD, const void*, DWORD)>::Of(o.device, k)(0, constant, 1)),
                        D3DERR_INVALIDCALL);
                }),
            ROW(I, GetPixelShaderConstant,
                {
                    float constant[4] = {};
                    EXPECT_EQ((Slot<HRESULT(DWORD, void*, DWORD)>::Of(o.device, k)(0, constant, 1)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, GetPixelShaderFunction,
                {
                    DWORD size = 0;
                    EXPECT_EQ(
                        (Slot<HRESULT(DWORD, void*, DWORD*)>::Of(o.device, k)(1, nullptr, &size)),
                        D3DERR_INVALIDCALL);
                }),
            ROW(I, DrawRectPatch,
                {
                    const float segments[4] = {1, 1, 1, 1};
                    const D3DRECTPATCH_INFO info{};
                    EXPECT_EQ((Slot<HRESULT(UINT, const float*, const D3DRECTPATCH_INFO*)>::Of(
                                  o.device, k)(0, segments, &info)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, DrawTriPatch,
                {
                    const float segments[3] = {1, 1, 1};
                    const D3DTRIPATCH_INFO info{};
                    EXPECT_EQ((Slot<HRESULT(UINT, const float*, const D3DTRIPATCH_INFO*)>::Of(
                                  o.device, k)(0, segments, &info)),
                              D3DERR_INVALIDCALL);
                }),
            ROW(I, DeletePatch,
                { EXPECT_EQ(Slot<HRESULT(UINT)>::Of(o.device, k)(1), D3DERR_INVALIDCALL); }),
        });
    // Three rows from IUnknown and 94 of the device's own, slots 0 to 96. This is an ASSERT and
    // comes before the run because a missing or doubled row would shift the later ones, and their
    // checks would call a neighbouring function with the wrong parameters.
    ASSERT_EQ(rows.size(), 97u);  // the documented table's length
    Objects objects = All();
    // Each row's index is now known to lie within the documented table, so reading table[k] in
    // Slot::Of stays inside it.
    RunTable(rows, objects);
}

// Here the table is put together from three layers, as the interface itself is: IUnknown, then the
// resource methods, then those of textures. The base-texture and texture methods are listed
// together at the end, since nothing else in this test shares them.
TEST_F(DeviceAbiTest, EveryTextureSlotReachesItsMethod) {
    using I = IDirect3DTexture8;
    // Gives slots 0 to 10. The interface and the resource type are passed separately, so both must
    // name the same kind of object as the pick function does.
    std::vector<Row> rows = Join(UnknownRows<I>(PickTexture, IID_IDirect3DTexture8),
                                 ResourceRows<I>(PickTexture, D3DRTYPE_TEXTURE));
    // The texture's own rows start at slot 11. SetLOD returns the previous level, so 0 is set
    // first and setting 1 must return 0; GetLOD then uses 2, a value the row before did not leave
    // behind. LockRect locks the single texel (1, 1) of level 1 but expects the pitch of the whole
    // level: 2 texels of 4 bytes are 8. It unlocks again so that the UnlockRect row, which locks
    // level 0 itself, starts with nothing locked and can expect its second call to fail.
    rows = Join(
        rows,
        {
            ROW(I, SetLOD,
                {
                    o.texture->SetLOD(0);
                    EXPECT_EQ(Slot<DWORD(DWORD)>::Of(o.texture, k)(1), 0u);  // the previous
                    EXPECT_EQ(o.texture->GetLOD(), 1u);
                }),
            ROW(I, GetLOD,
                {
                    o.texture->SetLOD(2);
                    EXPECT_EQ(Slot<DWORD()>::Of(o.texture, k)(), 2u);
                }),
            ROW(I, GetLevelCount, { EXPECT_EQ(Slot<DWORD()>::Of(o.texture, k)(), 3u); }),
            ROW(I, GetLevelDesc,
                {
                    D3DSURFACE_DESC desc{};
                    EXPECT_EQ((Slot<HRESULT(UINT, D3DSURFACE_DESC*)>::Of(o.texture, k)(1, &desc)),
                              D3D_OK);
                    EXPECT_EQ(desc.Width, 2u);
                    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
                }),
            ROW(I, GetSurfaceLevel,
                {
                    IDirect3DSurface8* surface = Sentinel<IDirect3DSurface8>();
                    ExpectRefusedWith(
                        Slot<HRESULT(UINT, IDirect3DSurface8**)>::Of(o.texture, k)(0, &surface),
                        &surface);
                }),
            ROW(I, LockRect,
                {
                    D3DLOCKED_RECT locked{};
                    const RECT rect{1, 1, 2, 2};
                    EXPECT_EQ((Slot<HRESULT(UINT, D3DLOCKED_RECT*, const RECT*, DWORD)>::Of(
                                  o.texture, k)(1, &locked, &rect, 0)),
                              D3D_OK);
                    EXPECT_EQ(locked.Pitch, 8);  // level 1 is 2 texels wide
                    EXPECT_EQ(o.texture->UnlockRect(1), D3D_OK);
                }),
            ROW(I, UnlockRect,
                {
                    D3DLOCKED_RECT locked{};
                    o.texture->LockRect(0, &locked, nullptr, 0);
                    auto call = Slot<HRESULT(UINT)>::Of(o.texture, k);
                    EXPECT_EQ(call(0), D3D_OK);
                    EXPECT_EQ(call(0), D3DERR_INVALIDCALL);  // no longer locked
                }),
            ROW(I, AddDirtyRect,
                { EXPECT_EQ(Slot<HRESULT(const RECT*)>::Of(o.texture, k)(nullptr), D3D_OK); }),
        });
    // Three IUnknown rows, eight resource rows and eight more, slots 0 to 18. As with the device,
    // a wrong count must stop the test before a shifted row is called.
    ASSERT_EQ(rows.size(), 19u);
    Objects objects = All();
    RunTable(rows, objects);
}

// The same layering as for the texture, with the buffer's own methods following directly on the
// resource methods.
TEST_F(DeviceAbiTest, EveryVertexBufferSlotReachesItsMethod) {
    using I = IDirect3DVertexBuffer8;
    // Slots 0 to 10 again, this time through PickBuffer, which shows that the buffer's table has
    // the same shared beginning as the texture's.
    std::vector<Row> rows = Join(UnknownRows<I>(PickBuffer, IID_IDirect3DVertexBuffer8),
                                 ResourceRows<I>(PickBuffer, D3DRTYPE_VERTEXBUFFER));
    // The Lock row keeps a lock on the whole buffer while it takes a second one at offset 4, so
    // both pointers are valid when part is compared with whole + 4. Two locks need two unlocks.
    // The Unlock row relies on that balance: it locks once, and the second call must then give
    // D3DERR_INVALIDCALL. In GetDesc, the size and the format are the values SetUp passed to
    // CreateVertexBuffer.
    rows = Join(
        rows,
        {
            ROW(I, Lock,
                {
                    BYTE* whole = nullptr;
                    o.buffer->Lock(0, 0, &whole, 0);
                    BYTE* part = nullptr;
                    EXPECT_EQ(
                        (Slot<HRESULT(UINT, UINT, BYTE**, DWORD)>::Of(o.buffer, k)(4, 8, &part, 0)),
                        D3D_OK);
                    EXPECT_EQ(part, whole + 4);
                    o.buffer->Unlock();
                    o.buffer->Unlock();
                }),
            ROW(I, Unlock,
                {
                    BYTE* data = nullptr;
                    o.buffer->Lock(0, 0, &data, 0);
                    auto call = Slot<HRESULT()>::Of(o.buffer, k);
                    EXPECT_EQ(call(), D3D_OK);
                    EXPECT_EQ(call(), D3DERR_INVALIDCALL);  // no longer locked
                }),
            ROW(I, GetDesc,
                {
                    D3DVERTEXBUFFER_DESC desc{};
                    EXPECT_EQ(Slot<HRESULT(D3DVERTEXBUFFER_DESC*)>::Of(o.buffer, k)(&desc), D3D_OK);
                    EXPECT_EQ(desc.Size, 3 * sizeof(ScreenVertex));
                    EXPECT_EQ(desc.FVF, kScreenVertexFormat);
                }),
        });
    // Three IUnknown rows, eight resource rows and three of the buffer's own, slots 0 to 13.
    ASSERT_EQ(rows.size(), 14u);
    Objects objects = All();
    RunTable(rows, objects);
}

// The identifiers QueryInterface answers to are the platform's: the values
// written here are the documented ones, which the build's header must have.
TEST(InterfaceIds, AreThePlatformsValues) {
    // Pairs an identifier as the build provides it with the value it must have. id is a reference,
    // so the comparison reads the constant that the program really links to, the same one the
    // QueryInterface tests pass.
    struct Known {
        const IID& id;
        IID documented;
    };
    // Contains the identifiers that the tests in this file hand to QueryInterface, including the
    // two intermediate interfaces a texture derives from. An interface added to those tests needs
    // an entry here, or a wrong constant would go unnoticed: the caller and the object would
    // simply agree on the same wrong value.
    const Known known[] = {
        {IID_IUnknown, {0x00000000, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}}},
        {IID_IDirect3D8,
         {0x1dd9e8da, 0x1c77, 0x4d40, {0xb0, 0xcf, 0x98, 0xfe, 0xfd, 0xff, 0x95, 0x12}}},
        {IID_IDirect3DDevice8,
         {0x7385e5df, 0x8fe8, 0x41d5, {0x86, 0xb6, 0xd7, 0xb4, 0x85, 0x47, 0xb6, 0xcf}}},
        {IID_IDirect3DResource8,
         {0x1b36bb7b, 0x09b7, 0x410a, {0xb4, 0x45, 0x7d, 0x14, 0x30, 0xd7, 0xb3, 0x3f}}},
        {IID_IDirect3DBaseTexture8,
         {0xb4211cfa, 0x51b9, 0x4a9f, {0xab, 0x78, 0xdb, 0x99, 0xb2, 0xbb, 0x67, 0x8e}}},
        {IID_IDirect3DTexture8,
         {0xe4cdd575, 0x2866, 0x4f01, {0xb1, 0x2e, 0x7e, 0xec, 0xe1, 0xec, 0x93, 0x58}}},
        {IID_IDirect3DVertexBuffer8,
         {0x8aeeeac7, 0x05f9, 0x44d4, {0xb5, 0x91, 0x00, 0x0b, 0x0d, 0xf1, 0xcb, 0x95}}},
    };
    // An EXPECT, so one wrong identifier does not hide others. The first field of the documented
    // value, printed in hexadecimal, tells which entry failed.
    for (const Known& k : known)
        EXPECT_TRUE(IsEqualGUID(k.id, k.documented)) << std::hex << k.documented.Data1;
}

// A texture answers for each interface it derives from, one reference more
// each time; a vertex buffer is no texture.
TEST_F(DeviceAbiTest, QueryInterfaceAnswersForTheInterfaceChain) {
    // Goes from the root of the chain to the texture's own interface. The list holds addresses
    // because an initializer list cannot hold references.
    for (const IID* id : {&IID_IUnknown, &IID_IDirect3DResource8, &IID_IDirect3DBaseTexture8,
                          &IID_IDirect3DTexture8}) {
        void* out = nullptr;
        EXPECT_EQ(texture->QueryInterface(*id, &out), S_OK);
        // The chain is one of single inheritance, so the base parts share the object's address and
        // the same pointer is right for each identifier. A caller may then use it through any of
        // these interfaces without adjusting it.
        EXPECT_EQ(out, static_cast<void*>(texture));
        // The fixture holds one reference and QueryInterface raises the count to 2, so this
        // release must return 1. Releasing inside the loop lets each identifier start from the
        // same count and leaves TearDown its single reference.
        EXPECT_EQ(texture->Release(), 1u);
    }
    // Filled with a sentinel so that the check for null shows the failing call clearing it.
    void* out = Sentinel<void>();
    // Both objects are resources, but the buffer does not derive from the texture interface.
    // Answering here would let a caller use texture slots, such as slot 18, on a table that ends
    // at slot 13.
    EXPECT_EQ(buffer->QueryInterface(IID_IDirect3DTexture8, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The identifier is one the device supports, so the missing out-pointer is the sole reason to
    // refuse. It must be reported as E_POINTER rather than written through.
    EXPECT_EQ(device->QueryInterface(IID_IDirect3DDevice8, nullptr), E_POINTER);
}

}  // namespace
