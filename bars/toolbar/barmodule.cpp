#include "bars/toolbar/barmodule.h"

#include "bars/toolbar/bararrange.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/minidockframe.h"

#include <algorithm>
#include <cstdio>

namespace {

// Resource ids of the module.
enum : UINT {
    IDB_SHARED_LARGE = 21519,
    IDB_SHARED_SMALL = 21520,
    IDC_ITEM_MOVE = 21671,
    IDC_ITEM_COPY = 21672,
    IDC_ITEM_NODROP = 21673,
    IDS_NEW_BAR_BASE = 21541,
};

constexpr int kLargeCell = 24;
constexpr int kSmallCell = 16;
constexpr int kMaxBarId = 999;

} // namespace

BarModuleState& BarModule()
{
    static BarModuleState state;
    return state;
}

void BarModuleResetForTest()
{
    if (BarModule().images != 0)
        BtnCacheDestroy(BarModule().images);
    BarModule() = BarModuleState();
}

UINT BarDockBarId(int dockState)
{
    switch (dockState) {
    case BAR_STATE_TOP:
        return AFX_IDW_DOCKBAR_TOP;
    case BAR_STATE_BOTTOM:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case BAR_STATE_LEFT:
        return AFX_IDW_DOCKBAR_LEFT;
    case BAR_STATE_RIGHT:
        return AFX_IDW_DOCKBAR_RIGHT;
    default:
        return AFX_IDW_DOCKBAR_FLOAT;
    }
}

int BarDockState(UINT dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
        return BAR_STATE_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return BAR_STATE_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return BAR_STATE_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return BAR_STATE_RIGHT;
    default:
        return BAR_STATE_FLOATING;
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up and tear-down

BOOL BarModuleInit(const BarCatalogueEntry* catalogue, int catalogueCount, UINT appBitmapLarge, UINT appBitmapSmall,
                   UINT sharedBitmapLarge, UINT sharedBitmapSmall, LPCSTR appName, const BarFlyoutEntry* flyoutTable,
                   int flyoutCount, LPCSTR configDirectory, BOOL lockCustomDrag)
{
    BarModuleState& m = BarModule();
    m.catalogue.assign(catalogue, catalogue + std::max(catalogueCount, 0));
    m.flyoutTable.assign(flyoutTable, flyoutTable + std::max(flyoutCount, 0));
    m.customDragLocked = lockCustomDrag ? 1 : 0;
    m.appName = appName != nullptr ? appName : "";
    m.configDirectory = configDirectory != nullptr ? configDirectory : "";
    if (m.images == 0)
        m.images = BtnCacheCreate(ResGetResourceInstance());
    if (m.images == 0)
        return FALSE;
    m.appLarge = {appBitmapLarge, kLargeCell};
    m.appSmall = {appBitmapSmall, kSmallCell};
    if (sharedBitmapLarge != 0) {
        m.sharedLarge = {sharedBitmapLarge, kLargeCell};
        m.sharedSmall = {sharedBitmapSmall, kSmallCell};
    } else {
        m.sharedLarge = {IDB_SHARED_LARGE, kLargeCell};
        m.sharedSmall = {IDB_SHARED_SMALL, kSmallCell};
    }
    // A strip that is missing leaves its buttons blank; the bars still work.
    for (const BarImageStrip* strip : {&m.appLarge, &m.appSmall, &m.sharedLarge, &m.sharedSmall})
        BtnCacheLoadBitmap(m.images, strip->bitmapId);
    m.itemFont = UiGetDialogFont();
    HINSTANCE hRes = ResGetResourceInstance();
    m.moveCursor = ::LoadCursor(hRes, MAKEINTRESOURCE(IDC_ITEM_MOVE));
    m.copyCursor = ::LoadCursor(hRes, MAKEINTRESOURCE(IDC_ITEM_COPY));
    m.noDropCursor = ::LoadCursor(hRes, MAKEINTRESOURCE(IDC_ITEM_NODROP));
    return TRUE;
}

void BarModuleShutdown()
{
    BarModuleState& m = BarModule();
    if (m.images != 0) {
        BtnCacheDestroy(m.images);
        m.images = 0;
    }
    m.definitions.clear();
    m.itemFont = nullptr;
}

void BarModuleFrameDone(CFrameWnd* frame)
{
    BarModuleState& m = BarModule();
    if (m.flyout.bar != nullptr)
        CloseFlyout();
    auto it = m.frameBars.find(frame);
    if (it == m.frameBars.end())
        return;
    // Taken out of the map first: a bar's destruction must not find its list again.
    std::vector<WOrvexToolBar*> bars = std::move(it->second.bars);
    m.frameBars.erase(it);
    m.framePalette.erase(frame);
    for (WOrvexToolBar* bar : bars) {
        // A floating bar's frame goes with it.
        CWnd* pMiniFrame = bar->IsFloating() && bar->m_pDockBar != nullptr ? bar->m_pDockBar->GetParent() : nullptr;
        delete bar;
        if (pMiniFrame != nullptr && ::IsWindow(pMiniFrame->m_hWnd))
            pMiniFrame->DestroyWindow();
    }
}

const BarCatalogueEntry* BarFindCatalogueEntry(int id)
{
    for (const BarCatalogueEntry& entry : BarModule().catalogue) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

const BarFlyoutEntry* BarFindFlyoutEntry(int keyId)
{
    for (const BarFlyoutEntry& entry : BarModule().flyoutTable) {
        if (entry.keyId == keyId)
            return &entry;
    }
    return nullptr;
}

const BarImageStrip& BarStripFor(int imageRow, int sizeMode, int* rowInStrip)
{
    const BarModuleState& m = BarModule();
    const bool shared = imageRow >= 1000;
    if (rowInStrip != nullptr)
        *rowInStrip = shared ? imageRow - 1000 : imageRow;
    if (sizeMode == 1)
        return shared ? m.sharedLarge : m.appLarge;
    return shared ? m.sharedSmall : m.appSmall;
}

// ---------------------------------------------------------------------------------------------
// Definitions

void BarAddDefinition(LPCSTR caption, int barId, const int* itemIds, int count, DWORD flags, const POINT* position,
                      int floatWidth)
{
    BarDefinition def;
    def.caption = caption != nullptr ? caption : "";
    def.barId = barId;
    def.builtIn = 1;
    def.sourceOnly = (flags & BARDEF_SOURCE_ONLY) ? 1 : 0;
    def.visible = (flags & BARDEF_VISIBLE) ? 1 : 0;
    def.listedWhenVisible = (flags & BARDEF_LISTED_WHEN_VISIBLE) ? 1 : 0;
    def.flyoutMode = (flags & BARDEF_FLYOUT_MODE) ? 1 : 0;
    switch (flags & BARDEF_SIDE_MASK) {
    case BARDEF_BOTTOM:
        def.dockBarId = AFX_IDW_DOCKBAR_BOTTOM;
        break;
    case BARDEF_LEFT:
        def.dockBarId = AFX_IDW_DOCKBAR_LEFT;
        break;
    case BARDEF_RIGHT:
        def.dockBarId = AFX_IDW_DOCKBAR_RIGHT;
        break;
    case BARDEF_FLOATING:
        def.dockBarId = AFX_IDW_DOCKBAR_FLOAT;
        break;
    default:
        def.dockBarId = AFX_IDW_DOCKBAR_TOP;
        break;
    }
    if (def.dockBarId == AFX_IDW_DOCKBAR_FLOAT) {
        def.dockedRect = RECT{0, 0, 0, 0};
        if (position != nullptr)
            def.floatPos = *position;
    } else if (position != nullptr) {
        def.dockedRect = RECT{position->x, position->y, 0, 0};
    }
    def.floatWidth = floatWidth;
    if (itemIds != nullptr && count > 0)
        def.itemIds.assign(itemIds, itemIds + count);
    BarModule().definitions.push_back(std::move(def));
}

void BarAddDefinitionBySide(LPCSTR caption, int barId, const int* itemIds, int count, BOOL visible, BOOL sourceOnly,
                            int side, const POINT* position, int floatWidth)
{
    DWORD flags = (visible ? DWORD{BARDEF_VISIBLE} : 0u) | (sourceOnly ? DWORD{BARDEF_SOURCE_ONLY} : 0u);
    switch (side) {
    case BAR_STATE_TOP:
        break;
    case BAR_STATE_BOTTOM:
        flags |= BARDEF_BOTTOM;
        break;
    case BAR_STATE_LEFT:
        flags |= BARDEF_LEFT;
        break;
    case BAR_STATE_RIGHT:
        flags |= BARDEF_RIGHT;
        break;
    default:
        flags |= BARDEF_FLOATING;
        break;
    }
    BarAddDefinition(caption, barId, itemIds, count, flags, position, floatWidth);
}

const BarDefinition* BarDefinitionOf(int barId)
{
    for (const BarDefinition& def : BarModule().definitions) {
        if (def.barId == barId)
            return &def;
    }
    return nullptr;
}

BOOL BarFindDefinition(int barId, CString& caption, std::vector<int>& itemIds)
{
    const BarDefinition* def = BarDefinitionOf(barId);
    if (def == nullptr)
        return FALSE;
    caption = def->caption;
    itemIds = def->itemIds;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Frames and bar lists

CFrameWnd* BarGetMainFrame()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    return static_cast<CFrameWnd*>(pMain);
}

namespace {

CFrameWnd* frameOrMain(CFrameWnd* frame) { return frame != nullptr ? frame : BarGetMainFrame(); }

} // namespace

void BarSetList(CFrameWnd* frame, HWND owner)
{
    frame = frameOrMain(frame);
    BarList& list = BarModule().frameBars[frame];
    list.bars.clear();
    list.owner = owner != nullptr ? owner : (frame != nullptr ? frame->m_hWnd : nullptr);
}

BarList* BarListOf(CFrameWnd* frame)
{
    auto& map = BarModule().frameBars;
    auto it = map.find(frameOrMain(frame));
    return it != map.end() ? &it->second : nullptr;
}

BOOL BarHasList(CFrameWnd* frame) { return BarListOf(frame) != nullptr; }

HWND BarListOwner(CFrameWnd* frame)
{
    BarList* list = BarListOf(frame);
    return list != nullptr ? list->owner : nullptr;
}

WOrvexToolBar* BarFindById(int barId, CFrameWnd* frame)
{
    if (BarList* list = BarListOf(frame)) {
        for (WOrvexToolBar* bar : list->bars) {
            if (bar->m_barId == barId)
                return bar;
        }
    }
    return nullptr;
}

WOrvexToolBar* BarFindByCaption(LPCSTR caption, CFrameWnd* frame)
{
    if (BarList* list = BarListOf(frame)) {
        for (WOrvexToolBar* bar : list->bars) {
            CString text;
            bar->GetWindowText(text);
            if (text == caption)
                return bar;
        }
    }
    return nullptr;
}

int BarNextFreeId(CFrameWnd* frame)
{
    for (int id = 1; id <= kMaxBarId; ++id) {
        if (BarFindById(id, frame) == nullptr)
            return id;
    }
    return 0;
}

void BarMakeUniqueName(CFrameWnd* frame, CString& name)
{
    CString base = ResLoadString(IDS_NEW_BAR_BASE);
    for (int n = 1; n <= kMaxBarId; ++n) {
        name.Format("%s%d", static_cast<LPCSTR>(base), n);
        if (BarFindByCaption(name, frame) == nullptr)
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Operations on whole bars

BOOL BarShowBarSet(const int* showIds, const int* hideIds, CFrameWnd* frame)
{
    frame = frameOrMain(frame);
    for (const int* id = showIds; id != nullptr && *id != 0; ++id) {
        if (WOrvexToolBar* bar = BarFindById(*id, frame))
            bar->ShowBar(TRUE, TRUE);
    }
    for (const int* id = hideIds; id != nullptr && *id != 0; ++id) {
        if (WOrvexToolBar* bar = BarFindById(*id, frame))
            bar->ShowBar(FALSE, TRUE);
    }
    if (frame != nullptr) {
        frame->RecalcLayout(TRUE);
        BarArrange(frame);
    }
    return TRUE;
}

BOOL BarIsVisible(int barId, CFrameWnd* frame)
{
    WOrvexToolBar* bar = BarFindById(barId, frame);
    return bar != nullptr && bar->IsVisible();
}

BOOL BarShowById(int barId, BOOL show)
{
    WOrvexToolBar* bar = BarFindById(barId, nullptr);
    if (bar == nullptr)
        return FALSE;
    bar->ShowBar(show, FALSE);
    return TRUE;
}

BOOL BarCreateNew(CFrameWnd* frame, LPCSTR caption, int sizeMode, int x, int y, BOOL visible, WToolBarItem* item)
{
    frame = frameOrMain(frame);
    auto* bar = new WOrvexToolBar;
    if (!bar->Create(frame, BarNextFreeId(frame), visible ? WOrvexToolBar::kStyleVisible : WOrvexToolBar::kStyleHidden,
                     kBarWindowId)) {
        delete bar;
        return FALSE;
    }
    bar->EnableDocking(CBRS_ALIGN_ANY);
    bar->SetFloatWidth(INT_MAX);
    bar->SetSizeMode(sizeMode);
    bar->SetWindowText(caption != nullptr ? caption : "");
    bar->m_builtIn = 0;
    bar->m_sourceOnly = 0;
    if (item != nullptr)
        bar->CopyItemInto(bar->GetItemCount(), item);
    bar->RecalcSizes();
    BarFloat(frame, bar, x, y, CBRS_ALIGN_TOP);
    bar->m_dockedRect.SetRectEmpty();
    bar->m_prevDockState = BAR_STATE_TOP;
    return TRUE;
}

BOOL BarDelete(WOrvexToolBar* bar)
{
    if (bar == nullptr || bar->m_builtIn)
        return FALSE;
    if (BarList* list = BarListOf(bar->m_frame))
        list->bars.erase(std::remove(list->bars.begin(), list->bars.end(), bar), list->bars.end());
    CWnd* pMiniFrame = bar->IsFloating() && bar->m_pDockBar != nullptr ? bar->m_pDockBar->GetParent() : nullptr;
    delete bar;
    if (pMiniFrame != nullptr && ::IsWindow(pMiniFrame->m_hWnd))
        pMiniFrame->DestroyWindow();
    return TRUE;
}

BOOL BarIsCustomizing()
{
    const BarModuleState& m = BarModule();
    if (m.customDragLocked)
        return FALSE;
    return m.customising == 1 || (::GetKeyState(VK_MENU) & 0x8000) != 0;
}
