#include "views/outlinestory.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "views/rendercontext.h"

#include <algorithm>
#include <cstring>

namespace {

// Fonts are measured at 100 pixels an inch: one measured pixel is 2540 world units.
constexpr LONG kMeasureUnit = 2540;
// Titles after the first stand a quarter of their font height below the text before them.
constexpr LONG kTitleGapDivisor = 4;

bool isWordByte(char ch)
{
    return ch != ' ' && ch != '\t';
}

HFONT makeFont(int kind, int pixelHeight, BYTE face = 0)
{
    const OutlineFontSpec spec = OutlineFontOf(kind);
    const int weight = (face & OutlineFaceBold) ? FW_BOLD : spec.weight;
    return CreateFont(-std::max(1, pixelHeight), 0, 0, 0, weight, (face & OutlineFaceItalic) != 0,
                      (face & OutlineFaceUnderline) != 0, FALSE,
                      ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH, spec.face);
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

COutlineStory::COutlineStory()
{
    Reset();
}

void COutlineStory::Reset()
{
    m_paras.assign(1, Para{});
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

COutlineStory::Para COutlineStory::makePara(const CString& text, LONG level, void* pData,
                                            const std::string& faces)
{
    Para para{text, std::clamp<LONG>(level, kOutlineTitleLevel, kOutlineMaxLevel), pData, faces};
    para.faces.resize(static_cast<size_t>(text.GetLength()), 0);
    return para;
}

BYTE COutlineStory::Face(LONG para, LONG offset) const
{
    if (para < 0 || para >= ParagraphCount() || offset < 0 || offset >= Length(para))
        return 0;
    return static_cast<BYTE>(m_paras[para].faces[static_cast<size_t>(offset)]);
}

void COutlineStory::AppendParagraph(const CString& text, LONG level, void* pData,
                                    const std::string& faces)
{
    const Para para = makePara(text, level, pData, faces);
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
    m_paras.insert(m_paras.begin() + at, makePara(text, level, pData, std::string()));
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
    }
    const CString tail = m_paras[end.para].text.Mid(end.offset);
    const std::string tailFaces = m_paras[end.para].faces.substr(static_cast<size_t>(end.offset));
    first.text = first.text.Left(start.offset) + tail;
    first.faces = first.faces.substr(0, static_cast<size_t>(start.offset)) + tailFaces;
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
    const BYTE face = m_caret.offset > 0 ? Face(m_caret.para, m_caret.offset - 1) : Face(m_caret.para, 0);
    para.text = para.text.Left(m_caret.offset) + insert + para.text.Mid(m_caret.offset);
    para.faces.insert(static_cast<size_t>(m_caret.offset), static_cast<size_t>(insert.GetLength()),
                      static_cast<char>(face));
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
              para.faces.substr(static_cast<size_t>(m_caret.offset))};
    if (m_caret.offset == 0 && !para.text.IsEmpty()) {
        rest.data = para.data;
        para.data = nullptr;
    }
    para.text = para.text.Left(m_caret.offset);
    para.faces.resize(static_cast<size_t>(m_caret.offset));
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

int COutlineStory::fontKind(LONG para) const
{
    if (m_bPlainFont)
        return 2;
    return Level(para) == kOutlineTitleLevel ? 0 : 1;
}

LONG COutlineStory::FontHeight(LONG para) const
{
    return OutlineFontOf(fontKind(para)).worldHeight;
}

void COutlineStory::measureFonts() const
{
    if (m_bMeasured)
        return;
    HDC hdc = CreateCompatibleDC(nullptr);
    for (int kind = 0; kind < 3; ++kind) {
        Metrics& metrics = m_metrics[kind];
        const LONG pixels = OutlineFontOf(kind).worldHeight / kMeasureUnit;
        metrics.advance.assign(256, pixels * kMeasureUnit / 2);
        metrics.height = pixels * kMeasureUnit * 6 / 5;
        metrics.ascent = pixels * kMeasureUnit;
        metrics.descent = metrics.height - metrics.ascent;
        if (!hdc)
            continue;
        HFONT hFont = makeFont(kind, pixels);
        if (!hFont)
            continue;
        {
            DcSelect font(hdc, hFont);
            TEXTMETRIC tm{};
            if (GetTextMetrics(hdc, &tm)) {
                metrics.ascent = tm.tmAscent * kMeasureUnit;
                metrics.descent = tm.tmDescent * kMeasureUnit;
                metrics.height = (tm.tmHeight + tm.tmExternalLeading) * kMeasureUnit;
            }
            INT widths[256] = {};
            if (GetCharWidth32(hdc, 0, 255, widths))
                for (int i = 0; i < 256; ++i)
                    metrics.advance[i] = widths[i] * kMeasureUnit;
        }
        DeleteObject(hFont);
    }
    if (hdc)
        DeleteDC(hdc);
    m_bMeasured = TRUE;
}

void COutlineStory::Layout() const
{
    if (!m_bDirty)
        return;
    measureFonts();
    m_lines.clear();
    LONG y = 0;
    for (LONG p = 0; p < ParagraphCount(); ++p) {
        const Para& para = m_paras[p];
        const Metrics& metrics = m_metrics[fontKind(p)];
        const LONG x = para.level == kOutlineTitleLevel ? 0 : (para.level + 1) * kOutlineLevelIndent;
        const LONG available = std::max<LONG>(m_width - x, kOutlineLevelIndent);
        if (p > 0 && para.level == kOutlineTitleLevel)
            y -= metrics.height / kTitleGapDivisor;
        const LONG length = para.text.GetLength();
        LONG start = 0;
        do {
            // Fit as many bytes as the width holds, then go back to the last space; a word
            // longer than the line is cut where it overflows (at least one byte a line).
            LONG width = 0;
            LONG end = start;
            while (end < length) {
                const LONG advance = metrics.advance[static_cast<BYTE>(para.text[end])];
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
            Line line{p, start, end, x, y, y - metrics.ascent, y - metrics.height};
            // The break space belongs to the line before it.
            if (end < length && next == end && end > start && para.text[end - 1] == ' ')
                line.end = end - 1;
            m_lines.push_back(line);
            y -= metrics.height;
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
    const Metrics& metrics = m_metrics[fontKind(line.para)];
    const CString& text = m_paras[line.para].text;
    LONG x = line.x;
    for (LONG i = line.start; i < std::min(offset, static_cast<LONG>(text.GetLength())); ++i)
        x += metrics.advance[static_cast<BYTE>(text[i])];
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
    pLine->fontKind = fontKind(line.para);
    pLine->text = m_paras[line.para].text.Mid(line.start, line.end - line.start);
    pLine->x.clear();
    LONG x = line.x;
    for (int i = 0; i < pLine->text.GetLength(); ++i) {
        pLine->x.push_back(x);
        x += m_metrics[pLine->fontKind].advance[static_cast<BYTE>(pLine->text[i])];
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
    const Metrics& metrics = m_metrics[fontKind(line.para)];
    const CString& text = m_paras[line.para].text;
    LONG x = line.x;
    LONG offset = line.start;
    while (offset < line.end) {
        const LONG advance = metrics.advance[static_cast<BYTE>(text[offset])];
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
    // One font of each kind and face, made when first needed.
    constexpr int kFaces = 8;
    HFONT fonts[3][kFaces] = {};
    const LONG onePixel = std::max(1, SdcDeviceToWorldX(pSdc, 1));
    for (const Line& line : m_lines) {
        if (line.bottom >= worldClip.top || line.top <= worldClip.bottom)
            continue;
        const int kind = fontKind(line.para);
        const Para& para = m_paras[line.para];
        // Runs of one face; each byte goes where the layout put it, whatever the device font's
        // advances.
        for (LONG from = line.start; from < line.end;) {
            const BYTE face = Face(line.para, from) & (kFaces - 1);
            LONG to = from + 1;
            while (to < line.end && Face(line.para, to) == face)
                ++to;
            HFONT& hFont = fonts[kind][face];
            if (!hFont)
                hFont = makeFont(kind, std::abs(SdcWorldToDeviceY(pSdc, OutlineFontOf(kind).worldHeight)), face);
            const LONG x = xOf(line, from);
            if (hFont) {
                std::vector<INT> spacing(static_cast<size_t>(to - from));
                POINT previous{x, line.baseline};
                SdcLPtoDP(pSdc, &previous, &previous, 1);
                for (LONG i = from; i < to; ++i) {
                    POINT next{xOf(line, i + 1), line.baseline};
                    SdcLPtoDP(pSdc, &next, &next, 1);
                    spacing[static_cast<size_t>(i - from)] = next.x - previous.x;
                    previous = next;
                }
                DcSelect font(hdc, hFont);
                SdcExtTextOut(pSdc, x, line.baseline, 0, nullptr, static_cast<LPCSTR>(para.text) + from,
                              static_cast<UINT>(to - from), spacing.data());
            }
            from = to;
        }
        // The selected part of the line, with the paragraph end shown as a space's width.
        const OutlinePos lineStart{line.para, line.start};
        const OutlinePos lineEnd{line.para, line.end};
        if (HasSelection() && selStart < OutlinePos{line.para, line.end + 1} &&
            lineStart < selEnd) {
            const LONG from = selStart < lineStart ? line.start : selStart.offset;
            LONG right = xOf(line, selEnd < lineEnd ? selEnd.offset : line.end);
            if (lineEnd < selEnd)
                right += m_metrics[kind].advance[' '];
            RECT band{xOf(line, from), line.top, right, line.bottom};
            if (band.right > band.left)
                SdcInvertRect(pSdc, &band);
        }
        if (bCaret && !HasSelection() && lineOf(m_caret) == static_cast<size_t>(&line - m_lines.data())) {
            const LONG x = xOf(line, m_caret.offset);
            RECT bar{x, line.top, x + onePixel, line.bottom};
            SdcInvertRect(pSdc, &bar);
        }
    }
    for (auto& kindFonts : fonts)
        for (HFONT hFont : kindFonts)
            if (hFont)
                DeleteObject(hFont);
    SetTextColor(hdc, oldColour);
    SetBkMode(hdc, nOldMode);
    SetTextAlign(hdc, static_cast<UINT>(nOldAlign));
}
