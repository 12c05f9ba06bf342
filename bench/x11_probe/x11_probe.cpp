// SPDX-License-Identifier: MIT
// What showing an 800 × 600 frame at 1280 × 960 (or another picture size)
// costs this program and the X server, per frame, four ways:
//   put:    the frame scaled here (our scaler) into a shared-memory image and
//           put into the window, as the window-surface path does;
//   render: the frame copied unscaled into a shared-memory pixmap that the
//           server scales into the window (RENDER, nearest filter);
//   floor:  the put alone, the frame scaled before the clock starts: the least
//           any way that hands the server the scaled picture costs it;
//   cold:   rows written once into memory that is not in the caches (no put):
//           the least that writing them costs the program.
// floor puts the first ROWS rows of the picture (all by default), cold
// writes COLD (CxR: R rows of C pixels; by default the same rows): with the
// rows a walk sends and writes a frame (BM_RoomWalkShown counts them) they
// give the floors of its server and, beside BM_RoomWalk's rendering, of its
// program.
// Each frame's picture differs from the last in every pixel, as when walking,
// and each ends with a round trip, as SDL's window surface does. A pause
// after each frame (16000 µs stands for 60 frames a second) lets the caches
// go cold between frames, as they do in the program. Also tells
// whether the server's scaling gives our scaler's pixels (read back with
// XGetImage).
//
// Usage: tarvisk-x11-probe SERVER_PID [FRAMES [ROUNDS [PAUSE_US [WxH [ROWS [COLD]]]]]],
// DISPLAY set; bench/x11_probe.sh and bench/walk_floor.sh start a private Xvfb
// and run it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/sdl/scale.h"

namespace {

constexpr int kFrameWidth = 800, kFrameHeight = 600;
int pictureWidth = 1280, pictureHeight = 960;  // the picture, from the command line

double ProgramSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// utime + stime of another process, from /proc; negative when unreadable.
double ProcessSeconds(long pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return -1;
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    const char* rest = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    // After the name: state and eleven more fields, then utime and stime.
    if (rest == nullptr ||
        std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                    &system) != 2)
        return -1;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A shared-memory image, attached to the server.
struct SharedImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};

    bool Make(Display* display, Visual* visual, int depth, int width, int height) {
        image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment, width, height);
        if (image == nullptr || image->bits_per_pixel != 32) return false;
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                               IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides detach
        if (segment.shmaddr == reinterpret_cast<char*>(-1)) return false;
        segment.readOnly = False;
        return XShmAttach(display, &segment) != 0;
    }
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(image->data +
                                           static_cast<ptrdiff_t>(y) * image->bytes_per_line);
    }
};

// Frame `n`: every pixel differs from frame n - 1's.
void DrawFrame(std::vector<uint32_t>* frame, int n) {
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            (*frame)[static_cast<size_t>(y) * kFrameWidth + x] =
                (static_cast<uint32_t>(x * 7 + y * 13 + n) * 0x010203u) & 0xFFFFFF;
}

struct Cost {
    double program = 0, server = 0;  // milliseconds a frame
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: tarvisk-x11-probe SERVER_PID [FRAMES [ROUNDS [PAUSE_US [WxH "
                     "[ROWS [CxR]]]]]]\n");
        return 2;
    }
    if (argc > 5 &&
        (std::sscanf(argv[5], "%dx%d", &pictureWidth, &pictureHeight) != 2 || pictureWidth < 8 ||
         pictureHeight < 1 || pictureWidth > 16384 || pictureHeight > 16384)) {
        std::fprintf(stderr, "tarvisk-x11-probe: the picture is WxH, up to 16384 each\n");
        return 2;
    }
    const int rows = argc > 6 ? std::clamp(std::atoi(argv[6]), 1, pictureHeight) : pictureHeight;
    int coldWidth = pictureWidth, coldHeight = rows;
    if (argc > 7 && (std::sscanf(argv[7], "%dx%d", &coldWidth, &coldHeight) != 2 || coldWidth < 1 ||
                     coldHeight < 1 || coldWidth > 16384 || coldHeight > 16384)) {
        std::fprintf(stderr, "tarvisk-x11-probe: the cold write is CxR, up to 16384 each\n");
        return 2;
    }
    const long server = std::atol(argv[1]);
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const long pause = argc > 4 ? std::max(0L, std::atol(argv[4])) : 0;
    if (ProcessSeconds(server) < 0) {
        std::fprintf(stderr, "tarvisk-x11-probe: no process %ld to measure\n", server);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tarvisk-x11-probe: no display\n");
        return 1;
    }
    int major = 0, minor = 0, eventBase = 0, errorBase = 0;
    Bool sharedPixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &sharedPixmaps) ||
        !XRenderQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "tarvisk-x11-probe: the server lacks MIT-SHM or RENDER\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, pictureWidth, pictureHeight, 0,
                      depth, InputOutput, visual, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    SharedImage scaled, unscaled;
    if (!scaled.Make(display, visual, depth, pictureWidth, pictureHeight) ||
        !unscaled.Make(display, visual, depth, kFrameWidth, kFrameHeight)) {
        std::fprintf(stderr, "tarvisk-x11-probe: no shared-memory image\n");
        return 1;
    }
    const bool render = sharedPixmaps && XShmPixmapFormat(display) == ZPixmap;
    Picture source = None, target = None;
    if (render) {
        const Pixmap pixmap = XShmCreatePixmap(display, window, unscaled.segment.shmaddr,
                                               &unscaled.segment, kFrameWidth, kFrameHeight, depth);
        XRenderPictFormat* format = XRenderFindVisualFormat(display, visual);
        source = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
        target = XRenderCreatePicture(display, window, format, 0, nullptr);
        XTransform transform{};  // window pixels to frame pixels
        transform.matrix[0][0] = XDoubleToFixed(static_cast<double>(kFrameWidth) / pictureWidth);
        transform.matrix[1][1] = XDoubleToFixed(static_cast<double>(kFrameHeight) / pictureHeight);
        transform.matrix[2][2] = XDoubleToFixed(1);
        XRenderSetPictureTransform(display, source, &transform);
        XRenderSetPictureFilter(display, source, const_cast<char*>(FilterNearest), nullptr, 0);
    }
    XSync(display, False);

    std::vector<uint32_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    platform::sdl::Scaler scaler;
    // Memory for the cold writes: far larger than the caches, each frame's
    // rows written after all the others'.
    const size_t rowBytes = static_cast<size_t>(coldWidth) * 4;
    const size_t coldRows = std::max<size_t>(coldHeight, (size_t{512} << 20) / rowBytes);
    std::vector<uint32_t> cold(coldRows * coldWidth);
    size_t coldNext = 0;
    enum class Way { kPut, kRender, kFloor, kCold };
    auto show = [&](Way way, int n) {
        DrawFrame(&frame, n);  // the device's part: not counted
        if (way == Way::kFloor)
            scaler.Scale(frame.data(), kFrameWidth * 4, kFrameWidth, kFrameHeight, scaled.Row(0),
                         scaled.image->bytes_per_line, pictureWidth, pictureHeight);
        const double start = ProgramSeconds();
        if (way == Way::kCold) {
            for (int y = 0; y < coldHeight; ++y, coldNext = (coldNext + 1) % coldRows)
                std::fill_n(&cold[coldNext * coldWidth], coldWidth, static_cast<uint32_t>(n));
            return ProgramSeconds() - start;
        }
        if (way == Way::kRender) {
            for (int y = 0; y < kFrameHeight; ++y)
                std::memcpy(unscaled.Row(y), &frame[static_cast<size_t>(y) * kFrameWidth],
                            kFrameWidth * 4);
            XRenderComposite(display, PictOpSrc, source, None, target, 0, 0, 0, 0, 0, 0,
                             pictureWidth, pictureHeight);
        } else {
            if (way == Way::kPut)
                scaler.Scale(frame.data(), kFrameWidth * 4, kFrameWidth, kFrameHeight,
                             scaled.Row(0), scaled.image->bytes_per_line, pictureWidth,
                             pictureHeight);
            XShmPutImage(display, window, gc, scaled.image, 0, 0, 0, 0, pictureWidth,
                         way == Way::kFloor ? rows : pictureHeight, False);
        }
        XSync(display, False);
        return ProgramSeconds() - start;
    };
    auto measure = [&](Way way, int* n) {
        double program = 0;
        const double server0 = ProcessSeconds(server);
        for (int i = 0; i < frames; ++i) {
            program += show(way, ++*n);
            if (pause > 0) usleep(static_cast<useconds_t>(pause));
        }
        const double server1 = ProcessSeconds(server);
        return Cost{program * 1000 / frames, (server1 - server0) * 1000 / frames};
    };

    int n = 0;
    std::vector<double> putProgram, putServer, renderProgram, renderServer, floorProgram,
        floorServer, coldProgram;
    for (int round = 0; round < rounds; ++round) {  // alternated, against drifts in load
        const Cost put = measure(Way::kPut, &n);
        putProgram.push_back(put.program);
        putServer.push_back(put.server);
        const Cost floor = measure(Way::kFloor, &n);
        floorProgram.push_back(floor.program);
        floorServer.push_back(floor.server);
        coldProgram.push_back(measure(Way::kCold, &n).program);
        if (!render) continue;
        const Cost byServer = measure(Way::kRender, &n);
        renderProgram.push_back(byServer.program);
        renderServer.push_back(byServer.server);
    }

    std::printf("| way | program ms/frame | X server ms/frame | pixels unlike ours |\n");
    std::printf("|---|---|---|---|\n");
    std::printf("| put (scaled here) | %.3f | %.3f | - |\n", Median(putProgram), Median(putServer));
    std::printf("| floor (the put alone, %d rows) | %.3f | %.3f | - |\n", rows,
                Median(floorProgram), Median(floorServer));
    std::printf("| cold (a cold write of %d rows of %d) | %.3f | - | - |\n", coldHeight, coldWidth,
                Median(coldProgram));
    if (!render) {
        std::printf("| render (scaled by the server) | - | - | no shared-memory pixmaps |\n");
        return 0;
    }
    // The same frame both ways, read back from the window.
    show(Way::kPut, ++n);
    XImage* ours =
        XGetImage(display, window, 0, 0, pictureWidth, pictureHeight, AllPlanes, ZPixmap);
    show(Way::kRender, n);
    XImage* theirs =
        XGetImage(display, window, 0, 0, pictureWidth, pictureHeight, AllPlanes, ZPixmap);
    long unlike = -1;
    if (ours != nullptr && theirs != nullptr) {
        unlike = 0;
        for (int y = 0; y < pictureHeight; ++y)
            for (int x = 0; x < pictureWidth; ++x)
                unlike +=
                    (XGetPixel(ours, x, y) & 0xFFFFFF) != (XGetPixel(theirs, x, y) & 0xFFFFFF);
    }
    std::printf("| render (scaled by the server) | %.3f | %.3f | %ld |\n", Median(renderProgram),
                Median(renderServer), unlike);
    if (ours != nullptr) XDestroyImage(ours);
    if (theirs != nullptr) XDestroyImage(theirs);
    return 0;
}
