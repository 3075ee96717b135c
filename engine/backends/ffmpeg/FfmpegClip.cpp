/*
 * Decodes a video clip held in memory, one frame at a time. Open builds the chain in which
 * MemoryReader feeds the demuxer and the demuxer feeds the decoder, and it fixes the output size.
 * DecodeAhead then pulls one frame and notes its time, and Show scales that frame to RGBA and uses
 * it up. Open has to succeed before either is called. The public class only forwards to Impl,
 * which holds all the state; DecodeWholeClip drives the same calls from start to end.
 */
#include "engine/backends/ffmpeg/FfmpegClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

// What we accept from outside: the containers and codecs our banners come in, nothing else.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
// FFmpeg compares this list with decoder names, so one format can need several entries, such as
// av1 and libdav1d.
constexpr const char* kCodecs = "h264,mpeg4,vp8,vp9,av1,libdav1d,libvpx,libvpx-vp9,mjpeg";
// Frames larger than this are not decoded at all, whatever the target size.
constexpr int kMaxSourceSide = 4096;
constexpr int kIoBufferSize = 32 * 1024;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// What a broken clip makes FFmpeg say goes nowhere: the player reports the reason itself.
void QuietFfmpeg() {
    // The level is global to FFmpeg, so it also silences other users of the library in this
    // process.
    av_log_set_level(AV_LOG_QUIET);
}

// A read-only view of the clip for FFmpeg's reader: every read and seek stays inside the bytes.
struct MemoryReader {
    // The bytes are borrowed, not copied, and must stay valid as long as the clip is open.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;

    // Hands out what is left, up to bufSize. With 100 bytes and pos at 90, a request for 32768
    // copies 10, and the next call reports the end of the file. As pos never exceeds size, the
    // subtraction cannot wrap.
    static int Read(void* opaque, std::uint8_t* buf, int bufSize) {
        auto* r = static_cast<MemoryReader*>(opaque);
        if (bufSize <= 0) return 0;
        if (r->pos >= r->size) return AVERROR_EOF;
        const std::size_t n = std::min(static_cast<std::size_t>(bufSize), r->size - r->pos);
        std::memcpy(buf, r->data + r->pos, n);
        r->pos += n;
        return static_cast<int>(n);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* r = static_cast<MemoryReader*>(opaque);
        const auto size = static_cast<std::int64_t>(r->size);
        // FFmpeg asks for the total size through the same callback; the position must not move
        // then.
        if (whence & AVSEEK_SIZE) return size;
        std::int64_t base = 0;
        // AVSEEK_FORCE is only a hint added to whence, so it is masked off before the comparison.
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                base = 0;
                break;
            case SEEK_CUR:
                base = static_cast<std::int64_t>(r->pos);
                break;
            case SEEK_END:
                base = size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // Tested before the sum is formed, as a signed overflow would be undefined. With 100
        // bytes, SEEK_END and -30 leads to 70, while -130 is refused because it lies before the
        // start.
        if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) ||
            (offset < 0 && base < -offset))
            return AVERROR(EINVAL);
        const std::int64_t to = base + offset;
        // A target equal to size is valid: the next Read then reports the end.
        if (to < 0 || to > size) return AVERROR(EINVAL);
        r->pos = static_cast<std::size_t>(to);
        return to;
    }
};

}  // namespace

// The reader, demuxer, decoder and scaler of one clip, and the frame decoded ahead.
struct FfmpegClipDecoder::Impl {
    // The I/O context keeps a pointer to this member, so an Impl must stay at one address while a
    // clip is open.
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // Seconds per timestamp tick; 0 marks an unusable time base, and times are then counted from
    // frameStep.
    double timeBase = 0;
    // 25 frames a second is assumed until Open finds a believable rate.
    double frameStep = 1.0 / 25.0;
    double duration = 0;
    int outWidth = 0, outHeight = 0;
    bool drained = false;  // the demuxer has no more packets and the decoder was flushed
    bool ended = false;    // no frame will come any more
    bool hasAhead = false;
    double aheadTime = 0;
    // Counts the frames decoded so far, which gives a time to frames without a usable timestamp.
    std::int64_t framesOut = 0;
    std::uint8_t* scratch[4] = {};
    int scratchStride[4] = {};

    // The demuxer is closed before the I/O context it reads through. Closing it leaves io alone
    // because of AVFMT_FLAG_CUSTOM_IO, so io is freed here. Its buffer is taken from io->buffer,
    // since FFmpeg may have replaced the one first allocated. Freeing scratch[0] is enough, as
    // av_image_alloc makes a single block.
    ~Impl() {
        av_freep(&scratch[0]);
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool Open(const std::uint8_t* data, std::size_t size, const VideoLimits& limits, std::string* error) {
        auto fail = [&](std::string why) {
            *error = std::move(why);
            return false;
        };
        QuietFfmpeg();
        if (size == 0) return fail("the clip is empty");
        if (size > limits.MaxBytes)
            return fail("the clip is larger than " + std::to_string(limits.MaxBytes) + " bytes");
        reader = {data, size, 0};
        // FFmpeg may free or replace this buffer, so it has to come from av_malloc.
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
        if (!buffer) return fail("out of memory");
        io = avio_alloc_context(buffer, kIoBufferSize, 0, &reader, &MemoryReader::Read, nullptr,
                                &MemoryReader::Seek);
        // The buffer belongs to the I/O context only once that exists; until then it is freed by
        // hand.
        if (!io) {
            av_free(buffer);
            return fail("out of memory");
        }
        format = avformat_alloc_context();
        if (!format) return fail("out of memory");
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Together with the next line this bounds the probing: at most 1 MiB is read to recognise
        // the format, and about 5 seconds of media are analysed.
        format->probesize = 1 << 20;
        format->max_analyze_duration = 5 * AV_TIME_BASE;
        // The context frees these strings itself, so they must be copies made by av_strdup.
        format->format_whitelist = av_strdup(kFormats);
        format->codec_whitelist = av_strdup(kCodecs);
        // No protocol has this name, so a clip that refers to another file or URL cannot get it
        // opened.
        format->protocol_whitelist = av_strdup("none");
        int rc = avformat_open_input(&format, nullptr, nullptr, nullptr);
        if (rc < 0) {
            // avformat_open_input frees the context on failure.
            format = nullptr;
            return fail("not a clip we can read (" + AvError(rc) + ")");
        }
        rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) return fail("the clip's streams cannot be read (" + AvError(rc) + ")");
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) return fail("the clip has no video stream");
        AVStream* st = format->streams[stream];
        const AVCodecParameters* par = st->codecpar;
        // Refuses the size given by the container before any decoder is set up for it. DecodeAhead
        // repeats the test on the decoded frames.
        if (par->width <= 0 || par->height <= 0 || par->width > kMaxSourceSide ||
            par->height > kMaxSourceSide)
            return fail("the clip's frame size " + std::to_string(par->width) + " x " +
                        std::to_string(par->height) + " is not supported");
        const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
        if (!decoder) return fail("the clip's codec is not supported");
        codec = avcodec_alloc_context3(decoder);
        if (!codec) return fail("out of memory");
        rc = avcodec_parameters_to_context(codec, par);
        if (rc < 0) return fail("the clip's codec settings are broken (" + AvError(rc) + ")");
        // The game has no worker threads; FFmpeg gets none either.
        codec->thread_count = 1;
        codec->codec_whitelist = av_strdup(kCodecs);
        rc = avcodec_open2(codec, decoder, nullptr);
        if (rc < 0) return fail("the clip's codec cannot be opened (" + AvError(rc) + ")");

        timeBase = av_q2d(st->time_base);
        // Written as a negated comparison so that NaN is caught too.
        if (!(timeBase > 0) || !std::isfinite(timeBase)) timeBase = 0;
        const double fps =
            st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? av_q2d(st->avg_frame_rate) : 0;
        // Rates outside this range are taken as bogus and the default step stays. 30000/1001 is
        // accepted and gives a step of about 0.0334 s.
        if (fps > 1 && fps <= 240) frameStep = 1.0 / fps;
        // The container's duration is in microseconds, so 2500000 becomes 2.5. An unknown one
        // stays 0.
        if (format->duration > 0 && format->duration != AV_NOPTS_VALUE)
            duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        if (duration > limits.MaxDurationSeconds)
            return fail("the clip is longer than " +
                        std::to_string(static_cast<int>(limits.MaxDurationSeconds)) + " seconds");

        // The target keeps the clip's shape inside the MaxSide square.
        const int maxSide = std::max(16, std::min(limits.MaxSide, kMaxSourceSide));
        // The cap at 1.0 means small clips are never enlarged. Sizes are rounded down to even
        // numbers, with 2 as the least: 640 x 270 with a MaxSide of 320 gives a scale of 0.5, then
        // 320 x 135, then 320 x 134.
        const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(par->width, par->height));
        outWidth = std::max(2, static_cast<int>(par->width * scale) & ~1);
        outHeight = std::max(2, static_cast<int>(par->height * scale) & ~1);

        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame) return fail("out of memory");
        return true;
    }

    // Decodes the next frame into `frame`; false at the end or on an error (in `error`).
    bool DecodeAhead(std::string* error) {
        // Receiving a frame discards the old picture even if no new one comes, so the flag is
        // dropped first.
        hasAhead = false;
        // Once the clip has ended or failed, further calls return false without a reason; an error
        // is thus reported a single time.
        if (ended) return false;
        while (true) {
            // The decoder is asked before it is fed, because one packet may yield no frame or
            // several.
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0) {
                // The size can change in mid-stream and differ from the one Open checked.
                if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSourceSide ||
                    frame->height > kMaxSourceSide) {
                    *error = "a frame of the clip has a size we cannot show";
                    ended = true;
                    return false;
                }
                const std::int64_t pts = frame->best_effort_timestamp;
                // The counted time is the fallback: with a step of 0.04, the eleventh frame gets
                // 10 * 0.04 = 0.4 s. A timestamp takes precedence if it is finite, not negative
                // and below 1e7 seconds; pts 3072 at a time base of 1/15360 gives 0.2 s.
                double t = static_cast<double>(framesOut) * frameStep;
                if (pts != AV_NOPTS_VALUE && timeBase > 0) {
                    const double fromPts = static_cast<double>(pts) * timeBase;
                    if (std::isfinite(fromPts) && fromPts >= 0 && fromPts < 1e7) t = fromPts;
                }
                ++framesOut;
                aheadTime = t;
                hasAhead = true;
                return true;
            }
            if (rc == AVERROR_EOF) {
                ended = true;
                return false;
            }
            if (rc != AVERROR(EAGAIN)) {
                *error = "the clip cannot be decoded (" + AvError(rc) + ")";
                ended = true;
                return false;
            }
            // A flushed decoder that still asks for input will get none, so this counts as the end
            // and the loop cannot spin.
            if (drained) {
                ended = true;
                return false;
            }
            // The decoder wants more: the next packet of our stream, or the flush at the end.
            while (true) {
                rc = av_read_frame(format, packet);
                // Any read error is treated like the end of the file. The decoder is flushed and
                // the frames it still holds come out, so a cut-off clip plays as far as it can be
                // read.
                if (rc < 0) {
                    drained = true;
                    avcodec_send_packet(codec, nullptr);
                    break;
                }
                // Packets of other streams, such as sound, are skipped. Each must be released
                // before the next read, which reuses the packet.
                if (packet->stream_index != stream) {
                    av_packet_unref(packet);
                    continue;
                }
                rc = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                // A damaged packet is dropped and decoding goes on with the next one; errors other
                // than the two named here end the clip.
                if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                    *error = "the clip cannot be decoded (" + AvError(rc) + ")";
                    ended = true;
                    return false;
                }
                break;
            }
        }
    }

    // The frame decoded ahead, scaled into `out` (outWidth * outHeight RGBA pixels).
    bool Show(std::uint8_t* out, std::size_t bytes, std::string* error) {
        // No reason is set here, which lets callers tell a missing frame from a failure.
        if (!hasAhead) return false;
        const std::size_t row = static_cast<std::size_t>(outWidth) * 4;
        // Rows are packed without gaps: 320 x 180 needs 1280 * 180 = 230400 bytes. A larger target
        // is accepted and its rest left untouched.
        if (!out || bytes < row * static_cast<std::size_t>(outHeight)) {
            *error = "the frame does not fit its target";
            return false;
        }
        const auto fmt = static_cast<AVPixelFormat>(frame->format);
        if (fmt == AV_PIX_FMT_NONE || !sws_isSupportedInput(fmt)) {
            *error = "the clip's pixel format is not supported";
            return false;
        }
        // Returns the same scaler while the source size and format stay the same and builds a new
        // one when they change, so a clip that switches in mid-stream still converts.
        sws = sws_getCachedContext(sws, frame->width, frame->height, fmt, outWidth, outHeight,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            *error = "the clip's frames cannot be converted";
            return false;
        }
        // swscale's vector code may write past the end of a row: it writes into an aligned, padded
        // buffer of its own, and the rows are copied from there.
        if (!scratch[0]) {
            // The output size is fixed by Open, so one allocation serves all frames of the clip.
            if (av_image_alloc(scratch, scratchStride, outWidth + 64, outHeight + 2, AV_PIX_FMT_RGBA, 64) <
                0) {
                *error = "out of memory";
                return false;
            }
        }
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, scratch, scratchStride);
        // The rows of scratch are longer than those of the target: at a width of 320, at least 384
        // * 4 = 1536 bytes against 1280. One copy of the whole block would therefore skew the
        // picture.
        for (int y = 0; y < outHeight; ++y)
            std::memcpy(out + static_cast<std::size_t>(y) * row,
                        scratch[0] + static_cast<std::ptrdiff_t>(y) * scratchStride[0], row);
        // The frame is used up, and another Show returns false until DecodeAhead succeeds again.
        // The failures above leave it in place.
        hasAhead = false;
        return true;
    }
};

FfmpegClipDecoder::FfmpegClipDecoder() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr has to destroy it.
FfmpegClipDecoder::~FfmpegClipDecoder() = default;

bool FfmpegClipDecoder::Open(const std::uint8_t* data, std::size_t size, const VideoLimits& limits,
                             std::string* error) {
    return _impl->Open(data, size, limits, error);
}
bool FfmpegClipDecoder::DecodeAhead(std::string* error) {
    return _impl->DecodeAhead(error);
}
bool FfmpegClipDecoder::Show(std::uint8_t* rgba, std::size_t bytes, std::string* error) {
    return _impl->Show(rgba, bytes, error);
}
// Width and Height give the scaled output size, not that of the source, and are 0 until Open has
// computed it.
int FfmpegClipDecoder::Width() const {
    return _impl->outWidth;
}
int FfmpegClipDecoder::Height() const {
    return _impl->outHeight;
}
bool FfmpegClipDecoder::HasAhead() const {
    return _impl->hasAhead;
}
// Show does not clear this, so afterwards it still gives the time of the frame just shown.
double FfmpegClipDecoder::AheadTime() const {
    return _impl->aheadTime;
}
double FfmpegClipDecoder::FrameStep() const {
    return _impl->frameStep;
}
double FfmpegClipDecoder::Duration() const {
    return _impl->duration;
}

// Decodes and scales up to 600 frames and returns their number, or -1 on a failure. An error after
// 12 good frames gives -1 as well, not 12.
int DecodeWholeClip(const std::uint8_t* data, std::size_t size, const VideoLimits& limits,
                    std::string* error) {
    FfmpegClipDecoder d;
    std::string why;
    if (!d.Open(data, size, limits, &why)) {
        if (error) *error = why;
        return -1;
    }
    // Show needs exactly this size, which is known only after Open; the buffer is reused for each
    // frame.
    std::vector<std::uint8_t> target(static_cast<std::size_t>(d.Width()) *
                                     static_cast<std::size_t>(d.Height()) * 4);
    int frames = 0;
    // A bound on work per input as well: a clip of thousands of frames is decoded only in part.
    while (frames < 600 && d.DecodeAhead(&why)) {
        // A frame is ahead at this point, so false can only mean an error, and `why` has been
        // filled.
        if (!d.Show(target.data(), target.size(), &why)) break;
        ++frames;
    }
    // The loop ends alike at the end of the clip, at the bound and on an error; only the reason
    // tells them apart.
    if (!why.empty()) {
        if (error) *error = why;
        return -1;
    }
    return frames;
}

}  // namespace engine
