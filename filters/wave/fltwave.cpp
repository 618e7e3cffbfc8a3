// The wave filter module: a RIFF WAVE file of PCM samples becomes a sound. Opening walks the
// file's chunks, each bounded by the file and its parent, and refuses a file without a PCM
// format chunk of 8 or 16-bit samples in one or two channels, or without sample data.
// Converting writes a plain copy (a 44-byte header and the samples) into a block of temporary
// storage and hands it to the drawing table's AddSound; the receiver keeps its own reference.

#include "filters/fltmodule.h"
#include "filters/fltfile.h"
#include "filters/fltservices.h"

#include <algorithm>
#include <cstring>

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
    const BYTE* format = nullptr; // the 16 bytes of the PCM format
    const BYTE* samples = nullptr;
    DWORD sampleBytes = 0;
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
    if (tag != kPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0) return false;
    // Whole sample frames only.
    const DWORD frame = channels * bits / 8;
    layout.sampleBytes -= layout.sampleBytes % frame;
    return layout.sampleBytes > 0;
}

LONG openSource(FilterRequest* request)
{
    WaveLayout layout;
    if (!readLayout(request, layout)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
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
    if (!readLayout(request, layout)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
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
