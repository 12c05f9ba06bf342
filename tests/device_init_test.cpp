// SPDX-License-Identifier: MIT
// Device start-up on the software device under simulated adapters: the
// formats chosen, the exact log lines, and what is left behind on failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "platform/d3d8/device.h"
#include "support/platform_reset.h"
#include "support/scratch_dir.h"
#include "support/test_window.h"

using test_support::FakeClock;
using test_support::ScratchDir;
using test_support::TestWindow;

namespace {

// Each expected log is a concatenation of these pieces in the order start-up writes them, and the
// tests mostly compare the whole file. A changed tab or line ending here therefore fails many
// cases at once.
const std::string kStarted = "InitialiseD3D Started...\r\n";
const std::string kFinished = "InitialiseD3D Finished OK\r\n";
// The number after "Format =" is the numeric D3DFORMAT value: 22 is X8R8G8B8, 20 is R8G8B8, 23 is
// R5G6B5 and 24 is X1R5G5B5. R8G8B8 counts as 32bit in the log although its pixels are packed in
// three bytes.
const std::string k32Bit22 = "\t800 x 600 x 32bit back buffer format selected. Format = 22.\r\n";
const std::string k32Bit20 = "\t800 x 600 x 32bit back buffer format selected. Format = 20.\r\n";
const std::string k16Bit23 = "\t800 x 600 x 16bit back buffer format selected. Format = 23.\r\n";
const std::string k16Bit24 = "\t800 x 600 x 16bit back buffer format selected. Format = 24.\r\n";
const std::string kNoFormat = "\tUnable to select back buffer format for 800 x 600.\r\n";
const std::string kDepth32 = "\t32bit depth buffer selected\r\n";
const std::string kDepth24 = "\t24bit depth buffer selected\r\n";
const std::string kDepth16 = "\t16bit depth buffer selected\r\n";
const std::string kNoDepth = "\tUnable to select depth buffer.\r\n";
const std::string kNoDevice = "\tUnable to create device.\r\n";
const std::string kNoInterface = "\tUnable to create DirectX8 interface.\r\n";

// The refresh rate is the third member of D3DDISPLAYMODE but the last parameter here, so that it
// can default to 60.
D3DDISPLAYMODE Mode(UINT width, UINT height, D3DFORMAT format, UINT refresh = 60) {
    return {width, height, refresh, format};
}

// Rows that offer every depth format can leave out depthBits and get 32. Rows with succeeds set to
// false never have it read, because the check sits in the branch that needs a device.
struct AdapterCase {
    const char* name;
    std::vector<D3DDISPLAYMODE> modes;
    std::vector<D3DFORMAT> depthFormats;
    bool succeeds;
    std::string log;     // what start-up writes
    int depthBits = 32;  // of the device's depth buffer, 0 for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AdapterCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const AdapterCase& c, std::ostream* out) { *out << c.name; }

class DeviceStartup : public ::testing::TestWithParam<AdapterCase> {
protected:
    // Declared first, so it is constructed before the directory and the window and destroyed after
    // them.
    test_support::PlatformReset platformReset;
    ScratchDir dir;
    TestWindow window;
};

TEST_P(DeviceStartup, ChoosesFormatsAndLogsEachChoice) {
    const AdapterCase& c = GetParam();
    platform::SimulatedPlatform simulated;
    simulated.modes = c.modes;
    // Assigning a list counts as an override even when the list is empty.
    // NoDepthStillCreatesTheDevice relies on this: its {} means no depth format at all, not the
    // default set.
    simulated.depthFormats = c.depthFormats;
    platform::SimulatePlatform(simulated);

    Application app;
    app.OpenLog();
    const HRESULT result = app.InitialiseD3D(window.handle(), 800, 600);
    EXPECT_EQ(result, c.succeeds ? S_OK : E_FAIL);
    // The log is read while app is still alive, so the expected text holds start-up lines alone
    // and no statistics.
    EXPECT_EQ(dir.Read("log.txt"), c.log);
    // Non-null in the failing rows too: each of them fails while choosing the back buffer format,
    // after the interface has been created.
    EXPECT_NE(app.d3d, nullptr);
    EXPECT_EQ(app.device != nullptr, c.succeeds);
    if (app.device != nullptr) {
        DWORD value = 0;
        app.device->GetRenderState(D3DRS_CULLMODE, &value);
        EXPECT_EQ(value, DWORD(D3DCULL_CCW));
        // A fresh device starts with lighting on, so FALSE here can only come from start-up.
        // D3DCULL_CCW, by contrast, is also the device's default.
        app.device->GetRenderState(D3DRS_LIGHTING, &value);
        EXPECT_EQ(value, DWORD(FALSE));
        // Set even when there is no depth buffer.
        app.device->GetRenderState(D3DRS_ZENABLE, &value);
        EXPECT_EQ(value, DWORD(D3DZB_TRUE));

        // The device really got what was asked for, at the default rate.
        const auto* created = dynamic_cast<d3d8::Device*>(app.device);
        // The depth buffer size and the creation parameters are read through the concrete class.
        // This is an ASSERT because the lines below dereference the pointer.
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->DepthBufferBits(), c.depthBits);
        EXPECT_EQ(created->Parameters().EnableAutoDepthStencil, c.depthBits != 0);
        // Each frame clears what the device has.
        EXPECT_EQ(app.clearFlags, c.depthBits != 0 ? DWORD(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)
                                                   : DWORD(D3DCLEAR_TARGET));
        // Zero holds for FirstRefreshRateWins as well, whose chosen mode is listed at 85 Hz: the
        // rate of the matching mode is not passed on to the device.
        EXPECT_EQ(created->Parameters().FullScreen_RefreshRateInHz, 0u);
        EXPECT_EQ(created->Parameters().FullScreen_PresentationInterval,
                  UINT(D3DPRESENT_INTERVAL_ONE));
        EXPECT_EQ(created->Parameters().SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
        EXPECT_EQ(created->Parameters().Windowed, FALSE);
        EXPECT_EQ(created->DeviceWindow(), window.handle());
    }
    app.logEnabled = false;
}

// Listed from shallowest to deepest, while the rows using it expect 32 bits, so the result shows
// start-up's own preference and not the order of this list.
const std::vector<D3DFORMAT> kAllDepths = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32};

// The rows pin down the search. A 32bit format wins wherever it stands in the list, and 16bit is
// used when there is none: R5G6B5 followed by X8R8G8B8 still logs 22. Within one bit depth the
// first listed mode of the right size wins, so X1R5G5B5 before R5G6B5 logs 24. Width and height
// must both match; 600 x 800 does not count. The names become part of the test names, so they must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DeviceStartup,
    ::testing::Values(
        AdapterCase{"ThirtyTwoBitPreferred",
                    {Mode(800, 600, D3DFMT_R5G6B5), Mode(800, 600, D3DFMT_X8R8G8B8)},
                    kAllDepths,
                    true,
                    kStarted + k32Bit22 + kDepth32 + kFinished},
        AdapterCase{"SixteenBitFallback",
                    {Mode(640, 480, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5)},
                    kAllDepths,
                    true,
                    kStarted + k16Bit23 + kDepth32 + kFinished},
        AdapterCase{"AlphaFormatsDoNotCount",
                    {Mode(800, 600, D3DFMT_A8R8G8B8), Mode(800, 600, D3DFMT_A1R5G5B5)},
                    kAllDepths,
                    false,
                    kStarted + kNoFormat},
        AdapterCase{"OtherSizesDoNotCount",
                    {Mode(640, 480, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_R5G6B5),
                     Mode(600, 800, D3DFMT_X8R8G8B8)},
                    kAllDepths,
                    false,
                    kStarted + kNoFormat},
        AdapterCase{"NoModesAtAll", {}, kAllDepths, false, kStarted + kNoFormat},
        AdapterCase{"FirstRefreshRateWins",
                    {Mode(800, 600, D3DFMT_X1R5G5B5, 85), Mode(800, 600, D3DFMT_R5G6B5, 60)},
                    kAllDepths,
                    true,
                    kStarted + k16Bit24 + kDepth32 + kFinished},
        AdapterCase{"PackedRgbEnumeratedFirstWins",
                    {Mode(800, 600, D3DFMT_R8G8B8), Mode(800, 600, D3DFMT_X8R8G8B8)},
                    kAllDepths,
                    true,
                    kStarted + k32Bit20 + kDepth32 + kFinished},
        AdapterCase{"PaddedRgbEnumeratedFirstWins",
                    {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R8G8B8)},
                    kAllDepths,
                    true,
                    kStarted + k32Bit22 + kDepth32 + kFinished},
        AdapterCase{"Depth24WhenNo32",
                    {Mode(800, 600, D3DFMT_X8R8G8B8)},
                    {D3DFMT_D16, D3DFMT_D24X8},
                    true,
                    kStarted + k32Bit22 + kDepth24 + kFinished,
                    24},
        AdapterCase{"Depth16Last",
                    {Mode(800, 600, D3DFMT_X8R8G8B8)},
                    {D3DFMT_D16},
                    true,
                    kStarted + k32Bit22 + kDepth16 + kFinished,
                    16},
        AdapterCase{"NoDepthStillCreatesTheDevice",
                    {Mode(800, 600, D3DFMT_R5G6B5)},
                    {},
                    true,
                    kStarted + k16Bit23 + kNoDepth + kFinished,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

class DeviceStartupFailure : public ::testing::Test {
protected:
    test_support::PlatformReset platformReset;
    // Start-up and teardown of a whole Application; the log afterwards.
    std::string RunStartup(const platform::SimulatedPlatform& simulated, bool* initialised) {
        platform::SimulatePlatform(simulated);
        // The time is fixed at 4000, the value the statistics report as End Time. The clock
        // outlives app, so it is still in place during teardown.
        FakeClock clock(4000);
        // Created with new so that it can be destroyed before the log is read. A local object
        // would be destroyed only after the return value had been built, and its teardown would be
        // missed.
        auto* app = new Application;
        app->OpenLog();
        *initialised = app->Initialise(window.handle(), 800, 600);
        delete app;
        return dir.Read("log.txt");
    }
    ScratchDir dir;
    TestWindow window;
};

// The end time is 4000 and the start time 0, yet the duration is 0 and not 4: a start that failed
// counts as no running time.
const std::string kStatisticsAfterFailedStart =
    "Statistics:\r\n\tStart Time (ms): 0\r\n\tEnd Time (ms): 4000\r\n\tDuration (s): 0\r\n"
    "\tTotal Frame Count: 0\r\n\tAverage FPS: 0\r\n";

TEST_F(DeviceStartupFailure, NoDirect3DLeavesEightLines) {
    platform::SimulatedPlatform simulated;
    simulated.noDirect3D = true;
    // Starts as true, so the final check passes only if Initialise really returned false.
    bool initialised = true;
    EXPECT_EQ(RunStartup(simulated, &initialised),
              kStarted + kNoInterface + kStatisticsAfterFailedStart);
    EXPECT_FALSE(initialised);
}

// Only the modes are overridden, so the default depth formats apply and 32 bits is chosen.
// Creation is the last step to fail, which is why both choices are logged but the finishing line
// is not.
TEST_F(DeviceStartupFailure, DeviceCreationFailureAfterTheFormatLines) {
    platform::SimulatedPlatform simulated;
    simulated.modes = {Mode(800, 600, D3DFMT_X8R8G8B8)};
    simulated.failCreateDevice = true;
    bool initialised = true;
    EXPECT_EQ(RunStartup(simulated, &initialised),
              kStarted + k32Bit22 + kDepth32 + kNoDevice + kStatisticsAfterFailedStart);
    EXPECT_FALSE(initialised);
}

TEST_F(DeviceStartupFailure, NoBackBufferFormatEndsWithTheFailureLineAndStatistics) {
    platform::SimulatedPlatform simulated;
    // The size matches and only the alpha channel disqualifies the mode. Start-up stops there, so
    // no depth line follows.
    simulated.modes = {Mode(800, 600, D3DFMT_A8R8G8B8)};
    bool initialised = true;
    EXPECT_EQ(RunStartup(simulated, &initialised),
              kStarted + kNoFormat + kStatisticsAfterFailedStart);
    EXPECT_FALSE(initialised);
}

TEST_F(DeviceStartupFailure, NoScreenFailsAtDeviceCreation) {
    platform::SimulatedPlatform simulated;
    simulated.hasScreen = false;
    bool initialised = true;
    // The mode list is left at its default, so the test searches for the one decisive line and
    // does not fix which formats were logged before it.
    const std::string log = RunStartup(simulated, &initialised);
    EXPECT_FALSE(initialised);
    EXPECT_NE(log.find(kNoDevice), std::string::npos) << log;
}

TEST_F(DeviceStartupFailure, LoggingOffTakesTheSameDecisionsSilently) {
    platform::SimulatedPlatform simulated;
    simulated.modes = {Mode(800, 600, D3DFMT_R5G6B5)};
    simulated.depthFormats.emplace();  // no depth format at all
    platform::SimulatePlatform(simulated);
    // OpenLog is not called, and that alone must keep log.txt from appearing. The choices are
    // those of the 16bit row without depth, and the device is still created.
    Application app;
    EXPECT_EQ(app.InitialiseD3D(window.handle(), 800, 600), S_OK);
    EXPECT_NE(app.device, nullptr);
    EXPECT_FALSE(dir.Exists("log.txt"));
}

TEST(SelectBackBufferFormat, OnlySixteenAndThirtyTwoBitsMatchAnything) {
    test_support::PlatformReset platformReset;
    platform::SimulatedPlatform simulated;
    simulated.modes = {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5)};
    platform::SimulatePlatform(simulated);
    Application app;
    // The interface is put in place by hand, because the format search is called here without
    // InitialiseD3D, which would otherwise create it.
    app.d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(app.d3d, nullptr);
    EXPECT_EQ(app.SelectBackBufferFormat(800, 600, 32), D3DFMT_X8R8G8B8);
    EXPECT_EQ(app.SelectBackBufferFormat(800, 600, 16), D3DFMT_R5G6B5);
    // The argument selects one of two groups and is not compared with a pixel size. R8G8B8 belongs
    // to the 32 group, and -32 is not taken for 32.
    for (int bits : {0, 8, 15, 24, 64, -32})
        EXPECT_EQ(app.SelectBackBufferFormat(800, 600, bits), D3DFMT_UNKNOWN) << bits;
}

}  // namespace
