#include "filters/fltdetect.h"

#include "foundation/res.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// The resource text that opens a binary drawing exchange file.
constexpr UINT IDS_DETECT_BINARY_DXF = 24975;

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

bool riffOf(const BYTE* d, size_t n, const char* kind) { return at(d, n, 0, "RIFF") && at(d, n, 8, kind); }

DWORD le16(const BYTE* p) { return p[0] | (p[1] << 8); }
DWORD le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }
DWORD be16(const BYTE* p) { return (p[0] << 8) | p[1]; }

// Whether the bytes at offset, upper-cased, are the upper-case text.
bool upperAt(const BYTE* d, size_t n, size_t offset, const char* text)
{
    size_t length = strlen(text);
    if (offset > n || length > n - offset) return false;
    for (size_t i = 0; i < length; ++i)
        if (toupper(d[offset + i]) != text[i]) return false;
    return true;
}

const BYTE kEpsBinary[] = {0xC5, 0xD0, 0xD3, 0xC6};

// A little-endian TIFF whose first directory entry is the software tag naming the paint program.
bool testPaintTiff(const BYTE* d, size_t n)
{
    if (n < 8 || !(at(d, n, 0, "II") || at(d, n, 0, "MM")) || le16(d + 2) != 42) return false;
    const size_t directory = le32(d + 4);
    if (directory >= n || n - directory < 14) return false;
    const size_t entry = directory + 2;
    if (le16(d + entry) != 305) return false;
    return at(d, n, le32(d + entry + 8), "Orvex Rastelle");
}

bool testBmp(const BYTE* d, size_t n)
{
    if (n < 18 || !at(d, n, 0, "BM")) return false;
    // The core header, the other system's second header from 16 to 64 bytes (its fields after
    // the depth may be left out) and every size of the info header: plain, with the bit-field
    // masks, with the alpha mask, version 4 and version 5.
    DWORD headerSize = le32(d + 14);
    return headerSize == 12 || (headerSize >= 16 && headerSize <= 64 && headerSize % 4 == 0) || headerSize == 108 ||
           headerSize == 124;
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

// The large form of TIFF, with 64-bit offsets, which the TIFF module reads as well.
const BYTE kBigTiffLittle[] = {0x49, 0x49, 0x2B, 0x00};
const BYTE kBigTiffBig[] = {0x4D, 0x4D, 0x00, 0x2B};

bool testPlainTiff(const BYTE* d, size_t n)
{
    bool tiff = bytesAt(d, n, 0, kTiffLittle, 4) || bytesAt(d, n, 0, kTiffBig, 4) ||
                bytesAt(d, n, 0, kBigTiffLittle, 4) || bytesAt(d, n, 0, kBigTiffBig, 4);
    return tiff && !testChart(d, n);
}

bool testMmIiPair(const BYTE* d, size_t n)
{
    const BYTE big[] = {0x4D, 0x4D, 0x01, 0x02};
    const BYTE little[] = {0x49, 0x49, 0x02, 0x01};
    return n >= 5 && (bytesAt(d, n, 0, big, 4) || bytesAt(d, n, 0, little, 4));
}

// Walks the markers of a JPEG stream from its start to the first frame header. After the start
// of the image, bytes between markers (left by a segment whose length is wrong, such as a
// damaged EXIF block) and fill bytes before a marker are passed over, as decoders do.
bool testJpeg(const BYTE* d, size_t n)
{
    if (bytesAt(d, n, 0, kTiffLittle, 4) || bytesAt(d, n, 0, kTiffBig, 4)) return true;
    bool started = false;
    size_t i = 0;
    while (i + 1 < n) {
        if (d[i] != 0xFF || (started && d[i + 1] == 0xFF)) {
            if (!started) return false;
            ++i;
            continue;
        }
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
                   (code >= 0xE0 && code <= 0xEF) || code == 0xFE) {
            if (i + 4 > n) return false;
            advance = 2 + ((d[i + 2] << 8) | d[i + 3]);
        } else if (code == 0xC0 || code == 0xC1 || code == 0xC2 || code == 0xC9 || code == 0xCA) {
            // Extended and progressive frames are as much JPEG as baseline ones, arithmetic
            // coded as much as Huffman coded, and four components (ink) as much as one or
            // three, which the JPEG module reads.
            return started && i + 9 < n && (d[i + 9] == 1 || d[i + 9] == 3 || d[i + 9] == 4);
        } else {
            return false;
        }
        i += advance;
    }
    return false;
}

bool testFfHeader(const BYTE* d, size_t n)
{
    const BYTE ones[] = {0xFF, 0xFF, 0xFF, 0xFF};
    const BYTE fives[] = {5, 5, 5, 5};
    return n >= 53 && bytesAt(d, n, 0, ones, 4) && bytesAt(d, n, 48, fives, 4);
}

bool test18ByteHeader(const BYTE* d, size_t n)
{
    if (n < 18 || !(d[0] == 0 || d[1] == 1) || d[2] != 0) return false;
    return d[3] == 8 || (d[3] == 9 && (d[16] == 0 || d[16] >= 0x80) && d[17] <= 3);
}

// The run-length codes of the first picture row must yield exactly one row of 72 bytes.
bool testMacPaint(const BYTE* d, size_t n)
{
    if (n < 70 || d[0] != 0) return false;
    size_t i = at(d, n, 65, "PNTG") ? 640 : 512, yielded = 0;
    while (yielded <= 71 && i < n) {
        const BYTE code = d[i++];
        const size_t follow = code < 0x80 ? code + 1 : 1;
        if (n - i < follow) break;
        yielded += code < 0x80 ? code + 1 : 257 - code;
        i += follow;
    }
    return yielded == 72;
}

bool testSrcdocid(const BYTE* d, size_t n) { return n >= 9 && at(d, n, 0, "srcdocid"); }

bool testEpsWithBounds(const BYTE* d, size_t n)
{
    if (n < 4) return false;
    if (bytesAt(d, n, 0, kEpsBinary, 4)) return true;
    static const char bounds[] = "%%BoundingBox:";
    return at(d, n, 0, "%!") && std::search(d, d + n, bounds, bounds + strlen(bounds)) != d + n;
}

bool testWaveTag(const BYTE* d, size_t n)
{
    const BYTE tag[] = {'O', 'R', 'V', 'W', 'A', 'V', 0};
    return bytesAt(d, n, 0, tag, 7);
}

bool testPostScriptStart(const BYTE* d, size_t n)
{
    return n >= 4 && (bytesAt(d, n, 0, kEpsBinary, 4) || d[0] == 4 || at(d, n, 0, "%!"));
}

bool testFfFfHeader(const BYTE* d, size_t n) { return n >= 8 && d[0] == 0xFF && d[1] == 0xFF && (d[6] == 0 || d[6] == 2); }

bool testDrawingRiff(const BYTE* d, size_t n)
{
    if (n < 12) return false;
    return riffOf(d, n, "TSL ") || riffOf(d, n, "TSL4") || riffOf(d, n, "TSL5") || riffOf(d, n, "tsl6") ||
           riffOf(d, n, "TSL6") || at(d, n, 0, "WL");
}

bool testExchangeRiff(const BYTE* d, size_t n) { return n >= 12 && riffOf(d, n, "ZMX1"); }

// The command headers of a binary CGM from its first command on; a clear-text one by its keyword
// or a character-coded one by its opening bytes.
bool testCgm(const BYTE* d, size_t n)
{
    if (n < 4) return false;
    if ((be16(d) >> 12) == 0 && ((be16(d) >> 5) & 0x7F) == 1) {
        size_t p = 0;
        while (n - p >= 4) {
            const DWORD word = be16(d + p);
            const DWORD kind = word >> 12, element = (word >> 5) & 0x7F;
            if ((kind == 0 && element == 3) || (kind == 1 && element == 1)) return true;
            if (kind != 0 && kind != 1 && kind != 6 && kind != 7) return false;
            size_t length = word & 31, header = 2;
            if (length == 31) {
                length = be16(d + p + 2);
                header = 4;
            }
            const size_t step = header + length + (length & 1);
            if (step > n - p) return true;
            p += step;
        }
        return true;
    }
    size_t p = 0;
    while (p < n && d[p] == ' ') ++p;
    if (upperAt(d, n, p, "BEGMF")) return true;
    return d[0] == '0' && d[1] == ' ' && (d[2] == 0x1B || d[2] == 0x7E || d[2] == 0x9C);
}

bool test01FfHeader(const BYTE* d, size_t n)
{
    return n >= 8 && d[0] == 1 && d[1] == 0xFF && d[3] == 4 && d[4] == 3 && (d[7] == 1 || d[7] == 2);
}

// One line of a text drawing file, ended by CR, LF or CR LF within the data and shorter than
// 134 bytes; false when there is none. *pos moves past the line end.
bool dxfLine(const BYTE* d, size_t n, size_t* pos, size_t* start, size_t* length)
{
    *start = *pos;
    size_t i = *pos;
    while (i < n && d[i] != '\r' && d[i] != '\n') ++i;
    if (i >= n || i - *start >= 134) return false;
    *length = i - *start;
    *pos = i + (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n' ? 2 : 1);
    return true;
}

// A binary drawing exchange file by its opening text, a text one by its first group: code 0 and
// the word SECTION.
bool testDxf(const BYTE* d, size_t n)
{
    if (n < 4) return false;
    const char* sentinel = ResLoadString(IDS_DETECT_BINARY_DXF);
    if (sentinel && strlen(sentinel) == 18 && n >= 18 && memcmp(d, sentinel, 18) == 0) return true;
    size_t pos = 0, start, length;
    if (!dxfLine(d, n, &pos, &start, &length)) return false;
    size_t i = start, end = start + length;
    while (i < end && (d[i] == ' ' || d[i] == '\t')) ++i;
    if (i < end && (d[i] == '+' || d[i] == '-')) ++i;
    for (; i < end && isdigit(d[i]); ++i)
        if (d[i] != '0') return false;
    if (!dxfLine(d, n, &pos, &start, &length)) return false;
    return length >= 7 && memcmp(d + start, "SECTION", 7) == 0;
}

// PostScript, also behind the 128-byte header of a file from another system.
bool testPostScript(const BYTE* d, size_t n)
{
    size_t p = 0;
    if (n > 0 && d[0] == 0) {
        if (n <= 128) return false;
        p = 128;
    }
    return upperAt(d, n, p, "%!PS-ADOBE") || bytesAt(d, n, p, kEpsBinary, 4);
}

bool hpglSeparator(BYTE c) { return c == 3 || c == '\n' || c == '\r' || c == 26 || c == ' ' || c == ',' || c == ';'; }

// The instruction pairs of the plotter language, two letters each.
const char kHpglMnemonics[] =
    "PAPUPDPMPRPTPBAAARBLBPCACCCICMBPBPIRRPATPERTACLARFWUADCFSDTDMCMGMTQLSTCRNPPCSVTRFIFNSBPWCPCSCTCVDCDF"
    "DIDLDPDRDSDTDVEAECEPERESEWFPFTGCGPINIPIVIWKYLBLOLTRAROROSASCSGSISLSMSPSRSSUCUFWDWGAFAHAPASFRFSGMIMNR"
    "OAOCODOEOFOGOHOIOKOLOOOPOSOTOWPGPSTLVSXTYTUL";

bool hpglKnown(BYTE first, BYTE second)
{
    for (const char* m = kHpglMnemonics; *m; m += 2)
        if (m[0] == first && m[1] == second) return true;
    return false;
}

// Index of the first byte from i that is one of the two, or n.
size_t findEither(const BYTE* d, size_t n, size_t i, BYTE a, BYTE b)
{
    while (i < n && d[i] != a && d[i] != b) ++i;
    return i;
}

// The position after the escape sequence at e (at least two bytes long, never past n).
size_t skipHpglEscape(const BYTE* d, size_t n, size_t e)
{
    const BYTE c1 = e + 1 < n ? d[e + 1] : 0, c2 = e + 2 < n ? d[e + 2] : 0;
    size_t end;
    if (c2 && strchr("(ABEJKLORUYZ", c2)) {
        end = e + (e + 4 < n && d[e + 4] == ';' ? 4 : 3);
    } else if (c2 == ')') {
        end = std::max(findEither(d, n, e + 1, 0x1B, 0x1B), e + 3);
    } else if (c2 && strchr("@NHIMT", c2)) {
        end = findEither(d, n, e + 3, ':', ':') + 1;
    } else if (c2 && strchr("PQS", c2)) {
        size_t i = e + 3;
        while (i < n && isdigit(d[i])) ++i;
        end = e + 2 + (i - (e + 3)) + (i < n && d[i] == ';' ? 1 : 0);
    } else if (c1 == '%') {
        end = e + (c2 == '-' ? 5 : 4);
    } else if (c1 == '&') {
        end = e + 5;
    } else if (c1 == '*') {
        end = findEither(d, n, e + 2, 'T', 'Y') + 1;
    } else {
        end = e + 2;
    }
    return std::min(end, n);
}

// Tokenizes plotter instructions: every two-letter pair must be a known instruction, up to the
// end of the data or an end marker. An empty source is no drawing.
bool testHpgl(const BYTE* d, size_t n)
{
    if (n == 0) return false;
    size_t i = d[0] == 0x11 ? 2 : 0;
    BYTE terminator = 3;
    for (;;) {
        if (i >= n) return true;
        while (i + 2 < n && hpglSeparator(d[i])) ++i;
        if (i + 3 > n) return true;
        if (d[i] == 0x1B) {
            i = skipHpglEscape(d, n, i);
            continue;
        }
        const BYTE first = toupper(d[i]), second = toupper(d[i + 1]);
        i += 2;
        if (first == '@' && second == '@') return true;
        if (!hpglKnown(first, second)) return false;
        if (first == 'L' && second == 'B') {
            i = findEither(d, n, i, terminator, terminator);
            if (i < n) ++i;
            continue;
        }
        if (first == 'S' && second == 'M') {
            ++i;
            continue;
        }
        if (first == 'P' && second == 'E') {
            i = findEither(d, n, i, ';', ';');
            if (i >= n) return true;
            continue;
        }
        if (first == 'D' && second == 'T' && i < n) {
            const BYTE c = d[i];
            terminator = 3;
            if (c != ';') {
                ++i;
                if (!strchr("\x1B\r\x05\n\x10;", c) && c != 0) terminator = c;
            }
        } else if ((first == 'I' && second == 'N') || (first == 'D' && second == 'F')) {
            terminator = 3;
        }
        // The instruction's parameters, up to the next letter, escape or semicolon.
        for (;;) {
            if (i >= n) return true;
            if (isalpha(d[i]) || d[i] == 0x1B) break;
            if (d[i++] == ';') break;
        }
    }
}

bool testD3A8A8(const BYTE* d, size_t n)
{
    const BYTE tag[] = {0xD3, 0xA8, 0xA8};
    return n >= 2000 && bytesAt(d, n, 2, tag, 3);
}

bool testPict(const BYTE* d, size_t n)
{
    if (n < 4) return false;
    const size_t p = d[0] == 0 && d[1] != 0 ? 650 : 522;
    const BYTE version2[] = {0x00, 0x11, 0x02, 0xFF};
    const BYTE version1[] = {0x11, 0x01};
    return bytesAt(d, n, p, version2, 4) || bytesAt(d, n, p, version1, 2);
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

bool never(const BYTE*, size_t) { return false; }

bool testRiffAvi(const BYTE* d, size_t n) { return riffOf(d, n, "AVI "); }

bool testMdat(const BYTE* d, size_t n) { return at(d, n, 4, "mdat"); }

bool testFlic(const BYTE* d, size_t n) { return n >= 6 && (le16(d + 4) == 0xAF11 || le16(d + 4) == 0xAF12); }

bool testMpeg(const BYTE* d, size_t n)
{
    const BYTE sequence[] = {0x00, 0x00, 0x01, 0xB3};
    return n >= 12 && bytesAt(d, n, 0, sequence, 4) && d[8] == 0xFF && d[9] == 0xFF;
}

bool testRiffMedia(const BYTE* d, size_t n)
{
    return riffOf(d, n, "cmov") || riffOf(d, n, "RDIB") || riffOf(d, n, "actr") || riffOf(d, n, "WAVE");
}

bool testRiffWave(const BYTE* d, size_t n) { return riffOf(d, n, "WAVE"); }

bool testVoice(const BYTE* d, size_t n) { return at(d, n, 0, "Creative Voice File"); }

bool testSoundResource(const BYTE* d, size_t n) { return at(d, n, 65, "sfil") || at(d, n, 69, "snd "); }

bool testAiff(const BYTE* d, size_t n) { return at(d, n, 0, "FORM") && (at(d, n, 8, "AIFF") || at(d, n, 8, "AIFC")); }

bool test8svx(const BYTE* d, size_t n) { return at(d, n, 0, "FORM") && at(d, n, 8, "8SVX"); }

bool testMidi(const BYTE* d, size_t n) { return riffOf(d, n, "RMID") || (at(d, n, 0, "MThd") && at(d, n, 14, "MTrk")); }

const BYTE kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A directory entry of a compound file, at a multiple of 128, naming the document stream.
bool testWordStream(const BYTE* d, size_t n)
{
    static const char name[] = "WordDocument";
    for (size_t k = 0; n > 128 && k + 128 < n; k += 128) {
        bool named = true;
        for (size_t c = 0; c < 12 && named; ++c) named = d[k + 2 * c] == BYTE(name[c]) && d[k + 2 * c + 1] == 0;
        if (named && le32(d + k + 68) == 0xFFFFFFFF) return true;
    }
    return false;
}

bool testA5Document(const BYTE* d, size_t n)
{
    return n >= 30 && (d[0] == 0x9B || d[0] == 0xDB) && d[1] == 0xA5 && d[24] == 0x80 && d[25] == 1 && d[26] == 0 &&
           d[27] == 0;
}

bool testBeDocument(const BYTE* d, size_t n)
{
    return n >= 128 && (d[0] == '1' || d[0] == '2') && d[1] == 0xBE && d[2] == 0 && d[3] == 0 && d[4] == 0 &&
           d[5] == 0xAB;
}

bool testFeDocument(const BYTE* d, size_t n)
{
    if (n < 40 || d[0] != 0xFE) return false;
    if (d[1] == 0x34) return d[9] == 0 && d[10] <= 1;
    return d[1] == 0x37 && d[20] == 0 && d[21] == 0 && (d[22] == 1 || d[22] == 2) && d[23] == 0;
}

bool testRtf(const BYTE* d, size_t n)
{
    return n >= 10 && at(d, n, 0, "{\\") && toupper(d[2]) == 'R' && toupper(d[3]) == 'T' && toupper(d[4]) == 'F';
}

bool testWpcHeader(const BYTE* d, size_t n, BYTE kind)
{
    const BYTE wpc[] = {0xFF, 'W', 'P', 'C'};
    return n >= 16 && bytesAt(d, n, 0, wpc, 4) && d[8] == 1 && d[9] == kind;
}

bool testWordPerfectDocument(const BYTE* d, size_t n) { return testWpcHeader(d, n, 10) && d[11] <= 1; }

bool testWordPerfectGraphic(const BYTE* d, size_t n) { return testWpcHeader(d, n, 22); }

// Whether the record of the kind at p, with the third byte given, fits its four bytes.
bool recordIs(const BYTE* d, size_t n, size_t p, BYTE kind, BYTE third, BYTE fourth)
{
    return p < n && n - p >= 4 && d[p] == kind && d[p + 2] == third && d[p + 3] == fourth;
}

// Position after the records of type 1 from p (each a type, a length L and L bytes).
size_t skipType1Records(const BYTE* d, size_t n, size_t p)
{
    while (p + 1 < n && d[p] == 1) p += 2 + d[p + 1];
    return p;
}

// Records of a type and a length byte: optional leading groups of type-2 records opened by 7E
// and closed by 7F, then the 2 2 2 7E record.
bool test02Records(const BYTE* d, size_t n)
{
    if (n < 3) return false;
    size_t p = d[0] == 2 && d[2] == 0 ? 2 + size_t(d[1]) : 0;
    p = skipType1Records(d, n, p);
    if (p >= n || n - p < 3) return true;
    if (recordIs(d, n, p, 2, 1, 0x7E)) {
        p += 4;
        for (;;) {
            if (p >= n || n - p < 4) return true;
            if (d[p] != 2 || d[p + 2] != 1) return false;
            const bool last = d[p + 3] == 0x7F;
            p += 2 + size_t(d[p + 1]);
            if (p > n) return true;
            if (last) break;
        }
    }
    p = skipType1Records(d, n, p);
    if (p >= n || n - p < 3) return true;
    if (recordIs(d, n, p, 2, 4, 0x7E)) {
        const size_t q = p + 4;
        if (q >= n || n - q < 3 || d[q] != 2 || d[q + 2] != 4) return false;
        p = q + 2 + size_t(d[q + 1]);
        if (p >= n) return true;
        if (!recordIs(d, n, p, 2, 4, 0x7F)) return false;
        p += 4;
    }
    p = skipType1Records(d, n, p);
    if (p >= n || n - p < 3) return true;
    return recordIs(d, n, p, 2, 2, 0x7E) && d[p + 1] == 2;
}

bool testHgb3(const BYTE* d, size_t n) { return n >= 4 && at(d, n, 0, "HGB3"); }

bool test17ByteHeader(const BYTE* d, size_t n)
{
    const BYTE header[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                           0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};
    return bytesAt(d, n, 0, header, 17);
}

bool testVeHeader(const BYTE* d, size_t n)
{
    const BYTE packed[] = {0x55, 0xCE, 0x49, 0xD0, 0x4C, 0xC5, 0x58, 0x06, 0x63, 0x23};
    return n >= 11 && (at(d, n, 0, "# VE # 4.0") || at(d, n, 0, "# VV # 5.0") || bytesAt(d, n, 0, packed, 10));
}

bool test1d7dHeader(const BYTE* d, size_t n)
{
    const BYTE start[] = {0x1D, 0x7D, 0x00, 0x00};
    const BYTE end[] = {0x7D, 0x00, 0x1D};
    return n >= 128 && bytesAt(d, n, 0, start, 4) && (d[4] == 0x50 || d[4] == 0x55 || d[4] == 0x60 || d[4] == 0x70) &&
           bytesAt(d, n, 125, end, 3);
}

bool testWs2000(const BYTE* d, size_t n) { return n >= 10 && at(d, n, 2, "WS2000"); }

bool testVerHeader(const BYTE* d, size_t n)
{
    return n >= 15 && (at(d, n, 0, "[ver]\r\n\t4\r\n") || at(d, n, 0, "[ver]\r\r\n\t4\r\r\n") ||
                       at(d, n, 4, "[ver]\r\n\t4\r\n") || at(d, n, 0, "[ver]\n\t4\n"));
}

// The version byte of a tagged file, bare or inside a compound file's sectors.
bool testTaggedVersion(const BYTE* d, size_t n)
{
    const BYTE tag[] = {0xED, 0xDE, 0xAD, 0x0B};
    const BYTE reversed[] = {0x0B, 0xAD, 0xDE, 0xED};
    size_t version = 0;
    if (bytesAt(d, n, 0, tag, 4)) {
        version = 4;
    } else if (bytesAt(d, n, 0, reversed, 4)) {
        version = 7;
    } else if (bytesAt(d, n, 0, kCompoundSignature, 8)) {
        for (size_t k = 512; k < n && !version; k += 512)
            if (bytesAt(d, n, k, tag, 4)) version = k + 4;
    }
    return version && version < n && d[version] >= 2 && d[version] <= 4;
}

bool testDebr(const BYTE* d, size_t n)
{
    const BYTE tag[] = {'D', 'E', 'B', 'R', '@', 0, 4, 0};
    return bytesAt(d, n, 4, tag, 8);
}

bool testDcFeHeader(const BYTE* d, size_t n)
{
    return n >= 4 && d[0] == 0xDC && d[1] == 0xFE &&
           ((d[2] == 0xD2 && d[3] == 0x01) || (d[2] == 0x18 && d[3] == 0x02) || (d[2] == 0x11 && d[3] == 0x02));
}

bool testHgb1(const BYTE* d, size_t n) { return n >= 4 && at(d, n, 0, "HGB1"); }

// Function codes of a word processor's stream: a start byte, the same or a paired end byte a fixed
// length further on. Kind 9 codes belong to other formats and speak against this one.
struct FunctionCode {
    BYTE start, end;
    BYTE length;
    BYTE kind;
};

const FunctionCode kFunctionCodes[] = {
    {0xD1, 0xFF, 4, 0},  {0xC0, 0xC0, 5, 0},  {0xC9, 0xC9, 41, 0}, {0xF1, 0xF1, 105, 1}, {0xDD, 0xDD, 23, 0},
    {0xF3, 0xF3, 99, 1}, {0xE5, 0xE5, 22, 0}, {0xEE, 0xEE, 43, 1}, {0xE6, 0xE6, 10, 0},  {0xEF, 0xEF, 17, 1},
    {0xF2, 0x00, 4, 1},  {0xE3, 0xE3, 148, 0}, {0xC1, 0xC1, 3, 0}, {0xC7, 0xC7, 5, 0},   {0xC3, 0xC3, 4, 0},
    {0xCB, 0xCB, 5, 0},  {0xCC, 0xCC, 3, 0},  {0xD0, 0xD0, 5, 0},  {0xCE, 0xCE, 3, 0},   {0xD2, 0xFF, 3, 9},
    {0xD3, 0xD3, 3, 9},  {0xCD, 0xCD, 2, 9},  {0xCE, 0xCE, 3, 9},
};
constexpr size_t kFunctionCodeReach = 149; // the longest code's length plus one

bool testFunctionCodes(const BYTE* d, size_t n)
{
    if (n < kFunctionCodeReach) return false;
    const size_t last = n - kFunctionCodeReach;
    size_t matches = 0, pos = 0;
    bool found = false;
    while (!found && pos <= last) {
        size_t next = pos + 1;
        for (const FunctionCode& code : kFunctionCodes) {
            if (d[pos] != code.start) continue;
            if (d[pos + code.length] != code.end) {
                if (code.start == code.end) return false;
                continue;
            }
            if (d[pos + 1] == code.start) continue;
            ++matches;
            if (code.kind != 9) {
                found = matches >= 2;
                next = pos + code.length + 1;
            }
            break;
        }
        pos = next;
    }
    if (!found) return false;
    for (; pos <= last; ++pos) {
        for (const FunctionCode& code : kFunctionCodes) {
            if (d[pos] != code.start || d[pos + code.length] != code.end) continue;
            if (code.kind == 9) return false;
            break;
        }
    }
    const BYTE plainStart[] = {0x00, 0x00, 0x01, 0x00};
    if ((d[0] == 0x0A && d[1] <= 0x0A && d[2] <= 1 && d[3] <= 0x40) || bytesAt(d, n, 0, plainStart, 4)) return false;
    return true;
}

// Dot commands at line starts, framed records and the soft spaces after high-bit letters of an
// old word processor's files.
bool testDotCommands(const BYTE* d, size_t n)
{
    if ((n > 8 && bytesAt(d, n, 0, kCompoundSignature, 8)) || n < 13 || at(d, n, 0, ".****") ||
        at(d, n, 0, ".se ttname '"))
        return false;
    static const char* const commands[] = {"PA", "HE", "H1", "FO", "F1", "OP", "HM", "MT",
                                           "RR", "RM", "LM", "MT", "PF", "CW", "TB"};
    size_t commandCount = 0, framed = 0;
    bool lineStart = true;
    for (size_t i = 0; i + 6 <= n; ++i) {
        if (d[i] == '.' && lineStart) {
            for (const char* command : commands)
                if (toupper(d[i + 1]) == command[0] && toupper(d[i + 2]) == command[1]) ++commandCount;
            if (commandCount > 3) return true;
            ++i;
        } else if (d[i] == 0x1D && n - i > 20 && d[i + 2] == 0) {
            const size_t length = d[i + 3], end = i + length + 2;
            if (end + 5 < n && d[end] == 0x1D && d[i + length] == length && ++framed >= 4) return true;
        }
        lineStart = d[i] == '\n' || d[i] == 0x8A;
    }
    size_t softSpaces = 0;
    for (size_t k = 2; k + 6 <= n; ++k) {
        const BYTE before = d[k - 1];
        if (d[k] == ' ' && (before & 0x80) && !(before >= 0xB0 && before <= 0xDF) && d[k - 2] < 0x80 &&
            d[k - 2] > 0x20 && ++softSpaces >= 100)
            return true;
    }
    return false;
}

// Bracketed codes (0xAE ... 0xAF) among text lines.
bool testBracketCodes(const BYTE* d, size_t n)
{
    size_t codes = 0, lineEnds = 0, zeros = 0;
    for (size_t i = 0; i + 11 <= n; ++i) {
        if (d[i] == 0xAE) {
            if ((d[i + 1] & 0x80) || (d[i + 2] & 0x80)) return false;
            if (d[i + 1] == 'M' && d[i + 2] == 'D' && d[i + 3] == '+') return true;
            if (memchr(d + i, 0xAF, 9)) ++codes;
            if (codes > 7 || (codes >= 4 && lineEnds >= 5)) return true;
        } else if (d[i] == '\r' && d[i + 1] == '\n') {
            if (++lineEnds >= 5 && codes >= 4) return true;
        } else if (d[i] == 0 && ++zeros > 10) {
            return false;
        }
    }
    return false;
}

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
// that it changes no earlier result. Types whose test is `never` are not recognised by content.
const DetectEntry kDetectTable[] = {
    {1792, testPaintTiff},    {769, testBmp},          {792, testBmp},         {771, testTarga},
    {770, testPcx},           {773, testGif},          {776, testScitex},      {772, testPlainTiff},
    {789, testMmIiPair},      {774, testJpeg},         {785, testCursor},      {784, testIcon},
    {775, testFfHeader},      {786, testExecutable},   {787, test18ByteHeader}, {788, test8bps},
    {791, testMacPaint},      {800, testSrcdocid},     {1289, testEpsWithBounds}, {793, testWaveTag},
    {1536, testRiffAvi},      {1542, testMdat},        {1543, testFlic},       {1551, testMpeg},
    {1552, never},            {1290, testPostScriptStart}, {1284, testFfFfHeader}, {1795, testDrawingRiff},
    {1794, testExchangeRiff}, {1793, testExchangeRiff}, {1280, testCgm},       {1282, test01FfHeader},
    {1296, testDxf},          {1541, testChart},       {1283, testPostScript}, {1301, testPostScriptStart},
    {1281, testHpgl},         {1291, testD3A8A8},      {1293, testPict},       {1287, testWordPerfectGraphic},
    {1294, testWmf},          {1300, testEmf},         {1295, testTextMetafile}, {1285, test02Records},
    {1550, never},            {1541, testChart},
    // Waves before the media test, which takes them too: a wave known by its content alone must
    // reach the wave filter, and no filter reads the media type.
    {FLT_TYPE_WAVE, testRiffWave}, {1539, testRiffMedia},
    {1299, testHgb3},         {1302, never},           {1298, never},          {1286, test17ByteHeader},
    {1303, never},
    {1538, testVoice},        {1544, testSoundResource}, {1545, testAiff},
    {1546, test8svx},         {1553, testMidi},
    {FLT_TYPE_TEXT, testPlainText},
    {2049, testWordStream},   {2050, testA5Document},  {2051, testA5Document},  {2052, testBeDocument},
    {2053, testBeDocument},   {2054, testBeDocument},  {2055, testFeDocument},  {2056, testFeDocument},
    {2057, testFeDocument},   {2058, testRtf},         {2059, testWordPerfectDocument},
    {2060, testWordPerfectDocument}, {2061, testWordPerfectDocument}, {2062, testFunctionCodes},
    {2063, testVeHeader},     {2064, testVeHeader},    {2065, test1d7dHeader},  {2066, testDotCommands},
    {2067, testDotCommands},  {2068, testDotCommands}, {2069, testDotCommands}, {2070, testDotCommands},
    {2071, testWs2000},       {2072, testBracketCodes}, {2073, testBracketCodes}, {2074, testBracketCodes},
    {2075, testBracketCodes}, {2076, testVerHeader},   {2077, testVerHeader},   {2078, testVeHeader},
    {1540, never},            {1548, testTaggedVersion}, {1549, testDebr},      {1554, testDcFeHeader},
    {1547, testHgb1},
    {FLT_TYPE_PNG, testPng},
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
