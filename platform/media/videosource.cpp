// Video clips through the FFmpeg libraries: the container is read packet by packet, the best
// video and audio streams are decoded, pictures are converted to 32-bit BGRA at their natural
// size and sound to 16-bit samples at the stream's own rate, in one or two channels.
#include "platform/media/mediasource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <deque>

namespace platform {

namespace {

// Pictures larger than this are refused: a damaged header must not make us allocate gigabytes.
constexpr int kVideoMaxSide = 8192;
constexpr DWORD kVideoDefaultRate = 25000;

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

CodecPtr openDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    // Decoding stays on the device's worker thread: no decoder threads of its own.
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

DWORD toMs(int64_t value, AVRational base)
{
    if (value == AV_NOPTS_VALUE || value < 0)
        return 0;
    const int64_t ms = av_rescale_q(value, base, AVRational{1, 1000});
    return static_cast<DWORD>(std::clamp<int64_t>(ms, 0, 0xFFFFFFFF));
}

class VideoSource : public MediaSource {
public:
    ~VideoSource() override
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        sws_freeContext(m_scaler);
        swr_free(&m_resampler);
        m_video.reset();
        m_audio.reset();
        avformat_close_input(&m_format);
    }

    MCIERROR Open(const std::string& path)
    {
        // A clip is a local file: its content must not lead the demuxers to other protocols
        // (a playlist naming a web address, say).
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const std::string url = "file:" + path;
        const int opened = avformat_open_input(&m_format, url.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (opened < 0)
            return MCIERR_INVALID_FILE;
        if (avformat_find_stream_info(m_format, nullptr) < 0)
            return MCIERR_INVALID_FILE;
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        if (!m_packet || !m_frame)
            return MCIERR_INVALID_FILE;
        const int video = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (video >= 0) {
            const AVCodecParameters* p = m_format->streams[video]->codecpar;
            if (p->width > 0 && p->height > 0 && p->width <= kVideoMaxSide && p->height <= kVideoMaxSide &&
                (m_video = openDecoder(m_format->streams[video]))) {
                m_videoStream = video;
                m_size = SIZE{p->width, p->height};
                const AVRational rate = av_guess_frame_rate(m_format, m_format->streams[video], nullptr);
                if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 1000)
                    m_rate = static_cast<DWORD>(av_q2d(rate) * 1000 + 0.5);
            }
        }
        const int audio = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
        if (audio >= 0 && (m_audio = openDecoder(m_format->streams[audio])) && chooseSoundFormat())
            m_audioStream = audio;
        else
            m_audio.reset();
        if (m_videoStream < 0 && m_audioStream < 0)
            return MCIERR_INVALID_FILE;
        m_length = lengthOfClip();
        // A file whose header gives no length (a recording cut short, a stream written where it
        // could not go back to fill its header in) is measured by reading it through.
        if (m_length == 0)
            m_length = lengthByReading();
        return 0;
    }

    DWORD LengthMs() const override { return m_length; }
    SIZE PictureSize() const override { return m_size; }
    DWORD FramesPerThousandSeconds() const override { return m_rate; }
    bool SoundFormat(WAVEFORMATEX* format) const override
    {
        if (m_audioStream < 0)
            return false;
        const WORD align = static_cast<WORD>(m_channels * 2);
        *format = WAVEFORMATEX{WAVE_FORMAT_PCM, static_cast<WORD>(m_channels), m_sampleRate, m_sampleRate * align,
            align, 16, 0};
        return true;
    }

    bool Seek(DWORD ms) override
    {
        m_ready.clear();
        m_draining = false;
        m_ended = false;
        m_samplesOut = 0;
        m_nextVideoMs = ms;
        const int64_t target = static_cast<int64_t>(ms) * (AV_TIME_BASE / 1000);
        if (av_seek_frame(m_format, -1, target, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        if (m_video)
            avcodec_flush_buffers(m_video.get());
        if (m_audio)
            avcodec_flush_buffers(m_audio.get());
        m_afterSeek = true;
        return true;
    }

    bool Next(MediaPiece& piece) override
    {
        while (m_ready.empty()) {
            if (m_ended || !decodeMore())
                return false;
        }
        piece = std::move(m_ready.front());
        m_ready.pop_front();
        return true;
    }

private:
    bool chooseSoundFormat()
    {
        const AVCodecContext* a = m_audio.get();
        if (a->sample_rate <= 0 || a->ch_layout.nb_channels <= 0)
            return false;
        m_channels = a->ch_layout.nb_channels >= 2 ? 2 : 1;
        m_sampleRate = a->sample_rate >= 1000 && a->sample_rate <= 192000 ? static_cast<DWORD>(a->sample_rate) : 44100;
        return true;
    }

    // The resampler is set up for the first decoded frame's format; frames of another format
    // (a damaged or spliced stream) are dropped, and so are sounds at rates past any real one:
    // the resampler's filter grows with the rate, a damaged header's rate of hundreds of
    // megahertz would take it minutes to build, for every frame.
    bool resamplerFits()
    {
        if (m_resampler)
            return m_frame->format == m_inFormat && m_frame->sample_rate == m_inRate &&
                   m_frame->ch_layout.nb_channels == m_inChannels;
        constexpr int kHighestSampleRate = 768000;
        if (m_frame->sample_rate <= 0 || m_frame->sample_rate > kHighestSampleRate || m_frame->ch_layout.nb_channels <= 0 ||
            m_frame->format < 0)
            return false;
        AVChannelLayout out{};
        av_channel_layout_default(&out, m_channels);
        const int made = swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, static_cast<int>(m_sampleRate),
            &m_frame->ch_layout, static_cast<AVSampleFormat>(m_frame->format), m_frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        if (made < 0 || swr_init(m_resampler) < 0) {
            swr_free(&m_resampler);
            return false;
        }
        m_inFormat = m_frame->format;
        m_inRate = m_frame->sample_rate;
        m_inChannels = m_frame->ch_layout.nb_channels;
        return true;
    }

    DWORD lengthOfClip() const
    {
        if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
            return toMs(m_format->duration, AVRational{1, AV_TIME_BASE});
        DWORD longest = 0;
        for (int index : {m_videoStream, m_audioStream})
            if (index >= 0)
                longest = std::max(longest, toMs(m_format->streams[index]->duration, m_format->streams[index]->time_base));
        return longest;
    }

    // The end of the last packet of the streams played, read from every packet of the file
    // (without decoding); the reading starts again at the beginning afterwards.
    DWORD lengthByReading()
    {
        DWORD end = 0;
        while (av_read_frame(m_format, m_packet) >= 0) {
            const int index = m_packet->stream_index;
            const int64_t when = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
            if ((index == m_videoStream || index == m_audioStream) && when != AV_NOPTS_VALUE) {
                const AVStream* stream = m_format->streams[index];
                const int64_t duration = std::max<int64_t>(m_packet->duration, 0);
                const int64_t last = when > INT64_MAX - duration ? INT64_MAX : when + duration;
                end = std::max(end, msSinceStart(last, stream, 0));
            }
            av_packet_unref(m_packet);
        }
        if (av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
            return 0;
        return end;
    }

    // Reads one packet (or, at the end of the file, flushes the decoders) and turns what the
    // decoders answer into pieces; false once nothing more will come.
    bool decodeMore()
    {
        if (!m_draining) {
            const int read = av_read_frame(m_format, m_packet);
            if (read >= 0) {
                AVCodecContext* codec = m_packet->stream_index == m_videoStream   ? m_video.get()
                                        : m_packet->stream_index == m_audioStream ? m_audio.get()
                                                                                  : nullptr;
                // A packet the decoder refuses is skipped: the rest of a damaged clip still plays.
                if (codec && avcodec_send_packet(codec, m_packet) >= 0)
                    receive(codec);
                av_packet_unref(m_packet);
                return true;
            }
            m_draining = true;
            for (AVCodecContext* codec : {m_video.get(), m_audio.get()})
                if (codec && avcodec_send_packet(codec, nullptr) >= 0)
                    receive(codec);
        }
        m_ended = true;
        return !m_ready.empty();
    }

    void receive(AVCodecContext* codec)
    {
        while (avcodec_receive_frame(codec, m_frame) >= 0) {
            if (codec == m_video.get())
                takePicture();
            else
                takeSound();
            av_frame_unref(m_frame);
        }
    }

    void takePicture()
    {
        const AVStream* stream = m_format->streams[m_videoStream];
        const DWORD ms = msSinceStart(m_frame->best_effort_timestamp, stream, m_nextVideoMs);
        m_nextVideoMs = ms + 1000000 / m_rate;
        if (m_frame->width != m_size.cx || m_frame->height != m_size.cy || m_frame->format < 0)
            return;
        m_scaler = sws_getCachedContext(m_scaler, m_frame->width, m_frame->height,
            static_cast<AVPixelFormat>(m_frame->format), m_size.cx, m_size.cy, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
            nullptr, nullptr);
        if (!m_scaler)
            return;
        MediaPiece piece;
        piece.kind = MediaPiece::Picture;
        piece.ms = ms;
        piece.width = m_size.cx;
        piece.height = m_size.cy;
        piece.bytes.resize(static_cast<size_t>(m_size.cx) * static_cast<size_t>(m_size.cy) * 4);
        uint8_t* planes[4] = {piece.bytes.data(), nullptr, nullptr, nullptr};
        int strides[4] = {m_size.cx * 4, 0, 0, 0};
        if (sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, m_frame->height, planes, strides) != m_size.cy)
            return;
        m_ready.push_back(std::move(piece));
    }

    void takeSound()
    {
        const AVStream* stream = m_format->streams[m_audioStream];
        // After a seek the first decoded sound tells where the samples now start; from then on
        // they are counted, so that timestamps that jitter cannot open gaps or overlaps.
        if (m_afterSeek || m_samplesOut == 0) {
            m_soundStartMs = msSinceStart(m_frame->best_effort_timestamp, stream, m_nextVideoMs);
            m_afterSeek = false;
            m_samplesOut = 0;
        }
        if (!resamplerFits())
            return;
        const int most = swr_get_out_samples(m_resampler, m_frame->nb_samples);
        if (most <= 0)
            return;
        MediaPiece piece;
        piece.kind = MediaPiece::Sound;
        piece.bytes.resize(static_cast<size_t>(most) * m_channels * 2);
        uint8_t* out[1] = {piece.bytes.data()};
        const int made = swr_convert(m_resampler, out, most, const_cast<const uint8_t**>(m_frame->extended_data),
            m_frame->nb_samples);
        if (made <= 0)
            return;
        piece.bytes.resize(static_cast<size_t>(made) * m_channels * 2);
        piece.ms = m_soundStartMs + static_cast<DWORD>(m_samplesOut * 1000 / m_sampleRate);
        m_samplesOut += static_cast<unsigned long long>(made);
        m_ready.push_back(std::move(piece));
    }

    // A timestamp as milliseconds from the stream's start; the fallback without one. Damaged
    // timestamps are clamped rather than trusted in arithmetic that could overflow.
    static DWORD msSinceStart(int64_t when, const AVStream* stream, DWORD fallback)
    {
        if (when == AV_NOPTS_VALUE)
            return fallback;
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        if (when <= start || (start < 0 && when > INT64_MAX + start))
            return 0;
        return toMs(when - start, stream->time_base);
    }

    AVFormatContext* m_format = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    CodecPtr m_video;
    CodecPtr m_audio;
    int m_videoStream = -1;
    int m_audioStream = -1;
    SwsContext* m_scaler = nullptr;
    SwrContext* m_resampler = nullptr;
    SIZE m_size{0, 0};
    DWORD m_rate = kVideoDefaultRate;
    DWORD m_length = 0;
    int m_channels = 0;
    int m_inFormat = -1;
    int m_inRate = 0;
    int m_inChannels = 0;
    DWORD m_sampleRate = 0;
    std::deque<MediaPiece> m_ready;
    bool m_draining = false;
    bool m_ended = false;
    bool m_afterSeek = true;
    DWORD m_nextVideoMs = 0;
    DWORD m_soundStartMs = 0;
    unsigned long long m_samplesOut = 0;
};

void quietFfmpeg()
{
    static const bool once = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}

} // namespace

std::unique_ptr<MediaSource> MediaOpenVideo(const std::string& path, MCIERROR* error)
{
    quietFfmpeg();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = MCIERR_FILE_NOT_FOUND;
        return nullptr;
    }
    auto source = std::make_unique<VideoSource>();
    if ((*error = source->Open(path)) != 0)
        return nullptr;
    return source;
}

} // namespace platform
