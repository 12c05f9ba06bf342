// SPDX-License-Identifier: MIT
// Animated WebP through libwebp's animation encoder: lossy frames, each
// shown for its 1/60 s (timestamps rounded to the millisecond).
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <system_error>

#include "tools/replay/video.h"

namespace replay {
namespace {

// Builds an animated WebP in memory and writes it to disk in one go at the end. Start sets up the
// encoder at the output size, Frame copies, scales and adds one picture at a time, and Finish
// closes the animation and saves it. Start must succeed before the other two are called. frames_
// counts the pictures added and gives each its timestamp.
class WebPWriter final : public VideoWriter {
public:
    WebPWriter(const std::filesystem::path& path, int width, int height)
        : path_(path), width_(width), height_(height) {}
    ~WebPWriter() override {
        if (encoder_ != nullptr) WebPAnimEncoderDelete(encoder_);
        WebPPictureFree(&picture_);
    }

    bool Start(std::string* error) {
        WebPAnimEncoderOptions options;
        // Each of these returns zero when the library's interface does not match the headers
        // compiled against.
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_) ||
            !WebPPictureInit(&picture_))
            return Fail(error, "libwebp is not the version this was built with");
        options.kmin = 9;
        options.kmax = 60;  // a key frame at least every second
        config_.quality = 60;
        config_.method = 4;
        encoder_ = WebPAnimEncoderNew(width_, height_, &options);
        if (encoder_ == nullptr) return Fail(error, "the WebP encoder could not be made");
        return true;
    }

    bool Frame(const uint32_t* pixels, int width, int height, std::string* error) override {
        // Frees the last frame's pixels before the reset; the other way round their pointer would
        // be lost and the memory leaked.
        WebPPictureFree(&picture_);
        WebPPictureInit(&picture_);
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        if (!WebPPictureAlloc(&picture_)) return Fail(error, "no memory for a frame");
        // Source rows are packed, while the picture's rows are argb_stride apart. The top byte is
        // alpha and arrives as zero, which would be transparent: 0x00123456 becomes 0xFF123456.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture_.argb[static_cast<size_t>(y) * picture_.argb_stride + x] =
                    0xFF000000u | pixels[static_cast<size_t>(y) * width + x];
        // The encoder accepts only pictures of the size it was made with.
        if ((width != width_ || height != height_) &&
            !WebPPictureRescale(&picture_, width_, height_))
            return Fail(error, "a frame could not be scaled");
        if (!WebPAnimEncoderAdd(encoder_, &picture_, Timestamp(frames_), &config_))
            return Fail(error, WebPAnimEncoderGetError(encoder_));
        ++frames_;
        return true;
    }

    bool Finish(std::string* error) override {
        WebPData data;
        WebPDataInit(&data);
        // A null picture ends the animation, and its timestamp sets how long the last frame shows:
        // after 3 frames, 50 ms.
        if (!WebPAnimEncoderAdd(encoder_, nullptr, Timestamp(frames_), nullptr) ||
            !WebPAnimEncoderAssemble(encoder_, &data))
            return Fail(error, WebPAnimEncoderGetError(encoder_));
        const std::filesystem::path part = path_.string() + ".part";
        FILE* file = std::fopen(part.string().c_str(), "wb");
        bool written = file != nullptr && std::fwrite(data.bytes, 1, data.size, file) == data.size;
        // fclose stands first so that it runs even after a short write, and its result counts, as
        // buffered data may fail only then.
        if (file != nullptr) written = std::fclose(file) == 0 && written;
        WebPDataClear(&data);
        std::error_code problem;
        if (written) std::filesystem::rename(part, path_, problem);
        // Covers a failed open, write, close or rename alike, and leaves no partial file behind.
        if (!written || problem) {
            std::filesystem::remove(part, problem);
            return Fail(error, "cannot write " + path_.string());
        }
        return true;
    }

private:
    // Adding 30, half of 60, rounds to the nearest millisecond: frames 1, 2 and 3 give 17, 33 and
    // 50. Working from the frame number keeps rounding errors from adding up, and ull keeps the
    // product from wrapping at 32 bits.
    static int Timestamp(unsigned frame) { return static_cast<int>((frame * 1000ull + 30) / 60); }
    static bool Fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }

    std::filesystem::path path_;
    int width_, height_;
    unsigned frames_ = 0;
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_{};
    WebPPicture picture_{};
};

}  // namespace

std::unique_ptr<VideoWriter> OpenWebP(const std::filesystem::path& path, int width, int height,
                                      std::string* error) {
    auto writer = std::make_unique<WebPWriter>(path, width, height);
    if (!writer->Start(error)) return nullptr;
    return writer;
}

}  // namespace replay
