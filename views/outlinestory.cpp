#include "views/outlinestory.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "views/rendercontext.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// Fonts are measured at 100 pixels an inch: one measured pixel is 2540 world units.
constexpr LONG kMeasureUnit = 2540;
// Titles after the first stand a quarter of their font height below the text before them.
constexpr LONG kTitleGapDivisor = 4;
// The tallest font the outline measures and paints in: 20 inches (a stored text may ask more).
constexpr LONG kMaxFontHeight = 5080000;

bool isWordByte(char ch)
{
    return ch != ' ' && ch != '\t';
}

// The outline's own fonts (OutlineFontOf) for a character without a look of its own.
constexpr int kTitleKind = 0;
constexpr int kBodyKind = 1;
constexpr int kPlainKind = 2;
// A bullet's text stands this far beyond the bullet.
constexpr LONG kBulletGap = 63500;

HFONT makeFont(const std::string& face, int weight, BYTE faces, int pixelHeight)
{
    return CreateFont(-std::max(1, pixelHeight), 0, 0, 0, weight, (faces & OutlineFaceItalic) != 0,
                      (faces & OutlineFaceUnderline) != 0, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

} // namespace

OutlineFontSpec OutlineFontOf(int kind)
{
    // Points to world units: 254000 / 72 a point.
    switch (kind) {
    case 0:
        return {"Arial", FW_BOLD, 127000};   // 36 points
    case 1:
        return {"Arial", FW_NORMAL, 84667};  // 24 points
    default:
        return {"Arial", FW_NORMAL, 49389};  // 14 points
    }
}

bool operator==(const OutlineCharFormat& a, const OutlineCharFormat& b)
{
    return a.face == b.face && a.height == b.height && a.colour == b.colour && a.faces == b.faces;
}

bool COutlineStory::FontKey::operator<(const FontKey& other) const
{
    return std::tie(face, height, weight, faces) < std::tie(other.face, other.height, other.weight, other.faces);
}

COutlineStory::COutlineStory()
{
    Reset();
}

void COutlineStory::Reset()
{
    m_paras.assign(1, Para{});
    m_formats.assign(1, OutlineCharFormat{});
    m_caret = m_anchor = OutlinePos{};
    m_bFresh = TRUE;
    changed();
}

CString COutlineStory::Text(LONG para) const
{
    return para >= 0 && para < ParagraphCount() ? m_paras[para].text : CString();
}

LONG COutlineStory::Length(LONG para) const
{
    return para >= 0 && para < ParagraphCount() ? m_paras[para].text.GetLength() : -1;
}

LONG COutlineStory::Level(LONG para) const
{
    return para >= 0 && para < ParagraphCount() ? m_paras[para].level : kOutlineTitleLevel;
}

void COutlineStory::SetLevel(LONG para, LONG level)
{
    if (para < 0 || para >= ParagraphCount())
        return;
    level = std::clamp<LONG>(level, kOutlineTitleLevel, kOutlineMaxLevel);
    if (m_paras[para].level == kOutlineTitleLevel && level != kOutlineTitleLevel)
        m_paras[para].data = nullptr;
    // Titles have no bullets.
    if (level == kOutlineTitleLevel)
        m_paras[para].bullet = 0;
    m_paras[para].level = level;
    changed();
}

void* COutlineStory::Data(LONG para) const
{
    return para >= 0 && para < ParagraphCount() ? m_paras[para].data : nullptr;
}

void COutlineStory::SetData(LONG para, void* pData)
{
    if (para >= 0 && para < ParagraphCount())
        m_paras[para].data = pData;
}

WORD COutlineStory::intern(const OutlineCharFormat& format)
{
    const auto found = std::find(m_formats.begin(), m_formats.end(), format);
    if (found != m_formats.end())
        return static_cast<WORD>(found - m_formats.begin());
    // A story holds few looks; past the index range new ones show in the outline's own font.
    if (m_formats.size() > 0xFFFF)
        return 0;
    m_formats.push_back(format);
    return static_cast<WORD>(m_formats.size() - 1);
}

COutlineStory::Para COutlineStory::makePara(const CString& text, LONG level, void* pData, const OutlineLook& look)
{
    Para para{text, std::clamp<LONG>(level, kOutlineTitleLevel, kOutlineMaxLevel), pData, {}, 0, 0, 0};
    para.formats.assign(static_cast<size_t>(text.GetLength()), 0);
    for (const OutlineRun& run : look.runs) {
        const LONG end = std::min<LONG>(run.end, text.GetLength());
        if (run.start < 0 || run.start >= end)
            continue;
        std::fill(para.formats.begin() + run.start, para.formats.begin() + end, intern(run.format));
    }
    para.bullet = look.bullet.ch;
    para.bulletFormat = look.bullet.ch ? intern(look.bullet.format) : 0;
    para.emptyFormat = intern(look.empty);
    return para;
}

BYTE COutlineStory::Face(LONG para, LONG offset) const
{
    return Format(para, offset).faces;
}

OutlineCharFormat COutlineStory::Format(LONG para, LONG offset) const
{
    if (para < 0 || para >= ParagraphCount() || offset < 0 || offset >= Length(para))
        return OutlineCharFormat{};
    return m_formats[m_paras[para].formats[static_cast<size_t>(offset)]];
}

OutlineBullet COutlineStory::Bullet(LONG para) const
{
    if (para < 0 || para >= ParagraphCount() || !m_paras[para].bullet)
        return OutlineBullet{};
    return OutlineBullet{m_paras[para].bullet, m_formats[m_paras[para].bulletFormat]};
}

void COutlineStory::SetLook(LONG para, const OutlineLook& look)
{
    if (para < 0 || para >= ParagraphCount())
        return;
    Para& target = m_paras[para];
    const Para made = makePara(target.text, target.level, target.data, look);
    target.formats = made.formats;
    target.bullet = made.bullet;
    target.bulletFormat = made.bulletFormat;
    target.emptyFormat = made.emptyFormat;
    changed();
}

void COutlineStory::AppendParagraph(const CString& text, LONG level, void* pData, const OutlineLook& look)
{
    const Para para = makePara(text, level, pData, look);
    if (m_bFresh)
        m_paras.assign(1, para);
    else
        m_paras.push_back(para);
    m_bFresh = FALSE;
    changed();
}

void COutlineStory::MoveParagraph(LONG from, LONG to)
{
    const LONG count = ParagraphCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    auto follow = [&](OutlinePos& pos) {
        if (pos.para == from)
            pos.para = to;
        else if (from < to && pos.para > from && pos.para <= to)
            --pos.para;
        else if (to < from && pos.para >= to && pos.para < from)
            ++pos.para;
    };
    Para moved = m_paras[from];
    m_paras.erase(m_paras.begin() + from);
    m_paras.insert(m_paras.begin() + to, moved);
    follow(m_caret);
    follow(m_anchor);
    changed();
}

// ---------------------------------------------------------------------------------------------
// Caret and selection

void COutlineStory::InsertParagraph(LONG at, const CString& text, LONG level, void* pData)
{
    at = std::clamp<LONG>(at, 0, ParagraphCount());
    m_paras.insert(m_paras.begin() + at, makePara(text, level, pData, {}));
    for (OutlinePos* pPos : {&m_caret, &m_anchor})
        if (pPos->para >= at)
            ++pPos->para;
    m_bFresh = FALSE;
    changed();
}

OutlinePos COutlineStory::clamp(OutlinePos pos) const
{
    pos.para = std::clamp<LONG>(pos.para, 0, ParagraphCount() - 1);
    pos.offset = std::clamp<LONG>(pos.offset, 0, Length(pos.para));
    return pos;
}

void COutlineStory::GetSelection(OutlinePos* pStart, OutlinePos* pEnd) const
{
    *pStart = std::min(m_caret, m_anchor);
    *pEnd = std::max(m_caret, m_anchor);
}

void COutlineStory::SetCaret(LONG para, LONG offset)
{
    m_caret = m_anchor = clamp(OutlinePos{para, offset});
}

void COutlineStory::ExtendTo(LONG para, LONG offset)
{
    m_caret = clamp(OutlinePos{para, offset});
}

void COutlineStory::SetSelection(OutlinePos anchor, OutlinePos caret)
{
    m_anchor = clamp(anchor);
    m_caret = clamp(caret);
}

void COutlineStory::WordBounds(LONG para, LONG offset, LONG* pStart, LONG* pEnd) const
{
    const CString text = Text(para);
    const LONG length = text.GetLength();
    LONG start = std::clamp<LONG>(offset, 0, length);
    LONG end = start;
    while (start > 0 && isWordByte(text[start - 1]))
        --start;
    while (end < length && isWordByte(text[end]))
        ++end;
    *pStart = start;
    *pEnd = end;
}

void COutlineStory::MoveCaret(int motion, BOOL bExtend)
{
    OutlinePos pos = m_caret;
    const LONG last = ParagraphCount() - 1;
    switch (motion) {
    case MotionRight:
        if (pos.offset < Length(pos.para))
            ++pos.offset;
        else if (pos.para < last)
            pos = {pos.para + 1, 0};
        break;
    case MotionLeft:
        if (pos.offset > 0)
            --pos.offset;
        else if (pos.para > 0)
            pos = {pos.para - 1, Length(pos.para - 1)};
        break;
    case MotionWordRight: {
        const CString text = Text(pos.para);
        if (pos.offset >= text.GetLength()) {
            if (pos.para < last)
                pos = {pos.para + 1, 0};
            break;
        }
        while (pos.offset < text.GetLength() && isWordByte(text[pos.offset]))
            ++pos.offset;
        while (pos.offset < text.GetLength() && !isWordByte(text[pos.offset]))
            ++pos.offset;
        break;
    }
    case MotionWordLeft: {
        const CString text = Text(pos.para);
        if (pos.offset == 0) {
            if (pos.para > 0)
                pos = {pos.para - 1, Length(pos.para - 1)};
            break;
        }
        while (pos.offset > 0 && !isWordByte(text[pos.offset - 1]))
            --pos.offset;
        while (pos.offset > 0 && isWordByte(text[pos.offset - 1]))
            --pos.offset;
        break;
    }
    case MotionUp:
    case MotionDown: {
        Layout();
        const size_t line = lineOf(pos);
        const POINT at = PointOf(pos);
        if (motion == MotionUp && line > 0) {
            const Line& above = m_lines[line - 1];
            pos = PosAtPoint(POINT{at.x, above.baseline});
        } else if (motion == MotionDown && line + 1 < m_lines.size()) {
            const Line& below = m_lines[line + 1];
            pos = PosAtPoint(POINT{at.x, below.baseline});
        }
        break;
    }
    case MotionParagraphUp:
        pos = pos.offset > 0 ? OutlinePos{pos.para, 0}
                             : OutlinePos{std::max<LONG>(pos.para - 1, 0), 0};
        break;
    case MotionParagraphDown:
        pos = pos.para < last ? OutlinePos{pos.para + 1, 0} : OutlinePos{last, Length(last)};
        break;
    case MotionLineStart:
    case MotionLineEnd: {
        Layout();
        const Line& line = m_lines[lineOf(pos)];
        pos.offset = motion == MotionLineStart ? line.start : line.end;
        break;
    }
    case MotionStoryStart:
        pos = {0, 0};
        break;
    case MotionStoryEnd:
    case MotionEnd:
        pos = {last, Length(last)};
        break;
    default:
        return;
    }
    m_caret = clamp(pos);
    if (!bExtend)
        m_anchor = m_caret;
}

// ---------------------------------------------------------------------------------------------
// Editing

void COutlineStory::deleteRange(OutlinePos start, OutlinePos end)
{
    start = clamp(start);
    end = clamp(end);
    if (!(start < end))
        return;
    Para& first = m_paras[start.para];
    // Whole paragraphs deleted from the start of one to the start of another leave the last
    // one as it was.
    if (start.offset == 0 && end.offset == 0 && start.para < end.para) {
        first.level = m_paras[end.para].level;
        first.data = m_paras[end.para].data;
        first.bullet = m_paras[end.para].bullet;
        first.bulletFormat = m_paras[end.para].bulletFormat;
    }
    if (start.offset == 0 && end.offset == Length(end.para) && start.offset < first.text.GetLength())
        first.emptyFormat = first.formats.front();
    const CString tail = m_paras[end.para].text.Mid(end.offset);
    const std::vector<WORD> tailFormats(m_paras[end.para].formats.begin() + end.offset,
                                        m_paras[end.para].formats.end());
    first.text = first.text.Left(start.offset) + tail;
    first.formats.resize(static_cast<size_t>(start.offset));
    first.formats.insert(first.formats.end(), tailFormats.begin(), tailFormats.end());
    m_paras.erase(m_paras.begin() + start.para + 1, m_paras.begin() + end.para + 1);
    m_caret = m_anchor = start;
    m_bFresh = FALSE;
    changed();
}

void COutlineStory::InsertChar(char ch)
{
    InsertString(&ch, 1);
}

void COutlineStory::InsertString(const char* pText, LONG nLength)
{
    if (HasSelection())
        DeleteChars(DeleteSelected);
    if (!pText || nLength <= 0)
        return;
    Para& para = m_paras[m_caret.para];
    const CString insert(pText, static_cast<int>(nLength));
    const LONG from = m_caret.offset > 0 ? m_caret.offset - 1 : 0;
    const WORD format = from < para.text.GetLength() ? para.formats[static_cast<size_t>(from)] : para.emptyFormat;
    para.text = para.text.Left(m_caret.offset) + insert + para.text.Mid(m_caret.offset);
    para.formats.insert(para.formats.begin() + m_caret.offset, static_cast<size_t>(insert.GetLength()), format);
    m_caret.offset += insert.GetLength();
    m_anchor = m_caret;
    m_bFresh = FALSE;
    changed();
}

void COutlineStory::BreakParagraph()
{
    if (HasSelection())
        DeleteChars(DeleteSelected);
    Para& para = m_paras[m_caret.para];
    Para rest{para.text.Mid(m_caret.offset), para.level, nullptr,
              std::vector<WORD>(para.formats.begin() + m_caret.offset, para.formats.end()),
              para.bullet, para.bulletFormat, para.emptyFormat};
    // An emptied paragraph keeps its characters' look for what is typed into it.
    if (m_caret.offset == 0 && !para.formats.empty())
        para.emptyFormat = para.formats.front();
    if (rest.formats.empty() && !para.formats.empty())
        rest.emptyFormat = para.formats.back();
    if (m_caret.offset == 0 && !para.text.IsEmpty()) {
        rest.data = para.data;
        para.data = nullptr;
    }
    para.text = para.text.Left(m_caret.offset);
    para.formats.resize(static_cast<size_t>(m_caret.offset));
    m_paras.insert(m_paras.begin() + m_caret.para + 1, rest);
    m_caret = m_anchor = OutlinePos{m_caret.para + 1, 0};
    m_bFresh = FALSE;
    changed();
}

BOOL COutlineStory::DeleteChars(int kind)
{
    OutlinePos start, end;
    GetSelection(&start, &end);
    if (HasSelection()) {
        deleteRange(start, end);
        return TRUE;
    }
    if (kind == DeleteSelected)
        return FALSE;
    OutlinePos other = m_caret;
    if (kind == DeleteNext) {
        if (other.offset < Length(other.para))
            ++other.offset;
        else if (other.para + 1 < ParagraphCount())
            other = {other.para + 1, 0};
        else
            return FALSE;
        deleteRange(m_caret, other);
    } else {
        if (other.offset > 0)
            --other.offset;
        else if (other.para > 0)
            other = {other.para - 1, Length(other.para - 1)};
        else
            return FALSE;
        deleteRange(other, m_caret);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Layout

void COutlineStory::SetFrameWidth(LONG width)
{
    if (width != m_width) {
        m_width = std::max<LONG>(width, 1);
        changed();
    }
}

void COutlineStory::SetPlainFont(BOOL bOn)
{
    if (!bOn != !m_bPlainFont) {
        m_bPlainFont = bOn ? TRUE : FALSE;
        changed();
    }
}


COutlineStory::FontKey COutlineStory::fontOf(LONG para, WORD format) const
{
    if (m_bPlainFont) {
        const OutlineFontSpec spec = OutlineFontOf(kPlainKind);
        return FontKey{spec.face, spec.worldHeight, spec.weight, 0};
    }
    const OutlineCharFormat& look = m_formats[format < m_formats.size() ? format : 0];
    const int weight = (look.faces & OutlineFaceBold) ? FW_BOLD : FW_NORMAL;
    const BYTE faces = look.faces & (OutlineFaceItalic | OutlineFaceUnderline);
    if (look.face.empty() || look.height <= 0) {
        const OutlineFontSpec spec = OutlineFontOf(Level(para) == kOutlineTitleLevel ? kTitleKind : kBodyKind);
        return FontKey{spec.face, spec.worldHeight, std::max(weight, spec.weight), faces};
    }
    return FontKey{look.face, std::min(look.height, kMaxFontHeight), weight, faces};
}

const COutlineStory::Metrics& COutlineStory::metricsOf(const FontKey& key) const
{
    const auto found = m_metrics.find(key);
    if (found != m_metrics.end())
        return found->second;
    Metrics metrics;
    const LONG pixels = std::max<LONG>(key.height / kMeasureUnit, 1);
    metrics.advance.assign(256, pixels * kMeasureUnit / 2);
    metrics.height = pixels * kMeasureUnit * 6 / 5;
    metrics.ascent = pixels * kMeasureUnit;
    metrics.descent = metrics.height - metrics.ascent;
    if (HDC hdc = CreateCompatibleDC(nullptr)) {
        if (HFONT hFont = makeFont(key.face, key.weight, key.faces, static_cast<int>(pixels))) {
            {
                DcSelect font(hdc, hFont);
                TEXTMETRIC tm{};
                if (GetTextMetrics(hdc, &tm)) {
                    metrics.ascent = tm.tmAscent * kMeasureUnit;
                    metrics.height = (tm.tmHeight + tm.tmExternalLeading) * kMeasureUnit;
                    metrics.descent = metrics.height - metrics.ascent;
                }
                INT widths[256] = {};
                if (GetCharWidth32(hdc, 0, 255, widths))
                    for (int i = 0; i < 256; ++i)
                        metrics.advance[i] = widths[i] * kMeasureUnit;
            }
            DeleteObject(hFont);
        }
        DeleteDC(hdc);
    }
    return m_metrics.emplace(key, std::move(metrics)).first->second;
}

LONG COutlineStory::FontHeight(LONG para) const
{
    if (para < 0 || para >= ParagraphCount())
        return fontOf(0, 0).height;
    return fontOf(para, startFormat(m_paras[para])).height;
}

LONG COutlineStory::advanceOf(LONG para, LONG offset) const
{
    const std::vector<LONG>& advances = m_advances[static_cast<size_t>(para)];
    return offset >= 0 && offset < static_cast<LONG>(advances.size()) ? advances[static_cast<size_t>(offset)] : 0;
}

void COutlineStory::Layout() const
{
    if (!m_bDirty)
        return;
    m_lines.clear();
    m_advances.assign(m_paras.size(), {});
    LONG y = 0;
    for (LONG p = 0; p < ParagraphCount(); ++p) {
        const Para& para = m_paras[p];
        const LONG length = para.text.GetLength();
        std::vector<LONG>& advances = m_advances[static_cast<size_t>(p)];
        for (LONG i = 0; i < length; ++i)
            advances.push_back(metricsOf(fontOf(p, para.formats[static_cast<size_t>(i)])).advance[static_cast<BYTE>(para.text[i])]);
        // The metrics of a line's characters; an empty line takes its paragraph's first look.
        auto lineMetrics = [&](LONG start, LONG end, LONG* pAscent, LONG* pDescent) {
            *pAscent = *pDescent = 0;
            for (LONG i = start; i < std::max(end, start + 1); ++i) {
                const WORD format = i < length ? para.formats[static_cast<size_t>(i)] : (length > 0 ? para.formats.back() : para.emptyFormat);
                const Metrics& metrics = metricsOf(fontOf(p, format));
                *pAscent = std::max(*pAscent, metrics.ascent);
                *pDescent = std::max(*pDescent, metrics.height - metrics.ascent);
            }
        };
        const LONG indent = para.level == kOutlineTitleLevel ? 0 : (para.level + 1) * kOutlineLevelIndent;
        LONG x = indent;
        LONG bulletAscent = 0, bulletDescent = 0;
        const BOOL bBullet = para.bullet != 0 && para.level != kOutlineTitleLevel;
        if (bBullet) {
            const Metrics& metrics = metricsOf(fontOf(p, para.bulletFormat));
            x += metrics.advance[para.bullet] + kBulletGap;
            bulletAscent = metrics.ascent;
            bulletDescent = metrics.height - metrics.ascent;
        }
        const LONG available = std::max<LONG>(m_width - x, kOutlineLevelIndent);
        if (p > 0 && para.level == kOutlineTitleLevel) {
            LONG ascent = 0, descent = 0;
            lineMetrics(0, 0, &ascent, &descent);
            y -= (ascent + descent) / kTitleGapDivisor;
        }
        LONG start = 0;
        do {
            // Fit as many bytes as the width holds, then go back to the last space; a word
            // longer than the line is cut where it overflows (at least one byte a line).
            LONG width = 0;
            LONG end = start;
            while (end < length) {
                const LONG advance = advances[static_cast<size_t>(end)];
                if (width + advance > available && end > start)
                    break;
                width += advance;
                ++end;
            }
            LONG next = end;
            if (end < length) {
                LONG space = end;
                while (space > start && para.text[space - 1] != ' ')
                    --space;
                if (space > start)
                    end = next = space;
            }
            LONG ascent = 0, descent = 0;
            lineMetrics(start, end, &ascent, &descent);
            const BOOL bFirst = start == 0;
            if (bFirst && bBullet) {
                ascent = std::max(ascent, bulletAscent);
                descent = std::max(descent, bulletDescent);
            }
            Line line{p, start, end, x, bFirst && bBullet ? indent : -1, y, y - ascent, y - ascent - descent};
            // The break space belongs to the line before it.
            if (end < length && next == end && end > start && para.text[end - 1] == ' ')
                line.end = end - 1;
            m_lines.push_back(line);
            y = line.bottom;
            start = next;
        } while (start < length);
    }
    m_bDirty = FALSE;
}

size_t COutlineStory::lineOf(OutlinePos pos) const
{
    // The last line of the paragraph that starts at or before the offset.
    pos = clamp(pos);
    size_t found = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.para > pos.para)
            break;
        if (line.para < pos.para || line.start <= pos.offset)
            found = i;
    }
    return found;
}

LONG COutlineStory::xOf(const Line& line, LONG offset) const
{
    LONG x = line.x;
    for (LONG i = line.start; i < std::min(offset, Length(line.para)); ++i)
        x += advanceOf(line.para, i);
    return x;
}

LONG COutlineStory::LineCount() const
{
    Layout();
    return static_cast<LONG>(m_lines.size());
}

BOOL COutlineStory::GetLine(LONG index, LaidLine* pLine) const
{
    Layout();
    if (index < 0 || index >= LineCount())
        return FALSE;
    const Line& line = m_lines[static_cast<size_t>(index)];
    const Para& para = m_paras[line.para];
    pLine->runs.clear();
    auto addRun = [&](WORD format, const CString& text, LONG x, const std::vector<LONG>& advances) {
        const FontKey key = fontOf(line.para, format);
        LaidRun run{key.face, key.weight, key.height,
                    static_cast<BYTE>(key.faces | (key.weight >= FW_BOLD ? OutlineFaceBold : 0)),
                    m_bPlainFont ? RGB(0, 0, 0) : m_formats[format].colour, text, {}, 0};
        for (LONG advance : advances) {
            run.x.push_back(x);
            x += advance;
        }
        run.right = x;
        pLine->runs.push_back(std::move(run));
    };
    if (line.bulletX >= 0)
        addRun(para.bulletFormat, CString(static_cast<char>(para.bullet), 1), line.bulletX,
               {metricsOf(fontOf(line.para, para.bulletFormat)).advance[para.bullet]});
    for (LONG from = line.start; from < line.end;) {
        const WORD format = para.formats[static_cast<size_t>(from)];
        LONG to = from + 1;
        while (to < line.end && para.formats[static_cast<size_t>(to)] == format)
            ++to;
        const std::vector<LONG>& advances = m_advances[static_cast<size_t>(line.para)];
        addRun(format, para.text.Mid(from, to - from), xOf(line, from),
               std::vector<LONG>(advances.begin() + from, advances.begin() + to));
        from = to;
    }
    pLine->baseline = line.baseline;
    pLine->bottom = line.bottom;
    return TRUE;
}

POINT COutlineStory::PointOf(OutlinePos pos) const
{
    Layout();
    if (m_lines.empty())
        return POINT{0, kOutlineNoCaret};
    pos = clamp(pos);
    const Line& line = m_lines[lineOf(pos)];
    return POINT{xOf(line, pos.offset), line.baseline};
}

void COutlineStory::LineExtent(OutlinePos pos, LONG* pTop, LONG* pBottom) const
{
    Layout();
    *pTop = *pBottom = 0;
    if (m_lines.empty())
        return;
    const Line& line = m_lines[lineOf(pos)];
    *pTop = line.top;
    *pBottom = line.bottom;
}

OutlinePos COutlineStory::PosAtPoint(POINT world) const
{
    Layout();
    if (m_lines.empty())
        return OutlinePos{};
    size_t index = m_lines.size() - 1;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (world.y > m_lines[i].bottom) {
            index = i;
            break;
        }
    const Line& line = m_lines[index];
    LONG x = line.x;
    LONG offset = line.start;
    while (offset < line.end) {
        const LONG advance = advanceOf(line.para, offset);
        if (world.x < x + advance / 2)
            break;
        x += advance;
        ++offset;
    }
    return OutlinePos{line.para, offset};
}

LONG COutlineStory::TextDepth() const
{
    Layout();
    return m_lines.empty() ? 0 : -m_lines.back().bottom;
}

void COutlineStory::ParagraphsBetween(LONG top, LONG bottom, LONG* pFirst, LONG* pLast) const
{
    Layout();
    *pFirst = *pLast = 0;
    BOOL bFound = FALSE;
    for (const Line& line : m_lines) {
        if (line.bottom >= top || line.top <= bottom)
            continue;
        if (!bFound)
            *pFirst = line.para;
        *pLast = line.para;
        bFound = TRUE;
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void COutlineStory::Paint(CRenderContext* pContext, const RECT& worldClip, BOOL bCaret) const
{
    Layout();
    ScaledDC* pSdc = pContext->GetScaledDC();
    HDC hdc = pContext->GetDC();
    if (!pSdc || !hdc)
        return;
    OutlinePos selStart, selEnd;
    GetSelection(&selStart, &selEnd);
    const int nOldAlign = static_cast<int>(SetTextAlign(hdc, TA_BASELINE | TA_LEFT));
    const int nOldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(hdc, RGB(0, 0, 0));
    // One device font of each look, made when first needed.
    std::map<FontKey, HFONT> fonts;
    const LONG onePixel = std::max(1, SdcDeviceToWorldX(pSdc, 1));
    LaidLine laid;
    for (size_t index = 0; index < m_lines.size(); ++index) {
        const Line& line = m_lines[index];
        if (line.bottom >= worldClip.top || line.top <= worldClip.bottom)
            continue;
        // Each byte goes where the layout put it, whatever the device font's advances.
        (void)GetLine(static_cast<LONG>(index), &laid);
        for (const LaidRun& run : laid.runs) {
            const FontKey key{run.face, run.height, run.weight,
                              static_cast<BYTE>(run.faces & (OutlineFaceItalic | OutlineFaceUnderline))};
            HFONT& hFont = fonts[key];
            if (!hFont)
                hFont = makeFont(key.face, key.weight, key.faces, std::abs(SdcWorldToDeviceY(pSdc, key.height)));
            if (!hFont || run.x.empty())
                continue;
            std::vector<INT> spacing(run.x.size());
            for (size_t i = 0; i < run.x.size(); ++i) {
                POINT here{run.x[i], line.baseline};
                POINT next{i + 1 < run.x.size() ? run.x[i + 1] : run.right, line.baseline};
                SdcLPtoDP(pSdc, &here, &here, 1);
                SdcLPtoDP(pSdc, &next, &next, 1);
                spacing[i] = next.x - here.x;
            }
            DcSelect font(hdc, hFont);
            SetTextColor(hdc, run.colour);
            SdcExtTextOut(pSdc, run.x.front(), line.baseline, 0, nullptr, static_cast<LPCSTR>(run.text),
                          static_cast<UINT>(run.text.GetLength()), spacing.data());
        }
        // The selected part of the line, with the paragraph end shown as a space's width.
        const OutlinePos lineStart{line.para, line.start};
        const OutlinePos lineEnd{line.para, line.end};
        if (HasSelection() && selStart < OutlinePos{line.para, line.end + 1} &&
            lineStart < selEnd) {
            const LONG from = selStart < lineStart ? line.start : selStart.offset;
            LONG right = xOf(line, selEnd < lineEnd ? selEnd.offset : line.end);
            if (lineEnd < selEnd) {
                const Para& para = m_paras[line.para];
                const WORD format = line.end > 0 ? para.formats[static_cast<size_t>(line.end - 1)] : startFormat(para);
                right += metricsOf(fontOf(line.para, format)).advance[' '];
            }
            RECT band{xOf(line, from), line.top, right, line.bottom};
            if (band.right > band.left)
                SdcInvertRect(pSdc, &band);
        }
        if (bCaret && !HasSelection() && lineOf(m_caret) == index) {
            const LONG x = xOf(line, m_caret.offset);
            RECT bar{x, line.top, x + onePixel, line.bottom};
            SdcInvertRect(pSdc, &bar);
        }
    }
    for (auto& entry : fonts)
        if (entry.second)
            DeleteObject(entry.second);
    SetTextColor(hdc, oldColour);
    SetBkMode(hdc, nOldMode);
    SetTextAlign(hdc, static_cast<UINT>(nOldAlign));
}
