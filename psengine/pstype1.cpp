// TrueType fonts the device lacks, converted to Type 1 fonts that hold only the characters the
// job uses: the glyph outlines at size 1000 become charstrings of a PFB font built in memory,
// which is copied into the prolog (binary segments as hexadecimal) and re-encoded by name.
#include "psengine/psengine_internal.h"

#include "fonts/fontmanager.h"
#include "foundation/mem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kEexecKey = 55665;
constexpr WORD kCharstringKey = 4330;
constexpr WORD kC1 = 52845;
constexpr WORD kC2 = 22719;
// A glyph's charstring may not grow past this many bytes.
constexpr size_t kMaxCharstring = 2980;

// Adobe glyph names of the Windows code page 1252, codes 32 to 255; empty where the code page
// has no character.
const char* const kAnsiGlyphNames[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three", "four",
    "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at", "A",
    "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d",
    "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", "", "", "", "quotesinglbase", "florin", "quotedblbase",
    "ellipsis", "dagger", "daggerdbl", "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "", "", "", "",
    "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash", "tilde", "trademark",
    "scaron", "guilsinglright", "oe", "", "", "Ydieresis", "", "exclamdown", "cent", "sterling", "currency", "yen",
    "bar", "section", "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "sfthyphen",
    "registered", "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "periodcentered", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf",
    "threequarters", "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE",
    "Ccedilla", "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth",
    "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute",
    "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls", "agrave", "aacute", "acircumflex", "atilde",
    "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute",
    "icircumflex", "idieresis", "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

std::string glyphName(WORD code, bool symbol)
{
    if (symbol)
        return "c" + std::to_string(code);
    return code >= 32 && code <= 255 ? kAnsiGlyphNames[code - 32] : "";
}

// The running encryption of the Type 1 format.
struct Cipher {
    WORD r;
    explicit Cipher(WORD key) : r(key) {}
    std::string run(const std::string& plain)
    {
        std::string out(plain.size(), '\0');
        for (size_t i = 0; i < plain.size(); ++i) {
            const BYTE c = static_cast<BYTE>(static_cast<BYTE>(plain[i]) ^ (r >> 8));
            // In unsigned arithmetic: the product leaves the range of int, and the key is defined
            // modulo 2^16.
            r = static_cast<WORD>((unsigned(c) + r) * kC1 + kC2);
            out[i] = static_cast<char>(c);
        }
        return out;
    }
};

void encodeNumber(std::string* out, long v)
{
    if (v >= -107 && v <= 107) {
        *out += static_cast<char>(v + 139);
    } else if (v >= 108 && v <= 1131) {
        *out += static_cast<char>((v - 108) / 256 + 247);
        *out += static_cast<char>((v - 108) % 256);
    } else if (v >= -1131 && v <= -108) {
        *out += static_cast<char>((-v - 108) / 256 + 251);
        *out += static_cast<char>((-v - 108) % 256);
    } else {
        *out += static_cast<char>(255);
        for (int shift = 24; shift >= 0; shift -= 8)
            *out += static_cast<char>((static_cast<unsigned long>(v) >> shift) & 0xFF);
    }
}

void command(std::string* out, std::initializer_list<long> numbers, char op)
{
    for (long n : numbers)
        encodeNumber(out, n);
    *out += op;
}

// The charstring of a glyph: hsbw, then its contours relative to the current point. Empty on
// failure (an outline too long for a charstring).
bool glyphCharstring(const std::vector<POINT>& points, const std::vector<BYTE>& types, long advance,
                     std::string* out)
{
    const size_t n = points.size();
    *out = std::string("\x01\x02\x03\x04", 4);
    long sb = 0;
    if (n > 0) {
        sb = points[0].x;
        for (const POINT& p : points)
            sb = std::min<long>(sb, p.x);
    }
    command(out, {sb, advance}, 13);
    std::vector<bool> subpathEnd(n, false);
    for (size_t i = 1; i < n; ++i)
        if ((types[i] & 0xC0) == 0)
            subpathEnd[i - 1] = true;
    if (n > 0)
        subpathEnd[n - 1] = true;
    long cx = sb;
    long cy = 0;
    size_t first = 0;
    for (size_t i = 0; i < n; ++i) {
        const BYTE kind = types[i] & 0xC0;
        const long x = points[i].x;
        const long y = points[i].y;
        if (kind == 0x00) {
            first = i;
            command(out, {x - cx, y - cy}, 21);
        } else if (kind == 0x40) {
            if (subpathEnd[i] && x == points[first].x && y == points[first].y) {
                *out += static_cast<char>(9);
            } else {
                command(out, {x - cx, y - cy}, 5);
                if (subpathEnd[i])
                    *out += static_cast<char>(9);
            }
        } else if (i + 2 < n) {
            const POINT& b = points[i + 1];
            const POINT& c = points[i + 2];
            command(out, {x - cx, y - cy, long(b.x) - x, long(b.y) - y, long(c.x) - b.x, long(c.y) - b.y}, 8);
            i += 2;
            if (subpathEnd[i])
                *out += static_cast<char>(9);
        }
        cx = points[i].x;
        cy = points[i].y;
        if (out->size() > kMaxCharstring)
            return false;
    }
    *out += static_cast<char>(14);
    return true;
}

std::string charstringLine(const std::string& name, const std::string& charstring)
{
    return "/" + name + " " + std::to_string(charstring.size()) + " RD " + Cipher(kCharstringKey).run(charstring) +
           " ND\r\n";
}

void appendSegment(std::string* pfb, BYTE type, const std::string& data)
{
    const uint32_t length = static_cast<uint32_t>(data.size());
    *pfb += static_cast<char>(0x80);
    *pfb += static_cast<char>(type);
    for (int shift = 0; shift < 32; shift += 8)
        *pfb += static_cast<char>((length >> shift) & 0xFF);
    *pfb += data;
}

} // namespace

bool psType1Font(const std::string& name, FontHandle font, const std::vector<WORD>& codes, bool symbol,
                 std::string* pfb)
{
    std::string header = "%!FontType1-1.0: " + name + " 001.003\r%%Creator: Orvex PostScript Engine\r10 dict begin\r";
    header += "/FontName /" + name + " def\r/PaintType 0 def\r/FontType 1 def\r";
    header += "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\r";
    header += "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for\r";
    for (int code = 32; code <= 255; ++code) {
        const bool used = symbol || std::find(codes.begin(), codes.end(), code) != codes.end();
        const std::string glyph = glyphName(static_cast<WORD>(code), symbol);
        if (used && !glyph.empty())
            header += "dup " + std::to_string(code) + " /" + glyph + " put\r";
    }
    header += "readonly def\r/FontBBox {0 0 0 0} readonly def\rcurrentdict end\rcurrentfile eexec\r";

    std::string plain = std::string("\x11\x22\x33\x44", 4) + "dup /Private 9 dict dup begin\r";
    plain += "/RD {string currentfile exch readstring pop} executeonly def\r";
    plain += "/ND {noaccess def} executeonly def\r/NP {noaccess put} executeonly def\r";
    plain += "/BlueValues [] def\r/MinFeature {16 16} def\r/password 5839 def\r/lenIV 4 def\r/BlueFuzz 0 def\r";
    plain += "2 index /CharStrings " + std::to_string(codes.size() + 2) + " dict dup begin\r";
    int32_t space = 0;
    const uint16_t blank = 32;
    FMGetCharWidths(font, &blank, 1, &space);
    std::string empty = std::string("\x01\x02\x03\x04", 4);
    command(&empty, {0, space}, 13);
    empty += static_cast<char>(14);
    plain += charstringLine(".notdef", empty);
    plain += charstringLine(symbol ? "c32" : "space", empty);
    for (WORD code : codes) {
        const std::string glyph = glyphName(code, symbol);
        MemHandle block = 0;
        void* address = nullptr;
        int32_t width = 0;
        const uint16_t c = code;
        if (glyph.empty() || code == 32 || !FMGetCharWidths(font, &c, 1, &width) ||
            !FMGetGlyphPath(font, code, &block, &address) || !address) {
            MemFree(block);
            continue;
        }
        const DWORD size = MemSize(block);
        uint16_t count = 0;
        std::memcpy(&count, address, 2);
        if (size < 4 + static_cast<DWORD>(count) * 9) {
            MemFree(block);
            return false;
        }
        std::vector<POINT> points(count);
        std::memcpy(points.data(), static_cast<const BYTE*>(address) + 4, count * sizeof(POINT));
        const BYTE* typeBytes = static_cast<const BYTE*>(address) + 4 + count * sizeof(POINT);
        std::vector<BYTE> types(typeBytes, typeBytes + count);
        MemUnlock(block);
        MemFree(block);
        if (count == 0)
            continue;
        std::string charstring;
        if (!glyphCharstring(points, types, width, &charstring))
            return false;
        plain += charstringLine(glyph, charstring);
    }
    plain += "end\rend\rreadonly put\rnoaccess put\rdup /FontName get exch definefont pop\rmark currentfile closefile\r";
    std::string trailer;
    for (int i = 0; i < 8; ++i)
        trailer += std::string(64, '0') + "\r";
    trailer += "cleartomark\r";
    pfb->clear();
    appendSegment(pfb, 1, header);
    appendSegment(pfb, 2, Cipher(kEexecKey).run(plain));
    appendSegment(pfb, 1, trailer);
    *pfb += static_cast<char>(0x80);
    *pfb += static_cast<char>(0x03);
    return true;
}

int psDownloadFontData(PrnJob* job, const std::string& pfb, const std::string& name)
{
    // The font goes through the copier of font files, read from memory.
    std::string data = pfb;
    FILE* file = data.empty() ? nullptr : fmemopen(&data[0], data.size(), "rb");
    if (!file)
        return 0;
    const int result = PSDownloadFontFile(job, file, name.c_str());
    std::fclose(file);
    return result;
}
