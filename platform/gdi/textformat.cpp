// Formatted text: DrawText (lines, word breaks, alignment in a rectangle, mnemonic prefixes,
// tabs, ellipses, measuring) and TabbedTextOut.

#include "platform/gdi/text_internal.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

const char kEllipsis[] = "...";

// A line as drawn: its bytes after prefix processing and the byte to underline (-1: none).
struct FormattedLine {
    std::string text;
    int underlined = -1;
};

// Everything a DrawText call measures with.
struct Formatter {
    DeviceContext& dc;
    FontSize& font;
    UINT format;
    int tabWidth;

    // Width of a piece of a line, tabs expanded when asked.
    LONG width(const std::string& text) const
    {
        if (!(format & DT_EXPANDTABS) || text.find('\t') == std::string::npos)
            return TextRunWidth(dc, font, reinterpret_cast<const BYTE*>(text.data()),
                                static_cast<int>(text.size()));
        LONG x = 0;
        size_t start = 0;
        for (;;) {
            size_t tab = text.find('\t', start);
            size_t end = tab == std::string::npos ? text.size() : tab;
            x += TextRunWidth(dc, font, reinterpret_cast<const BYTE*>(text.data() + start),
                              static_cast<int>(end - start));
            if (tab == std::string::npos)
                return x;
            x = TextNextTabStop(x, 0, 0, nullptr, tabWidth);
            start = tab + 1;
        }
    }
};

// Removes mnemonic prefixes: "&x" underlines x, "&&" is one "&".
FormattedLine stripPrefixes(const std::string& text, bool noPrefix)
{
    FormattedLine line;
    if (noPrefix) {
        line.text = text;
        return line;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                line.underlined = static_cast<int>(line.text.size());
        } else if (text[i] == '&') {
            continue;
        }
        line.text += text[i];
    }
    return line;
}

// Splits a paragraph at spaces so that each line fits `available`; a word wider than that
// keeps a line of its own.
std::vector<FormattedLine> breakWords(const Formatter& f, const FormattedLine& paragraph, LONG available)
{
    std::vector<FormattedLine> lines;
    const std::string& text = paragraph.text;
    size_t start = 0;
    do {
        size_t fits = std::string::npos;
        size_t at = start;
        for (;;) {
            size_t wordEnd = std::min(text.find(' ', at), text.size());
            bool tooWide = f.width(text.substr(start, wordEnd - start)) > available;
            if (tooWide && fits != std::string::npos)
                break;
            fits = wordEnd;
            at = text.find_first_not_of(' ', wordEnd);
            if (tooWide || at == std::string::npos)
                break;
        }
        FormattedLine line;
        line.text = text.substr(start, fits - start);
        int first = static_cast<int>(start);
        if (paragraph.underlined >= first && paragraph.underlined < static_cast<int>(fits))
            line.underlined = paragraph.underlined - first;
        lines.push_back(line);
        start = std::min(text.find_first_not_of(' ', fits), text.size());
    } while (start < text.size());
    return lines;
}

// Shortens a line that does not fit: the end replaced by "..." (DT_END_ELLIPSIS), or the part
// before the last backslash shortened from its end (DT_PATH_ELLIPSIS).
void applyEllipsis(const Formatter& f, FormattedLine& line, LONG available)
{
    if (f.width(line.text) <= available)
        return;
    std::string head = line.text;
    std::string tail;
    if (f.format & DT_PATH_ELLIPSIS) {
        size_t slash = line.text.rfind('\\');
        if (slash != std::string::npos) {
            head = line.text.substr(0, slash);
            tail = line.text.substr(slash);
        }
    }
    while (!head.empty() && f.width(head + kEllipsis + tail) > available)
        head.pop_back();
    std::string shortened = head + kEllipsis + tail;
    if (!tail.empty() && f.width(shortened) > available && (f.format & DT_END_ELLIPSIS)) {
        FormattedLine rest{shortened, -1};
        applyEllipsis(Formatter{f.dc, f.font, f.format & ~static_cast<UINT>(DT_PATH_ELLIPSIS), f.tabWidth}, rest,
                      available);
        shortened = rest.text;
    }
    if (line.underlined >= static_cast<int>(head.size()))
        line.underlined = -1;
    line.text = shortened;
}

std::vector<FormattedLine> layoutLines(const Formatter& f, const std::string& text, LONG available)
{
    std::vector<FormattedLine> lines;
    bool single = f.format & DT_SINGLELINE;
    size_t start = 0;
    for (;;) {
        size_t end = single ? std::string::npos : text.find_first_of("\r\n", start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        FormattedLine paragraph = stripPrefixes(piece, f.format & DT_NOPREFIX);
        if ((f.format & DT_WORDBREAK) && !single) {
            for (FormattedLine& line : breakWords(f, paragraph, available))
                lines.push_back(std::move(line));
        } else {
            lines.push_back(std::move(paragraph));
        }
        if (end == std::string::npos)
            break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    if (f.format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (FormattedLine& line : lines)
            applyEllipsis(f, line, available);
    return lines;
}

// Draws one line, segment by segment when tabs are expanded.
void drawLine(const Formatter& f, const FormattedLine& line, int x, int y, const RECT* clip)
{
    UINT options = clip ? ETO_CLIPPED : 0;
    const std::string& text = line.text;
    size_t start = 0;
    LONG offset = 0;
    for (;;) {
        size_t tab = (f.format & DT_EXPANDTABS) ? text.find('\t', start) : std::string::npos;
        size_t end = tab == std::string::npos ? text.size() : tab;
        int underlined = line.underlined >= static_cast<int>(start) && line.underlined < static_cast<int>(end)
                             ? line.underlined - static_cast<int>(start)
                             : -1;
        const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data() + start);
        int count = static_cast<int>(end - start);
        TextDrawRun(f.dc, x + offset, y, options, clip, bytes, count, nullptr, TA_LEFT | TA_TOP, underlined);
        if (tab == std::string::npos)
            return;
        offset = TextNextTabStop(offset + TextRunWidth(f.dc, f.font, bytes, count), 0, 0, nullptr, f.tabWidth);
        start = tab + 1;
    }
}

} // namespace

int TextNextTabStop(int x, int origin, int tabCount, const INT* tabs, int defaultWidth)
{
    int relative = x - origin;
    int spacing = defaultWidth > 0 ? defaultWidth : 1;
    if (tabs && tabCount == 1 && tabs[0] != 0)
        spacing = std::abs(tabs[0]);
    if (tabs && tabCount > 1) {
        int previous = 0;
        for (int i = 0; i < tabCount; ++i) {
            int stop = std::abs(tabs[i]);
            if (stop > relative)
                return origin + stop;
            if (i == tabCount - 1 && stop > previous)
                spacing = stop - previous;
            previous = stop;
        }
        // Past the last stop the last spacing repeats.
        int last = std::abs(tabs[tabCount - 1]);
        return origin + last + ((relative - last) / spacing + 1) * spacing;
    }
    return origin + (relative / spacing + 1) * spacing;
}

} // namespace platform

using namespace platform;

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    if (!rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    FontSize* font = DcFontSize(*dc);
    if (!font)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // The tab size sits in bits 8-15, in place of the flags it excludes.
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~static_cast<UINT>(0xFF00);
    }
    Formatter f{*dc, *font, format, std::max(tabChars, 1) * tm.tmAveCharWidth};
    LONG lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    LONG available = rect->right - rect->left;
    std::vector<FormattedLine> lines = layoutLines(f, std::string(text ? text : "", count), available);

    LONG textHeight = lineHeight * static_cast<LONG>(lines.size());
    LONG top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }

    if (format & DT_CALCRECT) {
        LONG widest = 0;
        for (const FormattedLine& line : lines)
            widest = std::max(widest, f.width(line.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
    } else {
        const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
        LONG y = top;
        for (const FormattedLine& line : lines) {
            LONG width = f.width(line.text);
            LONG x = rect->left;
            if (format & DT_CENTER)
                x = rect->left + (available - width) / 2;
            else if (format & DT_RIGHT)
                x = rect->right - width;
            drawLine(f, line, x, y, clip);
            y += lineHeight;
        }
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rect->top + textHeight;
    return textHeight;
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops,
                   int tabOrigin)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    FontSize* font = DcFontSize(*dc);
    if (!font)
        return 0;
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    UINT align = dc->state().textAlign;
    if (align & TA_UPDATECP)
        x = dc->state().currentPos.x, y = dc->state().currentPos.y;
    // Segments are laid out from the left; the vertical alignment is the DC's.
    UINT segmentAlign = align & TA_BASELINE;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text);
    int defaultWidth = 8 * tm.tmAveCharWidth;
    int pen = x;
    int start = 0;
    for (;;) {
        int end = start;
        while (end < count && bytes[end] != '\t')
            ++end;
        TextDrawRun(*dc, pen, y, 0, nullptr, bytes + start, end - start, nullptr, segmentAlign);
        pen += TextRunWidth(*dc, *font, bytes + start, end - start);
        if (end >= count)
            break;
        pen = TextNextTabStop(pen, tabOrigin, tabCount, tabStops, defaultWidth);
        start = end + 1;
    }
    if (align & TA_UPDATECP)
        dc->state().currentPos.x = pen;
    return MAKELONG(pen - x, tm.tmHeight);
}
