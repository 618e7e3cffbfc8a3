#include "objects/sound/wavefile.h"

#include "foundation/mmioutil.h"
#include "objects/sound/samplecvt.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "foundation/tmp.h"

#include <new>
#include <vector>

IMPLEMENT_SERIAL(WWaveFileObject, WSoundFileObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The "fmt " fields this reader uses, little-endian as stored.
struct PcmFields {
    WORD formatTag;
    WORD channels;
    DWORD rate;
    WORD bits;
};

WORD GetWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD GetDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
        (static_cast<DWORD>(p[3]) << 24);
}

void PutWord(BYTE* p, DWORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

void PutDword(BYTE* p, DWORD value)
{
    PutWord(p, value);
    PutWord(p + 2, value >> 16);
}

PcmFields ParseFmt(const BYTE* bytes)
{
    return PcmFields{GetWord(bytes), GetWord(bytes + 2), GetDword(bytes + 4), GetWord(bytes + 14)};
}

// A PCM format whose sizes can be worked with: no zero field, a rate that stays positive as a
// LONG, and bytes per second that fit in 32 bits so that no size or time computed from it
// overflows.
bool IsUsablePcm(const PcmFields& fields)
{
    if (fields.formatTag != 1 || fields.channels == 0 || fields.bits == 0 || fields.rate == 0 ||
        fields.rate > 0x7FFFFFFFu)
        return false;
    const unsigned long long bitsPerSecond =
        static_cast<unsigned long long>(fields.bits) * fields.channels * fields.rate;
    return bitsPerSecond / 8 <= 0x7FFFFFFFull;
}

// The nearest format that the rest of the sound engine handles.
WaveFormatInfo SupportedFormat(const WaveFormatInfo& format)
{
    const LONG bits = format.bits == 8 || format.bits == 16 ? format.bits : format.bits < 8 ? 8 : 16;
    const LONG channels = format.channels == 1 || format.channels == 2 ? format.channels : 2;
    LONG rate = 44100;
    if (format.rate == 11025 || format.rate == 22050 || format.rate == 44100)
        rate = format.rate;
    else if (format.rate < 11025)
        rate = 11025;
    else if (format.rate < 22050)
        rate = 22050;
    return WaveFormatInfo(bits, channels, rate);
}

// Output bytes written per pass of the conversion.
constexpr DWORD kConvertChunk = 14112;

} // namespace

WWaveFileObject::WWaveFileObject(const std::string& fileName, int blockId, DWORD dataOffset)
    : WSoundFileObject(fileName, blockId, dataOffset)
{
    ReadHeader(1);
}

WWaveFileObject::WWaveFileObject(const WaveFormatInfo* newFormat)
{
    if (CreateWaveFile(newFormat, 0) != 0)
        return;
    TmpClose(handle);
    handle = TmpOpen(block, 1);
    ReadHeader(1);
}

int WWaveFileObject::IsFormatSupported() const
{
    const bool rateOk = format.rate == 11025 || format.rate == 22050 || format.rate == 44100;
    const bool bitsOk = format.bits == 8 || format.bits == 16;
    const bool channelsOk = format.channels == 1 || format.channels == 2;
    return rateOk && bitsOk && channelsOk ? 1 : 0;
}

DWORD WWaveFileObject::BytesToTime(double bytes) const
{
    if (format.bytesPerMs <= 0.0)
        return 0;
    const double ms = bytes / format.bytesPerMs;
    return ms >= WAVE_MAX_TIME ? WAVE_MAX_TIME : static_cast<DWORD>(ms);
}

int WWaveFileObject::SetSelection(DWORD offset, DWORD length)
{
    if (offset > format.byteCount)
        offset = 0;
    if (format.bits == 16) {
        if ((headerSize + offset) & 1)
            ++offset;
        if (((headerSize + length) & 1) && length > 0)
            --length;
    }
    selStart = dataStart + headerSize + offset;
    if (selStart > dataEnd)
        selStart = dataEnd;
    selEnd = (length == 0 || length > dataEnd - selStart) ? dataEnd : selStart + length;
    return 1;
}

int WWaveFileObject::SetSelectionTime(DWORD startMs, DWORD endMs)
{
    const DWORD span = endMs > startMs ? endMs - startMs : 0;
    return SetSelection(WaveTruncate(startMs * format.bytesPerMs), WaveTruncate(span * format.bytesPerMs));
}

DWORD WWaveFileObject::GetSelectionStartTime() const
{
    return BytesToTime(selStart - headerSize - dataStart);
}

DWORD WWaveFileObject::GetSelectionEndTime() const
{
    return BytesToTime(selEnd - headerSize - dataStart);
}

DWORD WWaveFileObject::GetCursorTime(int id)
{
    const DWORD position = GetCursorPosition(id);
    return BytesToTime(position > selStart ? position - selStart : 0);
}

DWORD WWaveFileObject::GetTotalTime() const
{
    if (IsLoopingForever())
        return WAVE_MAX_TIME;
    return BytesToTime(static_cast<double>(GetSelectionSize()) * (static_cast<double>(passesLeft) + 1));
}

DWORD WWaveFileObject::GetSpanTime(int id)
{
    return IsLoopingForever() ? WAVE_MAX_TIME : GetSpanTimeUnchecked(id);
}

DWORD WWaveFileObject::GetSpanTimeUnchecked(int id)
{
    return BytesToTime(GetSpanSize(id));
}

DWORD WWaveFileObject::GetPlayedTime(int id)
{
    return IsLoopingForever() ? 0 : BytesToTime(GetPlayedSize(id));
}

std::unique_ptr<WWaveFileObject> WWaveFileObject::ReplaceSelection(const void* bytes, DWORD length)
{
    auto copy = std::make_unique<WWaveFileObject>(*this);
    const DWORD n = CopyReplacing(*copy, bytes, length);
    copy->dataStart = 0;
    copy->dataEnd = n;
    copy->format.byteCount = n > headerSize ? n - headerSize : 0;
    copy->format.ComputeTime();
    if (n >= headerSize && copy->handle) {
        // The sizes in the copy's header describe its new length.
        BYTE size[4];
        PutDword(size, n - 8);
        mmioSeek(copy->handle, 4, SEEK_SET);
        mmioWrite(copy->handle, reinterpret_cast<const char*>(size), 4);
        PutDword(size, copy->format.byteCount);
        mmioSeek(copy->handle, static_cast<LONG>(headerSize - 4), SEEK_SET);
        mmioWrite(copy->handle, reinterpret_cast<const char*>(size), 4);
        mmioFlush(copy->handle, 0);
    }
    if (copy->selStart == copy->selEnd)
        SetSelection(0, copy->format.byteCount);
    return copy;
}

std::unique_ptr<WWaveFileObject> WWaveFileObject::Duplicate()
{
    const DWORD start = selStart;
    const DWORD end = selEnd;
    selStart = selEnd = dataStart + headerSize;
    std::unique_ptr<WWaveFileObject> copy = ReplaceSelection(nullptr, 0);
    selStart = start;
    selEnd = end;
    if (copy->dataEnd == 0)
        return nullptr;
    copy->selStart = start;
    copy->selEnd = end;
    return copy;
}

std::unique_ptr<WWaveFileObject> WWaveFileObject::ConvertToSupported()
{
    const WaveFormatInfo target = SupportedFormat(format);
    // Samples that are not a whole number of bytes wide are stored in whole bytes, so sizes
    // are reckoned in stored bits.
    const long long sourceBits = 8LL * ((format.bits + 7) / 8);
    const long long sourceUnits = sourceBits * format.channels * format.rate;
    const long long targetUnits = static_cast<long long>(target.bits) * target.channels * target.rate;
    const double exact = static_cast<double>(format.byteCount) * targetUnits / sourceUnits;
    if (!(exact >= 0) || exact >= 0x7FFFFFFF - static_cast<double>(headerSize))
        return nullptr;
    DWORD total = static_cast<DWORD>(exact);

    auto copy = std::make_unique<WWaveFileObject>(*this);
    copy->Close(1);
    if (copy->CreateWaveFile(&target, total) != 0)
        return nullptr;
    try {
        const long long sourceFrame = sourceBits / 8 * format.channels;
        std::vector<BYTE> input;
        std::vector<BYTE> wide;
        std::vector<BYTE> paired;
        std::vector<BYTE> output(kConvertChunk);
        while (total > 0) {
            const DWORD chunk = total < kConvertChunk ? total : kConvertChunk;
            long long m = chunk * sourceBits / target.bits * format.channels / target.channels * format.rate / target.rate;
            m -= m % sourceFrame;
            input.resize(static_cast<size_t>(m));
            DWORD n = ReadSamples(input.data(), static_cast<DWORD>(m));
            const BYTE* stage = input.data();
            if (format.bits != target.bits) {
                wide.resize(static_cast<size_t>(n) / static_cast<size_t>(sourceBits / 8) * static_cast<size_t>(target.bits / 8) + 1);
                n = SndConvertWidth(stage, wide.data(), n, format.bits, target.bits);
                stage = wide.data();
            }
            if (format.channels != target.channels) {
                paired.resize(static_cast<size_t>(n) / static_cast<size_t>(format.channels) * 2 + 1);
                n = SndConvertChannels(stage, paired.data(), n, target.bits, format.channels);
                stage = paired.data();
            }
            SndConvertRate(stage, output.data(), n, chunk, target.bits, target.channels, format.rate, target.rate);
            if (copy->Write(output.data(), static_cast<LONG>(chunk)) != static_cast<LONG>(chunk))
                return nullptr;
            total -= chunk;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    TmpClose(copy->handle);
    copy->handle = TmpOpen(copy->block, 1);
    return copy;
}

void WWaveFileObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (dataEnd - dataStart);
        if (!keepOpen)
            Open();
        WSoundFileObject::Serialize(ar);
        if (!keepOpen)
            Close(0);
        return;
    }
    DWORD total = 0;
    ar >> total;
    Close(1);
    int id = 0;
    handle = TmpCreateFile(&id, total);
    block = id;
    if (!handle)
        AfxThrowArchiveException(CArchiveException::generic);
    TakeBlockName();
    WSoundFileObject::Serialize(ar);
    TmpClose(handle);
    handle = TmpOpen(block, 1);
    const int storedKeepOpen = keepOpen;
    keepOpen = 1;
    ReadHeader(0);
    // A stored selection outside the sound is brought inside it.
    const DWORD first = dataStart + headerSize;
    const DWORD last = first + format.byteCount;
    selStart = selStart < first ? first : selStart > last ? last : selStart;
    selEnd = selEnd < selStart ? selStart : selEnd > last ? last : selEnd;
    current.position = selStart;
    keepOpen = storedKeepOpen;
    if (!keepOpen)
        Close(0);
}

int WWaveFileObject::ReadHeader(int resetSelection)
{
    error = SND_ERR_NONE;
    if (!Open())
        return 1;
    if (!Seek(dataStart))
        return 1;

    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(handle, &riff, nullptr, MMIO_FINDRIFF) != 0) {
        error = SND_ERR_NO_WAVE_OR_DATA;
        return 1;
    }
    MMCKINFO fmt = {};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(handle, &fmt, &riff, MMIO_FINDCHUNK) != 0) {
        error = SND_ERR_NO_FMT;
        return 1;
    }
    // Only the 16 bytes of the plain PCM record are read; an extended record's tail is
    // skipped by leaving the chunk.
    BYTE record[16] = {};
    if (fmt.cksize < sizeof record ||
        mmioRead(handle, reinterpret_cast<HPSTR>(record), sizeof record) != static_cast<LONG>(sizeof record)) {
        error = SND_ERR_SHORT_READ;
        return 1;
    }
    if (mmioAscend(handle, &fmt, 0) != 0) {
        error = SND_ERR_ASCEND;
        return 1;
    }
    const PcmFields fields = ParseFmt(record);
    if (!IsUsablePcm(fields)) {
        error = SND_ERR_FORMAT;
        return 1;
    }
    MMCKINFO data = {};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(handle, &data, &riff, MMIO_FINDCHUNK) != 0) {
        error = SND_ERR_NO_WAVE_OR_DATA;
        return 1;
    }

    format = WaveFormatInfo(fields.bits, fields.channels, static_cast<LONG>(fields.rate));
    headerSize = data.dwDataOffset - dataStart;
    // A data size that claims more than the file holds is cut to the bytes present, so the
    // selection never reaches past the file.
    const LONG fileSize = MmioGetSize(handle);
    const DWORD present = fileSize > static_cast<LONG>(data.dwDataOffset)
        ? static_cast<DWORD>(fileSize) - data.dwDataOffset : 0;
    format.byteCount = data.cksize < present ? data.cksize : present;
    format.ComputeTime();
    if (dataEnd < dataStart + headerSize + format.byteCount)
        dataEnd = dataStart + headerSize + format.byteCount;

    if (resetSelection) {
        selStart = dataStart + headerSize;
        selEnd = selStart + format.byteCount;
    }
    current.position = selStart;
    if (!keepOpen)
        Close(0);
    return 0;
}

int WWaveFileObject::CreateWaveFile(const WaveFormatInfo* newFormat, DWORD n)
{
    const WaveFormatInfo target = newFormat ? *newFormat : WaveFormatInfo();
    int id = 0;
    const DWORD hint = n > 0xFFFFFFFFu - headerSize ? 0xFFFFFFFFu : headerSize + n;
    handle = TmpCreateFile(&id, hint);
    block = id;
    if (!handle) {
        error = SND_ERR_OPEN;
        return 1;
    }

    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO fmt = {};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    fmt.cksize = 16;
    if (mmioCreateChunk(handle, &riff, MMIO_CREATERIFF) != 0 || mmioCreateChunk(handle, &fmt, 0) != 0) {
        error = SND_ERR_FORMAT;
        return 1;
    }
    BYTE record[16];
    PutWord(record, 1);
    PutWord(record + 2, static_cast<DWORD>(target.channels));
    PutDword(record + 4, static_cast<DWORD>(target.rate));
    PutDword(record + 8, static_cast<DWORD>(target.channels * target.rate * target.bits / 8));
    PutWord(record + 12, static_cast<DWORD>(target.bits / 8 * target.channels));
    PutWord(record + 14, static_cast<DWORD>(target.bits));
    if (mmioWrite(handle, reinterpret_cast<const char*>(record), sizeof record) != static_cast<LONG>(sizeof record)) {
        error = SND_ERR_FORMAT;
        return 1;
    }
    if (mmioAscend(handle, &fmt, 0) != 0) {
        error = SND_ERR_ASCEND;
        return 1;
    }
    MMCKINFO data = {};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    data.cksize = n;
    if (mmioCreateChunk(handle, &data, 0) != 0) {
        error = SND_ERR_FORMAT;
        return 1;
    }
    TakeBlockName();

    dataStart = 0;
    selStart = headerSize;
    current.position = headerSize;
    keepOpen = 1;
    dataEnd = selEnd = headerSize + n;
    format = target;
    format.byteCount = n;
    format.ComputeTime();

    // Leaving the chunks would write the sizes of the bytes present now (none); the header is
    // to describe the n bytes the caller writes next, so the sizes are written directly.
    BYTE sizes[4];
    PutDword(sizes, 36 + n);
    if (mmioSeek(handle, 4, SEEK_SET) < 0 || mmioWrite(handle, reinterpret_cast<const char*>(sizes), 4) != 4) {
        error = SND_ERR_ASCEND;
        return 1;
    }
    PutDword(sizes, n);
    if (mmioSeek(handle, 40, SEEK_SET) < 0 || mmioWrite(handle, reinterpret_cast<const char*>(sizes), 4) != 4 ||
        mmioFlush(handle, 0) != 0) {
        error = SND_ERR_ASCEND;
        return 1;
    }
    return 0;
}
