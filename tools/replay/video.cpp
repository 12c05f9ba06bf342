// SPDX-License-Identifier: MIT
#include "tools/replay/video.h"

namespace replay {

#if defined(TARVISK_WEBP)
// Picks the encoder for a video format from those compiled in. TARVISK_WEBP and TARVISK_FFMPEG
// each bring in one opener, and VideoSupported answers from the same two macros. OpenVideo asks it
// first, so that the code after that check meets only formats that have an opener.
std::unique_ptr<VideoWriter> OpenWebP(const std::filesystem::path& path, int width, int height,
                                      std::string* error);
#endif
#if defined(TARVISK_FFMPEG)
std::unique_ptr<VideoWriter> OpenFfmpeg(const std::filesystem::path& path, bool webm, int width,
                                        int height, std::string* error);
#endif

bool VideoSupported(VideoFormat format) {
    switch (format) {
        case VideoFormat::WebP:
#if defined(TARVISK_WEBP)
            return true;
#else
            return false;
#endif
        case VideoFormat::Mp4:
        case VideoFormat::WebM:
#if defined(TARVISK_FFMPEG)
            return true;
#else
            return false;
#endif
    }
    return false;
}

std::unique_ptr<VideoWriter> OpenVideo(const std::filesystem::path& path, VideoFormat format,
                                       int width, int height, std::string* error) {
    if (!VideoSupported(format)) {
        *error = format == VideoFormat::WebP
                     ? "this build of tarvisk-replay writes no video: it was built without libwebp"
                     : "this build of tarvisk-replay writes no video: it was built without "
                       "FFmpeg's libraries";
        return nullptr;
    }
#if defined(TARVISK_WEBP)
    if (format == VideoFormat::WebP) return OpenWebP(path, width, height, error);
#endif
#if defined(TARVISK_FFMPEG)
    // Mp4 or WebM by now, as WebP has been opened or refused above; the flag tells the two apart.
    return OpenFfmpeg(path, format == VideoFormat::WebM, width, height, error);
#else
    (void)path, (void)width, (void)height;
    // Not reached: without FFmpeg each format has been opened or refused above, but the function
    // still needs a return.
    return nullptr;
#endif
}

}  // namespace replay
