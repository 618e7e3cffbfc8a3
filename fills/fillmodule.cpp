#include "fills/fillmodule.h"

#include "colour/palette.h"
#include "colourui/colourui.h"
#include "fills/blocklists.h"
#include "fills/fillhandle.h"
#include "fills/fillui.h"
#include "fills/penresources.h"
#include "fills/vecpat.h"
#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>

namespace {

// Whether the module made its colour context, and how.
enum class OwnColorContext { None, Configured, Plain };

struct FillModuleState {
    int nStarts = 0;
    ColorContext* pColorContext = nullptr;
    OwnColorContext ownColorContext = OwnColorContext::None;
    FillAttrContext* pAttrContext = nullptr;
    BOOL bOwnAttrContext = FALSE;
    int nLiveContexts = 0;
    BtnCache buttonCache = 0;
};

FillModuleState& moduleState()
{
    static FillModuleState s_state;
    return s_state;
}

constexpr WORD kContextCursorId = 22529;

// The module's own colour context: on the program's configuration with the user palette, so
// that the editors run by attribute objects show the user's colours. That needs the colour
// core that the host started with its own colour set-up (the text environment also starts the
// module, in hosts that never start the core and have no engine to start it with); without it,
// without the configuration, or when no context can be made, a plain context, so that the
// editors still run. The palettes a context loads are blocks of the memory manager and the
// module keeps its context from one level to the next: a configured context holds a level
// through the colour core, a plain one through the module, so that the blocks are not freed
// (and their handles given to other blocks) while the context still names them.
OwnColorContext makeColorContext(ColorContext** ppContext)
{
    if (ClrGetContextCount() > 0 && CfgLocateConfigFiles(0)) {
        char appIni[MAX_PATH] = {};
        CfgGetAppIniPath(appIni, sizeof appIni);
        if ((*ppContext = ClrCreateContext(appIni, nullptr, PalTypeUser)) != nullptr)
            return OwnColorContext::Configured;
    }
    MemInit();
    *ppContext = new ColorContext;
    return OwnColorContext::Plain;
}

void freePlainColorContext(ColorContext* pContext)
{
    PalFreeStores(pContext);
    MemFreeHandle(&pContext->extraPalette.entries);
    delete pContext;
    MemTerm();
}

} // namespace

int FillStartup()
{
    return FillStartupWithContexts(nullptr, nullptr);
}

int FillStartupWithContexts(ColorContext* pColorContext, FillAttrContext* pAttrContext)
{
    FillModuleState& state = moduleState();
    if (state.nStarts++ > 0)
        return 1;
    state.ownColorContext = pColorContext ? OwnColorContext::None : makeColorContext(&pColorContext);
    state.pColorContext = pColorContext;
    state.bOwnAttrContext = pAttrContext == nullptr;
    state.pAttrContext = pAttrContext ? pAttrContext : FillAttrContextCreate(state.pColorContext);
    return 1;
}

void FillShutdown()
{
    FillModuleState& state = moduleState();
    if (state.nStarts <= 0)
        return;
    if (--state.nStarts > 0)
        return;
    FillFreeBlockLists();
    if (state.bOwnAttrContext)
        FillAttrContextFree(state.pAttrContext);
    if (state.ownColorContext != OwnColorContext::None) {
        // The colour cells drawn for the context keep their images beside it until freed.
        ClrUiFreeContext(state.pColorContext);
        if (state.ownColorContext == OwnColorContext::Configured)
            ClrFreeContext(state.pColorContext);
        else
            freePlainColorContext(state.pColorContext);
    }
    state.pAttrContext = nullptr;
    state.pColorContext = nullptr;
    state.bOwnAttrContext = FALSE;
    state.ownColorContext = OwnColorContext::None;
}

int FillGetStartCount()
{
    return moduleState().nStarts;
}

FillAttrContext* FillGetAttrContext()
{
    return moduleState().pAttrContext;
}

ColorContext* FillGetColorContext()
{
    return moduleState().pColorContext;
}

FillAttrContext* FillAttrContextCreate(ColorContext* pColorContext)
{
    auto* pContext = static_cast<FillAttrContext*>(std::calloc(1, sizeof(FillAttrContext)));
    if (!pContext)
        return nullptr;
    FillModuleState& state = moduleState();
    if (state.nLiveContexts++ == 0)
        state.buttonCache = BtnCacheCreate(ResGetResourceInstance());
    pContext->colorContext = pColorContext;
    pContext->angleStep = 15000000;
    pContext->fountainPreviewSteps = 50;
    pContext->fountainStepsLimit = 256;
    pContext->widthUnit = 1;
    std::strcpy(pContext->appName, "Tessaline");
    pContext->buttonCache = state.buttonCache;
    pContext->cursor = LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(kContextCursorId));
    return pContext;
}

void FillAttrContextFree(FillAttrContext* pContext)
{
    if (!pContext)
        return;
    FillDialogContextFree(pContext->patternDialogContext);
    FillDialogContextFree(pContext->fillPageContext);
    std::free(pContext->buffer);
    std::free(pContext);
    FillModuleState& state = moduleState();
    if (state.nLiveContexts == 1) {
        // The vector pattern dialogs of every context share one filter connection: it goes
        // with the last of them, which may outlive the module's own.
        PenDlgResourcesStop();
        FillDlgSupportStop();
        VecPatDisconnect();
    }
    if (--state.nLiveContexts == 0 && state.buttonCache) {
        BtnCacheDestroy(state.buttonCache);
        state.buttonCache = 0;
    }
}

int FillAttrContextCount()
{
    return moduleState().nLiveContexts;
}

BOOL FillBeginLoadOutlines()
{
    return WOutlineHandle::BeginLoad();
}

BOOL FillBeginLoadFills()
{
    return WFillHandle::BeginLoad();
}

int FillEndLoadOutlines()
{
    return WOutlineHandle::EndLoad();
}

int FillEndLoadFills()
{
    return WFillHandle::EndLoad();
}

namespace {

const CArchive* s_pTileImageArchive = nullptr;

} // namespace

const CArchive* FillSetTileImageArchive(const CArchive* pArchive)
{
    const CArchive* pBefore = s_pTileImageArchive;
    s_pTileImageArchive = pArchive;
    return pBefore;
}

BOOL FillArchiveKeepsTileImages(const CArchive& ar)
{
    return &ar == s_pTileImageArchive ? TRUE : FALSE;
}

std::string FillCustomFilePath(UINT nameId)
{
    char folder[MAX_PATH] = {};
    if (CfgGetCustomDir(folder, sizeof folder) <= 0)
        return std::string();
    std::string name = ResLoadString(nameId);
    if (name.empty())
        return std::string();
    return std::string(folder) + name;
}
