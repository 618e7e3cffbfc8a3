// The "Static" class: text with its alignment, filled and framed rectangles, etched lines,
// bitmap and icon pictures and owner-drawn statics. Statics are transparent to the mouse unless
// SS_NOTIFY asks for STN_ notifications.
#include "platform/window/control_internal.h"
#include "platform/window/resload.h"

namespace platform {

namespace {

struct Static : Control {
    using Control::Control;
    ~Static() override { releaseLoaded(); }
    HANDLE image = nullptr; // the bitmap of SS_BITMAP or the icon of SS_ICON
    UINT imageType = IMAGE_BITMAP;
    HBITMAP loaded = nullptr; // a bitmap the control loaded from its text, deleted with it

    void releaseLoaded()
    {
        if (loaded)
            DeleteObject(loaded);
        loaded = nullptr;
    }

    DWORD kind() const { return style() & SS_TYPEMASK; }
};

UINT textFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK;
    case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP: return format | DT_LEFT;
    default: return format | DT_LEFT | DT_WORDBREAK;
    }
}

void drawText(Static& s, HDC dc, const RECT& r)
{
    HBRUSH background = CtlColor(s, dc, WM_CTLCOLORSTATIC);
    if (background)
        FillRect(dc, &r, background);
    if (!IsWindowEnabled(s.hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    int length = GetWindowTextLength(s.hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(s.hwnd, text.data(), length + 1);
    RECT area = r;
    DrawText(dc, text.c_str(), length, &area, textFormat(s.style()));
}

// The size of the picture: a bitmap's own, the standard size for an icon.
SIZE pictureSize(const Static& s)
{
    if (s.imageType != IMAGE_BITMAP)
        return SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    BITMAP bm{};
    if (!s.image || !GetObject(s.image, sizeof(bm), &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

void drawPicture(Static& s, HDC dc, const RECT& r)
{
    HBRUSH background = CtlColor(s, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, background);
    if (!s.image)
        return;
    SIZE size = pictureSize(s);
    int x = r.left;
    int y = r.top;
    if (s.style() & SS_CENTERIMAGE) {
        x = (r.left + r.right - size.cx) / 2;
        y = (r.top + r.bottom - size.cy) / 2;
    }
    if (s.imageType != IMAGE_BITMAP) {
        DrawIcon(dc, x, y, static_cast<HICON>(s.image));
        return;
    }
    BITMAP bm{};
    GetObject(s.image, sizeof(bm), &bm);
    HDC memory = CreateCompatibleDC(dc);
    {
        DcSelect select(memory, s.image);
        BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
}

void drawShape(Static& s, HDC dc, RECT r)
{
    int colour = -1;
    bool frame = false;
    switch (s.kind()) {
    case SS_BLACKRECT: colour = COLOR_WINDOWFRAME; break;
    case SS_GRAYRECT: colour = COLOR_BTNSHADOW; break;
    case SS_WHITERECT: colour = COLOR_BTNHIGHLIGHT; break;
    case SS_BLACKFRAME: colour = COLOR_WINDOWFRAME; frame = true; break;
    case SS_GRAYFRAME: colour = COLOR_BTNSHADOW; frame = true; break;
    case SS_WHITEFRAME: colour = COLOR_BTNHIGHLIGHT; frame = true; break;
    default: break;
    }
    if (colour >= 0) {
        if (frame) {
            FillRect(dc, &r, CtlColor(s, dc, WM_CTLCOLORSTATIC));
            FrameRect(dc, &r, GetSysColorBrush(colour));
        } else {
            FillRect(dc, &r, GetSysColorBrush(colour));
        }
        return;
    }
    FillRect(dc, &r, CtlColor(s, dc, WM_CTLCOLORSTATIC));
    switch (s.kind()) {
    case SS_ETCHEDHORZ: r.bottom = r.top + 2; DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: r.right = r.left + 2; DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
    default: break;
    }
}

void paint(Static& s, HDC dc)
{
    RECT r;
    GetClientRect(s.hwnd, &r);
    DcSelect font(dc, s.currentFont());
    switch (s.kind()) {
    case SS_OWNERDRAW: {
        UINT state = IsWindowEnabled(s.hwnd) ? 0 : ODS_DISABLED;
        DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(s.id()), 0, ODA_DRAWENTIRE, state, s.hwnd, dc, r, 0};
        if (HWND target = s.notifyTarget())
            SendMessage(target, WM_DRAWITEM, static_cast<WPARAM>(s.id()), reinterpret_cast<LPARAM>(&dis));
        break;
    }
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: drawText(s, dc, r); break;
    case SS_BITMAP:
    case SS_ICON: drawPicture(s, dc, r); break;
    default: drawShape(s, dc, r); break;
    }
    if (s.style() & SS_SUNKEN)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
}

HANDLE setImage(Static& s, UINT type, HANDLE image)
{
    HANDLE old = s.image;
    if (old && old == s.loaded)
        old = nullptr; // the control's own bitmap is not handed out
    s.releaseLoaded();
    s.image = image;
    s.imageType = type;
    bool picture = s.kind() == SS_BITMAP || s.kind() == SS_ICON;
    if (picture && image && !(s.style() & SS_CENTERIMAGE)) {
        // A picture static takes the size of its picture.
        SIZE size = pictureSize(s);
        SetWindowPos(s.hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return old;
}

// A picture static made with a text (as from a dialog template) loads that resource.
void loadPicture(Static& s, const CREATESTRUCT* cs)
{
    LPCSTR name = cs->lpszName;
    if (!name || (!IS_INTRESOURCE(name) && !*name))
        return;
    if (s.kind() == SS_ICON) {
        if (HICON icon = LoadIcon(cs->hInstance, name)) // shared: never destroyed here
            setImage(s, IMAGE_ICON, icon);
    } else if (s.kind() == SS_BITMAP) {
        if (HBITMAP bitmap = LoadBitmap(cs->hInstance, name)) {
            setImage(s, IMAGE_BITMAP, bitmap);
            s.loaded = bitmap;
        }
    }
}

LRESULT staticMessage(Static& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = s.hwnd;
    switch (msg) {
    case WM_CREATE: loadPicture(s, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
        if (!(s.style() & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: return CtlPaint(s, paint);
    case WM_LBUTTONDOWN:
        if (s.style() & SS_NOTIFY)
            s.notify(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (s.style() & SS_NOTIFY)
            s.notify(STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (s.style() & SS_NOTIFY)
            s.notify(wParam ? STN_ENABLE : STN_DISABLE);
        if (IsWindow(hwnd))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case STM_SETIMAGE: return reinterpret_cast<LRESULT>(setImage(s, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE: return s.imageType == wParam ? reinterpret_cast<LRESULT>(s.image) : 0;
    case STM_SETICON: return reinterpret_cast<LRESULT>(setImage(s, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON: return s.imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.image) : 0;
    default: return CtlDefault(&s, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Static>(hwnd, msg, wParam, lParam, staticMessage);
}

} // namespace platform
