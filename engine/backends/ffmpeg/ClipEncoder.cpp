/*
 * Turns painted RGBA frames into an MPEG-4 video inside an MP4 file. Each frame passes from the
 * paint callback through a swscale conversion to YUV 4:2:0, then the encoder, then the muxer. The
 * order of the setup matters: the codec is opened before its parameters are copied to the stream,
 * the header comes before the first packet, and the encoder is flushed before the trailer.
 * EncodeClipBytes runs the same path on a temporary file and reads it back.
 */
#include "engine/backends/ffmpeg/ClipEncoder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns what one encode allocates, so any failing step can simply return. The free calls accept
// null, which lets a half-built state be destroyed too. The file is closed before the format
// context is freed, because the handle is stored in that context.
struct EncodeState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    bool fileOpen = false;
    ~EncodeState() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (fileOpen) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Sends a frame (or the flush, for null) and writes every packet that comes out.
int Drain(EncodeState& s, AVStream* stream, AVFrame* frame) {
    // The previous call emptied the encoder until it asked for input, so it has room for this
    // frame.
    int rc = avcodec_send_frame(s.codec, frame);
    if (rc < 0) return rc;
    while (true) {
        rc = avcodec_receive_packet(s.codec, s.packet);
        // Both codes are normal ends: EAGAIN means the encoder wants another frame, EOF that the
        // flush has delivered its last packet.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
        if (rc < 0) return rc;
        // The encoder counts in ticks of 1/Fps, but the muxer may pick another time base when the
        // header is written. At 15 fps and a stream base of 1/15360, pts 3 becomes 3072, still 0.2
        // s.
        av_packet_rescale_ts(s.packet, s.codec->time_base, stream->time_base);
        s.packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so it can be reused
        // without an unref.
        rc = av_interleaved_write_frame(s.format, s.packet);
        if (rc < 0) return rc;
    }
}

}  // namespace

bool EncodeClip(const std::filesystem::path& path, const ClipSettings& settings, const PaintFrame& paint,
                std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    // 4:2:0 stores one colour sample per 2 x 2 pixels, hence the even sides. Fps becomes a
    // denominator below and must not be zero.
    if (settings.Width < 2 || settings.Height < 2 || settings.Width % 2 || settings.Height % 2 ||
        settings.Fps < 1 || settings.Frames < 1)
        return fail("a clip needs an even size, a frame rate and frames");
    EncodeState s;
    int rc = avformat_alloc_output_context2(&s.format, nullptr, "mp4", path.string().c_str());
    if (rc < 0 || !s.format) return fail("no mp4 writer (" + AvError(rc) + ")");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return fail("no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    if (!stream || !s.codec) return fail("out of memory");
    s.codec->width = settings.Width;
    s.codec->height = settings.Height;
    // One tick is one frame, so the frame index serves directly as pts: at 15 fps, frame 30 is
    // shown at 2 s.
    s.codec->time_base = AVRational{1, settings.Fps};
    s.codec->framerate = AVRational{settings.Fps, 1};
    s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s.codec->gop_size = settings.Fps;
    s.codec->max_b_frames = 0;
    s.codec->thread_count = 1;
    // With this flag the encoder holds a fixed quantiser instead of aiming at a bit rate. The
    // quality is given in lambda units: the default 4 becomes 4 * 118 = 472.
    s.codec->flags |= AV_CODEC_FLAG_QSCALE;
    s.codec->global_quality = FF_QP2LAMBDA * settings.Quality;
    // MP4 keeps the codec's setup data in the file header. The flag has to be set before
    // avcodec_open2, which produces that data.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(s.codec, encoder, nullptr);
    if (rc < 0) return fail("the encoder cannot be opened (" + AvError(rc) + ")");
    rc = avcodec_parameters_from_context(stream->codecpar, s.codec);
    if (rc < 0) return fail(AvError(rc));
    stream->time_base = s.codec->time_base;
    stream->avg_frame_rate = s.codec->framerate;
    rc = avio_open(&s.format->pb, path.string().c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return fail("cannot be written (" + AvError(rc) + ")");
    // Set only once the open has succeeded, as it tells the destructor to close the file.
    s.fileOpen = true;
    rc = avformat_write_header(s.format, nullptr);
    if (rc < 0) return fail("the header cannot be written (" + AvError(rc) + ")");

    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.frame || !s.packet) return fail("out of memory");
    s.frame->format = s.codec->pix_fmt;
    s.frame->width = settings.Width;
    s.frame->height = settings.Height;
    // The buffer's size follows from the format, width and height, so those are set first.
    rc = av_frame_get_buffer(s.frame, 0);
    if (rc < 0) return fail(AvError(rc));
    s.sws = sws_getContext(settings.Width, settings.Height, AV_PIX_FMT_RGBA, settings.Width, settings.Height,
                           AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!s.sws) return fail("no colour conversion");
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(settings.Width) *
                                   static_cast<std::size_t>(settings.Height) * 4);
    for (int i = 0; i < settings.Frames; ++i) {
        // Pixels the callback leaves alone are zero, not remains of the frame before.
        std::fill(rgba.begin(), rgba.end(), std::uint8_t{0});
        paint(i, rgba);
        // The encoder may still hold a reference to the last frame's buffer. In that case the
        // frame gets a new one here, so the conversion cannot overwrite a picture in use.
        rc = av_frame_make_writable(s.frame);
        if (rc < 0) return fail(AvError(rc));
        const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {settings.Width * 4, 0, 0, 0};
        sws_scale(s.sws, src, srcStride, 0, settings.Height, s.frame->data, s.frame->linesize);
        s.frame->pts = i;
        rc = Drain(s, stream, s.frame);
        if (rc < 0) return fail("a frame cannot be encoded (" + AvError(rc) + ")");
    }
    rc = Drain(s, stream, nullptr);
    if (rc < 0) return fail("the clip cannot be finished (" + AvError(rc) + ")");
    // The trailer holds the index of the samples; without it players cannot open the file.
    rc = av_write_trailer(s.format);
    if (rc < 0) return fail("the clip cannot be finished (" + AvError(rc) + ")");
    return true;
}

std::vector<std::uint8_t> EncodeClipBytes(const ClipSettings& settings, const PaintFrame& paint,
                                          std::string* error) {
    // The process id keeps names apart between processes, the atomic counter between calls and
    // threads of one process.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::temp_directory_path(ec) /
                                       ("pd-clip-" + std::to_string(static_cast<long>(::getpid())) + "-" +
                                        std::to_string(counter++) + ".mp4");
    if (ec) {
        if (error) *error = "no temp folder: " + ec.message();
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (EncodeClip(path, settings, paint, error)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs after a failed encode as well, since that can leave a partial file. The error code
    // overload does not throw, and its result does not change what is returned.
    std::filesystem::remove(path, ec);
    return bytes;
}

}  // namespace engine
