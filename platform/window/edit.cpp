// The "Edit" class: single-line and multi-line text editing with selection, a length limit,
// password characters, read-only and digits-only styles, one level of undo, cut, copy and paste
// of CF_TEXT, word-wrapped or horizontally scrolled lines, and the EM_ messages callers use.
//
// The text is kept in the control and mirrored into the window text, so WM_GETTEXT and
// GetWindowText read it as for any window. Line breaks are "\r\n".
#include "platform/window/control_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int kMargin = 1;            // pixels between the client edge and the text
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 0x7FFFFFFE;

struct Line {
    size_t start = 0;
    size_t length = 0; // without the line break
};

struct Edit : Control {
    using Control::Control;
    std::string text;
    size_t anchor = 0; // the fixed end of the selection
    size_t caret = 0;  // the moving end, where the caret is
    size_t limit = kDefaultLimit;
    bool modified = false;
    char passwordChar = 0;

    // One level of undo: the text and selection before the last change.
    bool canUndo = false;
    std::string undoText;
    size_t undoAnchor = 0;
    size_t undoCaret = 0;

    std::vector<Line> lines;
    int lineHeight = 1;
    int scrollX = 0;   // pixels scrolled to the left
    int firstLine = 0; // the top visible line of a multi-line edit
    bool focused = false;
    bool dragging = false;
    bool verticalBar = false; // created with WS_VSCROLL (the style bit follows the bar's visibility)

    bool multiLine() const { return (style() & ES_MULTILINE) != 0; }
    bool readOnly() const { return (style() & ES_READONLY) != 0; }
    size_t selStart() const { return std::min(anchor, caret); }
    size_t selEnd() const { return std::max(anchor, caret); }
};

// ---------------------------------------------------------------------------------------------
// Measuring and layout

// The edit's window DC with its font selected; the font goes before the DC is released.
class EditDC {
public:
    explicit EditDC(Edit& e) : m_window(e.hwnd), m_font(m_window.dc(), e.currentFont()) {}
    HDC dc() const { return m_window.dc(); }

private:
    DcWindow m_window;
    DcSelect m_font;
};

// The text shown for a part of the text: password characters when set.
std::string shown(const Edit& e, size_t start, size_t length)
{
    if (e.passwordChar)
        return std::string(length, e.passwordChar);
    return e.text.substr(start, length);
}

int textWidth(HDC dc, const std::string& s)
{
    if (s.empty())
        return 0;
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, s.data(), static_cast<int>(s.size()), &size);
    return size.cx;
}

RECT formatRect(const Edit& e)
{
    RECT r;
    GetClientRect(e.hwnd, &r);
    InflateRect(&r, -kMargin, 0);
    return r;
}

int visibleLines(const Edit& e)
{
    RECT r = formatRect(e);
    return std::max(1, (r.bottom - r.top) / e.lineHeight);
}

bool breakAt(const std::string& t, size_t i)
{
    return i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n';
}

// Splits the text into lines: at each "\r\n", and for a multi-line edit without ES_AUTOHSCROLL
// also where a line would pass the right edge (after the last blank that fits, or inside a
// word that fits nowhere).
void layout(Edit& e)
{
    e.lines.clear();
    e.lineHeight = CtlLineHeight(e.hwnd, e.currentFont());
    if (!e.multiLine()) {
        e.lines.push_back(Line{0, e.text.size()});
        return;
    }
    bool wrap = !(e.style() & ES_AUTOHSCROLL);
    RECT fr = formatRect(e);
    int width = std::max<int>(fr.right - fr.left, 1);
    EditDC dc(e);
    size_t pos = 0;
    for (;;) {
        size_t end = pos;
        while (end < e.text.size() && !breakAt(e.text, end))
            ++end;
        // Wrap the paragraph [pos, end).
        size_t start = pos;
        while (wrap && start < end && textWidth(dc.dc(), shown(e, start, end - start)) > width) {
            size_t fit = start + 1;
            while (fit < end && textWidth(dc.dc(), shown(e, start, fit + 1 - start)) <= width)
                ++fit;
            size_t cut = fit;
            for (size_t i = fit; i > start; --i)
                if (e.text[i - 1] == ' ') {
                    cut = i;
                    break;
                }
            e.lines.push_back(Line{start, cut - start});
            start = cut;
        }
        e.lines.push_back(Line{start, end - start});
        if (end >= e.text.size())
            break;
        pos = end + 2;
    }
}

int lineOf(const Edit& e, size_t index)
{
    for (size_t i = e.lines.size(); i-- > 0;)
        if (e.lines[i].start <= index)
            return static_cast<int>(i);
    return 0;
}

// The left of a line's text in client coordinates, by the alignment style.
int lineLeft(const Edit& e, HDC dc, int line)
{
    RECT fr = formatRect(e);
    int x = fr.left - e.scrollX;
    DWORD align = e.style() & (ES_CENTER | ES_RIGHT);
    if (align && e.multiLine()) {
        const Line& l = e.lines[static_cast<size_t>(line)];
        int w = textWidth(dc, shown(e, l.start, l.length));
        x = align == ES_RIGHT ? fr.right - w : (fr.left + fr.right - w) / 2;
    }
    return x;
}

POINT posFromChar(const Edit& e, HDC dc, size_t index)
{
    int line = lineOf(e, index);
    const Line& l = e.lines[static_cast<size_t>(line)];
    size_t n = std::min(index, l.start + l.length) - l.start;
    int x = lineLeft(e, dc, line) + textWidth(dc, shown(e, l.start, n));
    return POINT{x, (line - e.firstLine) * e.lineHeight};
}

size_t charFromPos(const Edit& e, HDC dc, POINT p)
{
    int line = e.multiLine() ? e.firstLine + (p.y < 0 ? -1 : p.y / e.lineHeight) : 0;
    line = std::clamp(line, 0, static_cast<int>(e.lines.size()) - 1);
    const Line& l = e.lines[static_cast<size_t>(line)];
    int left = lineLeft(e, dc, line);
    // The nearest boundary between characters.
    int previous = 0;
    for (size_t n = 1; n <= l.length; ++n) {
        int w = textWidth(dc, shown(e, l.start, n));
        if (p.x - left < (previous + w) / 2)
            return l.start + n - 1;
        previous = w;
    }
    return l.start + l.length;
}

void updateScrollBar(Edit& e)
{
    if (!e.multiLine() || !e.verticalBar)
        return;
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, static_cast<int>(e.lines.size()) - 1,
                  static_cast<UINT>(visibleLines(e)), e.firstLine, 0};
    SetScrollInfo(e.hwnd, SB_VERT, &si, TRUE);
}

void placeCaret(Edit& e)
{
    if (!e.focused)
        return;
    EditDC dc(e);
    POINT p = posFromChar(e, dc.dc(), e.caret);
    SetCaretPos(p.x, p.y);
}

void scrollToLine(Edit& e, int line)
{
    int last = std::max(0, static_cast<int>(e.lines.size()) - visibleLines(e));
    line = std::clamp(line, 0, last);
    if (line == e.firstLine)
        return;
    e.firstLine = line;
    updateScrollBar(e);
    InvalidateRect(e.hwnd, nullptr, TRUE);
    e.notify(EN_VSCROLL);
}

// Scrolls so that the caret is in view.
// The scroll notifications are sent: a parent may destroy the edit meanwhile, so callers check
// IsWindow before touching it again.
void scrollCaretIntoView(Edit& e)
{
    HWND hwnd = e.hwnd;
    if (e.multiLine()) {
        int line = lineOf(e, e.caret);
        if (line < e.firstLine)
            scrollToLine(e, line);
        else if (line >= e.firstLine + visibleLines(e))
            scrollToLine(e, line - visibleLines(e) + 1);
        if (!IsWindow(hwnd))
            return;
    }
    if (!e.multiLine() || (e.style() & ES_AUTOHSCROLL)) {
        EditDC dc(e);
        RECT fr = formatRect(e);
        int width = fr.right - fr.left;
        POINT p = posFromChar(e, dc.dc(), e.caret);
        int x = p.x + e.scrollX - fr.left; // caret offset from the text's start
        int old = e.scrollX;
        if (x < e.scrollX)
            e.scrollX = std::max(0, x - width / 3);
        else if (x >= e.scrollX + width)
            e.scrollX = x - width + width / 3;
        if (old != e.scrollX) {
            InvalidateRect(hwnd, nullptr, TRUE);
            e.notify(EN_HSCROLL);
            if (!IsWindow(hwnd))
                return;
        }
    }
    placeCaret(e);
}

void changed(Edit& e)
{
    layout(e);
    e.firstLine = std::min(e.firstLine, std::max(0, static_cast<int>(e.lines.size()) - 1));
    updateScrollBar(e);
    InvalidateRect(e.hwnd, nullptr, TRUE);
}

// Copies the text into the window text.
void mirror(Edit& e)
{
    DefWindowProc(e.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Editing

void setSelection(Edit& e, size_t anchor, size_t caret)
{
    anchor = std::min(anchor, e.text.size());
    caret = std::min(caret, e.text.size());
    // Never inside a line break.
    if (caret > 0 && breakAt(e.text, caret - 1))
        --caret;
    if (anchor > 0 && breakAt(e.text, anchor - 1))
        --anchor;
    if (anchor == e.anchor && caret == e.caret)
        return;
    e.anchor = anchor;
    e.caret = caret;
    InvalidateRect(e.hwnd, nullptr, TRUE);
}

void notifyChange(Edit& e)
{
    HWND hwnd = e.hwnd;
    e.notify(EN_UPDATE);
    if (IsWindow(hwnd))
        e.notify(EN_CHANGE);
}

// Replaces the selection with `insert` (cut to the limit, and to the first line for a
// single-line edit). Returns FALSE when nothing could be inserted or removed.
bool replaceSelection(Edit& e, std::string insert, bool undoable)
{
    HWND hwnd = e.hwnd;
    if (!e.multiLine()) {
        size_t eol = insert.find_first_of("\r\n");
        if (eol != std::string::npos)
            insert.resize(eol);
    }
    size_t start = e.selStart();
    size_t removed = e.selEnd() - start;
    size_t room = e.limit > e.text.size() - removed ? e.limit - (e.text.size() - removed) : 0;
    bool full = insert.size() > room;
    if (full)
        insert.resize(room);
    if (insert.empty() && removed == 0) {
        if (full)
            e.notify(EN_MAXTEXT);
        return false;
    }
    std::string before = e.text;
    size_t beforeAnchor = e.anchor;
    size_t beforeCaret = e.caret;
    e.text.replace(start, removed, insert);
    // A single-line edit without ES_AUTOHSCROLL takes only what fits its width.
    if (!e.multiLine() && !(e.style() & ES_AUTOHSCROLL)) {
        EditDC dc(e);
        RECT fr = formatRect(e);
        if (textWidth(dc.dc(), shown(e, 0, e.text.size())) > fr.right - fr.left && !insert.empty()) {
            e.text = before;
            e.notify(EN_MAXTEXT);
            return false;
        }
    }
    if (undoable) {
        e.undoText = std::move(before);
        e.undoAnchor = beforeAnchor;
        e.undoCaret = beforeCaret;
        e.canUndo = true;
    }
    e.anchor = e.caret = start + insert.size();
    e.modified = true;
    mirror(e);
    changed(e);
    scrollCaretIntoView(e);
    if (full && IsWindow(hwnd))
        e.notify(EN_MAXTEXT);
    if (IsWindow(hwnd))
        notifyChange(e);
    return true;
}

void undo(Edit& e)
{
    if (!e.canUndo)
        return;
    // Undo swaps, so a second undo redoes.
    std::swap(e.text, e.undoText);
    std::swap(e.anchor, e.undoAnchor);
    std::swap(e.caret, e.undoCaret);
    e.modified = true;
    mirror(e);
    changed(e);
    HWND hwnd = e.hwnd;
    scrollCaretIntoView(e);
    if (IsWindow(hwnd))
        notifyChange(e);
}

// ---------------------------------------------------------------------------------------------
// Clipboard

// Puts the selection on the clipboard as CF_TEXT. A password edit keeps its text to itself.
// FALSE when nothing was copied.
bool copySelection(Edit& e)
{
    if (e.anchor == e.caret || e.passwordChar)
        return false;
    std::string selected = e.text.substr(e.selStart(), e.selEnd() - e.selStart());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, selected.size() + 1);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes || !OpenClipboard(e.hwnd)) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, selected.c_str(), selected.size() + 1);
    GlobalUnlock(block);
    bool copied = EmptyClipboard() && SetClipboardData(CF_TEXT, block);
    if (!copied)
        GlobalFree(block);
    CloseClipboard();
    return copied;
}

void cut(Edit& e)
{
    HWND hwnd = e.hwnd;
    if (copySelection(e) && IsWindow(hwnd) && !e.readOnly())
        replaceSelection(e, std::string(), true);
}

// Replaces the selection with the clipboard's text, as typing would (the first line only in a
// single-line edit, no more than the limit allows, undoable).
void paste(Edit& e)
{
    HWND hwnd = e.hwnd;
    if (e.readOnly() || !IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd))
        return;
    std::string text;
    // The owner may render the text now: the block is read within its size.
    HANDLE data = GetClipboardData(CF_TEXT);
    if (const auto* bytes = data ? static_cast<const char*>(GlobalLock(data)) : nullptr) {
        text.assign(bytes, strnlen(bytes, GlobalSize(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (IsWindow(hwnd) && !text.empty())
        replaceSelection(e, text, true);
}

// The start of the previous or next word from `from`.
size_t wordEdge(const Edit& e, size_t from, bool forward)
{
    auto isSpace = [&](size_t i) { return e.text[i] == ' ' || e.text[i] == '\t' || e.text[i] == '\r' || e.text[i] == '\n'; };
    size_t i = from;
    if (forward) {
        while (i < e.text.size() && !isSpace(i))
            ++i;
        while (i < e.text.size() && isSpace(i))
            ++i;
    } else {
        while (i > 0 && isSpace(i - 1))
            --i;
        while (i > 0 && !isSpace(i - 1))
            --i;
    }
    return i;
}

void moveCaret(Edit& e, size_t to, bool extend)
{
    setSelection(e, extend ? e.anchor : to, to);
    scrollCaretIntoView(e);
}

void keyDown(Edit& e, int vk)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int line = lineOf(e, e.caret);
    const Line& l = e.lines[static_cast<size_t>(line)];
    auto toLine = [&](int target) {
        target = std::clamp(target, 0, static_cast<int>(e.lines.size()) - 1);
        EditDC dc(e);
        POINT p = posFromChar(e, dc.dc(), e.caret);
        p.y = (target - e.firstLine) * e.lineHeight;
        return charFromPos(e, dc.dc(), p);
    };
    switch (vk) {
    case VK_LEFT:
        if (!shift && e.anchor != e.caret)
            moveCaret(e, e.selStart(), false);
        else if (e.caret > 0)
            moveCaret(e, ctrl ? wordEdge(e, e.caret, false) : e.caret - (e.caret >= 2 && breakAt(e.text, e.caret - 2) ? 2 : 1), shift);
        break;
    case VK_RIGHT:
        if (!shift && e.anchor != e.caret)
            moveCaret(e, e.selEnd(), false);
        else if (e.caret < e.text.size())
            moveCaret(e, ctrl ? wordEdge(e, e.caret, true) : e.caret + (breakAt(e.text, e.caret) ? 2 : 1), shift);
        break;
    case VK_HOME: moveCaret(e, ctrl ? 0 : l.start, shift); break;
    case VK_END: moveCaret(e, ctrl ? e.text.size() : l.start + l.length, shift); break;
    case VK_UP:
        if (e.multiLine())
            moveCaret(e, toLine(line - 1), shift);
        break;
    case VK_DOWN:
        if (e.multiLine())
            moveCaret(e, toLine(line + 1), shift);
        break;
    case VK_PRIOR:
        if (e.multiLine())
            moveCaret(e, toLine(line - visibleLines(e)), shift);
        break;
    case VK_NEXT:
        if (e.multiLine())
            moveCaret(e, toLine(line + visibleLines(e)), shift);
        break;
    case VK_DELETE:
        if (e.readOnly())
            break;
        if (e.anchor == e.caret && e.caret < e.text.size())
            e.caret += breakAt(e.text, e.caret) ? 2 : 1;
        replaceSelection(e, std::string(), true);
        break;
    default: break;
    }
}

void character(Edit& e, unsigned char ch)
{
    switch (ch) {
    case 3: copySelection(e); return;  // Ctrl+C
    case 22: paste(e); return;         // Ctrl+V
    case 24: cut(e); return;           // Ctrl+X
    case 26: undo(e); return;          // Ctrl+Z
    default: break;
    }
    if (e.readOnly()) {
        MessageBeep(0);
        return;
    }
    if (ch == 8) {
        if (e.anchor == e.caret && e.caret > 0)
            e.anchor = e.caret - (e.caret >= 2 && breakAt(e.text, e.caret - 2) ? 2 : 1);
        replaceSelection(e, std::string(), true);
        return;
    }
    std::string insert;
    if (ch == '\r' || ch == '\n') {
        if (!e.multiLine())
            return;
        insert = "\r\n";
    } else if (ch == '\t') {
        if (!e.multiLine())
            return;
        insert = "\t";
    } else if (ch < 0x20) {
        return;
    } else {
        if ((e.style() & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
            MessageBeep(0);
            return;
        }
        if (e.style() & ES_UPPERCASE)
            ch = AnsiToUpper(ch);
        else if (e.style() & ES_LOWERCASE)
            ch = AnsiToLower(ch);
        insert.assign(1, static_cast<char>(ch));
    }
    replaceSelection(e, insert, true);
}

// ---------------------------------------------------------------------------------------------
// Painting

void paint(Edit& e, HDC dc)
{
    DcSelect font(dc, e.currentFont());
    bool enabled = IsWindowEnabled(e.hwnd) != FALSE;
    HBRUSH background = CtlColor(e, dc, (e.readOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    RECT client;
    GetClientRect(e.hwnd, &client);
    FillRect(dc, &client, background);
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT fr = formatRect(e);
    IntersectClipRect(dc, fr.left, fr.top, fr.right, fr.bottom);
    bool showSel = (e.focused || (e.style() & ES_NOHIDESEL)) && e.anchor != e.caret;
    int last = std::min(static_cast<int>(e.lines.size()), e.firstLine + visibleLines(e) + 1);
    for (int i = e.firstLine; i < last; ++i) {
        const Line& l = e.lines[static_cast<size_t>(i)];
        int x = lineLeft(e, dc, i);
        int y = (i - e.firstLine) * e.lineHeight;
        std::string s = shown(e, l.start, l.length);
        TextOut(dc, x, y, s.data(), static_cast<int>(s.size()));
        if (!showSel)
            continue;
        size_t from = std::max(e.selStart(), l.start);
        size_t to = std::min(e.selEnd(), l.start + l.length);
        if (from >= to)
            continue;
        int x0 = x + textWidth(dc, shown(e, l.start, from - l.start));
        std::string part = shown(e, from, to - from);
        RECT hl{x0, y, x0 + textWidth(dc, part), y + e.lineHeight};
        FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, x0, y, part.data(), static_cast<int>(part.size()));
        SetTextColor(dc, old);
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

int lineArg(const Edit& e, WPARAM wParam)
{
    int line = static_cast<int>(wParam);
    return line < 0 ? lineOf(e, e.caret) : line;
}

LRESULT getLine(const Edit& e, WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    size_t line = e.multiLine() ? static_cast<size_t>(wParam) : 0;
    if (!buffer || line >= e.lines.size())
        return 0;
    WORD size;
    std::memcpy(&size, buffer, sizeof(size));
    const Line& l = e.lines[line];
    size_t n = std::min<size_t>(l.length, size);
    std::memcpy(buffer, e.text.data() + l.start, n);
    if (n < size)
        buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

void setText(Edit& e, LPCSTR text)
{
    e.text = text ? text : "";
    e.anchor = e.caret = 0;
    e.scrollX = 0;
    e.firstLine = 0;
    e.canUndo = false;
    e.modified = false;
    changed(e);
    placeCaret(e);
}

void focusChange(Edit& e, bool focused)
{
    e.focused = focused;
    if (focused) {
        CreateCaret(e.hwnd, nullptr, 1, e.lineHeight);
        placeCaret(e);
        ShowCaret(e.hwnd);
    } else {
        DestroyCaret();
        e.dragging = false;
    }
    InvalidateRect(e.hwnd, nullptr, TRUE);
    e.notify(focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

void vscroll(Edit& e, int code)
{
    HWND hwnd = e.hwnd;
    int page = visibleLines(e);
    switch (code) {
    case SB_LINEUP: scrollToLine(e, e.firstLine - 1); break;
    case SB_LINEDOWN: scrollToLine(e, e.firstLine + 1); break;
    case SB_PAGEUP: scrollToLine(e, e.firstLine - page); break;
    case SB_PAGEDOWN: scrollToLine(e, e.firstLine + page); break;
    case SB_TOP: scrollToLine(e, 0); break;
    case SB_BOTTOM: scrollToLine(e, static_cast<int>(e.lines.size())); break;
    default: break;
    }
    if (IsWindow(hwnd))
        placeCaret(e);
}

LRESULT mouse(Edit& e, UINT msg, LPARAM lParam)
{
    HWND hwnd = e.hwnd;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (msg == WM_MOUSEMOVE && !e.dragging)
        return 0;
    if (msg == WM_LBUTTONUP) {
        if (e.dragging && GetCapture() == hwnd)
            ReleaseCapture();
        e.dragging = false;
        return 0;
    }
    if (msg == WM_LBUTTONDOWN && GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
    }
    size_t at;
    {
        EditDC dc(e);
        at = charFromPos(e, dc.dc(), p);
    }
    if (msg == WM_LBUTTONDBLCLK) {
        size_t start = at;
        while (start > 0 && e.text[start - 1] != ' ' && e.text[start - 1] != '\n')
            --start;
        size_t end = at;
        while (end < e.text.size() && e.text[end] != ' ' && e.text[end] != '\r')
            ++end;
        setSelection(e, start, end);
        placeCaret(e);
        return 0;
    }
    bool extend = msg == WM_MOUSEMOVE || GetKeyState(VK_SHIFT) < 0;
    moveCaret(e, at, extend);
    if (msg == WM_LBUTTONDOWN && IsWindow(hwnd)) {
        e.dragging = true;
        SetCapture(hwnd);
    }
    return 0;
}

LRESULT editMessage(Edit& e, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = e.hwnd;
    switch (msg) {
    case WM_CREATE: {
        e.verticalBar = (e.style() & WS_VSCROLL) != 0;
        if (e.style() & ES_PASSWORD)
            e.passwordChar = '*';
        int n = GetWindowTextLength(hwnd);
        std::string initial(static_cast<size_t>(n) + 1, '\0');
        GetWindowText(hwnd, initial.data(), n + 1);
        setText(e, initial.c_str());
        return 0;
    }
    case WM_GETDLGCODE: {
        // A multi-line edit with ES_WANTRETURN takes Enter from the dialog manager; Tab and
        // Escape always stay the dialog's.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* m = reinterpret_cast<const MSG*>(lParam);
        if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && e.multiLine() && (e.style() & ES_WANTRETURN))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_PAINT: return CtlPaint(e, paint);
    case WM_SIZE: changed(e); scrollCaretIntoView(e); return 0;
    case WM_SETFONT:
        CtlDefault(&e, hwnd, msg, wParam, lParam);
        changed(e);
        if (e.focused) {
            CreateCaret(hwnd, nullptr, 1, e.lineHeight);
            placeCaret(e);
            ShowCaret(hwnd);
        }
        return 0;
    case WM_SETTEXT:
        setText(e, reinterpret_cast<LPCSTR>(lParam));
        mirror(e);
        notifyChange(e);
        return TRUE;
    case WM_SETFOCUS: focusChange(e, true); return 0;
    case WM_KILLFOCUS: focusChange(e, false); return 0;
    case WM_KEYDOWN: keyDown(e, static_cast<int>(wParam)); return 0;
    case WM_CHAR: character(e, static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return mouse(e, msg, lParam);
    case WM_CAPTURECHANGED: e.dragging = false; return 0;
    case WM_VSCROLL: vscroll(e, LOWORD(wParam)); return 0;
    case WM_CLEAR:
        if (!e.readOnly())
            replaceSelection(e, std::string(), true);
        return 0;
    case WM_CUT: cut(e); return 0;
    case WM_COPY: copySelection(e); return 0;
    case WM_PASTE: paste(e); return 0;
    case WM_UNDO:
    case EM_UNDO: {
        bool could = e.canUndo;
        undo(e);
        return could;
    }
    case EM_CANUNDO: return e.canUndo;
    case EM_EMPTYUNDOBUFFER: e.canUndo = false; return 0;
    case EM_GETSEL: {
        auto start = static_cast<DWORD>(e.selStart());
        auto end = static_cast<DWORD>(e.selEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
        auto start = static_cast<int>(wParam);
        auto end = static_cast<int>(lParam);
        if (start < 0) { // deselect, keeping the caret
            setSelection(e, e.caret, e.caret);
        } else {
            size_t s = static_cast<size_t>(start);
            size_t t = end < 0 ? e.text.size() : static_cast<size_t>(end);
            setSelection(e, s, t);
        }
        placeCaret(e);
        return 0;
    }
    case EM_REPLACESEL:
        if (lParam)
            replaceSelection(e, reinterpret_cast<LPCSTR>(lParam), wParam != 0);
        return 0;
    case EM_SCROLLCARET: scrollCaretIntoView(e); return TRUE;
    case EM_GETMODIFY: return e.modified;
    case EM_SETMODIFY: e.modified = wParam != 0; return 0;
    case EM_LIMITTEXT:
        e.limit = wParam ? static_cast<size_t>(wParam) : kMaxLimit;
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(e.limit);
    case EM_SETPASSWORDCHAR:
        e.passwordChar = static_cast<char>(wParam);
        changed(e);
        placeCaret(e);
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(e.passwordChar);
    case EM_SETREADONLY: {
        DWORD style = wParam ? (e.style() | ES_READONLY) : (e.style() & ~static_cast<DWORD>(ES_READONLY));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(e.lines.size());
    case EM_GETFIRSTVISIBLELINE: {
        if (e.multiLine())
            return e.firstLine;
        EditDC dc(e);
        return static_cast<LRESULT>(charFromPos(e, dc.dc(), POINT{kMargin, 0}));
    }
    case EM_LINEINDEX: {
        int line = lineArg(e, wParam);
        return line < static_cast<int>(e.lines.size()) ? static_cast<LRESULT>(e.lines[static_cast<size_t>(line)].start) : -1;
    }
    case EM_LINEFROMCHAR: {
        int index = static_cast<int>(wParam);
        return lineOf(e, index < 0 ? e.caret : static_cast<size_t>(index));
    }
    case EM_LINELENGTH: {
        int index = static_cast<int>(wParam);
        if (index >= 0)
            return static_cast<LRESULT>(e.lines[static_cast<size_t>(lineOf(e, static_cast<size_t>(index)))].length);
        // -1: the characters of the selection's lines that are not selected.
        const Line& first = e.lines[static_cast<size_t>(lineOf(e, e.selStart()))];
        const Line& last = e.lines[static_cast<size_t>(lineOf(e, e.selEnd()))];
        return static_cast<LRESULT>((e.selStart() - first.start) + (last.start + last.length - e.selEnd()));
    }
    case EM_GETLINE: return getLine(e, wParam, lParam);
    case EM_LINESCROLL:
        if (e.multiLine())
            scrollToLine(e, e.firstLine + static_cast<int>(lParam));
        if (IsWindow(hwnd))
            placeCaret(e);
        return TRUE;
    case EM_SCROLL:
        vscroll(e, static_cast<int>(wParam));
        return TRUE;
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = formatRect(e);
        return 0;
    case EM_POSFROMCHAR: {
        if (wParam > e.text.size())
            return -1;
        EditDC dc(e);
        POINT p = posFromChar(e, dc.dc(), static_cast<size_t>(wParam));
        return MAKELRESULT(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
        EditDC dc(e);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        size_t index = charFromPos(e, dc.dc(), p);
        return MAKELRESULT(index, lineOf(e, index));
    }
    default: return CtlDefault(&e, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Edit>(hwnd, msg, wParam, lParam, editMessage);
}

} // namespace platform
