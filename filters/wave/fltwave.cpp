// The wave filter module: a RIFF WAVE file becomes a sound. Opening walks the file's chunks,
// each bounded by the file and its parent, and refuses a file without a format chunk or without
// sample data. PCM samples of 8 or 16 bits in one or two channels are taken as they are; every
// other encoding libsndfile reads (A-law, mu-law, IMA and Microsoft ADPCM, 24- and 32-bit
// integers, floating point, the extensible format, more channels) is decoded by it and becomes
// 16-bit PCM, more than two channels mixed down to two. Converting writes a plain copy (a 44-byte
// header and the samples) into a block of temporary storage and hands it to the drawing table's
// AddSound; the receiver keeps its own reference.

#include "filters/fltmodule.h"
#include "filters/fltfile.h"
#include "filters/fltservices.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr size_t kChunkHeader = 8;
constexpr size_t kRiffHeader = 12;
constexpr size_t kFormatBytes = 16;
constexpr DWORD kPcm = 1;

DWORD le16(const BYTE* p) { return p[0] | (p[1] << 8); }
DWORD le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }

void put16(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
void put32(BYTE* p, DWORD v)
{
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The records of the drawing table's BeginDocument and AddSound.
struct DocumentRecord {
    LONG kind;
    LONG reserved4[2];
    LONG timeMode;
    LONG rate;
    LONG reserved20;
    const char* fileName;
    LONG reserved28;
};
struct SoundRecord {
    LONG reserved[5];
    LONG block; // the temporary-storage block of the wave file
};

struct WaveLayout {
    const BYTE* format = nullptr; // the 16 bytes of the PCM format, or of the plain copy's format
    const BYTE* samples = nullptr;
    DWORD sampleBytes = 0;
    bool plain = false; // 8- or 16-bit PCM in one or two channels, taken as it is
    // What libsndfile decoded from any other encoding: the plain copy's format and samples.
    BYTE decodedFormat[kFormatBytes] = {};
    std::vector<BYTE> decoded;
};

// Reads and checks the chunks of the file in the request's view.
bool readLayout(const FilterRequest* request, WaveLayout& layout)
{
    const auto* d = static_cast<const BYTE*>(request->sourceView);
    const size_t n = request->sourceSize;
    if (!d || n < kRiffHeader || memcmp(d, "RIFF", 4) != 0 || memcmp(d + 8, "WAVE", 4) != 0) return false;
    // The RIFF chunk may claim more than the file holds (a cut file): its chunks are read as
    // far as the file goes.
    const size_t end = std::min<size_t>(n, kChunkHeader + static_cast<size_t>(le32(d + 4)));
    size_t at = kRiffHeader;
    while (at + kChunkHeader <= end) {
        const size_t size = le32(d + at + 4);
        const BYTE* body = d + at + kChunkHeader;
        const size_t left = end - at - kChunkHeader;
        if (memcmp(d + at, "fmt ", 4) == 0) {
            if (size < kFormatBytes || size > left) return false;
            layout.format = body;
        } else if (memcmp(d + at, "data", 4) == 0) {
            // Samples cut short by the end of the file are kept as far as they go.
            layout.samples = body;
            layout.sampleBytes = static_cast<DWORD>(std::min(size, left));
            break;
        }
        if (size > left) return false;
        at += kChunkHeader + size + (size & 1);
    }
    if (!layout.format || !layout.samples || layout.sampleBytes == 0) return false;
    const DWORD tag = le16(layout.format), channels = le16(layout.format + 2), bits = le16(layout.format + 14);
    const DWORD rate = le32(layout.format + 4);
    if (rate == 0) return false;
    layout.plain = tag == kPcm && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
    if (!layout.plain) return true;
    // Whole sample frames only.
    const DWORD frame = channels * bits / 8;
    layout.sampleBytes -= layout.sampleBytes % frame;
    return layout.sampleBytes > 0;
}

// libsndfile reads the file in the request's view through these.
struct MemoryFile {
    const BYTE* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t memoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->size : 0;
    const sf_count_t to = base + offset;
    if (to < 0 || to > f->size) return -1;
    return f->position = to;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, f->size - f->position));
    memcpy(out, f->data + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

struct SoundFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// The share of a channel in the left and right sides of the mix-down, by the speaker libsndfile
// names for it: left and right speakers go to their side, centre ones half to each, the
// low-frequency channel to neither.
void sidesOf(int speaker, float* left, float* right)
{
    *left = *right = 0;
    switch (speaker) {
    case SF_CHANNEL_MAP_MONO:
    case SF_CHANNEL_MAP_CENTER:
    case SF_CHANNEL_MAP_REAR_CENTER:
    case SF_CHANNEL_MAP_TOP_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_CENTER:
    case SF_CHANNEL_MAP_TOP_REAR_CENTER: *left = *right = 0.5f; break;
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT: *left = 1; break;
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT: *right = 1; break;
    case SF_CHANNEL_MAP_LFE: break;
    default: *left = *right = 0.5f; break;
    }
}

// The speakers of a file without a channel map, as the extensible format's defaults place them.
int defaultSpeaker(int channels, int channel)
{
    static const int kThree[] = {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER};
    static const int kFour[] = {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
                                SF_CHANNEL_MAP_REAR_RIGHT};
    static const int kFive[] = {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER,
                                SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT};
    static const int kSix[] = {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER,
                               SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT};
    if (channels == 3) return kThree[channel];
    if (channels == 4) return kFour[channel];
    if (channels == 5) return kFive[channel];
    if (channels == 6) return kSix[channel];
    // Beyond those, channels alternate left and right.
    return channel % 2 ? SF_CHANNEL_MAP_RIGHT : SF_CHANNEL_MAP_LEFT;
}

// The bytes of 16-bit samples the plain copy may hold.
constexpr sf_count_t kMostDecodedBytes = 0x7FFFFFFF - 44;
constexpr int kMostChannels = 64;

// Decodes the file with libsndfile into 16-bit PCM of one or two channels.
bool decodeWithLibrary(const FilterRequest* request, WaveLayout& layout)
{
    MemoryFile file{static_cast<const BYTE*>(request->sourceView), static_cast<sf_count_t>(request->sourceSize), 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> sound(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sound || info.channels < 1 || info.channels > kMostChannels || info.samplerate <= 0 || info.frames <= 0)
        return false;
    const int outChannels = std::min(info.channels, 2);
    if (info.frames > kMostDecodedBytes / (2 * outChannels)) return false;
    std::vector<float> left(static_cast<size_t>(info.channels)), right(left.size());
    if (info.channels > 2) {
        std::vector<int> speakers(left.size());
        const bool mapped = sf_command(sound.get(), SFC_GET_CHANNEL_MAP_INFO, speakers.data(),
                                       static_cast<int>(speakers.size() * sizeof(int))) == SF_TRUE;
        float leftTotal = 0, rightTotal = 0;
        for (int c = 0; c < info.channels; ++c) {
            sidesOf(mapped ? speakers[c] : defaultSpeaker(info.channels, c), &left[c], &right[c]);
            leftTotal += left[c];
            rightTotal += right[c];
        }
        // Each side is scaled by its shares' sum, so a full-scale sound stays in range.
        for (int c = 0; c < info.channels; ++c) {
            if (leftTotal > 0) left[c] /= leftTotal;
            if (rightTotal > 0) right[c] /= rightTotal;
        }
    }
    // Read as floating point (libsndfile's 16-bit reading turns floating-point samples into
    // silence) and scaled back by 32768, so 16-bit samples come out as they are.
    auto toShort = [](float value) {
        return static_cast<short>(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
    };
    try {
        std::vector<float> block(4096 * static_cast<size_t>(info.channels));
        layout.decoded.reserve(static_cast<size_t>(info.frames) * 2 * outChannels);
        for (;;) {
            const sf_count_t frames = sf_readf_float(sound.get(), block.data(), 4096);
            if (frames <= 0) break;
            for (sf_count_t i = 0; i < frames; ++i) {
                const float* frame = block.data() + i * info.channels;
                float out[2] = {frame[0], frame[info.channels > 1 ? 1 : 0]};
                if (info.channels > 2) {
                    out[0] = out[1] = 0;
                    for (int c = 0; c < info.channels; ++c) {
                        out[0] += left[c] * frame[c];
                        out[1] += right[c] * frame[c];
                    }
                }
                for (int c = 0; c < outChannels; ++c) {
                    const short sample = toShort(out[c]);
                    layout.decoded.push_back(static_cast<BYTE>(sample));
                    layout.decoded.push_back(static_cast<BYTE>(static_cast<unsigned short>(sample) >> 8));
                }
            }
            if (layout.decoded.size() > static_cast<size_t>(kMostDecodedBytes)) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (layout.decoded.empty()) return false;
    BYTE* f = layout.decodedFormat;
    put16(f, kPcm);
    put16(f + 2, static_cast<DWORD>(outChannels));
    put32(f + 4, static_cast<DWORD>(info.samplerate));
    put32(f + 8, static_cast<DWORD>(info.samplerate) * 2 * outChannels);
    put16(f + 12, static_cast<DWORD>(2 * outChannels));
    put16(f + 14, 16);
    layout.format = f;
    layout.samples = layout.decoded.data();
    layout.sampleBytes = static_cast<DWORD>(layout.decoded.size());
    return true;
}

// Reads the file, decoding what is not plain PCM.
bool readSound(const FilterRequest* request, WaveLayout& layout)
{
    return readLayout(request, layout) && (layout.plain || decodeWithLibrary(request, layout));
}

LONG openSource(FilterRequest* request)
{
    WaveLayout layout;
    if (!readSound(request, layout)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    request->pageCount = 1;
    return 1;
}

// The 44-byte header of a plain PCM wave file of the format and sample bytes.
void buildHeader(BYTE* h, const BYTE* format, DWORD sampleBytes)
{
    const DWORD channels = le16(format + 2), rate = le32(format + 4), bits = le16(format + 14);
    const DWORD align = channels * bits / 8;
    memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + sampleBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, kFormatBytes);
    put16(h + 20, kPcm);
    put16(h + 22, channels);
    put32(h + 24, rate);
    put32(h + 28, rate * align);
    put16(h + 32, align);
    put16(h + 34, bits);
    memcpy(h + 36, "data", 4);
    put32(h + 40, sampleBytes);
}

// Writes the bytes through the file services' view of the storage's handle.
bool writeAll(const FilterServiceTable& s, HMMIO mmio, const BYTE* header, size_t headerBytes, const WaveLayout& layout)
{
    FilterFileSpec spec{};
    spec.kind = FLT_FILE_MMIO;
    spec.mmio = mmio;
    const DWORD id = s.FltFileOpen(&spec, 0, 0, nullptr, 0, 0, nullptr);
    if (!id) return false;
    DWORD written = 0, samplesWritten = 0;
    const bool ok = s.FltFileWrite(id, header, static_cast<DWORD>(headerBytes), &written) &&
                    written == headerBytes && s.FltFileWrite(id, layout.samples, layout.sampleBytes, &samplesWritten) &&
                    samplesWritten == layout.sampleBytes;
    s.FltFileClose(id);
    return ok;
}

LONG convert(FilterRequest* request)
{
    WaveLayout layout;
    if (!readSound(request, layout)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    auto* t = static_cast<FilterDrawingTable*>(request->drawTable);
    const FilterServiceTable* s = request->services;
    if (!t || !s) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    BYTE header[44];
    buildHeader(header, layout.format, layout.sampleBytes);
    int block = 0;
    HMMIO mmio = s->TmpCreateFile(&block, sizeof header + layout.sampleBytes);
    if (!mmio) return FltModuleFail(request, FLT_ERR_FILE_SIZE);
    const bool written = writeAll(*s, mmio, header, sizeof header, layout);
    s->TmpClose(mmio);
    LONG added = 1;
    if (written) {
        // The document information names the sound after the file.
        const DocumentRecord document{0, {}, 0, 1, 0, request->fileName, 0};
        const SoundRecord record{{}, block};
        added = t->BeginDocument ? t->BeginDocument(t->receiver, &document) : 0;
        if (added == 0) added = t->AddSound(t->receiver, &record);
        if (t->EndDocument) t->EndDocument(t->receiver);
    }
    s->TmpRelease(block);
    if (!written) return FltModuleFail(request, FLT_ERR_FILE_SIZE);
    return added == 0 ? 1 : FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert);
}
