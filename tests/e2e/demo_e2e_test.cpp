// SPDX-License-Identifier: MIT
// Demos through tarvisk-replay: a recorded walk replays to the same trace,
// pictures and view; a changed one is caught at the frame it departs; bad
// demos and options end with one line and exit code 2; --timedemo reports
// its frame times; videos read back through their libraries with every frame
// at its size, close to the pictures; the progress line shows on a terminal
// only.
#include <gtest/gtest.h>
#include <regex.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if defined(TARVISK_WEBP)
#include <webp/demux.h>
#endif
#if defined(TARVISK_FFMPEG)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#endif

#include "run_folder.h"

namespace {

using namespace e2e;

// Runs the replay tool and the program as separate processes and judges them by exit code,
// captured output and the files they leave in the run folder. The replay tests, and most of the
// refused options, build on Record, which leaves a demo, a trace and two pictures to compare with
// or alter. The video tests need no demo: they render the same walk to a video and a PNG, decode
// the video and compare frame 45 through the Rgb helpers. In the walk, up and left overlap in
// frames 20 to 30, and no key is held in 61 to 69 or after 80.
constexpr char kWalk[] = "--frames 90 --keys up:1-30,left:20-60,down:70-80";

// Whether all of `text` matches the extended regular expression `pattern`
// (POSIX's: libstdc++'s std::regex draws false warnings from GCC 12 under
// the sanitizers).
bool MatchesWhole(const std::string& text, const char* pattern) {
    // regexec looks for a match anywhere in the text, so a pattern has to bring its own ^ and $ to
    // cover all of it. Without REG_NEWLINE these anchor at the ends of the text, not of each line.
    // A pattern that does not compile counts as no match.
    regex_t compiled;
    if (regcomp(&compiled, pattern, REG_EXTENDED | REG_NOSUB) != 0) return false;
    const bool matches = regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&compiled);
    return matches;
}

// Tests that replay or alter the walk call Record first; the others use only the path helpers and
// the runner inherited from Run.
class Demo : public Run {
protected:
    // The walk of kWalk recorded by the tool as the program records one.
    void Record() {
        // One run yields both the demo and what a replay is held against: keys.csv and the
        // pictures of frames 45 and 90. A failed assertion leaves only this function, not the test
        // that called it.
        ASSERT_EQ(Replay(std::string(kWalk) + " --trace " + In("keys.csv") +
                             " --png-frames 45,90 --out " + In("keys"),
                         "TARVISK_RECORD=" + Quoted((dir / "walk.demo").string())),
                  0)
            << ReadFile(dir / "stderr");
        ASSERT_TRUE(fs::exists(dir / "walk.demo"));
    }
    std::string DemoPath() { return (dir / "walk.demo").string(); }
    // A path in the run folder, for what a test writes: tests run side by side.
    std::string In(const char* name) { return Quoted((dir / name).string()); }
};

TEST_F(Demo, ARecordedWalkReplaysToTheSameTracePicturesAndView) {
    Record();
    // The replay gets the demo in place of --keys and --frames, and writes under other names so
    // that the recorded run's files survive for the comparison.
    ASSERT_EQ(Replay("--demo " + Quoted(DemoPath()) + " --trace " + In("demo.csv") +
                     " --png-frames 45,90 --out " + In("demo")),
              0)
        << ReadFile(dir / "stderr");
    EXPECT_NE(ReadFile(dir / "stdout")
                  .find("replayed frame-exact: 90 frames, ending at the recorded view matrix "
                        "bit for bit\n"),
              std::string::npos)
        << ReadFile(dir / "stdout");
    // Trace and pictures are compared byte for byte, without a tolerance: a replay has to repeat
    // the run, not come close to it.
    EXPECT_EQ(ReadFile(dir / "demo.csv"), ReadFile(dir / "keys.csv"));
    for (const char* png : {"frame-000045.png", "frame-000090.png"})
        EXPECT_EQ(ReadFile(dir / "demo" / png), ReadFile(dir / "keys" / png)) << png;
}

TEST_F(Demo, AChangedWalkIsCaughtAtTheFrameItDeparts) {
    Record();
    const std::string demo = ReadFile(dir / "walk.demo");
    // Skips the header line, then the 39 lines of frames 1 to 39 at 14 bytes each: four keys, a
    // space, eight check digits and the newline. Offset 1 is thus the second key and offset 12 the
    // last check digit.
    const size_t frame40 = demo.find('\n') + 1 + 39 * 14;  // "kkkk cccccccc\n" each
    // Both the input and the check of a frame are covered. The check digit is swapped for one that
    // surely differs, '1' for a '0' and '0' for anything else, as the recorded value is not known
    // here.
    const struct {
        const char* name;
        size_t at;
        char put;
        unsigned departs;
    } kCases[] = {
        {"a key", frame40 + 1, 'd', 40},
        {"a check", frame40 + 12, demo[frame40 + 12] == '0' ? '1' : '0', 40},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the untouched recording, so the changes do not add up.
        std::string changed = demo;
        changed[c.at] = c.put;
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the tool opens it.
        std::ofstream(dir / "changed.demo", std::ios::binary) << changed;
        // A walk that departs ends with 1, which keeps it apart from the 2 of a demo or option
        // that is refused.
        EXPECT_EQ(Replay("--demo " + Quoted((dir / "changed.demo").string())), 1);
        EXPECT_NE(ReadFile(dir / "stdout")
                      .find("departs from the demo " + (dir / "changed.demo").string() +
                            " at frame " + std::to_string(c.departs) + " of 90\n"),
                  std::string::npos)
            << ReadFile(dir / "stdout");
    }
}

TEST_F(Demo, BadDemosAndOptionsEndWithOneLineAndExitTwo) {
    Record();
    std::ofstream(dir / "empty.demo");
    std::ofstream(dir / "crlf.demo") << "tarvisk-demo 1\r\n";
    fs::create_directory(dir / "folder.demo");
    // Each text is only a part of the expected message. The limits are tried just past the edge:
    // picture 91 of a 90-frame demo, and a width of 641, which is odd.
    const struct {
        std::string arguments;
        const char* says;
    } kCases[] = {
        {"--demo " + Quoted((dir / "empty.demo").string()), "an empty file"},
        {"--demo " + Quoted((dir / "crlf.demo").string()), "CR LF"},
        {"--timedemo " + Quoted((dir / "folder.demo").string()), "not a plain file"},
        {"--demo " + Quoted((dir / "missing.demo").string()), "No such file"},
        {"--demo " + Quoted(DemoPath()) + " --frames 10", "no --keys or --frames with it"},
        {"--timedemo " + Quoted(DemoPath()) + " --png-every 10", "--timedemo writes nothing"},
        {"--demo " + Quoted(DemoPath()) + " --png-frames 91",
         "past the last frame (the demo's 90)"},
        {"--keys up:1-2 --video " + In("walk.gif"), "no video kind (.webp, .mp4 or .webm)"},
        {"--video-size 640x480", "--video-size without --video"},
        {"--video " + In("w.webp") + " --video-size 641x480", "not an even size"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        // A log left by an earlier run, such as Record's, would make the check below fail for a
        // run that never started.
        fs::remove(dir / "log.txt");
        EXPECT_EQ(Replay(c.arguments), 2);
        const std::string said = ReadFile(dir / "stderr");
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(said.rfind("tarvisk-replay: ", 0), 0u) << said;
        EXPECT_FALSE(fs::exists(dir / "log.txt")) << "the run started";
    }
}

TEST_F(Demo, TimedemoReportsTheFramesAndTheirTimes) {
    Record();
    ASSERT_EQ(Replay("--timedemo " + Quoted(DemoPath())), 0) << ReadFile(dir / "stderr");
    const std::string out = ReadFile(dir / "stdout");
    // The times vary from run to run, so only their form and number of decimals are fixed. [^\n]*
    // keeps each free part within its line, and the closing $ rules out further output.
    EXPECT_TRUE(MatchesWhole(
        out,
        "^tarvisk-replay: timedemo of [^\n]*walk\\.demo: 90 frames in [0-9]+\\.[0-9]{3} s: "
        "[0-9]+\\.[0-9] frames a second; frame time median [0-9]+\\.[0-9]{2} ms, 99th "
        "percentile [0-9]+\\.[0-9]{2} ms, worst [0-9]+\\.[0-9]{2} ms\n"
        // Timed, the walk is still checked.
        "tarvisk-replay: the demo [^\n]* replayed frame-exact: 90 frames, [^\n]*\n$"))
        << out;
    EXPECT_EQ(ReadFile(dir / "stderr"), "");
}

TEST_F(Demo, TheProgressLineShowsOnATerminalOnly) {
    // script(1) gives the tool a pseudo-terminal; the run folder's stderr file is none.
    const std::string command =
        std::string(TARVISK_REPLAY) + " --dir " + Quoted(dir.string()) + " --frames 200 >/dev/null";
    // The tool's stdout goes to /dev/null, so only its stderr reaches the pseudo-terminal, which
    // script copies to its own stdout and so into the file. -e hands on the tool's exit code;
    // without it a failed run would pass here.
    ASSERT_EQ(ExitCode("script -qec " + Quoted(command) + " /dev/null >" +
                       Quoted((dir / "terminal").string())),
              0);
    // The carriage return is part of the match, as the line is redrawn in place. What follows "0:"
    // is not compared.
    EXPECT_NE(ReadFile(dir / "terminal").find("\rtarvisk-replay: frame 200/200, 0:"),
              std::string::npos)
        << ReadFile(dir / "terminal");
    ASSERT_EQ(Replay("--frames 200"), 0);
    EXPECT_EQ(ReadFile(dir / "stderr"), "");
}

// The program itself, without a display: its demo settings' faults.
TEST_F(Demo, TheProgramRefusesABadDemoBeforeItStartsAndRecordsThroughNoLink) {
    // Runs inside the folder, so settings can name files by relative paths and the messages repeat
    // them that way. The display variables are unset so that a developer's desktop does not open a
    // window. Each call overwrites stdout and stderr, so they must be read before the next one.
    const auto program = [&](const std::string& settings) {
        return ExitCode("cd " + Quoted(dir.string()) +
                        " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + settings +
                        " " + TARVISK_PROGRAM + " >stdout 2>stderr");
    };
    // A valid header and one whole frame, but no "end" line: the count in the message is the one
    // frame that was read.
    std::ofstream(dir / "cut.demo") << "tarvisk-demo 1\n.... 00000000\n";
    EXPECT_EQ(program("TARVISK_PLAY=cut.demo"), 2);
    EXPECT_EQ(ReadFile(dir / "stderr"),
              "tarvisk: TARVISK_PLAY: cut.demo: cut short after 1 frames: no \"end\" line (the "
              "recording did not finish)\n");
    EXPECT_FALSE(fs::exists(dir / "log.txt")) << "the run started";

    // A recording that cannot be made is one line; the run goes on as ever.
    std::ofstream(dir / "theirs") << "keep";
    // The relative target is resolved from the link's own folder, so the link leads to the file
    // holding "keep". That file must read the same at the end, which shows that nothing was
    // written through the link.
    fs::create_symlink("theirs", dir / "link.demo");
    EXPECT_EQ(program("TARVISK_RECORD=link.demo"), 0);
    const std::vector<std::string> errors = Lines(ReadFile(dir / "stderr"), "\n");
    ASSERT_EQ(errors.size(), 2u) << ReadFile(dir / "stderr");
    EXPECT_EQ(errors[0],
              "tarvisk: the demo link.demo is a symbolic link; the walk is not recorded");
    EXPECT_EQ(errors[1].rfind("tarvisk: no display available", 0), 0u) << errors[1];
    EXPECT_EQ(Log().size(), 10u);
    EXPECT_EQ(ReadFile(dir / "theirs"), "keep");
}

// Pixels are packed as three bytes each, row after row without padding, so bytes holds width *
// height * 3 values. Empty bytes mean that no picture was read.
struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
};

Rgb ReadPng(const fs::path& path) {
    Rgb picture;
    int channels = 0;
    // The final 3 asks for RGB whatever the file stores; channels receives the file's own count
    // and is not used. On failure the result is null and the picture stays without bytes.
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data != nullptr)
        picture.bytes.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

// The mean difference per channel, 0 to 255.
double MeanDifference(const Rgb& a, const Rgb& b) {
    // Pictures of unequal size, or none at all, get the largest possible difference, so an
    // unreadable file fails the tolerance instead of dividing by zero.
    if (a.bytes.size() != b.bytes.size() || a.bytes.empty()) return 255;
    double sum = 0;
    // The bytes widen to int before the subtraction, so 10 - 250 gives -240 and counts as 240
    // rather than wrapping round.
    for (size_t i = 0; i < a.bytes.size(); ++i) sum += std::abs(a.bytes[i] - b.bytes[i]);
    return sum / static_cast<double>(a.bytes.size());
}

// Lossy frames stay this close to their picture (the WebP's frame 45 is 2.4
// off): frames 44 and 45 of the walk differ from each other by 10, so a
// frame shown one late, or early, fails.
constexpr double kTolerance = 4.0;

#if defined(TARVISK_WEBP)
TEST_F(Demo, AWebPHoldsEveryFrameAtSixtyASecond) {
    ASSERT_EQ(Replay(std::string(kWalk) + " --video " + In("walk.webp") +
                     " --png-frames 45 --out " + In("pictures")),
              0)
        << ReadFile(dir / "stderr");
    const std::string file = ReadFile(dir / "walk.webp");
    const Rgb png = ReadPng(dir / "pictures" / "frame-000045.png");

    // This only points into the file's bytes, so the string has to outlive the decoder.
    WebPData data{reinterpret_cast<const uint8_t*>(file.data()), file.size()};
    WebPAnimDecoderOptions options;
    // Fills in the defaults, so it has to come before the colour mode is set.
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr);
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder, &info));
    EXPECT_EQ(info.canvas_width, 800u);
    EXPECT_EQ(info.canvas_height, 600u);
    EXPECT_EQ(info.frame_count, 90u);
    int frame = 0, timestamp = 0;
    uint8_t* rgba = nullptr;
    while (WebPAnimDecoderHasMoreFrames(decoder) &&
           WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        ++frame;
        // A timestamp is the end of its frame in milliseconds, rounded to nearest from the start
        // of the video: 17, 33, 50 and, for frame 90, 1500. Rounding each frame's length to 17
        // instead would drift to 1530.
        EXPECT_EQ(timestamp, (frame * 1000 + 30) / 60) << "frame " << frame << " ends";
        if (frame != 45) continue;
        Rgb decoded{800, 600, {}};
        // Drops the alpha byte of each pixel to match the PNG's layout: pixel 2 is copied from
        // bytes 8 to 10. The buffer belongs to the decoder, so it is copied before the next frame
        // is asked for.
        for (size_t i = 0; i < 800u * 600u; ++i)
            decoded.bytes.insert(decoded.bytes.end(), rgba + 4 * i, rgba + 4 * i + 3);
        EXPECT_LT(MeanDifference(decoded, png), kTolerance);
    }
    // The loop also stops when a frame fails to decode, which shows here as a short count.
    EXPECT_EQ(frame, 90);
    WebPAnimDecoderDelete(decoder);
}
#endif

#if defined(TARVISK_FFMPEG)
// Decodes every frame: the count, the size, the rate and frame `keep` as RGB.
void ReadVideo(const fs::path& path, int keep, int* frames, Rgb* kept, AVRational* rate) {
    // The ASSERT macros need a function returning void, so the results go out through pointers. If
    // opening fails, the count keeps the caller's 0 and the caller's own check fails too.
    AVFormatContext* format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    ASSERT_GE(stream, 0);
    *rate = format->streams[stream]->avg_frame_rate;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // The decoder needs the stream's parameters before it is opened.
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    ASSERT_EQ(avcodec_open2(context, codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    *frames = 0;
    // Takes all frames that are ready, as one packet may yield none or several when the codec
    // delays or reorders them.
    const auto take = [&]() {
        while (avcodec_receive_frame(context, frame) == 0) {
            // Counts before comparing, so keep is numbered from 1 like the PNG files.
            if (++*frames != keep) continue;
            kept->width = frame->width;
            kept->height = frame->height;
            kept->bytes.resize(static_cast<size_t>(frame->width) * frame->height * 3);
            // Source and target sizes are equal, so this only converts the decoder's pixel format
            // to RGB.
            SwsContext* scaler = sws_getContext(frame->width, frame->height,
                                                static_cast<AVPixelFormat>(frame->format),
                                                frame->width, frame->height, AV_PIX_FMT_RGB24,
                                                SWS_BICUBIC, nullptr, nullptr, nullptr);
            uint8_t* planes[1] = {kept->bytes.data()};
            // Rows are packed without padding, as MeanDifference compares the bytes straight
            // through; the decoder's own rows may be longer.
            const int pitch[1] = {frame->width * 3};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitch);
            sws_freeContext(scaler);
        }
    };
    while (av_read_frame(format, packet) == 0) {
        // Packets of other streams are skipped, but still released below, since the same packet is
        // reused for each read.
        if (packet->stream_index == stream) avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        take();
    }
    // A null packet tells the decoder that the input has ended, so it gives out the frames it
    // still holds. Without it the last ones could be missing from the count.
    avcodec_send_packet(context, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
}

TEST_F(Demo, AnMp4AndAWebMHoldEveryFrameAtSixtyASecond) {
    // The size option is appended straight after the file name, hence its leading space; the empty
    // one leaves the default 800 by 600.
    const struct {
        const char* file;
        const char* size;
        int width, height;
    } kCases[] = {{"walk.mp4", "", 800, 600}, {"walk.webm", " --video-size 320x240", 320, 240}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(Replay(std::string(kWalk) + " --video " + In(c.file) + c.size +
                         " --png-frames 45 --out " + In("pictures")),
                  0)
            << ReadFile(dir / "stderr");
        // A finished video leaves no .part file beside it.
        EXPECT_FALSE(fs::exists(dir / (std::string(c.file) + ".part")));
        int frames = 0;
        Rgb decoded;
        AVRational rate{};
        ReadVideo(dir / c.file, 45, &frames, &decoded, &rate);
        fs::remove(dir / c.file);
        EXPECT_EQ(frames, 90);
        // Multiplying out compares the fractions exactly, so 60/1 passes and 30000/1001 does not.
        EXPECT_EQ(rate.num, 60 * rate.den);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // The PNG is 800 by 600 in both cases, so the smaller video has no picture of its size to
        // be compared with.
        if (c.width == 800) {
            EXPECT_LT(MeanDifference(decoded, ReadPng(dir / "pictures" / "frame-000045.png")),
                      kTolerance);
        }
        // Clears the pictures so that the next case cannot read this one's.
        fs::remove_all(dir / "pictures");
    }
}
#endif

}  // namespace
