// SPDX-License-Identifier: MIT
// tarvisk-replay: runs the unchanged program (its WinMain) on the headless
// backend, unpaced, with a key script in place of a keyboard, and writes the
// frames asked for as PNG pictures, the camera's motion trace and, as the
// program always does, "log.txt" in the run's folder.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "app/application.h"
#include "app/log_file.h"
#include "app/version.h"
#include "platform/backend/frame_convert.h"
#include "platform/backend/screenshot.h"
#include "platform/demo/demo_file.h"
#include "platform/demo/demo_writer.h"
#include "platform/headless/headless.h"
#include "platform/seams/input.h"
#include "platform/testing/simulated_platform.h"
#include "tools/replay/frame_times.h"
#include "tools/replay/motion_trace.h"
#include "tools/replay/options.h"
#include "tools/replay/output_file.h"
#include "tools/replay/progress.h"
#include "tools/replay/report.h"
#include "tools/replay/video.h"

namespace {

namespace fs = std::filesystem;

// One key message of the script, sent once the program has presented
// `afterFrames` frames, before it renders the next one.
struct ScriptEvent {
    unsigned afterFrames;
    UINT message;
    WPARAM key;
};

// The run ends after frame N whatever the script says: a hold that starts
// later is dropped, one that lasts longer is cut at frame N.
std::vector<ScriptEvent> ScriptEvents(const replay::Options& options) {
    std::vector<ScriptEvent> events;
    for (const replay::KeyHold& hold : options.keys) {
        if (hold.first > options.frames) continue;
        events.push_back({hold.first - 1, WM_KEYDOWN, hold.key});
        events.push_back({std::min(hold.last, options.frames), WM_KEYUP, hold.key});
    }
    // Releases before presses at the same moment, so that back-to-back holds
    // of one key read as a release and a new press; Escape comes last.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        if (a.afterFrames != b.afterFrames) return a.afterFrames < b.afterFrames;
        return a.message == WM_KEYUP && b.message == WM_KEYDOWN;
    });
    events.push_back({options.frames, WM_KEYDOWN, VK_ESCAPE});
    events.push_back({options.frames, WM_KEYUP, VK_ESCAPE});
    return events;
}

void PostKey(const ScriptEvent& event) {
    const HWND window = platform::headless::MirroredWindow();
    if (window == nullptr) return;  // the program's window is gone: nobody to tell
    const bool release = event.message == WM_KEYUP;
    platform::PostInputMessage(window, event.message, event.key,
                               platform::KeyMessageLParam(release, false, false));
}

// Whole or not at all: a picture the disk refuses half-way is not left cut short.
bool WritePng(const fs::path& path, const platform::FrameImage& frame, std::string* why) try {
    const std::vector<unsigned char> png = platform::EncodePng(frame);
    if (png.empty()) {
        *why = "the frame could not be encoded (out of memory)";
        return false;
    }
    return replay::WriteWholeFile(path, png, why);
} catch (const std::bad_alloc&) {
    *why = "out of memory";
    return false;  // a picture not written, not the end of the run
}

// The lines the program logged this run, whatever reached the file; a
// start-up's failure is within the first few.
std::string logged;
constexpr size_t kMostLogged = 4096;

void Logged(const char* line, size_t size) {
    logged.append(line, std::min(size, kMostLogged - std::min(kMostLogged, logged.size())));
}

// One line for what is wrong, and where to read the rest.
int CommandLineError(const std::string& error) {
    std::fprintf(stderr, "tarvisk-replay: %s\nTry 'tarvisk-replay --help'.\n", error.c_str());
    return 2;
}

// A demo's keys as the holds of a key script: each run of frames in which a
// key is held is one hold.
std::vector<replay::KeyHold> DemoHolds(const platform::demo::Demo& demo) {
    static const WPARAM kKeys[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    std::vector<replay::KeyHold> holds;
    for (int bit = 0; bit < 4; ++bit) {
        unsigned first = 0;
        for (size_t i = 0; i <= demo.keys.size(); ++i) {
            const bool held = i < demo.keys.size() && (demo.keys[i] & (1u << bit)) != 0;
            const unsigned frame = static_cast<unsigned>(i + 1);
            if (held && first == 0) first = frame;
            if (!held && first != 0) {
                holds.push_back({kKeys[bit], first, frame - 1});
                first = 0;
            }
        }
    }
    return holds;
}

uint8_t HeldFlags(const Application& app) {
    using namespace platform::demo;
    return static_cast<uint8_t>((app.keyUp ? kUp : 0) | (app.keyDown ? kDown : 0) |
                                (app.keyLeft ? kLeft : 0) | (app.keyRight ? kRight : 0));
}

fs::path PngPath(const fs::path& folder, unsigned frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", frame);
    return folder / name;
}

}  // namespace

int main(int argc, char** argv) {
    replay::Options options;
    std::string error;
    if (!replay::ParseOptions(argc, argv, &options, &error)) return CommandLineError(error);
    if (options.help) {
        std::fputs(replay::kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("tarvisk-replay " TARVISK_VERSION);
        return 0;
    }

    platform::demo::Demo demo;
    if (!options.demo.empty()) {
        std::string why;
        if (!platform::demo::ReadDemoFile(options.demo.string().c_str(), &demo, &why)) {
            std::fprintf(stderr, "tarvisk-replay: the demo %s: %s\n", options.demo.string().c_str(),
                         why.c_str());
            return 2;
        }
        options.keys = DemoHolds(demo);
        options.frames = static_cast<unsigned>(demo.keys.size());
        if (!replay::PicturesWithinFrames(options, &error)) return CommandLineError(error);
    }
    std::unique_ptr<replay::VideoWriter> video;
    if (!options.video.empty()) {
        const replay::VideoFormat format = *replay::VideoKind(options.video);
        if (!replay::VideoSupported(format)) {
            std::string why;
            replay::OpenVideo(options.video, format, 0, 0, &why);
            std::fprintf(stderr, "tarvisk-replay: --video: %s\n", why.c_str());
            return 2;
        }
    }

    // Pictures and the trace belong to the caller's folder, not the run's.
    std::error_code problem;
    const fs::path started = fs::current_path(problem);
    if (problem) {
        // A shell left in a folder that has been removed: nothing relative can be found.
        std::fprintf(stderr, "tarvisk-replay: the current folder cannot be found: %s\n",
                     problem.message().c_str());
        return 2;
    }
    const fs::path outDir = options.out.empty() ? started : fs::absolute(options.out, problem);
    const fs::path runDir = options.dir.empty() ? started : fs::absolute(options.dir, problem);
    if (!fs::is_directory(runDir, problem))
        return CommandLineError("--dir " + runDir.string() + " is not a folder");
    const bool anyPng = options.pngEvery != 0 || !options.pngFrames.empty();
    if (anyPng && !fs::is_directory(outDir, problem) && !fs::create_directories(outDir, problem)) {
        std::fprintf(stderr, "tarvisk-replay: cannot make the folder %s: %s\n",
                     outDir.string().c_str(), problem.message().c_str());
        return 1;
    }
    replay::WholeOutput traceFile;  // named once the run has written it whole
    FILE* trace = nullptr;
    fs::path tracePath;
    if (!options.trace.empty()) {
        tracePath = fs::absolute(options.trace, problem);
        // The run reads its textures and writes its log there: never the trace.
        for (const char* ours : {"log.txt", "1_2.bmp", "11.bmp"})
            if (replay::SameFile(tracePath, runDir / ours))
                return CommandLineError("--trace " + options.trace.string() + " is the run's " +
                                        (ours[0] == 'l' ? "log" : "texture") + " " +
                                        (runDir / ours).string());
        std::string why;
        if (!traceFile.Open(tracePath, &why)) {
            std::fprintf(stderr, "tarvisk-replay: cannot write %s: %s\n",
                         tracePath.string().c_str(), why.c_str());
            return 1;
        }
        trace = traceFile.file();
        WriteMotionTraceHeader(trace);
    }

    if (!options.video.empty()) {
        std::string why;
        const fs::path videoPath = fs::absolute(options.video, problem);
        video = replay::OpenVideo(videoPath, *replay::VideoKind(options.video),
                                  static_cast<int>(options.videoWidth),
                                  static_cast<int>(options.videoHeight), &why);
        if (video == nullptr) {
            std::fprintf(stderr, "tarvisk-replay: --video %s: %s\n", options.video.string().c_str(),
                         why.c_str());
            return 1;
        }
    }
    // The walk may be kept, as the program keeps it (TARVISK_RECORD).
    platform::demo::Writer recording;
    if (const char* record = std::getenv("TARVISK_RECORD"); record != nullptr && *record != '\0')
        recording.Open(fs::absolute(record, problem).string());

    platform::ResetSimulatedPlatform();
    platform::SimulatePlatform(options.platform);

    const std::vector<ScriptEvent> events = ScriptEvents(options);
    size_t nextEvent = 0;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    if (options.timedemo) frameMs.reserve(options.frames);
    Clock::time_point frameStart = Clock::now();
    replay::Progress progress(options.frames, replay::StderrIsTerminal());
    platform::headless::SetIdleHook([&](unsigned framesPresented) {
        // The last idle pass before a frame starts its time.
        if (framesPresented == 0) frameStart = Clock::now();
        while (nextEvent < events.size() && events[nextEvent].afterFrames <= framesPresented)
            PostKey(events[nextEvent++]);
    });

    bool pngFailed = false;
    unsigned pictures = 0;
    unsigned departure = 0;  // the first frame that is not the demo's, if any
    platform::demo::ViewBits lastView = platform::demo::IdentityView();
    bool videoFailed = false;
    platform::headless::SetPresentHook([&](const platform::FrameImage& frame) {
        const unsigned number = platform::headless::FramesPresented();
        if (options.timedemo) {
            const Clock::time_point now = Clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - frameStart).count());
            frameStart = now;
        }
        progress.Frame(number);
        if (g_app != nullptr) {
            const platform::demo::ViewBits view = platform::demo::BitsOf(g_app->view.m);
            lastView = view;
            recording.Frame(HeldFlags(*g_app), view);
            if (!options.demo.empty() && departure == 0 &&
                (number > demo.keys.size() || HeldFlags(*g_app) != demo.keys[number - 1] ||
                 platform::demo::ViewCheck(view) != demo.checks[number - 1]))
                departure = number;
        }
        if (options.timedemo) return;
        if (trace != nullptr && g_app != nullptr) WriteMotionTraceRow(trace, number, *g_app);
        if (video != nullptr && !videoFailed) {
            std::string why;
            const std::vector<uint32_t> pixels = platform::ToXrgb8888(frame);
            if (pixels.empty() || !video->Frame(pixels.data(), frame.width, frame.height, &why)) {
                std::fprintf(stderr, "tarvisk-replay: --video %s: %s\n",
                             options.video.string().c_str(),
                             pixels.empty() ? "a frame could not be converted" : why.c_str());
                videoFailed = true;
                video.reset();
            }
        }
        const bool wanted = options.pngEvery != 0 ? number % options.pngEvery == 0
                                                  : options.pngFrames.count(number) != 0;
        if (!wanted) return;
        std::string why;
        if (WritePng(PngPath(outDir, number), frame, &why)) {
            ++pictures;
        } else {
            if (!pngFailed)
                std::fprintf(stderr, "tarvisk-replay: cannot write %s: %s\n",
                             PngPath(outDir, number).string().c_str(), why.c_str());
            pngFailed = true;
        }
    });

    fs::current_path(runDir, problem);
    if (problem) {
        std::fprintf(stderr, "tarvisk-replay: cannot enter %s: %s\n", runDir.string().c_str(),
                     problem.message().c_str());
        return 2;
    }
    SetLogLineObserver(Logged);
    const int exitCode =
        WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);

    progress.Done();
    recording.Finish();
    if (video != nullptr && !videoFailed) {
        std::string why;
        if (!video->Finish(&why)) {
            std::fprintf(stderr, "tarvisk-replay: --video %s: %s\n", options.video.string().c_str(),
                         why.c_str());
            videoFailed = true;
        }
        video.reset();
    }

    bool traceFailed = false;
    if (std::string why; trace != nullptr && !traceFile.Commit(&why)) {
        std::fprintf(stderr, "tarvisk-replay: cannot write %s: %s\n", tracePath.string().c_str(),
                     why.c_str());
        traceFailed = true;
    }

    // Paths as the caller gave them: relative ones are taken from where the
    // tool was started, so they read right from the caller's shell. What the
    // log came to is the program's word for this run, not what is on disk.
    const LogFileOutcome log = LastLogFileOutcome();
    replay::Written written;
    written.frames = platform::headless::FramesPresented();
    written.pictures = pictures;
    written.outDir = options.out.empty() ? "." : options.out.string();
    written.trace = options.trace.string();
    written.video = options.video.string();
    written.log = (options.dir.empty() ? fs::path("log.txt") : options.dir / "log.txt").string();
    written.logHeld = log.held;
    written.logWhole = log.whole;
    written.logWhy = log.why;
    const std::string failure = replay::StartUpFailure(logged);
    if (!failure.empty()) {
        std::fprintf(stderr, "tarvisk-replay: the program's start-up failed: %s (%s)\n",
                     failure.c_str(), replay::LogNote(written).c_str());
    } else if (options.timedemo) {
        std::printf(
            "tarvisk-replay: timedemo of %s: %s\n", options.demo.string().c_str(),
            replay::FrameTimesLine(replay::SummariseFrameTimes(std::move(frameMs))).c_str());
    } else if (!pngFailed && !traceFailed && !videoFailed) {
        std::printf("%s\n", replay::WrittenLine(written).c_str());
    }
    // A replay of a demo says whether it was the walk recorded.
    bool departed = false;
    if (!options.demo.empty() && failure.empty()) {
        const unsigned frames = platform::headless::FramesPresented();
        if (departure == 0 && frames != demo.keys.size())
            departure = std::min<unsigned>(frames, static_cast<unsigned>(demo.keys.size())) + 1;
        if (departure == 0 && !(lastView == demo.view)) departure = frames;
        departed = departure != 0;
        if (departed)
            std::printf("tarvisk-replay: the replay departs from the demo %s at frame %u of %zu\n",
                        options.demo.string().c_str(), departure, demo.keys.size());
        else
            std::printf(
                "tarvisk-replay: the demo %s replayed frame-exact: %zu frames, ending at "
                "the recorded view matrix bit for bit\n",
                options.demo.string().c_str(), demo.keys.size());
    }
    return pngFailed || traceFailed || videoFailed || departed ? 1 : exitCode;
}
