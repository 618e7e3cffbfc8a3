#include "colourui/colourui.h"

#include "controls/nbx.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/shared.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpaintcontext.h"
#include "imaging/imgscreen.h"
#include "platform/gdi/gdi.h"

#include <map>

namespace {

struct ClassHooks {
    ClrUiRegisterProc registerClass = nullptr;
    ClrUiUnregisterProc unregisterClass = nullptr;
};

// The module's state: the class hooks and palette window procedure handed in, and what the
// first start-up did, so that the last shutdown (or a failed start) undoes exactly that.
struct UiStartupState {
    ClassHooks classHooks[ClrUiClassSlotCount];
    WNDPROC paletteWindowProc = nullptr;
    int useCount = 0;
    bool paletteClassRegistered = false;
    bool slotRegistered[ClrUiClassSlotCount] = {};
    HCURSOR dragCursor = nullptr;
};

UiStartupState& uiState()
{
    static UiStartupState state;
    return state;
}

// The user-interface parts of the contexts; the context record itself has no room for them.
std::map<ColorContext*, ClrUiContext>& uiContexts()
{
    static std::map<ColorContext*, ClrUiContext> contexts;
    return contexts;
}

void unregisterClasses()
{
    for (int slot = ClrUiClassSlotCount - 1; slot >= 0; --slot) {
        if (uiState().slotRegistered[slot] && uiState().classHooks[slot].unregisterClass != nullptr)
            uiState().classHooks[slot].unregisterClass();
        uiState().slotRegistered[slot] = false;
    }
    if (uiState().paletteClassRegistered)
        ::UnregisterClass(CLR_PALETTE_WINDOW_CLASS, ResGetResourceInstance());
    uiState().paletteClassRegistered = false;
}

BOOL registerClasses()
{
    if (uiState().paletteWindowProc != nullptr) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = uiState().paletteWindowProc;
        wc.cbWndExtra = 4;
        wc.hInstance = ResGetResourceInstance();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = CLR_PALETTE_WINDOW_CLASS;
        if (::RegisterClass(&wc) == 0)
            return FALSE;
        uiState().paletteClassRegistered = true;
    }
    for (int slot = 0; slot < ClrUiClassSlotCount; ++slot) {
        if (uiState().classHooks[slot].registerClass == nullptr)
            continue;
        if (!uiState().classHooks[slot].registerClass())
            return FALSE;
        uiState().slotRegistered[slot] = true;
    }
    return TRUE;
}

void freeCellImages(ClrUiContext& ui)
{
    ImgDestroy(ui.imageB);
    ImgDestroy(ui.imageC);
    ui.imageB = nullptr;
    ui.imageC = nullptr;
}

} // namespace

void ClrUiSetClassHooks(int slot, ClrUiRegisterProc registerClass, ClrUiUnregisterProc unregisterClass)
{
    if (slot < 0 || slot >= ClrUiClassSlotCount)
        return;
    uiState().classHooks[slot].registerClass = registerClass;
    uiState().classHooks[slot].unregisterClass = unregisterClass;
}

void ClrUiSetPaletteWindowProc(WNDPROC proc)
{
    uiState().paletteWindowProc = proc;
}

// Counted rather than a single flag: every colour context starts the user interface, and
// freeing one context must not unregister the windows another still shows.
BOOL ClrUiStartup()
{
    if (uiState().useCount > 0) {
        ++uiState().useCount;
        return TRUE;
    }
    // A failed start undoes its registrations, so that the next attempt can register again.
    if (!registerClasses()) {
        unregisterClasses();
        return FALSE;
    }
    if (!SharedStartup()) {
        unregisterClasses();
        return FALSE;
    }
    if (NbxRegisterClass() == 0) {
        SharedShutdown();
        unregisterClasses();
        return FALSE;
    }
    ImgStartup();
    uiState().dragCursor = ::LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(CLR_DRAG_CURSOR_ID));
    uiState().useCount = 1;
    return TRUE;
}

void ClrUiShutdown()
{
    if (uiState().useCount == 0 || --uiState().useCount > 0)
        return;
    unregisterClasses();
    if (uiState().dragCursor != nullptr)
        ::DestroyCursor(uiState().dragCursor);
    uiState().dragCursor = nullptr;
    ImgShutdown();
    NbxUnregisterClass();
    SharedShutdown();
}

int ClrUiGetUseCount()
{
    return uiState().useCount;
}

HCURSOR ClrUiGetDragCursor()
{
    return uiState().dragCursor;
}

BOOL ClrUiInitContext(ColorContext* context, ImgScreenContext* screen)
{
    if (context == nullptr) {
        ImgDestroyScreenContext(screen);
        return FALSE;
    }
    context->dialogByte = 0;
    context->cachedRect = RECT{};
    ClrUiContext& ui = uiContexts()[context];
    freeCellImages(ui);
    if (ui.paintContext == nullptr)
        ui.paintContext = ImgCreatePaintContext();
    if (screen != nullptr && screen != ui.screen) {
        ImgDestroyScreenContext(ui.screen);
        ui.screen = screen;
    }
    if (ui.screen == nullptr)
        ui.screen = ImgCreateScreenContext();
    if (ui.paintContext == nullptr || ui.screen == nullptr) {
        ImgDestroyPaintContext(ui.paintContext);
        ImgDestroyScreenContext(ui.screen);
        uiContexts().erase(context);
        return FALSE;
    }
    ui.screen->colourTransform = context->transform;
    ImgSetScreenStretchByCpu(ui.screen, CfgGetCPUForBitmapDisplayStretch() != 0);
    ImgSetScreenShrinkByCpu(ui.screen, CfgGetCPUForBitmapDisplayShrink() != 0);
    return TRUE;
}

void ClrUiFreeContext(ColorContext* context)
{
    if (context == nullptr)
        return;
    auto found = uiContexts().find(context);
    if (found == uiContexts().end())
        return;
    freeCellImages(found->second);
    ImgDestroy(found->second.imageA);
    ImgDestroy(found->second.imageD);
    ImgDestroyPaintContext(found->second.paintContext);
    ImgDestroyScreenContext(found->second.screen);
    uiContexts().erase(found);
}

ImgScreenContext* ClrUiGetScreenContext(ColorContext* context)
{
    ClrUiContext* ui = ClrUiGetContext(context);
    return ui != nullptr ? ui->screen : nullptr;
}

ClrUiContext* ClrUiGetContext(ColorContext* context)
{
    if (context == nullptr)
        return nullptr;
    auto found = uiContexts().find(context);
    if (found != uiContexts().end())
        return &found->second;
    return ClrUiInitContext(context) ? &uiContexts()[context] : nullptr;
}

LPCSTR ClrGetUserPaletteFile(ColorContext* context)
{
    return context != nullptr ? context->userPalette.path : nullptr;
}
