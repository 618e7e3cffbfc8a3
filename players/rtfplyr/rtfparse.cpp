// The rich text player.
#include "players/rtfplyr/rtfparse.h"

#include "fonts/fontmanager.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "udx/udx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Control-word numbers.
enum Code : int32_t {
    kOpen = 123,
    kClose = 125,
    kSemicolon = 59,
    kStar = 134,
    kInfo = 12397,
    kFootnote = 26651208,
    kPict = 22760,
    kObject = 3817320,
    kFontTable = 26651708,
    kColourTable = 11545913,
    kStyleSheet = 73622042,
    kAnsi = 1502,
    kMac = 1177,
    kPc = 113,
    kPca = 1582,
    kDeff = 5925,
    kDeftab = 1162673,
    kS = 9,
    kCf = 17,
    kPar = 1577,
    kRow = 1873,
    kTab = 1961,
    kCell = 3226,
    kLine = 17348,
    kLquote = 3563226,
    kRquote = 5176698,
    kLdblquote = 46309459,
    kRdblquote = 68898067,
    kCellx = 45176,
    kTrowd = 410384,
    kRtf = 1907,
    kQc = 114, // "\qc" shares 113 with "\pc" and is moved to 114
    // Formatting.
    kB = 1,
    kI = 4,
    kScaps = 348609,
    kCaps = 2865,
    kStrike = 5250128,
    kUl = 146,
    kUld = 2046,
    kUlw = 2055,
    kUldb = 28645,
    kUlnone = 5629416,
    kUp = 148,
    kSuper = 374789,
    kDn = 35,
    kSub = 1905,
    kNosupersub = 56846309,
    kF = 3,
    kFs = 51,
    kPlain = 323855,
    kPard = 22080,
    kQj = 117,
    kQl = 118,
    kQr = 121,
    kFi = 46,
    kLi = 88,
    kRi = 130,
    kSa = 126,
    kSb = 127,
    kSl = 132,
    kTx = 152,
    kTqc = 2073,
    kTqr = 2081,
    kTqdec = 406533,
    kIntbl = 174852,
    // Tables.
    kRed = 1794,
    kGreen = 140371,
    kBlue = 4062,
    kSbasedon = 68328771,
    kSnext = 365522,
    kStyleConsumed = 401124,
    kFnil = 9666,
    kFroman = 1979607,
    kFswiss = 1990319,
    kFmodern = 26090477,
    kFscript = 27493042,
    kFdecor = 1696095,
    kFtech = 143098,
};

// Set flags of a format state.
enum : uint32_t {
    kSetFont = 1,
    kSetSize = 2,
    kSetBold = 4,
    kSetItalic = 8,
    kSetSmallCaps = 0x10,
    kSetCaps = 0x20,
    kSetStrike = 0x40,
    kSetUnderline = 0x80,
    kSetPosition = 0x200,
    kSetColour = 0x400,
};

// Attribute bits.
enum : uint32_t {
    kBold = 1,
    kItalic = 2,
    kSmallCaps = 4,
    kCapitals = 8,
    kStrikeOut = 0x10,
    kUnderlineShift = 5,
    kUnderlineMask = 7u << kUnderlineShift,
    kPositionShift = 8,
    kPositionMask = 3u << kPositionShift,
};

constexpr int32_t kDefaultSize = 42333;    // 12 points
constexpr int32_t kDefaultTab = 127000;    // half an inch
constexpr size_t kNameLength = 29;
constexpr size_t kTextChunk = 256;

int32_t saturate(double v)
{
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

int32_t twips(int32_t n)
{
    return saturate((n * 0.6944444444444444 + 0.5) * 254);
}

int32_t halfPoints(int32_t n)
{
    return saturate(n * 6.944444444444444 * 254);
}

struct TabEntry {
    int32_t kind = 0; // 0 left, 1 right, 2 centre, 3 decimal
    int32_t position = 0;
};

struct FormatState {
    int32_t styleNumber = 0, basedOn = 222, nextStyle = -1;
    std::string name;
    int32_t lineSpacing = 0, spaceBefore = 0, spaceAfter = 0;
    int32_t alignment = 0;
    int32_t leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int32_t tabCount = 0;
    TabEntry tabs[kRtfTabStops];
    uint32_t setFlags = 0;
    int32_t characterStyle = -1;
    int32_t font = 0, size = 0;
    uint32_t attributes = 0;
    int32_t lastFont = -1;
    uint32_t lastStyle = 0xFFFFFFFF;
    int32_t colour = 0;
};

struct FontEntry {
    int32_t number = 0;
    int32_t family = 0;
    std::string face;
};

struct Colour {
    BYTE red = 0, green = 0, blue = 0;
};

enum class Kind { Open, Close, Semicolon, Word, Text, End };

struct Token {
    Kind kind = Kind::End;
    int32_t code = 0;
    int32_t param = -1;
    std::string text;
};

// The bytes of the input: a file read through a buffer, or memory; a byte that cannot be read,
// a zero byte and a byte 0xFF all end it.
class Input {
public:
    Input(HANDLE file, const char* memory, size_t length) : m_file(file), m_memory(memory), m_length(length) {}

    int get()
    {
        if (m_back >= 0) {
            int c = m_back;
            m_back = -1;
            return c;
        }
        if (m_ended)
            return -1;
        int c = next();
        if (c <= 0 || c == 0xFF) {
            m_ended = true;
            return -1;
        }
        ++m_position;
        if (m_oem) {
            char in[2] = {char(c), 0}, out[2] = {0, 0};
            OemToCharBuff(in, out, 1);
            c = static_cast<unsigned char>(out[0]);
        }
        return c;
    }
    void unget(int c)
    {
        if (c >= 0)
            m_back = c;
    }
    void end() { m_ended = true; m_back = -1; }
    void setOem(bool oem) { m_oem = oem; }
    int64_t position() const { return m_position; }

private:
    int next()
    {
        if (m_memory)
            return m_used < m_length ? static_cast<unsigned char>(m_memory[m_used++]) : -1;
        if (m_used == m_filled) {
            DWORD got = 0;
            if (!ReadFile(m_file, m_buffer, sizeof m_buffer, &got, nullptr) || got == 0)
                return -1;
            m_filled = got;
            m_used = 0;
        }
        return m_buffer[m_used++];
    }

    HANDLE m_file;
    const char* m_memory;
    size_t m_length;
    BYTE m_buffer[4096];
    size_t m_used = 0, m_filled = 0;
    int m_back = -1;
    bool m_ended = false;
    bool m_oem = false;
    int64_t m_position = 0;
};

bool isLetter(int c)
{
    return c >= 0 && c < 256 && std::isalpha(c);
}

// The number of a word from its letters (the backslash not included): at most seven count.
int32_t codeOfLetters(const std::string& letters)
{
    int32_t code = 0;
    for (size_t i = 0; i < letters.size() && i < 7; ++i)
        code = code * 14 + (static_cast<unsigned char>(letters[i]) - 96) / 2;
    return code == kPc && letters == "qc" ? kQc : code;
}

Token readToken(Input& in)
{
    Token t;
    int c = in.get();
    while (c == '\r' || c == '\n')
        c = in.get();
    if (c < 0)
        return t;
    switch (c) {
    case '{': t.kind = Kind::Open; t.code = kOpen; return t;
    case '}': t.kind = Kind::Close; t.code = kClose; return t;
    case ';': t.kind = Kind::Semicolon; t.code = kSemicolon; t.text = ";"; return t;
    case '\\': break;
    default:
        t.kind = Kind::Text;
        while (c >= 0 && c != '{' && c != '}' && c != '\\' && c != ';' && t.text.size() < kTextChunk) {
            if (c != '\r' && c != '\n')
                t.text += char(c);
            c = in.get();
        }
        in.unget(c);
        return t;
    }
    c = in.get();
    if (isLetter(c)) {
        std::string letters;
        while (isLetter(c)) {
            if (letters.size() < 32)
                letters += char(c);
            c = in.get();
        }
        t.kind = Kind::Word;
        t.code = codeOfLetters(letters);
        bool negative = c == '-';
        if (negative)
            c = in.get();
        if (c >= '0' && c <= '9') {
            int64_t value = 0;
            while (c >= '0' && c <= '9') {
                value = std::min<int64_t>(value * 10 + (c - '0'), int64_t(INT32_MAX) + 1);
                c = in.get();
            }
            t.param = int32_t(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
        } else if (negative) {
            in.unget(c);
            c = '-';
        }
        if (c != ' ')
            in.unget(c);
        return t;
    }
    t.kind = Kind::Text;
    switch (c) {
    case '\\': case '{': case '}': t.text = char(c); return t;
    case '-': t.text = char(27); return t;
    case '_': t.text = char(26); return t;
    case '~': t.text = char(202); return t;
    case '\'': {
        // Two hexadecimal digits give a byte; without a digit the escape gives nothing.
        int hex = 0, digits = 0;
        for (; digits < 2; ++digits) {
            int d = in.get();
            if (d < 0 || !std::isxdigit(d)) {
                in.unget(d);
                break;
            }
            hex = hex * 16 + (std::isdigit(d) ? d - '0' : std::tolower(d) - 'a' + 10);
        }
        if (digits)
            t.text = char(hex);
        return t;
    }
    default:
        if (c < 0)
            return Token{};
        t.kind = Kind::Word;
        t.code = 92 + static_cast<signed char>(c);
        return t;
    }
}

class Session {
public:
    Session(Input& in, WUdxHead* pipeline, RtfProgressProc progress, int64_t length)
        : m_in(in), m_pipeline(pipeline), m_progress(progress), m_length(length)
    {
        m_states.push_back(freshState());
        std::memset(&m_textFill, 0, sizeof m_textFill);
        m_textFill.header.type = FillTypeUniform;
        m_textFill.color.model = ClrModelRGB;
        PSOptionsInit(&m_textFill.psOptions);
    }

    int play();

private:
    FormatState& top() { return m_states.back(); }
    FormatState freshState() const
    {
        FormatState s;
        paragraphReset(s);
        characterReset(s);
        return s;
    }
    void paragraphReset(FormatState& s) const
    {
        s.tabCount = 0;
        s.lineSpacing = s.spaceBefore = s.spaceAfter = 0;
        s.alignment = 0;
        s.leftIndent = s.rightIndent = s.firstIndent = 0;
        for (int i = 0; i < kRtfTabStops; ++i)
            s.tabs[i] = TabEntry{0, saturate(double(i + 1) * m_defaultTab)};
    }
    void characterReset(FormatState& s) const
    {
        s.setFlags = 0;
        s.font = m_defaultFont;
        s.size = kDefaultSize;
        s.attributes = 0;
        s.colour = 0;
    }

    bool formatting(const Token& t, FormatState& s);
    void addStop(FormatState& s, int32_t position);
    void applyStyle(int32_t number);
    int skipGroup();
    int fontTable();
    int colourTable();
    int styleSheet();
    bool reportProgress();

    int beginParagraph();
    int endParagraph();
    int addText(const std::string& text);
    int emitCharacterStyle(FormatState& s);
    void resolveFont(const FormatState& s, int32_t* font, uint32_t* style);
    int32_t lineHeight(int32_t font, uint32_t style, int32_t size);

    Input& m_in;
    WUdxHead* m_pipeline;
    RtfProgressProc m_progress;
    int64_t m_length;
    int32_t m_defaultFont = 0;
    int32_t m_defaultTab = kDefaultTab;
    std::vector<FontEntry> m_fonts;
    std::vector<Colour> m_colours;
    std::vector<FormatState> m_sheet;
    std::vector<FormatState> m_states;
    int m_depth = 0;
    bool m_paragraphOpen = false;
    bool m_paragraphEmpty = true;
    bool m_inTable = false;
    int32_t m_nextStyle = 0;
    FillUniform m_textFill;
};

bool Session::reportProgress()
{
    if (!m_progress)
        return true;
    int32_t values[2] = {m_length > 0 ? int32_t(std::min<int64_t>(m_in.position() * 90 / m_length, 90)) : 0,
                         int32_t(std::min<int64_t>(m_in.position(), INT32_MAX))};
    return m_progress(kRtfProgressMessage, values) != 0;
}

// A formatting word acts on the state; false when the token is none.
bool Session::formatting(const Token& t, FormatState& s)
{
    if (t.kind != Kind::Word)
        return false;
    int32_t p = t.param;
    auto attribute = [&](uint32_t bit, uint32_t flag) {
        s.attributes = p != 0 ? s.attributes | bit : s.attributes & ~bit;
        s.setFlags |= flag;
    };
    auto underline = [&](uint32_t kind) {
        s.attributes = (s.attributes & ~kUnderlineMask) | (p == 0 ? 0 : kind << kUnderlineShift);
        s.setFlags |= kSetUnderline;
    };
    auto position = [&](uint32_t value) {
        s.attributes = (s.attributes & ~kPositionMask) | value << kPositionShift;
        s.setFlags |= kSetPosition;
    };
    switch (t.code) {
    case kB: attribute(kBold, kSetBold); break;
    case kI: attribute(kItalic, kSetItalic); break;
    case kScaps: attribute(kSmallCaps, kSetSmallCaps); break;
    case kCaps: attribute(kCapitals, kSetCaps); break;
    case kStrike: attribute(kStrikeOut, kSetStrike); break;
    case kUl:
    case kUld: underline(1); break;
    case kUlw: underline(2); break;
    case kUldb: underline(5); break;
    case kUlnone:
        p = 0;
        underline(0);
        break;
    case kUp:
    case kSuper: position(1); break;
    case kDn:
    case kSub: position(2); break;
    case kNosupersub: position(0); break;
    case kF:
        s.font = p;
        s.setFlags |= kSetFont;
        break;
    case kFs:
        s.size = halfPoints(p);
        s.setFlags |= kSetSize;
        break;
    case kPlain: characterReset(s); break;
    case kPard:
        if (!m_inTable)
            paragraphReset(s);
        break;
    case kQc:
    case kQj:
    case kQl:
    case kQr:
        if (!m_inTable)
            s.alignment = t.code == kQc ? 2 : t.code == kQj ? 4 : t.code == kQl ? 1 : 3;
        break;
    case kFi: s.firstIndent = twips(p); break;
    case kLi: s.leftIndent = twips(p); break;
    case kRi: s.rightIndent = twips(p); break;
    case kSa: s.spaceAfter = twips(p); break;
    case kSb: s.spaceBefore = twips(p); break;
    case kSl: s.lineSpacing = twips(p); break;
    case kTx: addStop(s, twips(p)); break;
    case kTqc:
    case kTqr:
    case kTqdec:
        if (s.tabCount < kRtfTabStops)
            s.tabs[s.tabCount].kind = t.code == kTqc ? 2 : t.code == kTqr ? 1 : 3;
        break;
    case kIntbl: m_inTable = true; break;
    case 494:
    case 495:
    case 498: break;
    default: return false;
    }
    s.characterStyle = -1;
    return true;
}

// Stop n (the count) at the position; the default stops after it follow from there.
void Session::addStop(FormatState& s, int32_t position)
{
    if (s.tabCount >= kRtfTabStops)
        return;
    int n = s.tabCount;
    s.tabs[n].position = position;
    for (int i = n + 1; i < kRtfTabStops; ++i)
        s.tabs[i].position = saturate(double(position) + double(i - n) * m_defaultTab);
    ++s.tabCount;
    if (s.tabCount < kRtfTabStops)
        s.tabs[s.tabCount].kind = 0;
}

void Session::applyStyle(int32_t number)
{
    auto found = std::find_if(m_sheet.begin(), m_sheet.end(), [&](const FormatState& s) { return s.styleNumber == number; });
    if (found == m_sheet.end())
        return;
    const FormatState& style = *found;
    FormatState& s = top();
    s.name = style.name;
    s.styleNumber = style.styleNumber;
    s.basedOn = style.basedOn;
    s.nextStyle = style.nextStyle;
    s.leftIndent = style.leftIndent;
    s.rightIndent = style.rightIndent;
    s.firstIndent = style.firstIndent;
    s.lineSpacing = style.lineSpacing;
    s.spaceBefore = style.spaceBefore;
    s.spaceAfter = style.spaceAfter;
    s.alignment = style.alignment;
    s.tabCount = style.tabCount;
    std::copy(style.tabs, style.tabs + kRtfTabStops, s.tabs);
    s.characterStyle = -1; // the formatting changed: described afresh
    if (style.setFlags & kSetFont)
        s.font = style.font;
    if (style.setFlags & kSetSize)
        s.size = style.size;
    const uint32_t bits[][2] = {{kSetBold, kBold}, {kSetItalic, kItalic}, {kSetSmallCaps, kSmallCaps},
                                {kSetCaps, kCapitals}, {kSetStrike, kStrikeOut}, {kSetUnderline, kUnderlineMask},
                                {kSetPosition, kPositionMask}};
    for (const auto& b : bits)
        if (style.setFlags & b[0])
            s.attributes = (s.attributes & ~b[1]) | (style.attributes & b[1]);
    if (style.setFlags & kSetColour)
        s.colour = style.colour;
    s.setFlags |= style.setFlags;
}

// Reads to the closing brace of the group whose opening brace was read; its contents are
// dropped. The end of the input ends it too.
int Session::skipGroup()
{
    int level = 1;
    while (level > 0) {
        Token t = readToken(m_in);
        if (t.kind == Kind::End)
            return kRtfOk;
        level += t.kind == Kind::Open ? 1 : t.kind == Kind::Close ? -1 : 0;
    }
    return kRtfOk;
}

int Session::fontTable()
{
    FontEntry entry;
    for (;;) {
        Token t = readToken(m_in);
        if (t.kind == Kind::End || t.kind == Kind::Close)
            break;
        if (t.kind != Kind::Open)
            continue; // fonts not in their own braces are not recorded
        entry = FontEntry();
        bool whole = true;
        for (;;) {
            Token u = readToken(m_in);
            if (u.kind == Kind::End) {
                whole = false;
                break;
            }
            if (u.kind == Kind::Close)
                break;
            if (u.kind == Kind::Open || (u.kind == Kind::Word && u.code == kStar)) {
                skipGroup();
                if (u.kind == Kind::Word) {
                    whole = false; // an ignorable entry: its group is over
                    break;
                }
                continue;
            }
            if (u.kind == Kind::Word) {
                if (u.code == kF)
                    entry.number = u.param;
                else if (u.code == kFnil || u.code == kFroman || u.code == kFswiss || u.code == kFmodern ||
                         u.code == kFscript || u.code == kFdecor || u.code == kFtech)
                    entry.family = u.code;
            } else if (u.kind == Kind::Text && entry.face.size() < kNameLength) {
                entry.face += u.text.substr(0, kNameLength - entry.face.size());
            }
        }
        if (!whole)
            continue;
        if (entry.face == "Times Roman")
            entry.face = "Times New Roman";
        if (m_fonts.size() >= size_t(kRtfMaxTableEntries))
            return kRtfStopped;
        m_fonts.push_back(entry);
    }
    top().font = m_defaultFont;
    return kRtfOk;
}

int Session::colourTable()
{
    Colour colour;
    for (;;) {
        Token t = readToken(m_in);
        if (t.kind == Kind::End || t.kind == Kind::Close)
            return kRtfOk;
        if (t.kind == Kind::Open)
            skipGroup();
        else if (t.kind == Kind::Word && t.code == kRed)
            colour.red = BYTE(t.param);
        else if (t.kind == Kind::Word && t.code == kGreen)
            colour.green = BYTE(t.param);
        else if (t.kind == Kind::Word && t.code == kBlue)
            colour.blue = BYTE(t.param);
        else if (t.kind == Kind::Semicolon) {
            if (m_colours.size() >= size_t(kRtfMaxTableEntries))
                return kRtfStopped;
            m_colours.push_back(colour);
            colour = Colour();
        }
    }
}

int Session::styleSheet()
{
    FormatState entry = freshState();
    int level = 1;
    while (level > 0) {
        Token t = readToken(m_in);
        switch (t.kind) {
        case Kind::End: return kRtfOk;
        case Kind::Open: ++level; break;
        case Kind::Close: --level; break;
        case Kind::Semicolon:
            if (m_sheet.size() >= size_t(kRtfMaxTableEntries))
                return kRtfStopped;
            m_sheet.push_back(entry);
            entry = freshState();
            break;
        case Kind::Text:
            if (entry.name.size() < kNameLength)
                entry.name += t.text.substr(0, kNameLength - entry.name.size());
            break;
        case Kind::Word:
            if (t.code == kStar) {
                skipGroup();
                --level;
            } else if (t.code == kS) {
                entry.styleNumber = t.param;
            } else if (t.code == kSbasedon) {
                entry.basedOn = t.param;
            } else if (t.code == kSnext) {
                entry.nextStyle = t.param;
            } else if (t.code == kCf) {
                entry.colour = t.param;
                entry.setFlags |= kSetColour;
            } else if (t.code != kStyleConsumed) {
                formatting(t, entry);
            }
            break;
        }
    }
    return kRtfOk;
}

// The font table entry of the state's font (the default font's entry when it has none) to a
// font manager number, and the style word of the state's attributes.
void Session::resolveFont(const FormatState& s, int32_t* font, uint32_t* style)
{
    auto entryOf = [&](int32_t number) {
        return std::find_if(m_fonts.begin(), m_fonts.end(), [&](const FontEntry& e) { return e.number == number; });
    };
    auto entry = entryOf(s.font);
    if (entry == m_fonts.end())
        entry = entryOf(m_defaultFont);
    bool bold = s.attributes & kBold, italic = s.attributes & kItalic;
    uint32_t word = bold && italic ? 8192 : bold ? 4096 : italic ? 128 : 64;
    word |= ((s.attributes & kUnderlineMask) >> kUnderlineShift) << 18;
    if (s.attributes & kStrikeOut)
        word |= kFMStrikeOutSingle;
    if (s.setFlags & kSetPosition)
        word |= ((s.attributes & kPositionMask) >> kPositionShift) << 27;
    // The font manager maps a face this machine lacks (rules, PANOSE likeness, the default font).
    FontNumber number = -1;
    uint32_t resolved = word;
    if (entry == m_fonts.end() || !FMResolveFontName(entry->face.c_str(), word, nullptr, &number, &resolved, nullptr)) {
        FMGetDefaultFont(&number, nullptr);
        resolved = word;
    }
    *font = number;
    *style = resolved;
}

int Session::emitCharacterStyle(FormatState& s)
{
    RtfCharacterStyle record{};
    int32_t font = 0;
    uint32_t style = 0;
    resolveFont(s, &font, &style);
    if (font != s.lastFont)
        record.flags |= kRtfCharFont;
    if (style != s.lastStyle)
        record.flags |= kRtfCharStyle;
    s.lastFont = font;
    s.lastStyle = style;
    record.font = font;
    record.style = style;
    record.size = s.attributes & kSmallCaps ? saturate(std::round(s.size * 80.0 / 100)) : s.size;
    if (s.setFlags & (kSetSize | kSetSmallCaps))
        record.flags |= kRtfCharSize;
    if (s.setFlags & kSetColour) {
        record.flags |= kRtfCharColour;
        Colour c;
        if (s.colour >= 0 && size_t(s.colour) < m_colours.size())
            c = m_colours[size_t(s.colour)];
        m_textFill.color.comp[0] = c.blue;
        m_textFill.color.comp[1] = c.green;
        m_textFill.color.comp[2] = c.red;
        record.fill = &m_textFill.header;
    }
    if (UdxSetCharacterStyle(m_pipeline, &record) != UdxOk)
        return kRtfStopped;
    s.characterStyle = m_nextStyle++;
    return kRtfOk;
}

// The line height of a font: the top and bottom of the box of a space.
int32_t Session::lineHeight(int32_t font, uint32_t style, int32_t size)
{
    FontHandle handle = FMOpenFont(nullptr, font, style, size, nullptr, 0, 0);
    if (!handle)
        return size;
    const uint16_t space = ' ';
    FMCharBox box{};
    int64_t height = FMGetCharBoxes(handle, &space, 1, &box) ? int64_t(box.ascent) + box.descent : size;
    FMCloseFont(handle);
    return height > 0 ? int32_t(std::min<int64_t>(height, INT32_MAX)) : size;
}

int Session::beginParagraph()
{
    const FormatState& s = m_states.front();
    auto record = std::make_unique<RtfParagraphStyle>();
    std::memset(record.get(), 0, sizeof *record);
    int32_t* f = record->fields;
    record->fill = &m_textFill.header;
    int32_t font = 0;
    uint32_t style = 0;
    resolveFont(s, &font, &style);
    f[kRtfParaFont] = font;
    f[kRtfParaSize] = s.size;
    f[kRtfParaStyle] = int32_t(style);
    f[kRtfParaAlignment] = s.alignment;
    f[16] = 1000000;
    f[20] = 2000000;
    f[21] = 600000;
    f[22] = 3000000;
    int32_t spacing = 1000000, mode = 0;
    double before = s.spaceBefore, after = s.spaceAfter;
    if (s.lineSpacing < 0) {
        mode = 1;
        spacing = s.lineSpacing == INT32_MIN ? INT32_MAX : -s.lineSpacing;
    } else if (s.lineSpacing > 0) {
        mode = 1;
        spacing = std::max(s.lineSpacing, lineHeight(font, style, s.size));
    }
    if (mode == 1) {
        before += spacing;
    } else {
        double height = lineHeight(font, style, s.size);
        auto millionths = [&](double v) { return std::round(v * 1000000.0 / height); };
        before = millionths(before) + spacing;
        after = millionths(after);
    }
    f[kRtfParaLineSpacing] = spacing;
    f[kRtfParaSpaceBefore] = saturate(before);
    f[kRtfParaSpaceAfter] = saturate(after);
    f[kRtfParaSpacingMode] = mode;
    static const int32_t rules[12][3] = {{0, -90909, 45455}, {0, -90909, 90909}, {0, -90909, 45455},
                                         {0, -181819, 45455}, {0, 845455, 45455}, {0, 868182, 90909},
                                         {0, 800000, 45455}, {0, 890910, 45455}, {0, 333333, 45455},
                                         {0, 356060, 90909}, {0, 378788, 45455}, {0, 287878, 45455}};
    for (int i = 0; i < 12; ++i)
        std::copy(rules[i], rules[i] + 3, f + 24 + 3 * i);
    f[kRtfParaTabCount] = std::max(s.tabCount, kRtfTabStops);
    for (int i = 0; i < kRtfTabStops; ++i) {
        f[kRtfParaTabCount + 1 + 3 * i] = s.tabs[i].kind;
        f[kRtfParaTabCount + 2 + 3 * i] = s.tabs[i].position;
    }
    int64_t outdent = std::min<int64_t>(s.leftIndent, int64_t(s.leftIndent) + s.firstIndent);
    if (outdent > 0)
        outdent = 0;
    int64_t left = s.leftIndent - outdent;
    f[kRtfParaOutdent] = int32_t(std::max<int64_t>(outdent, INT32_MIN));
    f[kRtfParaRightIndent] = s.rightIndent;
    f[kRtfParaLeftIndent] = int32_t(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    f[kRtfParaFirstLine] = int32_t(std::clamp<int64_t>(left + s.firstIndent, INT32_MIN, INT32_MAX));
    f[276] = 6;
    f[277] = 3;
    f[278] = 2;
    f[279] = 127000;
    if (UdxBeginParagraph(m_pipeline, record.get()) != UdxOk)
        return kRtfStopped;
    m_paragraphOpen = true;
    m_paragraphEmpty = true;
    for (size_t i = 1; i < m_states.size(); ++i)
        if (emitCharacterStyle(m_states[i]) != kRtfOk)
            return kRtfStopped;
    return kRtfOk;
}

int Session::addText(const std::string& text)
{
    if (text.empty())
        return kRtfOk;
    if (!m_paragraphOpen && beginParagraph() != kRtfOk)
        return kRtfStopped;
    FormatState& s = top();
    if (s.characterStyle < 0 && emitCharacterStyle(s) != kRtfOk)
        return kRtfStopped;
    std::string bytes = text;
    if (s.attributes & (kCapitals | kSmallCaps))
        CharUpperBuff(bytes.data(), DWORD(bytes.size()));
    std::vector<WORD> characters;
    for (char c : bytes)
        characters.push_back(WORD(static_cast<unsigned char>(c)));
    std::vector<int32_t> styles(characters.size(), s.characterStyle);
    if (UdxAddCharacters(m_pipeline, int(characters.size()), characters.data(), styles.data()) != UdxOk)
        return kRtfStopped;
    m_paragraphEmpty = false;
    return kRtfOk;
}

int Session::endParagraph()
{
    if (!m_paragraphOpen && beginParagraph() != kRtfOk)
        return kRtfStopped;
    if (m_paragraphEmpty && addText(std::string(1, '\r')) != kRtfOk)
        return kRtfStopped;
    if (UdxEndParagraph(m_pipeline) != UdxOk)
        return kRtfStopped;
    m_paragraphOpen = false;
    // Every state, the bottom one too, describes itself afresh in the next paragraph.
    for (FormatState& s : m_states)
        s.characterStyle = -1;
    m_nextStyle = 0;
    return kRtfOk;
}

int Session::play()
{
    Token first = readToken(m_in);
    Token second = first.kind == Kind::Open ? readToken(m_in) : Token{};
    if (second.kind != Kind::Word || second.code != kRtf)
        return kRtfNotRtf;
    if (UdxBeginTextDefinition(m_pipeline, nullptr) != UdxOk)
        return kRtfRefused;
    m_depth = 1;
    int result = kRtfOk;
    while (result == kRtfOk) {
        Token t = readToken(m_in);
        if (t.kind == Kind::End)
            break;
        if (!reportProgress()) {
            m_in.end();
            break;
        }
        if (formatting(t, top()))
            continue;
        if (t.kind == Kind::Open) {
            if (m_depth >= kRtfMaxDepth) {
                result = kRtfStopped;
                break;
            }
            ++m_depth;
            m_states.push_back(top());
            top().characterStyle = -1;
            continue;
        }
        if (t.kind == Kind::Close) {
            if (--m_depth == 0)
                break;
            if (m_states.size() > 1)
                m_states.pop_back();
            continue;
        }
        if (t.kind == Kind::Text || t.kind == Kind::Semicolon) {
            result = addText(t.text);
            continue;
        }
        // A control word; unknown ones are ignored.
        auto popForGroup = [&]() {
            if (m_states.size() > 1)
                m_states.pop_back();
        };
        switch (t.code) {
        case kStar:
        case kInfo:
        case kFootnote:
        case kPict:
        case kObject:
            popForGroup();
            result = skipGroup();
            if (--m_depth == 0)
                m_in.end();
            break;
        case kFontTable:
        case kColourTable:
        case kStyleSheet:
            popForGroup();
            result = t.code == kFontTable ? fontTable() : t.code == kColourTable ? colourTable() : styleSheet();
            if (--m_depth == 0)
                m_in.end();
            break;
        case kAnsi:
        case kMac:
        case kPc:
        case kPca: m_in.setOem(t.code != kAnsi); break;
        case kDeff: m_defaultFont = t.param; break;
        case kDeftab: m_defaultTab = twips(t.param); break;
        case kS: applyStyle(t.param); break;
        case kCf:
            top().colour = t.param;
            top().setFlags |= kSetColour;
            top().characterStyle = -1;
            break;
        case kPar: result = endParagraph(); break;
        case kRow:
            if (m_paragraphOpen)
                result = endParagraph();
            if (result == kRtfOk)
                result = beginParagraph();
            break;
        case kTab:
        case kCell: result = addText("\t"); break;
        case kLine: result = addText("\r"); break;
        case kLquote:
        case kRquote: result = addText("'"); break;
        case kLdblquote:
        case kRdblquote: result = addText("\""); break;
        case kCellx: addStop(top(), twips(t.param)); break;
        case kTrowd: m_inTable = true; break;
        default: break;
        }
    }
    if (result == kRtfOk && m_paragraphOpen)
        result = endParagraph();
    UdxEndTextDefinition(m_pipeline);
    if (result == kRtfOk && m_progress) {
        int32_t done[2] = {100, int32_t(std::min<int64_t>(m_in.position(), INT32_MAX))};
        m_progress(kRtfProgressMessage, done);
    }
    return result;
}

int playInput(Input& in, WUdxHead* pipeline, RtfProgressProc progress, int64_t length)
{
    std::unique_ptr<Session> session(new (std::nothrow) Session(in, pipeline, progress, length));
    if (!session)
        return kRtfNoMemory;
    return session->play();
}

} // namespace

int32_t RtfWordCode(const char* word)
{
    if (!word || word[0] != '\\')
        return 0;
    if (isLetter(static_cast<unsigned char>(word[1]))) {
        std::string letters;
        for (const char* p = word + 1; isLetter(static_cast<unsigned char>(*p)); ++p)
            letters += *p;
        return codeOfLetters(letters);
    }
    return 92 + static_cast<signed char>(word[1]);
}

int RtfPlay(HANDLE file, WUdxHead* pipeline, RtfProgressProc progress)
{
    if (!file || file == INVALID_HANDLE_VALUE)
        return kRtfNotRtf;
    int64_t length = 0;
    if (progress) {
        // The part of the file still to read, for the percentages.
        DWORD start = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
        DWORD size = GetFileSize(file, nullptr);
        if (start != INVALID_SET_FILE_POINTER && size != INVALID_FILE_SIZE && size > start)
            length = size - start;
    }
    auto in = std::make_unique<Input>(file, nullptr, 0);
    return playInput(*in, pipeline, progress, length);
}

int RtfPlayMemory(const char* text, size_t length, WUdxHead* pipeline, RtfProgressProc progress)
{
    if (!text)
        return kRtfNotRtf;
    auto in = std::make_unique<Input>(nullptr, text, length);
    return playInput(*in, pipeline, progress, int64_t(length));
}

int UdxPlayRtfFile(WUdxHead* pipeline, HANDLE file, RtfProgressProc progress)
{
    return RtfPlay(file, pipeline, progress);
}

int UdxPlayRtfText(WUdxHead* pipeline, HGLOBAL text, RtfProgressProc progress)
{
    size_t size = text ? GlobalSize(text) : 0;
    if (size == 0)
        return 0;
    const char* bytes = static_cast<const char*>(GlobalLock(text));
    if (!bytes)
        return 0;
    // Played straight from the block, no further than its size.
    RtfPlayMemory(bytes, size, pipeline, progress);
    GlobalUnlock(text);
    return 0;
}
