#include "filters/fltdetect.h"

#include <algorithm>
#include <cstring>

// FIXME: the table holds the tests of the formats that modules exist for (pictures, wave sounds
// and plain text), plus their close neighbours; the other sound, video, document and remaining
// vector tests are not written yet, so those formats are recognised by neither content nor
// verification.

namespace {

typedef bool (*DetectTest)(const BYTE* d, size_t n);

bool at(const BYTE* d, size_t n, size_t offset, const char* text)
{
    size_t length = strlen(text);
    return offset <= n && length <= n - offset && memcmp(d + offset, text, length) == 0;
}

bool bytesAt(const BYTE* d, size_t n, size_t offset, const BYTE* bytes, size_t length)
{
    return offset <= n && length <= n - offset && memcmp(d + offset, bytes, length) == 0;
}

DWORD le16(const BYTE* p) { return p[0] | (p[1] << 8); }
DWORD le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }

bool testBmp(const BYTE* d, size_t n)
{
    if (n < 18 || !at(d, n, 0, "BM")) return false;
    DWORD headerSize = le32(d + 14);
    return headerSize == 12 || headerSize == 40 || headerSize == 64;
}

bool testTarga(const BYTE* d, size_t n)
{
    if (n < 4 || d[1] > 1) return false;
    BYTE kind = d[2];
    return kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11;
}

bool testPcx(const BYTE* d, size_t n)
{
    return n >= 3 && d[0] == 10 && (d[1] == 0 || d[1] == 2 || d[1] == 3 || d[1] == 5) && d[2] == 1;
}

bool testGif(const BYTE* d, size_t n) { return n >= 7 && (at(d, n, 0, "GIF87a") || at(d, n, 0, "GIF89a")); }

bool testScitex(const BYTE* d, size_t n)
{
    return n >= 1081 && at(d, n, 80, "CT") && d[1024] <= 1 && d[1027] <= 15 && d[1080] <= 7;
}

const BYTE kTiffLittle[] = {0x49, 0x49, 0x2A, 0x00};
const BYTE kTiffBig[] = {0x4D, 0x4D, 0x00, 0x2A};

bool testChart(const BYTE* d, size_t n) { return at(d, n, 8, "Plotwick") || (at(d, n, 8, "3DF") && at(d, n, 11, ".")); }

bool testPlainTiff(const BYTE* d, size_t n)
{
    bool tiff = bytesAt(d, n, 0, kTiffLittle, 4) || bytesAt(d, n, 0, kTiffBig, 4);
    return tiff && !testChart(d, n);
}

bool testMmIiPair(const BYTE* d, size_t n)
{
    const BYTE big[] = {0x4D, 0x4D, 0x01, 0x02};
    const BYTE little[] = {0x49, 0x49, 0x02, 0x01};
    return n >= 5 && (bytesAt(d, n, 0, big, 4) || bytesAt(d, n, 0, little, 4));
}

// Walks the markers of a JPEG stream from its start to the first frame header.
bool testJpeg(const BYTE* d, size_t n)
{
    if (bytesAt(d, n, 0, kTiffLittle, 4) || bytesAt(d, n, 0, kTiffBig, 4)) return true;
    bool started = false;
    size_t i = 0;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return false;
        BYTE code = d[i + 1];
        size_t advance;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            advance = 2;
        } else if (code == 0xD8 || code == 0xD9) {
            started = code == 0xD8;
            advance = 2;
        } else if (code == 0xDC) {
            advance = 4;
        } else if (code == 0xDD) {
            advance = 6;
        } else if (code == 0xDF) {
            advance = 3;
        } else if (code == 0xC4 || code == 0xCC || code == 0xDA || code == 0xDB || code == 0xDE ||
                   (code >= 0xE0 && code <= 0xEE) || code == 0xFE) {
            if (i + 4 > n) return false;
            advance = 2 + ((d[i + 2] << 8) | d[i + 3]);
        } else if (code == 0xC0 || code == 0xC1 || code == 0xC2) {
            // Extended and progressive frames are as much JPEG as baseline ones.
            return started && i + 9 < n && (d[i + 9] == 1 || d[i + 9] == 3);
        } else {
            return false;
        }
        i += advance;
    }
    return false;
}

bool testExecutable(const BYTE* d, size_t n)
{
    if (!at(d, n, 0, "MZ") || n < 64) return false;
    DWORD header = le32(d + 60);
    if (header >= n) return false;
    if (at(d, n, header, "NE")) return n - header > 63 && d[header + 54] == 2 && le16(d + header + 62) >= 0x300;
    const BYTE pe[] = {'P', 'E', 0, 0};
    return bytesAt(d, n, header, pe, 4);
}

bool testIconKind(const BYTE* d, size_t n, DWORD kind)
{
    return (n >= 4 && le16(d) == 0 && le16(d + 2) == kind) || testExecutable(d, n);
}
bool testCursor(const BYTE* d, size_t n) { return testIconKind(d, n, 2); }
bool testIcon(const BYTE* d, size_t n) { return testIconKind(d, n, 1); }

bool test8bps(const BYTE* d, size_t n) { return n >= 5 && at(d, n, 0, "8BPS"); }

bool testWmf(const BYTE* d, size_t n)
{
    const BYTE placeable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    return n >= 44 && (bytesAt(d, n, 0, placeable, 4) || ((d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0));
}

bool testEmf(const BYTE* d, size_t n) { return n >= 44 && at(d, n, 40, " EMF"); }

bool testTextMetafile(const BYTE* d, size_t n) { return n >= 8 && at(d, n, 0, "@OrvexMF"); }

bool testPng(const BYTE* d, size_t n)
{
    const BYTE signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytesAt(d, n, 0, signature, 8);
}

bool testRiffWave(const BYTE* d, size_t n) { return at(d, n, 0, "RIFF") && at(d, n, 8, "WAVE"); }

// Text: its line ends are of one kind, counted against the size (at most ten of them are
// needed), and the 7-bit bytes outnumber the others four to one (six to one when there are more
// "@" than spaces).
bool testPlainText(const BYTE* d, size_t n)
{
    if (n == 0) return false;
    size_t pairs = 0, lonelyReturns = 0, lonelyFeeds = 0, spaces = 0, ats = 0, low = 0, high = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const BYTE c = d[i];
        if (c == '\r' && d[i + 1] == '\n') {
            ++pairs;
            ++i;
            continue;
        }
        if (c == '\r') ++lonelyReturns;
        else if (c == '\n') ++lonelyFeeds;
        else if (c == ' ') ++spaces;
        else if (c == '@') ++ats;
        if (c < 0x80) ++low;
        else ++high;
    }
    const size_t l = std::min<size_t>(n / 302, 10), q = l / 4;
    const bool lineEnds = (pairs >= l && lonelyFeeds <= q && lonelyReturns <= q) ||
                          (pairs <= q && lonelyFeeds >= l && lonelyReturns <= q) ||
                          (pairs <= q && lonelyFeeds <= q && lonelyReturns >= l);
    return lineEnds && low >= (ats > spaces ? 6 : 4) * high;
}

struct DetectEntry {
    LONG typeId;
    DetectTest test;
};

// The order of trying. PNG, which has no entry of its own in the classic table, comes last so
// that it changes no earlier result.
const DetectEntry kDetectTable[] = {
    {769, testBmp},           {792, testBmp},          {771, testTarga},       {770, testPcx},
    {773, testGif},           {776, testScitex},       {772, testPlainTiff},   {789, testMmIiPair},
    {774, testJpeg},          {785, testCursor},       {784, testIcon},        {786, testExecutable},
    {788, test8bps},          {1294, testWmf},         {1300, testEmf},        {1295, testTextMetafile},
    {FLT_TYPE_WAVE, testRiffWave}, {FLT_TYPE_TEXT, testPlainText}, {FLT_TYPE_PNG, testPng},
};

const DetectEntry* findEntry(LONG typeId)
{
    for (const DetectEntry& entry : kDetectTable)
        if (entry.typeId == typeId) return &entry;
    return nullptr;
}

} // namespace

bool DetectHasEntry(LONG typeId) { return findEntry(typeId) != nullptr; }

BOOL DetectFileType(LONG* typeId, const BYTE* data, size_t count)
{
    if (*typeId == FLT_TYPE_ANY_CONTENT) return TRUE;
    if (data == nullptr) count = 0;
    if (*typeId != 0) {
        const DetectEntry* entry = findEntry(*typeId);
        if (entry && entry->test(data, count)) return TRUE;
    }
    for (const DetectEntry& entry : kDetectTable) {
        if (entry.test(data, count)) {
            *typeId = entry.typeId;
            return TRUE;
        }
    }
    return FALSE;
}
