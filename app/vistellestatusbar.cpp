#include "app/vistellestatusbar.h"

#include "app/mainframe.h"
#include "app/showapp.h"
#include "colour/colour.h"
#include "document/anim/transition.h"
#include "document/frameselection.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fills/fountainpreview.h"
#include "foundation/units.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/view.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/resload.h"
#include "views/animpreview.h"
#include "views/pageview.h"
#include "views/showtool.h"

#include <cmath>
#include <cstring>

IMPLEMENT_DYNCREATE(CVistelleStatusBar, WStatusBar)

namespace {

constexpr UINT IDS_STEP_POSITION = 626;
constexpr UINT IDS_TRANSITION_NAMES = 623;
constexpr UINT IDS_TRANSITION_TIMES = 624;
constexpr UINT IDS_OBJECT_SIZE = 625;
constexpr UINT IDS_OBJECTS = 61330;
constexpr UINT IDS_CURSOR_POSITION = 620;
constexpr UINT IDS_ANIMATION_FRAME = 61338;
constexpr UINT kSwatchCategory = SB_CAT_SWATCHES;

constexpr SbSlotPair kPanes[] = {{CVistelleStatusBar::CatViewKind, 0},
                                 {CVistelleStatusBar::CatMousePosition, 1},
                                 {CVistelleStatusBar::CatSelectionName, 2},
                                 {CVistelleStatusBar::CatSelectionSize, 3},
                                 {CVistelleStatusBar::CatAnimationFrame, 4},
                                 {kSwatchCategory, 5}};

struct ViewName {
    const char* className;
    UINT nString;
};
constexpr ViewName kViewNames[] = {
    {"CSlideView", 121},        {"CSorterView", 122},          {"CLayoutView", 4000},
    {"CSpeakerView", 4002},     {"CHandoutView", 125},         {"WAnimView", 4003},
    {"CBackgroundView", 123},   {"COutlineView", 128},         {"CMasterView", 129},
    {"CHandoutLayoutView", 130}, {"CSpeakerNoteLayoutView", 4020},
};

// The name of a selected object by its kind code.
struct KindName {
    int nKind;
    UINT nString;
};
constexpr KindName kKindNames[] = {
    {2, 61319},  {3, 61318},  {5, 61317},  {6, 61358},  {16, 61316}, {19, 61348}, {20, 4022},
    {21, 4028},  {23, 4029},  {25, 11628}, {26, 11629}, {28, 4027},  {29, 4031},  {30, 61315},
    {31, 61341}, {32, 4023},  {33, 4024},  {34, 4026},  {35, 4025},  {36, 4021},
};

CString loadText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    return text;
}

// Labels and pictures of the fill swatch by the fill's kind.
constexpr UINT IDS_FILL_UNIFORM = 239;
constexpr UINT IDS_FILL_FOUNTAIN = 236;
constexpr UINT IDS_FILL_PATTERN = 237;
constexpr UINT IDS_FILL_TEXTURE = 238;
constexpr UINT IDB_FILL_NONE = 490;
constexpr UINT IDB_FILL_PATTERN = 482;
constexpr UINT IDB_FILL_TEXTURE = 481;
constexpr UINT IDS_OUTLINE_WIDTH = 621;
constexpr UINT IDS_OUTLINE_NONE = 622;
constexpr int kFountainSwatchSize = 50;

// The tools whose defaults the swatches show; the page select tool shows the selected object.
// The plain tool the page views run until the page select tool exists stands in for it.
constexpr int kTextTool = 20;
constexpr int kSecondDefaultTool = 21;
bool isSelectTool(int nType)
{
    return nType == ToolPageSelect || nType == ToolPlain;
}
bool isDrawingTool(int nType)
{
    return (nType >= 9 && nType <= 12) || (nType >= 14 && nType <= 17) || nType == kTextTool ||
           nType == kSecondDefaultTool;
}

// What the swatches show: the selected object (with the select tool) or the settings'
// default for the current tool.
struct SwatchSource {
    CFrame* pObject = nullptr;
    CPreferences* pSettings = nullptr;
    int nToolType = ToolPlain;
};

enum class SwatchCase { Unchanged, Invalid, Valid };

SwatchCase findSource(CView* pView, SwatchSource* pSource)
{
    if (pView == nullptr)
        if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            pView = pMain->GetActiveChildView();
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    if (pPageView == nullptr || pPageView->GetActivePage() == nullptr)
        return SwatchCase::Unchanged;
    CShowTool* pTool = pPageView->GetCurrentTool();
    pSource->nToolType = pTool != nullptr ? pTool->GetToolType() : ToolPlain;
    CFrameSelection* pSelection = pPageView->GetSelection();
    const int nSelected = pSelection != nullptr ? pSelection->GetChildCount() : 0;
    if (nSelected > 1)
        return SwatchCase::Invalid;
    if (isSelectTool(pSource->nToolType)) {
        if (nSelected != 1)
            return SwatchCase::Invalid;
        pSource->pObject = pSelection->GetChildAt(0);
        return pSource->pObject != nullptr ? SwatchCase::Valid : SwatchCase::Invalid;
    }
    if (!isDrawingTool(pSource->nToolType))
        return SwatchCase::Invalid;
    CShowDoc* pDoc = pPageView->GetDocument();
    pSource->pSettings = pDoc != nullptr ? pDoc->GetPreferences() : nullptr;
    return pSource->pSettings != nullptr ? SwatchCase::Valid : SwatchCase::Invalid;
}

WFillHandle* sourceFill(const SwatchSource& source)
{
    if (source.pObject != nullptr)
        return source.pObject->GetFill();
    if (source.nToolType == kTextTool)
        return source.pSettings->GetTextFrameFill();
    if (source.nToolType == kSecondDefaultTool)
        return source.pSettings->GetGraphicTextFill();
    return source.pSettings->GetShapeFill();
}

WOutlineHandle* sourceOutline(const SwatchSource& source)
{
    if (source.pObject != nullptr)
        return source.pObject->GetOutline();
    if (source.nToolType == kTextTool)
        return source.pSettings->GetTextFrameOutline();
    if (source.nToolType == kSecondDefaultTool)
        return source.pSettings->GetGraphicTextOutline();
    return source.pSettings->GetShapeOutline();
}

// A colour as the bar shows it: converted to RGB, whose components are blue, green and red.
COLORREF packedRgb(const ColorValue* pColour)
{
    ColorValue rgb{};
    ClrConvertColor(&rgb, ClrModelRGB, pColour);
    return static_cast<COLORREF>(rgb.comp[0]) << 16 | static_cast<COLORREF>(rgb.comp[1]) << 8 | rgb.comp[2];
}

// The unit the active document's settings show lengths in (the rulers set it too).
UnitType documentUnit(CView* pView)
{
    auto* pShowView = dynamic_cast<CShowView*>(pView);
    CShowDoc* pDoc = pShowView != nullptr ? pShowView->GetDocument() : nullptr;
    const LONG nUnit = pDoc != nullptr && pDoc->GetPreferences() != nullptr ? pDoc->GetPreferences()->m_nDisplayUnit : 0;
    return CPreferences::UnitOfIndex(nUnit);
}

// The view's selection when the view reports one: page views other than the animation
// preview. nCount is the number of selected objects, pFirst the first of them.
struct SelectionInfo {
    bool bAnimation = false;
    int nCount = 0;
    CFrame* pFirst = nullptr;
};

bool selectionOf(CView* pView, SelectionInfo* pInfo)
{
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    if (pPageView == nullptr || dynamic_cast<CAnimPreview*>(pView) != nullptr)
        return false;
    pInfo->bAnimation = dynamic_cast<WAnimView*>(pView) != nullptr;
    CFrameSelection* pSelection = pPageView->GetSelection();
    pInfo->nCount = pSelection != nullptr ? pSelection->GetChildCount() : 0;
    pInfo->pFirst = pInfo->nCount > 0 ? pSelection->GetChildAt(0) : nullptr;
    return true;
}

// The one selected object of an animation view when it has a transition.
bool hasTransitions(const SelectionInfo& info)
{
    return info.nCount == 1 && info.pFirst != nullptr &&
           (info.pFirst->GetEntryTransition() != nullptr || info.pFirst->GetExitTransition() != nullptr);
}

CString transitionName(const WTransition* pTransition, int bEntry)
{
    return pTransition != nullptr ? loadText(static_cast<UINT>(pTransition->GetEffectId(bEntry))) : CString();
}

// The animation view a report is about; the previews report nothing.
WAnimView* reportingAnimView(CView* pView)
{
    auto* pAnim = dynamic_cast<WAnimView*>(pView);
    return pAnim && !pAnim->IsKindOf(RUNTIME_CLASS(CAnimPreview)) ? pAnim : nullptr;
}

int transitionSeconds(const WTransition* pTransition)
{
    return pTransition != nullptr ? static_cast<int>(pTransition->GetDuration().GetTotalSeconds()) : 0;
}

} // namespace

BOOL CVistelleStatusBar::CreateForFrame(CFrameWnd* pFrame)
{
    if (!Create(pFrame))
        return FALSE;
    if (!Setup(kPanes, static_cast<int>(sizeof kPanes / sizeof kPanes[0]), 3, 0x50))
        return FALSE;
    for (UINT nCategory : {CatMousePosition, CatViewKind, CatSelectionName, CatSelectionSize, CatAnimationFrame})
        AddCategory(nCategory);
    ShowCategory(kSwatchCategory, FALSE);
    return TRUE;
}

void CVistelleStatusBar::SetViewName(CView* pView)
{
    CString text;
    const char* className = pView != nullptr ? pView->GetRuntimeClass()->m_lpszClassName : "";
    for (const ViewName& entry : kViewNames)
        if (std::strcmp(entry.className, className) == 0) {
            text = loadText(entry.nString);
            break;
        }
    SetCategoryText(CatViewKind, text);
}

void CVistelleStatusBar::ShowPosition(LPCSTR lpszName, int nPosition, int nTotal)
{
    CString text;
    text.Format(loadText(IDS_STEP_POSITION), lpszName, nPosition, nTotal);
    SetCategoryText(CatSelectionName, text);
}

void CVistelleStatusBar::ShowCursorPosition(CView* pView, POINT client)
{
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    if (pPageView == nullptr)
        return;
    POINT world = client;
    pPageView->DPtoLP(&world);
    POINT origin{0, 0};
    pPageView->GetRulerOrigin(origin);
    const UnitType unit = documentUnit(pView);
    CString text;
    text.Format(loadText(IDS_CURSOR_POSITION),
                UnitFromInternal(unit, 0.0, static_cast<double>(world.x) - origin.x),
                UnitFromInternal(unit, 0.0, static_cast<double>(world.y) - origin.y));
    SetCategoryText(CatMousePosition, text);
}

void CVistelleStatusBar::UpdateSelectionName(CView* pView)
{
    SelectionInfo info;
    if (!selectionOf(pView, &info))
        return;
    CString text;
    if (info.bAnimation) {
        if (hasTransitions(info))
            text.Format(loadText(IDS_TRANSITION_NAMES),
                        static_cast<LPCSTR>(transitionName(info.pFirst->GetEntryTransition(), TRUE)),
                        static_cast<LPCSTR>(transitionName(info.pFirst->GetExitTransition(), FALSE)));
    } else if (info.nCount == 1) {
        const int nKind = info.pFirst != nullptr ? info.pFirst->GetKind() : 0;
        for (const KindName& entry : kKindNames)
            if (entry.nKind == nKind) {
                text = loadText(entry.nString);
                break;
            }
    } else if (info.nCount > 1) {
        text.Format("%d %s", info.nCount, static_cast<LPCSTR>(loadText(IDS_OBJECTS)));
    }
    SetCategoryText(CatSelectionName, text);
}

void CVistelleStatusBar::UpdateSelectionSize(CView* pView)
{
    SelectionInfo info;
    if (!selectionOf(pView, &info))
        return;
    CString text;
    if (info.bAnimation) {
        if (hasTransitions(info)) {
            const WTransition* pEntry = info.pFirst->GetEntryTransition();
            const WTransition* pExit = info.pFirst->GetExitTransition();
            text.Format(loadText(IDS_TRANSITION_TIMES), static_cast<LPCSTR>(transitionName(pEntry, TRUE)),
                        static_cast<LPCSTR>(transitionName(pExit, FALSE)), transitionSeconds(pEntry),
                        transitionSeconds(pExit));
        }
    } else if (info.nCount == 1 && info.pFirst != nullptr) {
        // The object's own width and height in the document's unit.
        WorldRect rect{};
        info.pFirst->GetRectAtTime(&rect, nullptr);
        const UnitType unit = documentUnit(pView);
        const double width = UnitFromInternal(unit, 0.0, static_cast<double>(rect.right) - rect.left);
        const double height = UnitFromInternal(unit, 0.0, static_cast<double>(rect.bottom) - rect.top);
        text.Format(loadText(IDS_OBJECT_SIZE), std::fabs(width), std::fabs(height), UnitGetName(unit, 1));
    }
    SetCategoryText(CatSelectionSize, text);
}

void CVistelleStatusBar::RefreshSelectionReports(CView* pView)
{
    UpdateSelectionName(pView);
    UpdateSelectionSize(pView);
    RefreshSwatches(pView);
}

void CVistelleStatusBar::RefreshSwatches(CView* pView)
{
    UpdateFillSwatch(pView);
    UpdateOutlineSwatch(pView);
}

void CVistelleStatusBar::ClearPageReports()
{
    for (UINT nCategory : {CatMousePosition, CatSelectionSize, CatSelectionName})
        SetCategoryText(nCategory, CString());
}

void CVistelleStatusBar::showTime(const WTime& time)
{
    // All the seconds, so that a time past the first minute does not start again at 0.
    CString text;
    text.Format(loadText(IDS_ANIMATION_FRAME), static_cast<int>(time.GetTotalSeconds()),
                static_cast<int>(time.GetFrameNumber()));
    SetCategoryText(CatAnimationFrame, text);
}

void CVistelleStatusBar::ShowAnimationFrame(CView* pView)
{
    if (pView == nullptr) {
        SetCategoryText(CatAnimationFrame, CString());
        return;
    }
    WAnimView* pAnim = reportingAnimView(pView);
    if (const WTime* pTime = pAnim != nullptr ? pAnim->GetCurrentTime() : nullptr)
        showTime(*pTime);
}

void CVistelleStatusBar::ShowPageEndTime(CView* pView)
{
    if (pView == nullptr) {
        SetCategoryText(CatAnimationFrame, CString());
        return;
    }
    if (WAnimView* pAnim = reportingAnimView(pView))
        showTime(pAnim->PageEndTime());
}

void CVistelleStatusBar::showFillPicture(UINT nBitmap, UINT nLabel)
{
    CBitmap picture;
    if (picture.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmap))))
        SetFillSwatchBitmap(nLabel != 0 ? loadText(nLabel) : CString(), static_cast<HBITMAP>(picture.GetSafeHandle()),
                            FALSE);
}

void CVistelleStatusBar::UpdateFillSwatch(CView* pView)
{
    SwatchSource source;
    const SwatchCase nCase = findSource(pView, &source);
    if (nCase == SwatchCase::Unchanged)
        return;
    const WFillHandle* pFill = nCase == SwatchCase::Valid ? sourceFill(source) : nullptr;
    if (pFill == nullptr) {
        ShowCategory(kSwatchCategory, FALSE);
        return;
    }
    switch (pFill->GetType()) {
    case FillTypeNone:
        showFillPicture(IDB_FILL_NONE, 0);
        break;
    case FillTypeUniform:
        SetFillSwatchColor(loadText(IDS_FILL_UNIFORM), packedRgb(pFill->GetUniformColor()));
        break;
    case FillTypeFountain: {
        // The fountain's bands drawn on a bitmap the bar can show; the preview works on a copy.
        FillFountain fountain = *reinterpret_cast<const FillFountain*>(pFill->GetRecord());
        CClientDC barDC(this);
        CDC memoryDC;
        CBitmap picture;
        if (!memoryDC.CreateCompatibleDC(&barDC) ||
            !picture.CreateCompatibleBitmap(&barDC, kFountainSwatchSize, kFountainSwatchSize))
            break;
        {
            DcSelect select(memoryDC.GetSafeHdc(), picture.GetSafeHandle());
            auto* pApp = dynamic_cast<CShowApp*>(AfxGetApp());
            FountainPreviewLimited(memoryDC.GetSafeHdc(), pApp != nullptr ? pApp->m_pColorContext : nullptr, 0, 0,
                                   kFountainSwatchSize, kFountainSwatchSize, 100, FALSE, &fountain);
        }
        SetFillSwatchBitmap(loadText(IDS_FILL_FOUNTAIN), static_cast<HBITMAP>(picture.GetSafeHandle()), TRUE);
        break;
    }
    // Every pattern kind shows the pattern picture and every texture kind the texture picture,
    // so that the swatch never goes on showing the fill shown before.
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
        showFillPicture(IDB_FILL_PATTERN, IDS_FILL_PATTERN);
        break;
    case FillTypePostScript:
    case FillTypeTexture:
        showFillPicture(IDB_FILL_TEXTURE, IDS_FILL_TEXTURE);
        break;
    default:
        // A kind without a picture: nothing to show.
        ShowCategory(kSwatchCategory, FALSE);
        return;
    }
    ShowCategory(kSwatchCategory, TRUE);
}

void CVistelleStatusBar::UpdateOutlineSwatch(CView* pView)
{
    SwatchSource source;
    const SwatchCase nCase = findSource(pView, &source);
    if (nCase == SwatchCase::Unchanged)
        return;
    const WOutlineHandle* pOutline = nCase == SwatchCase::Valid ? sourceOutline(source) : nullptr;
    if (pOutline == nullptr) {
        ShowCategory(kSwatchCategory, FALSE);
        return;
    }
    // An outline that is none has no colour.
    if (const ColorValue* pColour = pOutline->GetColor()) {
        if (pView == nullptr)
            if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
                pView = pMain->GetActiveChildView();
        const double width = UnitFromInternal(documentUnit(pView), 0.0, static_cast<double>(pOutline->GetWidth()));
        CString text;
        text.Format(loadText(IDS_OUTLINE_WIDTH), width);
        SetOutlineSwatch(text, packedRgb(pColour), width);
    } else {
        SetOutlineSwatch(loadText(IDS_OUTLINE_NONE), 0, 0.0);
    }
    ShowCategory(kSwatchCategory, TRUE);
}
