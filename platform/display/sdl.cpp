// The SDL2 backend: one native window shows the virtual screen; keys and mouse become the
// platform's input; the window system runs on the real clock; resizing the native window
// resizes the virtual screen.
#include "platform/display/display_internal.h"
#include "platform/display/x11clipboard.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// How often the clipboard is looked at while other programs may be waiting on it.
constexpr int kClipboardSliceMs = 20;

int virtualKey(SDL_Keycode key, bool* extended)
{
    *extended = false;
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD1 + (key - SDLK_KP_1);
    struct Pair {
        SDL_Keycode key;
        int vk;
        bool extended;
    };
    static const Pair pairs[] = {
        {SDLK_BACKSPACE, VK_BACK, false},    {SDLK_TAB, VK_TAB, false},
        {SDLK_RETURN, VK_RETURN, false},     {SDLK_KP_ENTER, VK_RETURN, true},
        {SDLK_ESCAPE, VK_ESCAPE, false},     {SDLK_SPACE, VK_SPACE, false},
        {SDLK_PAGEUP, VK_PRIOR, true},       {SDLK_PAGEDOWN, VK_NEXT, true},
        {SDLK_END, VK_END, true},            {SDLK_HOME, VK_HOME, true},
        {SDLK_LEFT, VK_LEFT, true},          {SDLK_UP, VK_UP, true},
        {SDLK_RIGHT, VK_RIGHT, true},        {SDLK_DOWN, VK_DOWN, true},
        {SDLK_INSERT, VK_INSERT, true},      {SDLK_DELETE, VK_DELETE, true},
        {SDLK_LSHIFT, VK_SHIFT, false},      {SDLK_RSHIFT, VK_SHIFT, false},
        {SDLK_LCTRL, VK_CONTROL, false},     {SDLK_RCTRL, VK_CONTROL, true},
        {SDLK_LALT, VK_MENU, false},         {SDLK_RALT, VK_MENU, true},
        {SDLK_PAUSE, VK_PAUSE, false},       {SDLK_CAPSLOCK, VK_CAPITAL, false},
        {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, true}, {SDLK_SCROLLLOCK, VK_SCROLL, false},
        {SDLK_APPLICATION, VK_APPS, true},   {SDLK_KP_0, VK_NUMPAD0, false},
        {SDLK_KP_MULTIPLY, VK_MULTIPLY, false}, {SDLK_KP_PLUS, VK_ADD, false},
        {SDLK_KP_MINUS, VK_SUBTRACT, false}, {SDLK_KP_PERIOD, VK_DECIMAL, false},
        {SDLK_KP_DIVIDE, VK_DIVIDE, true},   {SDLK_SEMICOLON, VK_OEM_1, false},
        {SDLK_EQUALS, VK_OEM_PLUS, false},   {SDLK_COMMA, VK_OEM_COMMA, false},
        {SDLK_MINUS, VK_OEM_MINUS, false},   {SDLK_PERIOD, VK_OEM_PERIOD, false},
        {SDLK_SLASH, VK_OEM_2, false},       {SDLK_BACKQUOTE, VK_OEM_3, false},
        {SDLK_LEFTBRACKET, VK_OEM_4, false}, {SDLK_BACKSLASH, VK_OEM_5, false},
        {SDLK_RIGHTBRACKET, VK_OEM_6, false}, {SDLK_QUOTE, VK_OEM_7, false},
    };
    for (const Pair& p : pairs)
        if (p.key == key) {
            *extended = p.extended;
            return p.vk;
        }
    return 0;
}

SDL_SystemCursor systemCursor(int id)
{
    switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32640:
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// The host's clipboard through SDL, which knows only text.
void putHostText(const std::vector<HostClip>& clips)
{
    for (const HostClip& c : clips)
        if (c.type == kHostTypeText)
            SDL_SetClipboardText(c.bytes.c_str());
}

bool takeHostText(std::vector<HostClip>* clips)
{
    clips->clear();
    if (!SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    clips->push_back(HostClip{kHostTypeText, text});
    SDL_free(text);
    return true;
}

const ClipboardHost kHostClipboard{putHostText, takeHostText};

class SdlDriver : public DisplayDriver {
public:
    ~SdlDriver() override
    {
        // The native window's size and place are the user's to keep; in full screen or maximised,
        // the ones it goes back to.
        if (m_window) {
            SDL_Rect normal = m_fullScreen ? m_normal : m_restored;
            if (!m_fullScreen && !m_maximised) {
                SDL_GetWindowPosition(m_window, &normal.x, &normal.y);
                SDL_GetWindowSize(m_window, &normal.w, &normal.h);
            }
            DisplaySaveWindow(normal.x, normal.y, normal.w, normal.h);
        }
        for (SDL_Cursor* c : m_cursors)
            if (c)
                SDL_FreeCursor(c);
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        X11ClipboardStop();
        ClipboardSetHost(nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open()
    {
        // SDL_QUIT then comes only from SIGTERM or SIGINT, the end of the session; the native
        // window's close button is a close request of its own (SDL_WINDOWEVENT_CLOSE).
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        m_wakeEvent = SDL_RegisterEvents(1);
        ClockUseReal();
        SDL_Point place{static_cast<int>(SDL_WINDOWPOS_UNDEFINED), static_cast<int>(SDL_WINDOWPOS_UNDEFINED)};
        fitScreenToDisplay(&place);
        std::shared_ptr<Surface> screen = WinScreenSurface();
        m_window = SDL_CreateWindow("Vistelle", place.x, place.y, screen->width(), screen->height(),
                                    SDL_WINDOW_RESIZABLE);
        if (!m_window)
            return false;
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
            return false;
        m_cursors.assign(SDL_NUM_SYSTEM_CURSORS, nullptr);
        SDL_StartTextInput();
        // On X, the clipboard speaks the selection protocol itself, which carries pictures, rich
        // text and files as well as text; elsewhere SDL gives it the host's text.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0 || !X11ClipboardStart())
            ClipboardSetHost(&kHostClipboard);
        return makeTexture(screen->width(), screen->height());
    }

    void pollEvents() override
    {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            handle(ev);
        X11ClipboardPump();
    }

    bool waitEvents(DWORD timeout) override
    {
        SDL_Event ev;
        int ms = timeout == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeout, 0x7FFFFFFF));
        // The clipboard's own connection does not wake SDL: while other programs may be waiting
        // on it, it is looked at every few milliseconds.
        if (X11ClipboardBusy() && (ms < 0 || ms > kClipboardSliceMs))
            ms = kClipboardSliceMs;
        if (SDL_WaitEventTimeout(&ev, ms))
            handle(ev);
        pollEvents();
        return true;
    }

    void present() override
    {
        std::shared_ptr<Surface> screen = WinScreenSurface();
        if (screen->width() != m_width || screen->height() != m_height)
            makeTexture(screen->width(), screen->height());
        // The screen's 32-bit XRGB rows are the texture's RGB888 rows.
        SDL_UpdateTexture(m_texture, nullptr, screen->row(0), static_cast<int>(screen->stride()));
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }

    void setCursorShape(int id) override
    {
        if (id == 0) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_SystemCursor which = systemCursor(id);
        if (!m_cursors[which])
            m_cursors[which] = SDL_CreateSystemCursor(which);
        if (m_cursors[which])
            SDL_SetCursor(m_cursors[which]);
        SDL_ShowCursor(SDL_ENABLE);
    }

    void beep() override {}

    bool setFullScreen(bool on, int* width, int* height) override
    {
        if (on == m_fullScreen)
            return false;
        if (on) {
            SDL_GetWindowPosition(m_window, &m_normal.x, &m_normal.y);
            SDL_GetWindowSize(m_window, &m_normal.w, &m_normal.h);
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) != 0)
                return false;
            // Where no window manager runs, nothing moves the window for the full-screen state:
            // it takes the display's place and size itself, without its frame, and then asks a
            // window manager, where one runs, for that state too.
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
            SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            *width = display.w;
            *height = display.h;
        } else {
            SDL_SetWindowFullscreen(m_window, 0);
            SDL_SetWindowBordered(m_window, SDL_TRUE);
            SDL_SetWindowSize(m_window, m_normal.w, m_normal.h);
            SDL_SetWindowPosition(m_window, m_normal.x, m_normal.y);
            *width = m_normal.w;
            *height = m_normal.h;
        }
        m_fullScreen = on;
        SDL_RaiseWindow(m_window);
        return true;
    }

    bool showNative(int showCommand) override
    {
        switch (showCommand) {
        case SW_MINIMIZE: SDL_MinimizeWindow(m_window); return true;
        case SW_MAXIMIZE: maximise(); return true;
        case SW_RESTORE: restore(); return true;
        default: return false;
        }
    }

    int nativeState() override
    {
        const Uint32 flags = SDL_GetWindowFlags(m_window);
        return (flags & SDL_WINDOW_MINIMIZED)                   ? SW_SHOWMINIMIZED
               : (m_maximised || (flags & SDL_WINDOW_MAXIMIZED)) ? SW_SHOWMAXIMIZED
                                                                  : SW_SHOWNORMAL;
    }

    void wake() override
    {
        SDL_Event ev{};
        ev.type = m_wakeEvent;
        SDL_PushEvent(&ev);
    }

private:
    // Where no window manager runs, nothing answers the requests to maximise and restore: the
    // window takes the usable area of its display itself, and its earlier place and size back,
    // and then asks a window manager, where one runs, for the state too.
    void maximise()
    {
        if (m_maximised)
            return;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &usable) != 0)
            return;
        SDL_GetWindowPosition(m_window, &m_restored.x, &m_restored.y);
        SDL_GetWindowSize(m_window, &m_restored.w, &m_restored.h);
        SDL_SetWindowPosition(m_window, usable.x, usable.y);
        SDL_SetWindowSize(m_window, usable.w, usable.h);
        SDL_MaximizeWindow(m_window);
        m_maximised = true;
    }

    void restore()
    {
        SDL_RestoreWindow(m_window);
        if (!m_maximised)
            return;
        m_maximised = false;
        SDL_SetWindowSize(m_window, m_restored.w, m_restored.h);
        SDL_SetWindowPosition(m_window, m_restored.x, m_restored.y);
    }

    // The native window opens at the size and place the user left it at the last exit, else
    // at nine tenths of the display's usable area where the window system puts it; never larger
    // than that area, and at a kept place only while that place still lies on a display.
    void fitScreenToDisplay(SDL_Point* place)
    {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            return;
        int width = usable.w * 9 / 10, height = usable.h * 9 / 10;
        int savedWidth = 0, savedHeight = 0;
        if (DisplayReadSavedSize(&savedWidth, &savedHeight)) {
            width = savedWidth;
            height = savedHeight;
        }
        WinScreenResize(std::min(width, usable.w), std::min(height, usable.h));
        int x = 0, y = 0;
        if (DisplayReadSavedPlace(&x, &y) && onSomeDisplay(x, y))
            *place = SDL_Point{x, y};
    }

    static bool onSomeDisplay(int x, int y)
    {
        const SDL_Point corner{x, y};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds))
                return true;
        }
        return false;
    }

    bool makeTexture(int width, int height)
    {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        m_width = width;
        m_height = height;
        return m_texture != nullptr;
    }

    void handle(const SDL_Event& ev)
    {
        switch (ev.type) {
        case SDL_QUIT: WinInjectSessionEnd(); break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
                WinInjectCloseRequest();
            else if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
                m_maximised = false; // a window manager restored it
            else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                WinScreenResize(ev.window.data1, ev.window.data2);
            else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
                present();
            break;
        case SDL_MOUSEMOTION: WinInjectMouseMove(ev.motion.x, ev.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ev.button.button == SDL_BUTTON_LEFT    ? VK_LBUTTON
                         : ev.button.button == SDL_BUTTON_RIGHT ? VK_RBUTTON
                         : ev.button.button == SDL_BUTTON_MIDDLE ? VK_MBUTTON
                                                                 : 0;
            if (button)
                WinInjectMouseButton(button, ev.type == SDL_MOUSEBUTTONDOWN, ev.button.x, ev.button.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x, y;
            SDL_GetMouseState(&x, &y);
            WinInjectMouseWheel(ev.wheel.y * WHEEL_DELTA, x, y);
            break;
        }
        case SDL_TEXTINPUT: {
            // Keys give the characters of the US layout; what only the user's layout gives
            // (accented letters ...) comes as text.
            std::u32string text;
            if (Utf8ToUtf32(ev.text.text, &text))
                for (char32_t c : text) {
                    unsigned char ansi = 0;
                    if (c >= 0x80 && UnicodeToAnsiChar(c, &ansi))
                        WinInjectChar(ansi);
                }
            break;
        }
        case SDL_CLIPBOARDUPDATE: ClipboardHostChanged(); break;
        // Files dragged in from another program arrive one by one between the begin and the
        // complete events and reach the window under the pointer as one list.
        case SDL_DROPBEGIN: m_dropped.clear(); break;
        case SDL_DROPFILE:
            if (ev.drop.file) {
                const std::string name = PathFromHost(ev.drop.file);
                if (!name.empty())
                    m_dropped.push_back(name);
                SDL_free(ev.drop.file);
            }
            break;
        case SDL_DROPTEXT:
            if (ev.drop.file)
                SDL_free(ev.drop.file);
            break;
        case SDL_DROPCOMPLETE: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            WinInjectFileDrop(m_dropped, x, y);
            m_dropped.clear();
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool extended = false;
            int vk = virtualKey(ev.key.keysym.sym, &extended);
            if (vk)
                WinInjectKey(vk, ev.type == SDL_KEYDOWN, extended);
            break;
        }
        default: break;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    Uint32 m_wakeEvent = 0;
    bool m_fullScreen = false;
    SDL_Rect m_normal{}; // the native window's place and size before full screen
    bool m_maximised = false;
    SDL_Rect m_restored{}; // its place and size before it was maximised
    std::vector<SDL_Cursor*> m_cursors;
    std::vector<std::string> m_dropped; // the files of the drop under way
};

} // namespace

std::unique_ptr<DisplayDriver> DisplayCreateSdl()
{
    auto driver = std::make_unique<SdlDriver>();
    if (!driver->open())
        return nullptr;
    return driver;
}

} // namespace platform
