// SPDX-License-Identifier: MIT
// .mp4 (H.264) and .webm (VP9) through FFmpeg's libraries: each frame scaled
// and converted to 4:2:0 by libswscale, encoded with its presentation time
// counted in 1/60 s, muxed by libavformat. The libraries, with the codecs'
// own behind them, are loaded only when a video of theirs is asked for: at
// start-up they would take the tool three times the libraries it needs
// otherwise, and the address space a run under a memory limit has.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <dlfcn.h>

#include <system_error>

#include "tools/replay/video.h"

namespace replay {
namespace {

// Encodes frames to .mp4 or .webm through FFmpeg functions looked up at run time. OpenFfmpeg has
// LoadAv fill a table of function pointers, points av at it, and only then makes a writer and
// starts it. From there each Frame is scaled into the one reused frame_, and Encode passes it to
// the encoder and the packets that come out to the muxer. Finish drains the encoder and gives the
// file its final name; a writer destroyed before that removes its partial file.
#define TARVISK_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

// The functions used, from the libraries of the versions built against.
#define TARVISK_AV_FUNCTIONS(X)        \
    X(av_log_set_level)                \
    X(av_strerror)                     \
    X(av_opt_set)                      \
    X(av_frame_alloc)                  \
    X(av_frame_free)                   \
    X(av_frame_get_buffer)             \
    X(av_frame_make_writable)          \
    X(avcodec_find_encoder)            \
    X(avcodec_alloc_context3)          \
    X(avcodec_free_context)            \
    X(avcodec_open2)                   \
    X(avcodec_parameters_from_context) \
    X(avcodec_send_frame)              \
    X(avcodec_receive_packet)          \
    X(av_packet_alloc)                 \
    X(av_packet_free)                  \
    X(av_packet_rescale_ts)            \
    X(avformat_alloc_output_context2)  \
    X(avformat_free_context)           \
    X(avformat_new_stream)             \
    X(avformat_write_header)           \
    X(av_interleaved_write_frame)      \
    X(av_write_trailer)                \
    X(avio_open)                       \
    X(avio_closep)                     \
    X(sws_getCachedContext)            \
    X(sws_scale)                       \
    X(sws_freeContext)

// One pointer for each name in the list, typed from the header's declaration. decltype does not
// evaluate its operand, so naming a function here creates no link-time need for the library. A new
// FFmpeg call must be added to the list before av can reach it.
struct Av {
#define TARVISK_AV(function) decltype(&::function) function = nullptr;
    TARVISK_AV_FUNCTIONS(TARVISK_AV)
#undef TARVISK_AV
};

// Loads the libraries once; null, with why, when one or a function is missing.
const Av* LoadAv(std::string* error) {
    // Kept for the life of the process, as is a failure: a second call repeats the first answer
    // without trying again.
    static Av av;
    static std::string failure;
    static bool tried = false;
    if (tried) {
        *error = failure;
        return failure.empty() ? &av : nullptr;
    }
    tried = true;
    void* libraries[4] = {};
    // The major version comes from the headers compiled against, since the types and struct
    // layouts used below hold only for that one. A major of 60 for avcodec gives
    // "libavcodec.so.60".
    const char* const names[4] = {TARVISK_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                                  TARVISK_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                  TARVISK_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
                                  TARVISK_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)};
    for (int i = 0; i < 4; ++i) {
        // RTLD_NOW resolves every symbol here, so that a broken library is reported now and not in
        // the middle of a video.
        libraries[i] = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
        if (libraries[i] == nullptr) {
            failure = std::string("FFmpeg's libraries cannot be loaded: ") + dlerror();
            *error = failure;
            return nullptr;
        }
    }
    // Takes the function from the first library that has it, so the list need not say which one
    // that is. Only the first missing name is kept for the message.
    const auto find = [&](auto& function, const char* name) {
        for (void* library : libraries)
            if (void* found = dlsym(library, name)) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
                return;
            }
        if (failure.empty()) failure = std::string("FFmpeg's libraries have no ") + name;
    };
#define TARVISK_AV(function) find(av.function, #function);
    TARVISK_AV_FUNCTIONS(TARVISK_AV)
#undef TARVISK_AV
    *error = failure;
    return failure.empty() ? &av : nullptr;
}

// Every call below goes through the loaded functions.
const Av* av = nullptr;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av->av_strerror(code, text, sizeof text);
    return text;
}

// One video being written. Start must succeed before Frame, and Finish comes once, after the last
// frame. The output goes to part_ until Finish renames it, so a run that breaks off leaves a file
// already at path_ untouched.
class FfmpegWriter final : public VideoWriter {
public:
    FfmpegWriter(const std::filesystem::path& path, bool webm, int width, int height)
        : path_(path),
          part_(path.string() + ".part"),
          webm_(webm),
          width_(width),
          height_(height) {}
    ~FfmpegWriter() override {
        // The file is closed before it is removed. The error_code form of remove does not throw if
        // there is nothing to remove.
        Close();
        if (!finished_) {
            std::error_code problem;
            std::filesystem::remove(part_, problem);
        }
    }

    bool Start(std::string* error) {
        av->av_log_set_level(AV_LOG_ERROR);  // the encoders' own chatter is not ours to print
        const char* container = webm_ ? "webm" : "mp4";
        // The muxer is chosen by name, as the ".part" ending of the file would not tell FFmpeg
        // which one to use.
        int code = av->avformat_alloc_output_context2(&format_, nullptr, container, nullptr);
        if (code < 0) return Fail(error, "FFmpeg has no " + std::string(container) + " muxer");
        const AVCodec* codec = av->avcodec_find_encoder(webm_ ? AV_CODEC_ID_VP9 : AV_CODEC_ID_H264);
        if (codec == nullptr)
            return Fail(error,
                        std::string("FFmpeg has no ") + (webm_ ? "VP9" : "H.264") + " encoder");
        stream_ = av->avformat_new_stream(format_, nullptr);
        context_ = av->avcodec_alloc_context3(codec);
        frame_ = av->av_frame_alloc();
        packet_ = av->av_packet_alloc();
        // One test serves all four, because Close frees whichever of them were made.
        if (stream_ == nullptr || context_ == nullptr || frame_ == nullptr || packet_ == nullptr)
            return Fail(error, "no memory for the encoder");
        context_->width = width_;
        context_->height = height_;
        context_->pix_fmt = AV_PIX_FMT_YUV420P;
        // Time is counted in frames: a pts of 90 stands for 90/60 = 1.5 s.
        context_->time_base = AVRational{1, 60};
        context_->framerate = AVRational{60, 1};
        // At most 120 frames, or 2 s, from one key frame to the next, which bounds how far a
        // player must decode after a seek.
        context_->gop_size = 120;
        context_->thread_count = 4;
        if (webm_) {
            av->av_opt_set(context_->priv_data, "deadline", "good", 0);
            av->av_opt_set(context_->priv_data, "cpu-used", "4", 0);
            av->av_opt_set(context_->priv_data, "row-mt", "1", 0);
            av->av_opt_set(context_->priv_data, "crf", "34", 0);
            // With libvpx, a bit rate of zero makes crf a constant quality setting; otherwise the
            // rate would act as a cap on it.
            context_->bit_rate = 0;
        } else {
            av->av_opt_set(context_->priv_data, "preset", "medium", 0);
            av->av_opt_set(context_->priv_data, "crf", "23", 0);
        }
        // Containers such as mp4 keep the codec's headers once, in the file header, not in the key
        // frames. The flag must be set before avcodec_open2, which reads it.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((code = av->avcodec_open2(context_, codec, nullptr)) < 0)
            return Fail(error, "the encoder would not start: " + AvError(code));
        // Only after opening, when the encoder has filled in its headers for the muxer to store.
        if ((code = av->avcodec_parameters_from_context(stream_->codecpar, context_)) < 0)
            return Fail(error, AvError(code));
        // Only a wish: avformat_write_header may put another time base in its place, which is why
        // Encode rescales each packet.
        stream_->time_base = context_->time_base;
        stream_->avg_frame_rate = context_->framerate;
        // av_frame_get_buffer sizes the planes from these three fields, so they come first.
        frame_->format = context_->pix_fmt;
        frame_->width = width_;
        frame_->height = height_;
        if ((code = av->av_frame_get_buffer(frame_, 0)) < 0) return Fail(error, AvError(code));
        if ((code = av->avio_open(&format_->pb, part_.string().c_str(), AVIO_FLAG_WRITE)) < 0)
            return Fail(error, "cannot write " + part_.string() + ": " + AvError(code));
        if ((code = av->avformat_write_header(format_, nullptr)) < 0)
            return Fail(error, AvError(code));
        return true;
    }

    bool Frame(const uint32_t* pixels, int width, int height, std::string* error) override {
        // Returns the same scaler while the sizes stay the same and replaces it when they change,
        // so the source size may differ from frame to frame. BGR0 names the bytes in memory:
        // 0x00RRGGBB on a little-endian machine is stored as B, G, R, 0.
        scaler_ =
            av->sws_getCachedContext(scaler_, width, height, AV_PIX_FMT_BGR0, width_, height_,
                                     AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (scaler_ == nullptr) return Fail(error, "the frame cannot be scaled");
        // The encoder may still hold a reference to the buffer of an earlier frame. This gives
        // frame_ a fresh buffer in that case; without it the scaler would draw over a picture not
        // yet encoded.
        int code = av->av_frame_make_writable(frame_);
        if (code < 0) return Fail(error, AvError(code));
        const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(pixels)};
        // Four bytes a pixel and no padding between rows: 640 pixels make 2560 bytes.
        const int sourcePitch[1] = {width * 4};
        av->sws_scale(scaler_, source, sourcePitch, 0, height, frame_->data, frame_->linesize);
        frame_->pts = frames_++;
        return Encode(frame_, error);
    }

    bool Finish(std::string* error) override {
        // A null frame tells the encoder that no more will come, and it gives up the packets it
        // held back. They must be in the file before the trailer is written.
        if (!Encode(nullptr, error)) return false;
        int code = av->av_write_trailer(format_);
        if (code < 0) return Fail(error, AvError(code));
        // Checked, because buffered data may fail to reach the disk only now. It also nulls pb, so
        // Close will not close the file again.
        code = av->avio_closep(&format_->pb);
        if (code < 0) return Fail(error, "cannot write " + part_.string() + ": " + AvError(code));
        std::error_code problem;
        std::filesystem::rename(part_, path_, problem);
        if (problem) return Fail(error, "cannot name " + path_.string() + ": " + problem.message());
        // Set last, so that after a failure at any step above the destructor removes the partial
        // file.
        finished_ = true;
        return true;
    }

private:
    bool Encode(const AVFrame* frame, std::string* error) {
        int code = av->avcodec_send_frame(context_, frame);
        if (code < 0) return Fail(error, "the encoder refused a frame: " + AvError(code));
        // One frame in may give no packet or several, as encoders look ahead and reorder, so this
        // reads until there are none left.
        while ((code = av->avcodec_receive_packet(context_, packet_)) == 0) {
            // From 1/60 s to the muxer's unit: where that is 1/1000 s, a pts of 90 becomes 1500.
            av->av_packet_rescale_ts(packet_, context_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // Takes over the packet's data and leaves packet_ blank, ready for the next round.
            code = av->av_interleaved_write_frame(format_, packet_);
            if (code < 0)
                return Fail(error, "cannot write " + part_.string() + ": " + AvError(code));
        }
        // EAGAIN means the encoder wants another frame, EOF that it is drained; both are normal
        // ends of the loop.
        if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) return Fail(error, AvError(code));
        return true;
    }

    void Close() {
        // Freeing the format context does not close its file, so that comes first. It does free
        // stream_, which therefore has no call of its own here.
        if (format_ != nullptr && format_->pb != nullptr) av->avio_closep(&format_->pb);
        av->avformat_free_context(format_);
        format_ = nullptr;
        av->avcodec_free_context(&context_);
        av->av_frame_free(&frame_);
        av->av_packet_free(&packet_);
        av->sws_freeContext(scaler_);
        scaler_ = nullptr;
    }
    static bool Fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }

    std::filesystem::path path_, part_;
    bool webm_;
    int width_, height_;
    int64_t frames_ = 0;
    bool finished_ = false;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
};

}  // namespace

std::unique_ptr<VideoWriter> OpenFfmpeg(const std::filesystem::path& path, bool webm, int width,
                                        int height, std::string* error) {
    // Set before a writer exists, as even its destructor calls through av.
    av = LoadAv(error);
    if (av == nullptr) return nullptr;
    auto writer = std::make_unique<FfmpegWriter>(path, webm, width, height);
    // A failed start destroys the writer here, which frees what it had made and removes the
    // partial file.
    if (!writer->Start(error)) return nullptr;
    return writer;
}

}  // namespace replay
