#include "tests/support/clipmaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <functional>
#include <memory>

namespace testing_support {

namespace {

struct Encoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&codec); }
};

std::string openEncoder(AVFormatContext* out, Encoder& e, AVCodecID id, const std::function<void(AVCodecContext*)>& setUp)
{
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec)
        return std::string("no encoder ") + avcodec_get_name(id);
    e.stream = avformat_new_stream(out, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    if (!e.stream || !e.codec)
        return "out of memory";
    setUp(e.codec);
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, codec, nullptr) < 0)
        return std::string("cannot open encoder ") + avcodec_get_name(id);
    e.stream->time_base = e.codec->time_base;
    return avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0 ? "cannot copy parameters" : "";
}

// Sends a frame (null flushes) and writes the packets that come out.
bool encode(AVFormatContext* out, Encoder& e, AVFrame* frame)
{
    if (avcodec_send_frame(e.codec, frame) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    int got = 0;
    while ((got = avcodec_receive_packet(e.codec, packet)) >= 0) {
        av_packet_rescale_ts(packet, e.codec->time_base, e.stream->time_base);
        packet->stream_index = e.stream->index;
        if (av_interleaved_write_frame(out, packet) < 0) {
            av_packet_free(&packet);
            return false;
        }
    }
    av_packet_free(&packet);
    return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
}

} // namespace

ClipRgb ClipPictureColour(int index)
{
    return ClipRgb{20 + index * 12 % 216, 235 - index * 12 % 216, 80};
}

int16_t ClipSoundSample(size_t k)
{
    return static_cast<int16_t>(500 + static_cast<int>(k * 37 % 8000));
}

std::string MakeClip(const std::string& path, const ClipSpec& spec)
{
    const bool mpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".mpg") == 0;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, mpeg ? "mpeg" : "avi", path.c_str()) < 0 || !out)
        return "no muxer";
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> holdOut(out, [](AVFormatContext* c) {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    });
    Encoder video, sound;
    std::string failed = openEncoder(out, video, mpeg ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG4, [&](AVCodecContext* c) {
        c->width = spec.width;
        c->height = spec.height;
        c->time_base = AVRational{1, spec.framesPerSecond};
        c->framerate = AVRational{spec.framesPerSecond, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = 5;
        c->max_b_frames = 0;
        c->bit_rate = 4000000;
        c->qmin = 2;
        c->qmax = 4;
    });
    if (!failed.empty())
        return failed;
    const int rate = spec.soundRate;
    if (rate)
        failed = openEncoder(out, sound, mpeg ? AV_CODEC_ID_MP2 : AV_CODEC_ID_PCM_S16LE, [&](AVCodecContext* c) {
            c->sample_fmt = AV_SAMPLE_FMT_S16;
            c->sample_rate = rate;
            av_channel_layout_default(&c->ch_layout, 1);
            c->time_base = AVRational{1, rate};
            c->bit_rate = mpeg ? 128000 : 0;
        });
    if (!failed.empty())
        return failed;
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0)
        return "cannot write header";

    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = spec.width;
    picture->height = spec.height;
    av_frame_get_buffer(picture, 0);
    SwsContext* toYuv = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgb(static_cast<size_t>(spec.width * spec.height * 3));

    AVFrame* chunk = av_frame_alloc();
    const int chunkSamples = sound.codec && sound.codec->frame_size > 0 ? sound.codec->frame_size : 1024;
    const size_t totalSamples = static_cast<size_t>(rate) * static_cast<size_t>(spec.pictures) / static_cast<size_t>(spec.framesPerSecond);
    size_t samplesDone = 0;
    bool ok = true;
    // Sound up to a sample count (all of it at the end).
    const auto soundUpTo = [&](size_t limit) {
        while (ok && sound.codec && samplesDone < totalSamples && samplesDone <= limit) {
            av_frame_unref(chunk);
            chunk->format = AV_SAMPLE_FMT_S16;
            chunk->sample_rate = rate;
            av_channel_layout_default(&chunk->ch_layout, 1);
            chunk->nb_samples = chunkSamples;
            av_frame_get_buffer(chunk, 0);
            auto* s = reinterpret_cast<int16_t*>(chunk->data[0]);
            for (int k = 0; k < chunkSamples; ++k) {
                const size_t n = samplesDone + static_cast<size_t>(k);
                const int16_t given = n < spec.samples.size() ? spec.samples[n] : 0;
                s[k] = n >= totalSamples ? 0 : spec.samples.empty() ? ClipSoundSample(n) : given;
            }
            if (!sound.codec->frame_size && samplesDone + static_cast<size_t>(chunkSamples) > totalSamples)
                chunk->nb_samples = static_cast<int>(totalSamples - samplesDone);
            chunk->pts = static_cast<int64_t>(samplesDone);
            samplesDone += static_cast<size_t>(chunk->nb_samples);
            ok = encode(out, sound, chunk);
        }
    };
    for (int i = 0; ok && i < spec.pictures; ++i) {
        // Sound up to this picture's time goes first, so the muxer interleaves evenly.
        soundUpTo(static_cast<size_t>(i) * static_cast<size_t>(rate) / static_cast<size_t>(spec.framesPerSecond));
        const ClipRgb c = ClipPictureColour(i);
        for (size_t p = 0; p < rgb.size(); p += 3) {
            rgb[p] = static_cast<uint8_t>(c.r);
            rgb[p + 1] = static_cast<uint8_t>(c.g);
            rgb[p + 2] = static_cast<uint8_t>(c.b);
        }
        av_frame_make_writable(picture);
        const uint8_t* planes[1] = {rgb.data()};
        const int strides[1] = {spec.width * 3};
        sws_scale(toYuv, planes, strides, 0, spec.height, picture->data, picture->linesize);
        picture->pts = i;
        ok = ok && encode(out, video, picture);
    }
    soundUpTo(totalSamples);
    ok = ok && encode(out, video, nullptr) && (!sound.codec || encode(out, sound, nullptr));
    sws_freeContext(toYuv);
    av_frame_free(&picture);
    av_frame_free(&chunk);
    if (!ok)
        return "cannot encode";
    return av_write_trailer(out) < 0 ? "cannot write trailer" : "";
}

std::string ClipWithoutLength(std::string avi)
{
    const auto zero = [&](const char* tag, size_t offset) {
        for (size_t at = avi.find(tag); at != std::string::npos; at = avi.find(tag, at + 4))
            if (at + offset + 4 <= avi.size())
                std::memset(&avi[at + offset], 0, 4);
    };
    zero("avih", 8 + 16); // total frames
    zero("strh", 8 + 32); // each stream's length
    const size_t index = avi.rfind("idx1");
    if (avi.compare(0, 4, "RIFF") != 0 || index == std::string::npos)
        return std::string();
    avi.resize(index);
    const uint32_t riffSize = static_cast<uint32_t>(avi.size() - 8);
    std::memcpy(&avi[4], &riffSize, 4);
    return avi;
}

std::string MidiFileBytes(unsigned division, const std::string& events)
{
    const auto be = [](unsigned long value, int bytes) {
        std::string s;
        for (int i = bytes - 1; i >= 0; --i)
            s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return s;
    };
    const std::string track = events + std::string("\x00\xFF\x2F\x00", 4);
    return "MThd" + be(6, 4) + be(0, 2) + be(1, 2) + be(division, 2) + "MTrk" + be(track.size(), 4) + track;
}

} // namespace testing_support
