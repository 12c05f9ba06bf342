// SPDX-License-Identifier: MIT
#include "tools/replay/options.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

namespace replay {

// Turns the command line into an Options value, or into a one-line reason why it is refused.
// ParseOptions walks the arguments from left to right, splits each into flag and value, and hands
// list values to small parsers built on Split and Number. Rules that involve several options are
// checked after the walk, so the order of arguments does not matter to them. PicturesWithinFrames
// comes last, and is left to the caller when a demo is given, because the frame count is then not
// known yet.
const char kUsage[] =
    "usage: tarvisk-replay [--dir DIR] [--keys SCRIPT] [--frames N]\n"
    "                      [--png-every K | --png-frames LIST] [--out OUTDIR] [--trace FILE]\n"
    "                      [--modes LIST] [--depth LIST] [--fail-create] [--no-d3d]\n"
    "                      [--video FILE [--video-size WxH]]\n"
    "       tarvisk-replay --demo DEMO [options but --keys and --frames]\n"
    "       tarvisk-replay --timedemo DEMO [--dir DIR]\n"
    "       tarvisk-replay --help | --version\n"
    "Runs the walk-through headless and unpaced, with a key script for a keyboard.\n"
    "  --dir DIR         working directory of the run: textures and log.txt (default: here)\n"
    "  --keys SCRIPT     KEY:FIRST-LAST,... with KEY up, down, left, right or f12: held\n"
    "                    from frame FIRST to frame LAST (from 1); f12 saves the picture\n"
    "                    shown, frame FIRST-1, as DIR/tarvisk-NNNN.png\n"
    "  --frames N        Escape is pressed and released after frame N (default 100),\n"
    "                    whatever the script still holds: holds are cut at frame N\n"
    "  --png-every K     writes every K-th frame as OUTDIR/frame-NNNNNN.png\n"
    "  --png-frames LIST writes the frames listed (comma-separated numbers)\n"
    "  --out OUTDIR      folder for the pictures (default: here; made if missing)\n"
    "  --trace FILE      writes the camera's motion, one CSV row per frame\n"
    "  --demo DEMO       replays a recorded walk (TARVISK_RECORD) frame-exact and says\n"
    "                    whether it reaches the recorded view, or where it departs\n"
    "  --timedemo DEMO   replays it as fast as it renders, with no pictures, trace or\n"
    "                    video (the run's log.txt alone), and prints the frames,\n"
    "                    seconds, frames a second and the frame times\n"
    "  --video FILE      writes every frame into FILE at 60 frames a second: .webp\n"
    "                    (animated WebP), .mp4 (H.264) or .webm (VP9)\n"
    "  --video-size WxH  the video's size (default 800x600)\n"
    "  --modes LIST      the adapter's modes: WxH:FORMAT[@HZ],... or none\n"
    "  --depth LIST      depth formats accepted: numbers, comma-separated, or none\n"
    "  --fail-create     device creation fails\n"
    "  --no-d3d          Direct3D object creation fails\n"
    "  --version         prints the version\n"
    "Relative OUTDIR and FILE are taken from where the tool was started, not from DIR.\n"
    "On success one line on stdout names what was written; when the program's\n"
    "start-up failed, the reason it logged goes to stderr. Both say what became\n"
    "of the log this run when it was not written whole. FILE may not be the\n"
    "run's log or a texture; a FILE or picture that is a pipe is refused.\n"
    "A progress line goes to stderr while it is a terminal.\n"
    "Exit code: 2 for a bad command line or demo, 1 when a picture, the trace or the\n"
    "video cannot be written or a demo's replay departs from it, otherwise the\n"
    "program's own (0, a failed start-up too).\n";

namespace {

// Upper limit for frame numbers, frame counts and the picture interval; it fits an unsigned with
// room to spare.
constexpr unsigned kMostFrames = 100'000'000;

// Gives one part more than there are separators, empty ones included: "5,,7" yields "5", "" and
// "7", and an empty text yields one empty part. The callers rely on this to refuse stray commas,
// since an empty part fails their checks. The parts are views into `text`, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Plain decimal digits only (no sign, no spaces), at most `most`.
bool Number(std::string_view text, unsigned most, unsigned* value) {
    // Ten digits are enough for any unsigned of 32 bits and can't overflow the wider type parsed
    // into below. Leading zeros count towards the ten. On failure `*value` keeps what it held.
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    // Wider than the result so that 4294967296, say, is compared with `most` and refused, not
    // wrapped to 0 by the cast.
    unsigned long long parsed = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (problem != std::errc() || end != text.data() + text.size() || parsed > most) return false;
    *value = static_cast<unsigned>(parsed);
    return true;
}

// Matches in any case, so "Up" and "UP" both give VK_UP. The lengths are compared first because
// strncasecmp looks at name.size() characters only: without that, "u" would pass for "up". `name`
// is a view with no terminator of its own, so its length has to bound the comparison.
bool KeyName(std::string_view name, WPARAM* key) {
    static const struct {
        const char* name;
        WPARAM key;
    } kKeys[] = {
        {"up", VK_UP}, {"down", VK_DOWN}, {"left", VK_LEFT}, {"right", VK_RIGHT}, {"f12", VK_F12}};
    for (const auto& entry : kKeys)
        if (name.size() == std::strlen(entry.name) &&
            strncasecmp(name.data(), entry.name, name.size()) == 0) {
            *key = entry.key;
            return true;
        }
    return false;
}

// Replaces what `holds` held, in script order: "up:1-50,left:20-30" gives two holds that overlap
// in time, which is fine for different keys. On failure the entries before the bad one stay in
// `holds`, so the result is usable only when this returns true.
bool ParseKeys(std::string_view script, std::vector<KeyHold>* holds) {
    holds->clear();
    if (script.empty()) return true;  // nothing held
    for (const std::string_view item : Split(script, ',')) {
        const size_t colon = item.find(':');
        const size_t dash = item.find('-');
        // With the dash known to come after the colon, the length dash - colon - 1 below can't
        // wrap. In "up:-5" it is 0, and Number refuses the empty text; in "up:1-2-3" the last part
        // is "2-3", refused for its dash.
        if (colon == std::string_view::npos || dash == std::string_view::npos || dash < colon)
            return false;
        KeyHold hold;
        if (!KeyName(item.substr(0, colon), &hold.key) ||
            !Number(item.substr(colon + 1, dash - colon - 1), kMostFrames, &hold.first) ||
            !Number(item.substr(dash + 1), kMostFrames, &hold.last) || hold.first < 1 ||
            hold.last < hold.first)
            return false;
        // One key cannot be held twice at once: its press and release would cross.
        for (const KeyHold& other : *holds)
            if (other.key == hold.key && hold.first <= other.last && other.first <= hold.last)
                return false;
        // Reached only when no earlier hold of this key shares a frame with it: "up:1-10,up:11-20"
        // passes, while "up:1-10,up:10-20" is refused over frame 10.
        holds->push_back(hold);
    }
    return true;
}

// Reads "800x600:22@75" as width 800, height 600, format 22 and refresh rate 75. The word "none"
// gives an empty list, while an empty text is refused, because Split makes one empty item of it.
// Formats are given as decimal numbers and are not checked against a list of known ones.
bool ParseModes(std::string_view list, std::vector<D3DDISPLAYMODE>* modes) {
    modes->clear();
    if (list == "none") return true;
    for (const std::string_view item : Split(list, ',')) {
        const size_t x = item.find('x');
        const size_t colon = item.find(':');
        const size_t at = item.find('@');
        // The separators must stand in the order x, colon, at sign, so that the substring lengths
        // computed below don't wrap.
        if (x == std::string_view::npos || colon == std::string_view::npos || colon < x ||
            (at != std::string_view::npos && at < colon))
            return false;
        // The rate of 60 stays when the item has no "@HZ", as Number is then not called for it.
        D3DDISPLAYMODE mode{0, 0, 60, D3DFMT_UNKNOWN};
        unsigned format = 0;
        // The format runs to the at sign, or to the end of the item when there is none.
        const size_t formatEnd = at == std::string_view::npos ? item.size() : at;
        if (!Number(item.substr(0, x), 16384, &mode.Width) ||
            !Number(item.substr(x + 1, colon - x - 1), 16384, &mode.Height) ||
            !Number(item.substr(colon + 1, formatEnd - colon - 1), 0x7FFFFFFF, &format) ||
            (at != std::string_view::npos && !Number(item.substr(at + 1), 1000, &mode.RefreshRate)))
            return false;
        mode.Format = static_cast<D3DFORMAT>(format);
        modes->push_back(mode);
    }
    return true;
}

// An empty list from "none" is a valid result: it means that no depth format is accepted.
bool ParseFormats(std::string_view list, std::vector<D3DFORMAT>* formats) {
    formats->clear();
    if (list == "none") return true;
    for (const std::string_view item : Split(list, ',')) {
        unsigned format = 0;
        if (!Number(item, 0x7FFFFFFF, &format)) return false;
        formats->push_back(static_cast<D3DFORMAT>(format));
    }
    return true;
}

// The set sorts the numbers and drops repeats, so "5,2,5" becomes 2 and 5; PicturesWithinFrames
// reads the largest from its end. Frame 0 is refused because frames count from 1.
bool ParseFrameList(std::string_view list, std::set<unsigned>* frames) {
    frames->clear();
    for (const std::string_view item : Split(list, ',')) {
        unsigned frame = 0;
        if (!Number(item, kMostFrames, &frame) || frame < 1) return false;
        frames->insert(frame);
    }
    return true;
}

}  // namespace

// Only the last extension counts: "walk.old.WEBM" is WebM. A file named just ".mp4" has no
// extension by the rules of std::filesystem, and so no kind.
std::optional<VideoFormat> VideoKind(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // std::tolower is undefined for negative values other than EOF, which a plain char beyond
    // ASCII can be, hence the cast to unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".webp") return VideoFormat::WebP;
    if (extension == ".mp4") return VideoFormat::Mp4;
    if (extension == ".webm") return VideoFormat::WebM;
    return std::nullopt;
}

// Starts from fresh defaults and stops at the first error, leaving `options` partly filled, so its
// contents count only after a true result. An option given again replaces its earlier value,
// except that a second demo is refused.
bool ParseOptions(int argc, const char* const* argv, Options* options, std::string* error) {
    *options = Options();
    // These record that an option was given, which its value can't always tell: "--frames 100"
    // equals the default, yet must still clash with --demo.
    bool pngEveryGiven = false, pngFramesGiven = false, keysGiven = false, framesGiven = false,
         videoSizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        std::string_view value;
        bool hasValue = false;
        // Splits at the first equals sign only, so "--out=a=b" means the folder "a=b". "--out="
        // counts as having a value, an empty one, and doesn't take the next argument in its place.
        if (const size_t equals = flag.find('='); flag.starts_with("--") && equals != flag.npos) {
            value = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
            hasValue = true;
        }
        // Advances `i` when the value is the next argument, so it may run only once per flag, and
        // only for flags that take a value. That argument is taken as it is, even if it starts
        // with dashes.
        const auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        // Returns false so that a check can end with `return bad(...)`. The message reads like:
        // bad frame count for --frames: 'x'.
        const auto bad = [&](const char* what) {
            *error = std::string(what) + " " + std::string(flag) + ": '" + std::string(value) + "'";
            return false;
        };

        if (flag == "--fail-create" || flag == "--no-d3d" || flag == "--help" || flag == "-h" ||
            flag == "--version") {
            if (hasValue) return bad("no value expected for");
            if (flag == "--fail-create")
                options->platform.failCreateDevice = true;
            else if (flag == "--no-d3d")
                options->platform.noDirect3D = true;
            else if (flag == "--version")
                options->version = true;
            else
                options->help = true;
            // --help and --version don't end the walk: later arguments are still parsed and can
            // still fail.
            continue;
        }
        // Each name here needs a branch below, and each branch a name here. Without the branch a
        // value would be taken and dropped; without the name the option would be reported as
        // unknown.
        static const char* const kWithValue[] = {
            "--dir",      "--keys",  "--frames",    "--png-every", "--png-frames",
            "--out",      "--trace", "--modes",     "--depth",     "--demo",
            "--timedemo", "--video", "--video-size"};
        bool known = false;
        for (const char* name : kWithValue) known = known || flag == name;
        // Checked before a value is taken, so that `i` still points at the argument and the
        // message can quote it whole, with any "=value".
        if (!known) {
            *error = "unknown argument '" + std::string(argv[i]) + "'";
            return false;
        }
        if (!takeValue()) {
            *error = "missing value for " + std::string(flag);
            return false;
        }

        if (flag == "--dir" || flag == "--out" || flag == "--trace" || flag == "--demo" ||
            flag == "--timedemo" || flag == "--video") {
            if (value.empty()) return bad("empty path for");
            if (flag == "--demo" || flag == "--timedemo") {
                // A non-empty path is the mark of an earlier demo, which works because empty paths
                // were refused just above. Both demo flags store into the same field, and
                // `timedemo` tells them apart.
                if (!options->demo.empty()) {
                    *error = "one --demo or --timedemo at a time";
                    return false;
                }
                options->timedemo = flag == "--timedemo";
            }
            (flag == "--dir"     ? options->dir
             : flag == "--out"   ? options->out
             : flag == "--trace" ? options->trace
             : flag == "--video" ? options->video
                                 : options->demo) = value;
            // Refused here, so that a name with no known video kind fails before anything is run.
            if (flag == "--video" && !VideoKind(value))
                return bad("no video kind (.webp, .mp4 or .webm) for");
        } else if (flag == "--video-size") {
            // The limits and evenness are tested only once both numbers have parsed: "800x600"
            // passes, "801x600" is odd and "800x" lacks a height.
            const size_t x = value.find('x');
            if (x == value.npos || !Number(value.substr(0, x), 8192, &options->videoWidth) ||
                !Number(value.substr(x + 1), 8192, &options->videoHeight) ||
                options->videoWidth < 16 || options->videoHeight < 16 ||
                options->videoWidth % 2 != 0 || options->videoHeight % 2 != 0)
                return bad("not an even size from 16x16 to 8192x8192 for");
            videoSizeGiven = true;
        } else if (flag == "--keys") {
            if (!ParseKeys(value, &options->keys)) return bad("malformed key script for");
            keysGiven = true;
        } else if (flag == "--frames") {
            if (!Number(value, kMostFrames, &options->frames)) return bad("bad frame count for");
            framesGiven = true;
        } else if (flag == "--png-every") {
            // Zero is refused because in `pngEvery` it stands for the option not being given.
            if (!Number(value, kMostFrames, &options->pngEvery) || options->pngEvery == 0)
                return bad("bad interval for");
            pngEveryGiven = true;
        } else if (flag == "--png-frames") {
            if (!ParseFrameList(value, &options->pngFrames)) return bad("bad frame list for");
            pngFramesGiven = true;
        } else if (flag == "--modes") {
            if (!ParseModes(value, &options->platform.modes)) return bad("malformed mode list for");
        } else if (flag == "--depth") {
            // Engages the optional even for "none", so an empty list of formats stays distinct
            // from --depth not being given.
            options->platform.depthFormats.emplace();
            if (!ParseFormats(value, &*options->platform.depthFormats))
                return bad("malformed format list for");
        }
    }
    if (pngEveryGiven && pngFramesGiven) {
        *error = "--png-every and --png-frames exclude each other";
        return false;
    }
    if (!options->demo.empty() && (keysGiven || framesGiven)) {
        *error = "a demo brings its own keys and frames: no --keys or --frames with it";
        return false;
    }
    // --out is refused here too, since there would be no pictures to put in that folder.
    if (options->timedemo && (pngEveryGiven || pngFramesGiven || !options->trace.empty() ||
                              !options->video.empty() || !options->out.empty())) {
        *error = "--timedemo writes nothing: no pictures, trace or video with it";
        return false;
    }
    if (videoSizeGiven && options->video.empty()) {
        *error = "--video-size without --video";
        return false;
    }
    // Frames are checked against the demo once it is read.
    if (!options->demo.empty()) return true;
    return PicturesWithinFrames(*options, error);
}

// With a demo, the caller must first set options.frames to the demo's count, or the default of 100
// would be compared. For an interval K the first picture is frame K, so with 100 frames K = 30
// passes and K = 150 is refused. For a list the largest number decides, and one frame past the end
// refuses the whole list.
bool PicturesWithinFrames(const Options& options, std::string* error) {
    const bool pngEveryGiven = options.pngEvery != 0, pngFramesGiven = !options.pngFrames.empty();
    // A picture that would never be written is refused, not silently skipped.
    const unsigned lastPicture = pngEveryGiven    ? options.pngEvery
                                 : pngFramesGiven ? *options.pngFrames.rbegin()
                                                  : 0;
    // With no pictures asked for `lastPicture` is 0, which passes for any frame count, 0 included.
    if (lastPicture > options.frames) {
        *error = std::string(pngEveryGiven ? "--png-every " : "--png-frames: frame ") +
                 std::to_string(lastPicture) + " is past the last frame (" +
                 (options.demo.empty() ? "--frames " : "the demo's ") +
                 std::to_string(options.frames) + ")";
        return false;
    }
    return true;
}

}  // namespace replay
