// Colour contexts: creation and release with the colour core's start and stop, the current
// palette type, the palette-changed message and the settings a context keeps in its
// configuration file.
#include "colour/palette_internal.h"

#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/tmp.h"
#include "foundation/util.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// The module's state: how many contexts hold the colour core started.
struct ContextState {
    int coreUses = 0;
};

ContextState& contextState()
{
    static ContextState state;
    return state;
}

// Starts the colour core for one more context: temporary storage, a level of the memory
// manager, the two global transforms and the colour messages on the first use. Everything is
// undone when a step fails, so a failed start leaves nothing running.
bool coreStartup()
{
    if (contextState().coreUses > 0) {
        ++contextState().coreUses;
        return true;
    }
    if (!TmpStartup())
        return false;
    if (!MemInit()) {
        TmpShutdown();
        return false;
    }
    // Without the engine every conversion falls back to its formula, but a context without a
    // transform would try the engine again (and warn again) on every use: refuse once instead.
    if (!CmsCreateGlobalTransforms()) {
        MemTerm();
        TmpShutdown();
        return false;
    }
    ClrLoadColorMessages();
    contextState().coreUses = 1;
    return true;
}

void coreShutdown()
{
    if (contextState().coreUses <= 0 || --contextState().coreUses > 0)
        return;
    CmsFreeGlobalTransforms();
    clrReleaseDisplayPalettes();
    clrReleaseInkPalette();
    MemTerm();
    TmpShutdown();
}

// A configured path without drive and name is taken as a file of the custom folder.
void resolveInCustomDir(const ColorContext* context, char* path, size_t size)
{
    if (UtlPathHasDriveAndName(path))
        return;
    char name[MAX_PATH] = {};
    UtlSplitPath(path, nullptr, name);
    std::string resolved = std::string(context->customDir) + name;
    std::snprintf(path, size, "%s", resolved.c_str());
}

BOOL loadType(ColorContext* context, int type)
{
    if (palIsLibraryType(type))
        return PalLoad(context, type, nullptr);
    return TRUE;
}

} // namespace

ColorContext* ClrCreateContext(LPCSTR configFile, HWND owner, int paletteType)
{
    if (!coreStartup())
        return nullptr;
    MemHandle handle = MemAlloc(1, 0, sizeof(ColorContext));
    void* block = handle ? MemLock(handle, 0) : nullptr;
    CmsTransform* transform = block ? CmsCreateTransform() : nullptr;
    if (transform == nullptr) {
        MemFree(handle);
        coreShutdown();
        return nullptr;
    }
    auto* context = new (block) ColorContext;
    context->selfHandle = handle;
    context->transform = transform;
    CmsSetSwitch(transform, 0);
    context->outputTransform = 1;

    std::snprintf(context->configFile, sizeof context->configFile, "%s", configFile ? configFile : "");
    CfgGetCustomDir(context->customDir, sizeof context->customDir);
    context->paletteType = static_cast<BYTE>(paletteType);
    context->ownerWindow = owner;
    context->paletteDevice = ClrIsPaletteDevice();
    PalInitStores(context);

    PaletteStore& user = context->userPalette;
    char path[MAX_PATH] = {};
    CfgGetUserPalette(path, sizeof path, context->configFile);
    resolveInCustomDir(context, path, sizeof path);
    std::snprintf(user.path, sizeof user.path, "%s", path);
    context->savedOption = std::atoi(clrReadSetting(IDS_CLR_CMS_SECTION, IDS_PAL_SAVED_OPTION_KEY, "0").c_str());
    user.loadResult = PalLoad(context, PalTypeUser, user.path);

    if (context->paletteDevice && owner)
        PostMessage(owner, WM_QUERYNEWPALETTE, 0, 0);
    return context;
}

void ClrFreeContext(ColorContext* context)
{
    if (context == nullptr)
        return;
    if (contextState().coreUses == 1)
        PalSaveUserPaletteSetting(context);
    clrWriteSetting(IDS_CLR_CMS_SECTION, IDS_PAL_SAVED_OPTION_KEY, std::to_string(context->savedOption).c_str());
    PalFreeStores(context);
    MemFreeHandle(&context->extraPalette.entries);
    (void)CmsFreeTransform(context->transform);
    MemHandle handle = context->selfHandle;
    context->~ColorContext();
    MemFree(handle);
    coreShutdown();
}

int ClrGetContextCount()
{
    return contextState().coreUses;
}

int PalGetType(const ColorContext* context)
{
    return context ? context->paletteType : 0;
}

BOOL PalSetType(ColorContext* context, int type)
{
    if (context == nullptr)
        return FALSE;
    BOOL result = loadType(context, type);
    context->paletteType = static_cast<BYTE>(type);
    PalNotifyChanged(context);
    return result;
}

BOOL PalSetTypeQuiet(ColorContext* context, int type)
{
    if (context == nullptr)
        return FALSE;
    PalFreeStores(context);
    BOOL result = loadType(context, type);
    context->paletteType = static_cast<BYTE>(type);
    return result;
}

LRESULT PalNotifyChanged(ColorContext* context)
{
    if (context == nullptr || context->ownerWindow == nullptr)
        return 0;
    return SendMessage(context->ownerWindow, PAL_CHANGED_MESSAGE, PAL_CHANGED_WPARAM, 0);
}

BOOL ClrGetDitherWhite(const ColorContext* context)
{
    return context ? context->ditherWhite : FALSE;
}

namespace {

int paintAreaPath(ColorContext* context, LPSTR buffer, int size, int (*read)(LPSTR, int, LPCSTR))
{
    if (context == nullptr || buffer == nullptr || size <= 0)
        return 0;
    char path[MAX_PATH] = {};
    read(path, sizeof path, context->configFile);
    resolveInCustomDir(context, path, sizeof path);
    size_t length = std::strlen(path);
    if (length >= static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, path, length + 1);
    return static_cast<int>(length);
}

} // namespace

int ClrGetPaintAreaPath(ColorContext* context, LPSTR buffer, int size)
{
    return paintAreaPath(context, buffer, size, CfgGetPaintArea);
}

int ClrGetRollupPaintAreaPath(ColorContext* context, LPSTR buffer, int size)
{
    return paintAreaPath(context, buffer, size, CfgGetRollupPaintArea);
}

BOOL ClrSetPaintAreaPath(ColorContext* context, LPCSTR path)
{
    if (context == nullptr || path == nullptr)
        return FALSE;
    return CfgSetPaintArea(path, context->configFile);
}

BOOL PalSaveUserPaletteSetting(ColorContext* context)
{
    if (context == nullptr)
        return FALSE;
    return CfgSetUserPalette(context->userPalette.path, context->configFile);
}
