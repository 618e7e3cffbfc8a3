// The welcome screen.
#include "foundation/welcome.h"

#include "foundation/dib.h"
#include "foundation/res.h"
#include "foundation/ui.h"
#include "foundation/uiutil.h"
#include "foundation/util.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/clock.h"
#include "platform/system/resource.h"
#include "platform/system/showcmd.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kWelcomeTemplate = 0x5020;
constexpr DWORD kWelcomeMinimumMs = 1500;
constexpr int kNoPictureWidth = 300;
constexpr int kNoPictureHeight = 400;
constexpr size_t kOptionalLineLength = 100;

// Everything the screen keeps while it exists.
struct WlcScreen {
    WelcomeInfo info = {};
    HWND window = nullptr;
    bool deadlineSet = false;
    DWORD deadline = 0;
    std::vector<BYTE> picture; // the packed DIB of the picture, empty without one
    SIZE area = {kNoPictureWidth, kNoPictureHeight};
    HPALETTE palette = nullptr;
    HBRUSH background = nullptr;
    HFONT title = nullptr, subtitle = nullptr, small = nullptr;
    std::string caption, pictureCaption, titleText, subtitleText, paragraph, optionalLine;
    int contentWidth = 0;
    RECT content = {0, 0, 0, 0}; // client coordinates
};

WlcScreen*& wlcCurrent()
{
    static WlcScreen* screen = nullptr;
    return screen;
}

std::string wlcString(const WelcomeInfo& info, UINT id)
{
    char text[1024] = {};
    if (id)
        LoadString(info.stringModule, id, text, sizeof(text));
    return text;
}

std::string wlcJoin(const WelcomeInfo& info, UINT first, int count, const char* separator)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        text += wlcString(info, first + static_cast<UINT>(i));
    }
    return text;
}

// The picture of the display's colour count as a checked copy of its packed DIB.
void wlcLoadPicture(WlcScreen& s)
{
    int colours = UiGetDisplayColorCount();
    UINT id = colours < 3 ? s.info.pictureMono : colours < 256 ? s.info.picture16 : s.info.picture256;
    HRSRC found = id ? FindResource(s.info.bitmapModule, MAKEINTRESOURCE(id), RT_BITMAP) : nullptr;
    HGLOBAL data = found ? LoadResource(s.info.bitmapModule, found) : nullptr;
    const BYTE* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    DWORD size = found ? SizeofResource(s.info.bitmapModule, found) : 0;
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return;
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0
        || DibTotalSize(header) > size)
        return;
    s.picture.assign(bytes, bytes + size);
    s.area = SIZE{header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight};
}

// A palette only on a 256-entry palette display: the picture's own colours, or the colour cube
// for a 24-bit picture.
void wlcMakePalette(WlcScreen& s, HDC hdc)
{
    if (s.picture.empty() || !(GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) || GetDeviceCaps(hdc, SIZEPALETTE) != 256)
        return;
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(s.picture.data());
    if (header->biBitCount == 24) {
        s.palette = UtlCreateCubePalette(256);
        return;
    }
    DWORD count = 0;
    RGBQUAD* table = DibGetColorTable(header, &count, nullptr);
    if (!table || count == 0)
        return;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    for (DWORD i = 0; i < count; ++i)
        palette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    s.palette = CreatePalette(palette);
}

LONG wlcStockHeight(int stock)
{
    LOGFONT lf = {};
    GetObject(GetStockObject(stock), sizeof(lf), &lf);
    return lf.lfHeight;
}

HFONT wlcFont(LONG height, const char* face)
{
    LOGFONT lf = {};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = 0x22;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

void wlcMakeFonts(WlcScreen& s, HDC hdc)
{
    LONG h = wlcStockHeight(SYSTEM_FONT);
    LONG a = wlcStockHeight(ANSI_VAR_FONT);
    s.title = wlcFont(2 * h + 1, "Arial");
    char face[LF_FACESIZE] = {};
    {
        DcSelect title(hdc, s.title);
        GetTextFace(hdc, sizeof(face), face);
    }
    if (std::strcmp(face, "Arial") != 0 && std::strcmp(face, "AvantGarde Md BT") != 0) {
        DeleteObject(s.title);
        s.title = wlcFont(2 * h + 1, "AvantGarde Md BT");
    }
    s.subtitle = wlcFont(h, "MS Sans Serif");
    s.small = wlcFont(a * 4 / 5, "Small Fonts");
}

SIZE wlcTextSize(HDC hdc, HFONT font, const std::string& text, int wrapWidth)
{
    DcSelect selected(hdc, font);
    RECT r = {0, 0, wrapWidth, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The content from the top: picture; then title, subtitle, optional line and small print, each
// after a gap of the dialog frame's height. Returns the content height.
int wlcLayout(WlcScreen& s, HDC hdc, RECT* lines)
{
    int dy = GetSystemMetrics(SM_CYDLGFRAME);
    int y = s.area.cy;
    const std::pair<HFONT, const std::string*> rows[3] = {
        {s.title, &s.titleText}, {s.subtitle, &s.subtitleText}, {s.subtitle, &s.optionalLine}};
    for (int i = 0; i < 3; ++i) {
        if (i == 2 && s.optionalLine.empty()) {
            lines[i] = RECT{0, y, s.contentWidth, y};
            continue;
        }
        y += dy;
        int height = wlcTextSize(hdc, rows[i].first, *rows[i].second, 0).cy;
        lines[i] = RECT{0, y, s.contentWidth, y + height};
        y += height;
    }
    y += dy;
    int height = wlcTextSize(hdc, s.small, s.paragraph, s.contentWidth).cy;
    lines[3] = RECT{0, y, s.contentWidth, y + height};
    return y + height;
}

void wlcOpen(HWND window, WlcScreen& s)
{
    s.window = window;
    s.caption = wlcString(s.info, s.info.windowCaptionId);
    SetWindowText(window, s.caption.c_str());
    s.pictureCaption = wlcString(s.info, s.info.pictureCaptionId);
    s.titleText = wlcString(s.info, s.info.titleId);
    s.subtitleText = wlcJoin(s.info, s.info.subtitleFirstId, s.info.subtitleCount, "  ");
    s.paragraph = wlcJoin(s.info, s.info.paragraphFirstId, s.info.paragraphCount, " ");
    s.optionalLine = wlcString(s.info, s.info.optionalLineId).substr(0, kOptionalLineLength);
    wlcLoadPicture(s);
    int height = 0;
    {
        DcWindow hdc(window);
        wlcMakePalette(s, hdc);
        wlcMakeFonts(s, hdc);
        s.contentWidth = std::max({static_cast<int>(s.area.cx), static_cast<int>(wlcTextSize(hdc, s.title, s.titleText, 0).cx),
                                   static_cast<int>(wlcTextSize(hdc, s.subtitle, s.subtitleText, 0).cx)});
        RECT lines[4];
        height = wlcLayout(s, hdc, lines);
        DcWindow ownerDC(s.info.owner);
        s.background = CreateSolidBrush(GetNearestColor(ownerDC, GetSysColor(COLOR_BTNFACE)));
    }

    int cx = GetSystemMetrics(SM_CXDLGFRAME);
    int dy = GetSystemMetrics(SM_CYDLGFRAME);
    RECT frame = {0, 0, s.contentWidth, height};
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), FALSE);
    int width = frame.right - frame.left + 2 * cx + 2 * (cx + 2);
    int tall = frame.bottom - frame.top + 2 * dy + 2 * (dy + 2);
    SetWindowPos(window, nullptr, 0, 0, width, tall, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(window, &client);
    int left = (client.right - s.contentWidth) / 2;
    int top = (client.bottom - height) / 2;
    s.content = RECT{left, top, left + s.contentWidth, top + height};
    UiCenterOnScreen(window);
}

void wlcDrawCentred(HDC hdc, HFONT font, const std::string& text, RECT r, UINT format)
{
    DcSelect selected(hdc, font);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
}

void wlcPaint(HWND window, WlcScreen& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(hdc, &client, s.background);
    // A raised frame: window-frame rectangles outside and inside, shadow and highlight between.
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &client, frame);
    RECT bevel = client;
    InflateRect(&bevel, -1, -1);
    int depth = GetSystemMetrics(SM_CYDLGFRAME);
    for (int i = 0; i < depth; ++i) {
        HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
        HBRUSH dark = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        RECT top = {bevel.left, bevel.top, bevel.right, bevel.top + 1};
        RECT leftEdge = {bevel.left, bevel.top, bevel.left + 1, bevel.bottom};
        RECT bottom = {bevel.left, bevel.bottom - 1, bevel.right, bevel.bottom};
        RECT rightEdge = {bevel.right - 1, bevel.top, bevel.right, bevel.bottom};
        FillRect(hdc, &top, light);
        FillRect(hdc, &leftEdge, light);
        FillRect(hdc, &bottom, dark);
        FillRect(hdc, &rightEdge, dark);
        DeleteObject(light);
        DeleteObject(dark);
        InflateRect(&bevel, -1, -1);
    }
    FrameRect(hdc, &bevel, frame);
    DeleteObject(frame);

    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(hdc, TRANSPARENT);
    RECT lines[4];
    wlcLayout(s, hdc, lines);
    for (RECT& line : lines)
        OffsetRect(&line, s.content.left, s.content.top);
    wlcDrawCentred(hdc, s.title, s.titleText, lines[0], DT_CENTER | DT_SINGLELINE);
    wlcDrawCentred(hdc, s.subtitle, s.subtitleText, lines[1], DT_CENTER | DT_SINGLELINE);
    if (!s.optionalLine.empty())
        wlcDrawCentred(hdc, s.subtitle, s.optionalLine, lines[2], DT_CENTER | DT_SINGLELINE);
    wlcDrawCentred(hdc, s.small, s.paragraph, lines[3], DT_LEFT | DT_WORDBREAK);

    RECT area = {s.content.left + (s.contentWidth - s.area.cx) / 2, s.content.top, 0, 0};
    area.right = area.left + s.area.cx;
    area.bottom = area.top + s.area.cy;
    int middle = (area.top + area.bottom) / 2;
    HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    int lineHeight = wlcTextSize(hdc, system, "X", 0).cy;
    BITMAPINFOHEADER* header = s.picture.empty() ? nullptr : reinterpret_cast<BITMAPINFOHEADER*>(s.picture.data());
    bool drawable = header && (header->biBitCount == 1 || header->biBitCount == 4 || header->biBitCount == 8
                               || header->biBitCount == 24);
    if (drawable) {
        HPALETTE previous = s.palette ? SelectPalette(hdc, s.palette, FALSE) : nullptr;
        if (s.palette)
            RealizePalette(hdc);
        StretchDIBits(hdc, area.left, area.top, s.area.cx, s.area.cy, 0, 0, s.area.cx, s.area.cy, DibGetBits(header),
                      reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
        if (previous)
            SelectPalette(hdc, previous, FALSE);
    } else if (!header) {
        RECT line = {area.left, middle - lineHeight, area.right, middle};
        wlcDrawCentred(hdc, system, s.caption, line, DT_CENTER | DT_SINGLELINE);
    }
    int captionTop = header ? middle : middle + lineHeight;
    HFONT captionFont = wlcTextSize(hdc, system, s.pictureCaption, 0).cx > s.contentWidth
                            ? static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT))
                            : system;
    RECT captionLine = {s.content.left, captionTop, s.content.right, captionTop + lineHeight};
    wlcDrawCentred(hdc, captionFont, s.pictureCaption, captionLine, DT_CENTER | DT_SINGLELINE);
    EndPaint(window, &ps);
    if (!s.deadlineSet) {
        s.deadlineSet = true;
        s.deadline = GetTickCount() + kWelcomeMinimumMs;
    }
}

void wlcRelease(WlcScreen& s)
{
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(s.background), static_cast<HGDIOBJ>(s.title),
                           static_cast<HGDIOBJ>(s.subtitle), static_cast<HGDIOBJ>(s.small)})
        if (object)
            DeleteObject(object);
    if (s.palette) {
        DeleteObject(s.palette);
        // The owner realises its own palette again.
        if (s.info.owner && GetActiveWindow() == s.info.owner)
            SendMessage(s.info.owner, WM_QUERYNEWPALETTE, 0, 0);
    }
}

INT_PTR CALLBACK wlcProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WlcScreen* s = wlcCurrent();
    if (!s)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        wlcOpen(window, *s);
        return FALSE;
    case WM_PAINT:
        wlcPaint(window, *s);
        return TRUE;
    case WM_ERASEBKGND:
        SetWindowLongPtr(window, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_ENABLE:
        if (!wParam)
            DestroyWindow(window);
        return TRUE;
    case WM_CANCELMODE:
        DestroyWindow(window);
        return TRUE;
    case kWelcomeQueryMessage:
        if (!lParam)
            return FALSE;
        *reinterpret_cast<int32_t*>(lParam) = 0;
        SetWindowLongPtr(window, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_DESTROY:
        if (s->window == window) {
            wlcRelease(*s);
            delete s;
            wlcCurrent() = nullptr;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

HWND WelcomeShow(const WelcomeInfo* info, int showCommand)
{
    if (wlcCurrent() || showCommand == SW_HIDE || showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE
        || showCommand == SW_SHOWMINNOACTIVE)
        return nullptr;
    wlcCurrent() = new WlcScreen;
    wlcCurrent()->info = *info;
    HWND window = CreateDialogParam(ResGetResourceInstance(), MAKEINTRESOURCE(kWelcomeTemplate), info->owner, wlcProc, 0);
    if (!window) {
        delete wlcCurrent();
        wlcCurrent() = nullptr;
        return nullptr;
    }
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    platform::ClockNoteMilestone("welcome-shown");
    return window;
}

void WelcomeClose()
{
    WlcScreen* s = wlcCurrent();
    if (!s)
        return;
    if (s->deadlineSet)
        while (static_cast<LONG>(s->deadline - GetTickCount()) > 0)
            Sleep(10);
    DestroyWindow(s->window);
}
