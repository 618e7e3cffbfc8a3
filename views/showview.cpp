#include "views/showview.h"

#include "colour/palette.h"
#include "controls/fontbox.h"

#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/thumbnailgenerator.h"
#include "fills/fillhandle.h"
#include "foundation/help.h"
#include "foundation/scaleddc.h"
#include "foundation/worldrect.h"
#include "objects/bitmapobject.h"
#include "objects/drawobject.h"
#include "objects/rendercontext.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "views/desktopsite.h"
#include "views/findreplacehelper.h"
#include "views/rulermanager.h"
#include "objects/textattributes.h"
#include "views/showtool.h"
#include "views/toolids.h"
#include "views/viewids.h"
#include "views/viewstatus.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(CShowView, CScrollView)

namespace {

void normalise(RECT* pRect)
{
    if (pRect->left > pRect->right)
        std::swap(pRect->left, pRect->right);
    if (pRect->top > pRect->bottom)
        std::swap(pRect->top, pRect->bottom);
}

// Whether a fill of the world rectangle through the context (CRenderContext::PatBlt) covers
// the device rectangle (0, 0, width, height). The fill's device box is the mapped corner and
// the mapped extent; one that reaches past the scaled context's limits is not taken to.
bool fillCovers(const CRenderContext& context, const RECT& world, int nWidth, int nHeight)
{
    POINT corner{world.left, world.top};
    context.LPtoDP(&corner);
    const int cx = SdcWorldToDeviceX(context.GetScaledDC(), world.right - world.left);
    const int cy = SdcWorldToDeviceY(context.GetScaledDC(), world.bottom - world.top);
    const auto covers = [](LONG from, int extent, int n) {
        return extent > 0 && from <= 0 && from >= -kSdcLimit && static_cast<int64_t>(from) + extent >= n &&
               static_cast<int64_t>(from) + extent <= kSdcLimit;
    };
    return covers(corner.x, cx, nWidth) && covers(corner.y, cy, nHeight);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CShowView, CScrollView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_COMMAND(ID_VIEW_CLEAR, OnEditClear)
    ON_COMMAND(ID_VIEW_CLEAR_KEY, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CLEAR, OnUpdateEditClear)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_REPEAT, OnEditRepeat)
    ON_COMMAND_RANGE(ID_NODE_COMMAND_FIRST, ID_NODE_COMMAND_LAST, OnNodeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_NODE_COMMAND_FIRST, ID_NODE_COMMAND_LAST, OnUpdateNodeCommand)
    ON_COMMAND(ID_SLIDE_DELETE, OnDeleteSlide)
    ON_COMMAND(ID_SLIDE_DELETE2, OnDeleteSlide)
    ON_UPDATE_COMMAND_UI(ID_SLIDE_DELETE, OnUpdateDeleteSlide)
    ON_UPDATE_COMMAND_UI(ID_SLIDE_DELETE2, OnUpdateDeleteSlide)
    ON_COMMAND(ID_VIEW_REFRESH, OnRefresh)
    ON_COMMAND_RANGE(ID_OBJECT_PROPERTIES, ID_OBJECT_PROPERTIES, OnObjectSheet)
    ON_COMMAND_RANGE(ID_OBJECT_ATTRIBUTES_PAGE, ID_OBJECT_ATTRIBUTES_PAGE, OnObjectSheet)
    ON_COMMAND_RANGE(ID_SLIDE_PAGE_FIRST, ID_SLIDE_PAGE_LAST, OnObjectSheet)
    ON_COMMAND_RANGE(ID_HANDOUT_PAGE, ID_NOTES_PAGE, OnObjectSheet)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REFRESH, OnUpdateAlwaysEnabled)
    ON_COMMAND_RANGE(3076, 3078, OnNothing)
    ON_UPDATE_COMMAND_UI(32980, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(32984, 32985, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_NEW_BACKGROUND, OnNewBackground)
    ON_COMMAND_RANGE(ID_NEW_BACKGROUND_NOT_HERE, ID_NEW_BACKGROUND_NOT_HERE, OnNotAvailable)
    ON_COMMAND_RANGE(ID_BACKGROUND_FILL_NOT_HERE, ID_BACKGROUND_FILL_NOT_HERE, OnNotAvailable)
    ON_COMMAND(ID_CONTEXT_HELP_AT_MENU, OnContextHelp)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_PASTE_SPECIAL, OnEditPasteSpecial)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_SPECIAL, OnUpdateEditPasteSpecial)
    ON_REGISTERED_MESSAGE(s_nFindReplaceMessage, OnFindReplace)
    ON_COMMAND_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnUpdateTextStyle)
    ON_COMMAND_RANGE(ID_TEXT_ALIGN_LEFT, ID_TEXT_ALIGN_RIGHT, OnTextAlignment)
    ON_COMMAND_RANGE(ID_TEXT_ALIGN_JUSTIFIED, ID_TEXT_ALIGN_JUSTIFIED, OnTextAlignment)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_ALIGN_LEFT, ID_TEXT_ALIGN_RIGHT, OnUpdateTextAlignment)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALIGN_JUSTIFIED, OnUpdateTextAlignment)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_FONT_NAME_BOX, ID_TEXT_FONT_SIZE_BOX, OnUpdateFontBoxes)
    ON_COMMAND(kFontNameCommand, OnFontNameChosen)
    ON_COMMAND(kFontSizeCommand, OnFontSizeChosen)
    ON_COMMAND(ID_TEXT_BULLET, OnBulletToggle)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BULLET, OnUpdateBulletToggle)
    ON_COMMAND(ID_TEXT_BULLET_DIALOG, OnBulletDialog)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BULLET_DIALOG, OnUpdateBulletDialog)
    ON_UPDATE_COMMAND_UI(ID_TEXT_DISABLED, OnUpdateDisabled)
    ON_COMMAND(ID_TEXT_CHANGE_CASE, OnChangeCase)
    ON_UPDATE_COMMAND_UI(ID_TEXT_CHANGE_CASE, OnUpdateChangeCase)
    ON_COMMAND_RANGE(ID_TEXT_SPELLING, ID_TEXT_SPELLING_GRAMMAR, OnSpellCheck)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_SPELLING, ID_TEXT_SPELLING_GRAMMAR, OnUpdateSpellCheck)
    ON_COMMAND(ID_TEXT_SPELLING_BUTTON, OnSpellButton)
    ON_UPDATE_COMMAND_UI(ID_TEXT_SPELLING_BUTTON, OnUpdateSpellButton)
    ON_COMMAND(ID_TEXT_THESAURUS, OnThesaurus)
    ON_COMMAND(ID_TEXT_PROOF_OPTIONS, OnProofOptions)
    ON_UPDATE_COMMAND_UI(ID_TEXT_PROOF_OPTIONS, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_TEXT_TYPE_ASSIST, OnTypeAssist)
    ON_UPDATE_COMMAND_UI(ID_TEXT_TYPE_ASSIST, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_TEXT_THESAURUS, OnUpdateThesaurus)
    ON_COMMAND_RANGE(ID_TEXT_CHARACTER_SHEET, ID_TEXT_CHARACTER_SHEET, OnCharacterSheet)
    ON_COMMAND_RANGE(ID_TEXT_FONT_NAME_CONTROL, ID_TEXT_FONT_SIZE_CONTROL, OnCharacterSheet)
    ON_UPDATE_COMMAND_UI(ID_TEXT_CHARACTER_SHEET, OnUpdateCharacterSheet)
    ON_COMMAND(ID_TEXT_ATTRIBUTES, OnTextAttributes)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ATTRIBUTES, OnUpdateCharacterSheet)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_FONT_NAME_CONTROL, ID_TEXT_FONT_SIZE_CONTROL, OnUpdateCharacterSheet)
    ON_COMMAND(ID_SOUND_NEW, OnNewSound)
    ON_COMMAND(ID_SOUND_EDIT, OnEditSound)
    ON_COMMAND(ID_SOUND_OUTPUT, OnSoundOutput)
    ON_COMMAND(ID_SOUND_DELETE, OnDeleteSounds)
END_MESSAGE_MAP()
// clang-format on

UINT CShowView::s_nFindReplaceMessage = 0;

CShowView::CShowView(CToolHelper* pSelectionPainter) : m_pSelectionPainter(pSelectionPainter)
{
    if (s_nFindReplaceMessage == 0)
        s_nFindReplaceMessage = ::RegisterWindowMessage(FINDMSGSTRING);
}

CShowView::~CShowView()
{
    // A view deleted without ever having had a window still owns the painter it was made with
    // (a window's view lets go of it when the window goes).
    delete m_pSelectionPainter;
    DropSpareBitmap();
    delete m_pPendingInsertDialog;
}

CShowDoc* CShowView::GetDocument() const
{
    return dynamic_cast<CShowDoc*>(m_pDocument);
}

// ---------------------------------------------------------------------------------------------
// Tool stack

BOOL CShowView::PushTool(CShowTool* pTool)
{
    return m_toolStack.Push(pTool) ? TRUE : FALSE;
}

CShowTool* CShowView::PopTool()
{
    return static_cast<CShowTool*>(m_toolStack.PopTop());
}

CShowTool* CShowView::GetCurrentTool() const
{
    return m_toolStack.GetTop();
}

CShowTool* CShowView::GetBaseTool() const
{
    return m_toolStack.GetBottom();
}

void CShowView::DeletePendingInsertDialog()
{
    delete m_pPendingInsertDialog;
    m_pPendingInsertDialog = nullptr;
}

CShowTool* CShowView::CreateTool2(int bDropStack)
{
    return CreateTool(this, ToolDragSource, bDropStack);
}

CShowTool* CShowView::CreateTool3(int bDropStack)
{
    return CreateTool(this, ToolFrameDrag, bDropStack);
}

// The tools take hint 1003 (changed) as the beginning of their selection feedback and 1004
// (about to change) as its end.
int CShowView::OnSelectionChanged(LPARAM lArg)
{
    CShowTool* pTool = GetCurrentTool();
    return pTool ? pTool->BeginSelectionChange(this, lArg) : 0;
}

int CShowView::OnSelectionChanging(LPARAM lArg)
{
    CShowTool* pTool = GetCurrentTool();
    return pTool ? pTool->EndSelectionChange(this, lArg) : 0;
}

// ---------------------------------------------------------------------------------------------
// Window life

int CShowView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CScrollView::OnCreate(lpcs) == -1)
        return -1;
    m_dropTarget.Register(this);
    m_pThumbnailGenerator = new CThumbnailGenerator;
    return 0;
}

void CShowView::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd == this)
        return;
    if (CShowTool* pTool = GetCurrentTool())
        pTool->OnCaptureLost(this);
}

void CShowView::OnDestroy()
{
    // A find or replace dialog reporting to this view goes with it.
    if (CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent())
        pHelper->OnViewDestroyed(this);
    m_dropTarget.Revoke();
    CScrollView::OnDestroy();
    PopAllTools(this);
    delete m_pSelectionPainter;
    m_pSelectionPainter = nullptr;
    delete m_pThumbnailGenerator;
    m_pThumbnailGenerator = nullptr;
    DropSpareBitmap();
}

BOOL CShowView::OnEraseBkgnd(CDC* pDC)
{
    RECT clip;
    pDC->GetClipBox(&clip);
    DcSelect brush(pDC->GetSafeHdc(), ::GetSysColorBrush(COLOR_WINDOW));
    ::PatBlt(pDC->GetSafeHdc(), clip.left, clip.top, clip.right - clip.left,
             clip.bottom - clip.top, PATCOPY);
    return TRUE;
}

void CShowView::OnSetFocus(CWnd* pOldWnd)
{
    CScrollView::OnSetFocus(pOldWnd);
    CShowDoc* pDoc = GetDocument();
    if (pDoc && pDoc->GetPreferences())
        pDoc->SetFrameRate(0);
}

// ---------------------------------------------------------------------------------------------
// Framework overrides

void CShowView::OnInitialUpdate()
{
    m_bAttributesStale = TRUE;
    OnUpdate(nullptr, 0, nullptr);
}

void CShowView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate)
        if (WViewStatus* pStatus = ViewStatusBar())
            pStatus->ShowViewName(this);
}

void CShowView::OnDraw(CDC* /*pDC*/)
{
    GetActivePage();
}

void CShowView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint)
{
    CGroupFrame* pActive = GetActiveGroup();
    if (lHint == CShowDoc::HintUndoRedo)
        RefreshObjectSheet();
    switch (lHint) {
    case HintPageFormats:
        Invalidate(FALSE);
        break;
    case HintGraphicObject: {
        CFrameSelection* pSelection = GetSelection();
        if (!pSelection || !pHint)
            break;
        for (int i = 0; i < pSelection->GetChildCount(); ++i) {
            auto* pMember = dynamic_cast<CDrawObjectFrame*>(pSelection->GetChildAt(i));
            CDrawObject* pContent = pMember ? pMember->GetContent() : nullptr;
            if (pContent && pContent->GetGraphicObject() == static_cast<void*>(pHint))
                InvalidateObject(pMember, HintFrameAttribute, TRUE);
        }
        break;
    }
    case HintSelectionChanged:
    case HintSelectionChanging:
        if (pHint && pHint != GetSelection())
            break;
        if (lHint == HintSelectionChanged) {
            m_bAttributesStale = TRUE;
            OnSelectionChanged(0);
        } else {
            OnSelectionChanging(0);
        }
        break;
    case HintGroupMembers: {
        if (!pHint) {
            InvalidateItem(GetSelection(), lHint, TRUE);
            break;
        }
        auto* pGroup = dynamic_cast<CGroupFrame*>(pHint);
        CFrame* pFirst = pGroup && pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr;
        if (pActive && pFirst && (pFirst == pActive || pFirst->IsDescendantOf(pActive)))
            InvalidateItem(pGroup, lHint, TRUE);
        break;
    }
    case HintFrameAttribute:
    case HintStartTime:
    case HintEndTime:
    case HintThumbnailStored: {
        auto* pFrame = dynamic_cast<CFrame*>(pHint);
        if (!pActive || !pFrame)
            break;
        if (pFrame == pActive) {
            Invalidate(TRUE);
            break;
        }
        auto* pGroup = dynamic_cast<CGroupFrame*>(pFrame);
        CFrame* pFirst = pGroup && pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr;
        if (pFrame->IsDescendantOf(pActive) || (pFirst && pFirst->IsDescendantOf(pActive)))
            InvalidateObject(pFrame, lHint, TRUE);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The shared virtual interface

void CShowView::GetHitTolerance(SIZE* pSize)
{
    *pSize = SIZE{0, 0};
}

BOOL CShowView::SelectFramesInRect(const WorldRect* /*pRect*/, BOOL /*bExtend*/)
{
    return TRUE;
}

CPageFrame* CShowView::GetActivePage()
{
    return nullptr;
}

CFrame* CShowView::FrameAtPoint(POINT /*pt*/, SIZE /*tolerance*/)
{
    return nullptr;
}

CFrame* CShowView::ItemAtPoint(POINT /*pt*/)
{
    return nullptr;
}

BOOL CShowView::SetViewFlags(DWORD nMask)
{
    m_nViewFlags = nMask;
    return TRUE;
}

CGroupFrame* CShowView::GetActiveGroup()
{
    return GetActivePage();
}

CFrameSelection* CShowView::GetSelection()
{
    return GetGroupSelection(GetActiveGroup());
}

CFrameSelection* CShowView::GetGroupSelection(CGroupFrame* pGroup)
{
    return pGroup ? pGroup->GetOwnSelection() : nullptr;
}

BOOL CShowView::GetObjectRect(CObject* /*pObject*/, LONG /*nHint*/, WorldRect* /*pRect*/)
{
    return TRUE;
}

BOOL CShowView::GetItemRect(CObject* /*pItem*/, LONG /*nHint*/, WorldRect* /*pRect*/)
{
    return TRUE;
}

BOOL CShowView::InvalidateItem(CObject* pItem, LONG nHint, BOOL bErase)
{
    WorldRect world{0, 0, 0, 0};
    GetItemRect(pItem, nHint, &world);
    RECT device{world.left, world.top, world.right, world.bottom};
    LPtoDPRect(&device);
    if (CShowTool* pTool = GetCurrentTool())
        pTool->GetFeedbackRect(&device);
    InvalidateRect(&device, bErase);
    return TRUE;
}

BOOL CShowView::InvalidateObject(CObject* pObject, LONG nHint, BOOL /*bErase*/)
{
    if (!pObject)
        return TRUE;
    WorldRect world{0, 0, 0, 0};
    GetObjectRect(pObject, nHint, &world);
    RECT device{world.left, world.top, world.right, world.bottom};
    LPtoDPRect(&device);
    ::InflateRect(&device, 10, 10);
    InvalidateRect(&device, TRUE);
    return TRUE;
}

CGroupFrame* CShowView::GetScratchGroup()
{
    return nullptr;
}

BOOL CShowView::ZoomToRect(const RECT* /*pDeviceRect*/)
{
    return FALSE;
}

BOOL CShowView::DeleteSelectedFrames()
{
    // The sorters delete in the group they show: the slide group, which is no page.
    CGroupFrame* pPage = GetActiveGroup();
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (!pPage || !pDoc || !pSelection)
        return FALSE;
    pDoc->BeginUndoStep(IDS_UNDO_DELETE);
    auto* pGroupPage = dynamic_cast<CGroupPageFrame*>(pPage);
    // In a page group the frame after the selection becomes selected afterwards.
    CFrame* pNext = nullptr;
    if (pGroupPage) {
        for (int i = 0; i < pGroupPage->GetChildCount(); ++i) {
            CFrame* pChild = pGroupPage->GetChildAt(i);
            if (pSelection->GetChildCount() > 0 && !pSelection->HasMember(pChild) &&
                i > 0 && pSelection->HasMember(pGroupPage->GetChildAt(i - 1))) {
                pNext = pChild;
                break;
            }
        }
    }
    auto* pDelete = new CDeleteFrameSelectionTransaction(pSelection, pDoc);
    pDelete->Do(this);
    pDoc->AddTransaction(pDelete);
    keepASlide(pPage);
    if (pSelection->GetChildCount() > 0)
        return TRUE;
    if (pGroupPage && pGroupPage->GetChildCount() > 0) {
        if (!pNext || pNext->GetParent() != pGroupPage)
            pNext = pGroupPage->GetChildAt(0);
        pSelection->Select(pNext, 0, 1, 0);
    }
    return TRUE;
}

BOOL CShowView::DeleteSelectedSounds()
{
    CShowDoc* pDoc = GetDocument();
    CGroupFrame* pSounds = pDoc ? pDoc->GetSoundGroup() : nullptr;
    if (!pSounds || pSounds->GetChildCount() == 0)
        return FALSE;
    CFrameSelection* pSelection = pSounds->GetOwnSelection();
    if (pSelection && pSelection->GetChildCount() > 0) {
        auto* pDelete = new CDeleteFrameSelectionTransaction(pSelection, pDoc);
        pDelete->Do(this);
        pDoc->AddTransaction(pDelete);
    }
    keepASlide(GetActiveGroup());
    return TRUE;
}

// A presentation never runs out of slides: an emptied slide group gets a new slide in the same
// undo step.
void CShowView::keepASlide(CGroupFrame* pPage)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !pPage || pPage->GetChildCount() != 0 || pPage != pDoc->GetSlideGroup())
        return;
    auto* pCreate = new CCreateSlideTransaction(1, pPage, nullptr, pDoc, 1);
    pCreate->Do(this);
    pDoc->AddTransaction(pCreate);
}

// ---------------------------------------------------------------------------------------------
// Coordinates

void CShowView::PrepareRenderContext(CRenderContext* pContext, BOOL /*bPrinting*/)
{
    CDC* pDC = pContext->GetCDC();
    if (!pDC)
        return;
    OnPrepareDC(pDC);
    CPoint origin = pDC->GetViewportOrg();
    pContext->SetViewportOrg(origin.x, origin.y);
    pDC->SetViewportOrg(0, 0);
    pDC->SetMapMode(MM_ANISOTROPIC);
}

CRenderContext* CShowView::CreateRenderContext()
{
    auto* pContext = new CRenderContext;
    pContext->InitForView(this, nullptr);
    return pContext;
}

BOOL CShowView::DeleteRenderContext(CRenderContext* pContext)
{
    delete pContext;
    return TRUE;
}

void CShowView::DPtoLP(POINT* pPoint)
{
    CRenderContext context;
    context.InitForView(this, nullptr);
    context.DPtoLP(pPoint);
}

void CShowView::LPtoDP(POINT* pPoint)
{
    CRenderContext context;
    context.InitForView(this, nullptr);
    context.LPtoDP(pPoint);
}

void CShowView::DPtoLPRect(RECT* pRect)
{
    CRenderContext context;
    context.InitForView(this, nullptr);
    context.DPtoLPRect(pRect);
}

void CShowView::LPtoDPRect(RECT* pRect)
{
    CRenderContext context;
    context.InitForView(this, nullptr);
    context.LPtoDPRect(pRect);
    normalise(pRect);
}

// ---------------------------------------------------------------------------------------------
// Off-screen drawing

WBitmapObject* CShowView::NewScreenBitmap(HDC hScreen, int nWidth, int nHeight)
{
    const int nDpiX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
    const int nDpiY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    const UINT nBits = static_cast<UINT>(::GetDeviceCaps(hScreen, BITSPIXEL));
    const UINT nPlanes = static_cast<UINT>(::GetDeviceCaps(hScreen, PLANES));
    // Pixels per inch to pixels per metre.
    const DWORD nResX = static_cast<DWORD>(nDpiX * 39.370078740157474);
    const DWORD nResY = static_cast<DWORD>(nDpiY * 39.370078740157474);
    auto* pBitmap = new WBitmapObject;
    if (pBitmap->CreateBitmap(nWidth, nHeight, nPlanes, nBits, nResX, nResY) && pBitmap->GetBitmap())
        return pBitmap;
    pBitmap->Release();
    return nullptr;
}

CRenderContext* CShowView::BeginOffscreenDraw(CRenderContext* pScreen, const RECT* pDeviceRect)
{
    HDC hScreen = pScreen->GetDC();
    PaintBitmap wanted;
    wanted.nWidth = pDeviceRect->right - pDeviceRect->left;
    wanted.nHeight = pDeviceRect->bottom - pDeviceRect->top;
    wanted.nBits = static_cast<UINT>(::GetDeviceCaps(hScreen, BITSPIXEL));
    wanted.nPlanes = static_cast<UINT>(::GetDeviceCaps(hScreen, PLANES));
    const PaintBitmap& spare = m_spareBitmap;
    if (spare.pBitmap && spare.nWidth == wanted.nWidth && spare.nHeight == wanted.nHeight &&
        spare.nBits == wanted.nBits && spare.nPlanes == wanted.nPlanes) {
        wanted.pBitmap = spare.pBitmap;
        m_spareBitmap = PaintBitmap();
    } else {
        DropSpareBitmap();
        wanted.pBitmap = NewScreenBitmap(hScreen, wanted.nWidth, wanted.nHeight);
    }
    m_paintBitmap = wanted;
    return BeginOffscreenDrawOn(wanted.pBitmap, pScreen, pDeviceRect);
}

void CShowView::DropSpareBitmap()
{
    if (m_spareBitmap.pBitmap)
        m_spareBitmap.pBitmap->Release();
    m_spareBitmap = PaintBitmap();
}

CRenderContext* CShowView::BeginOffscreenDrawOn(WBitmapObject* pBitmapObject, CRenderContext* pScreen,
                                                const RECT* pDeviceRect)
{
    m_pScreenContext = pScreen;
    m_pOffscreenBitmap = pBitmapObject;
    m_pOffscreenContext = new CRenderContext;
    HDC hScreen = pScreen->GetDC();
    const int nWidth = pDeviceRect->right - pDeviceRect->left;
    const int nHeight = pDeviceRect->bottom - pDeviceRect->top;
    CBitmap* pBitmap = pBitmapObject && m_pOffscreenContext->CreateCompatible(pScreen)
                           ? pBitmapObject->GetBitmap()
                           : nullptr;
    if (!pBitmap) {
        ReleaseOffscreen();
        RECT world = *pDeviceRect;
        pScreen->DPtoLPRect(&world);
        DcSelect brush(hScreen, ::GetSysColorBrush(COLOR_APPWORKSPACE));
        pScreen->PatBlt(world.left, world.top, world.right - world.left,
                        world.bottom - world.top, PATCOPY);
        return pScreen;
    }
    PrepareRenderContext(m_pOffscreenContext, FALSE);
    m_pOffscreenContext->OffsetViewportOrg(-pDeviceRect->left, -pDeviceRect->top);
    HDC hMemory = m_pOffscreenContext->GetDC();
    m_hReplacedBitmap =
        static_cast<HBITMAP>(::SelectObject(hMemory, pBitmap->GetSafeHandle()));
    m_pOffscreenContext->SetBrushOrg(pDeviceRect->left % 8, pDeviceRect->top % 8);
    // The rectangle is the window's: its world position comes from the window's mapping, not
    // from the off-screen one, whose origin sits at the rectangle's corner.
    RECT world = *pDeviceRect;
    pScreen->DPtoLPRect(&world);
    // The bitmap is white where the desktop fill leaves it uncovered; a white fill that the
    // desktop fill would cover entirely (a pass over the whole bitmap) is left out.
    if (!fillCovers(*m_pOffscreenContext, world, nWidth, nHeight))
        ::PatBlt(hMemory, 0, 0, nWidth, nHeight, WHITENESS);
    ScaledDC* pSdc = m_pOffscreenContext->GetScaledDC();
    const int nSaved = m_pOpaqueWorld ? SdcSaveDC(pSdc) : 0;
    if (m_pOpaqueWorld)
        m_pOffscreenContext->ExcludeFilledRect(*m_pOpaqueWorld);
    {
        DcSelect brush(hMemory, ::GetSysColorBrush(COLOR_APPWORKSPACE));
        m_pOffscreenContext->PatBlt(world.left, world.top, world.right - world.left,
                                    world.bottom - world.top, PATCOPY);
    }
    if (nSaved)
        SdcRestoreDC(pSdc, nSaved);
    return m_pOffscreenContext;
}

BOOL CShowView::EndOffscreenDraw(CRenderContext* pScreen, const RECT* pDeviceRect)
{
    if (!m_pOffscreenBitmap || !m_pOffscreenContext || !m_hReplacedBitmap)
        return FALSE;
    ScaledDC* pScreenSdc = pScreen->GetScaledDC();
    ScaledDC* pMemorySdc = m_pOffscreenContext->GetScaledDC();
    const int nSaved = SdcSaveDC(pScreenSdc);
    for (ScaledDC* pSdc : {pScreenSdc, pMemorySdc}) {
        SdcSetMapMode(pSdc, MM_TEXT);
        SdcSetWindowOrg(pSdc, 0, 0, nullptr);
        SdcSetViewportOrg(pSdc, 0, 0, nullptr);
    }
    // The application's colour context gives the screen its palette before the copy.
    if (ColorContext* pColours = CRenderContext::GetApplicationColorContext())
        PalRealizePalette(pColours, pScreenSdc->hdc);
    SdcBitBlt(pScreenSdc, pDeviceRect->left, pDeviceRect->top,
              pDeviceRect->right - pDeviceRect->left, pDeviceRect->bottom - pDeviceRect->top,
              pMemorySdc, 0, 0, SRCCOPY);
    ::SelectObject(m_pOffscreenContext->GetDC(), m_hReplacedBitmap);
    m_hReplacedBitmap = nullptr;
    SdcRestoreDC(pScreenSdc, nSaved);
    return TRUE;
}

BOOL CShowView::ReleaseOffscreen()
{
    if (m_hReplacedBitmap && m_pOffscreenContext)
        ::SelectObject(m_pOffscreenContext->GetDC(), m_hReplacedBitmap);
    m_hReplacedBitmap = nullptr;
    delete m_pOffscreenContext;
    m_pOffscreenContext = nullptr;
    // The paint's own bitmap is kept for the next paint unless another holder took it.
    if (m_pOffscreenBitmap && m_pOffscreenBitmap == m_paintBitmap.pBitmap && m_pOffscreenBitmap->m_nRefCount == 1)
        m_spareBitmap = m_paintBitmap;
    else if (m_pOffscreenBitmap)
        m_pOffscreenBitmap->Release();
    m_paintBitmap = PaintBitmap();
    m_pOffscreenBitmap = nullptr;
    m_pScreenContext = nullptr;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Input

void CShowView::mouseToTool(int (CShowTool::*pHandler)(CShowView*, UINT, POINT*), UINT nFlags,
                            CPoint point, BOOL bFocus)
{
    if (!PreFilterMouse(nFlags, point.x, point.y))
        return;
    if (bFocus)
        SetFocus();
    if (CShowTool* pTool = GetCurrentTool()) {
        POINT pt{point.x, point.y};
        (pTool->*pHandler)(this, nFlags, &pt);
    }
}

void CShowView::OnLButtonDown(UINT nFlags, CPoint point)
{
    mouseToTool(&CShowTool::OnLButtonDown, nFlags, point, TRUE);
}

void CShowView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    mouseToTool(&CShowTool::OnLButtonDblClk, nFlags, point, TRUE);
}

void CShowView::OnLButtonUp(UINT nFlags, CPoint point)
{
    mouseToTool(&CShowTool::OnLButtonUp, nFlags, point, FALSE);
}

void CShowView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!PreFilterMouse(nFlags, point.x, point.y))
        return;
    if (CShowTool* pTool = GetCurrentTool()) {
        pTool->OnSetCursor(this);
        POINT pt{point.x, point.y};
        pTool->OnMouseMove(this, nFlags, &pt);
    }
    // The desktop's rulers mark the pointer, with or without a tool.
    if (auto* pSite = dynamic_cast<WDesktopSite*>(GetParent())) {
        if (WDesktopRulers* pRulers = pSite->GetRulerManager())
            pRulers->TrackCursor(POINT{point.x, point.y});
    }
}

BOOL CShowView::OnSetCursor(CWnd* /*pWnd*/, UINT nHitTest, UINT /*message*/)
{
    CShowTool* pTool = GetCurrentTool();
    if (pTool && nHitTest == HTCLIENT && pTool->OnSetCursor(this))
        return TRUE;
    return static_cast<BOOL>(Default());
}

void CShowView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CShowTool* pTool = GetCurrentTool();
    if (!pTool || !pTool->OnKeyDown(this, nChar, nRepCnt, nFlags))
        Default();
}

void CShowView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CShowTool* pTool = GetCurrentTool();
    if (!pTool || !pTool->OnKeyUp(this, nChar, nRepCnt, nFlags))
        Default();
}

void CShowView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CShowTool* pTool = GetCurrentTool();
    if (!pTool || !pTool->OnChar(this, nChar, nRepCnt, nFlags))
        Default();
}

void CShowView::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    m_contextMenuPoint = POINT{static_cast<LONG>(static_cast<WORD>(point.x)),
                               static_cast<LONG>(static_cast<WORD>(point.y))};
    if (!CreateTool(this, ToolContextMenu, 0))
        return;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (CShowTool* pTool = GetCurrentTool())
        pTool->OnContextMenu(this, 0, &cursor);
    ::PopTool(this);
}

// ---------------------------------------------------------------------------------------------
// Menu prompts

void CShowView::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU /*hMenu*/)
{
    if (nFlags == 0xFFFF) {
        // The menu closed: the idle text, which gives the status bar its reports back (the bar
        // repaints at once). The
        // framework's help mode runs its own modal loop, so no menu closes inside it.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
        return;
    }
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK)))
        m_nIDTracking = 0;
    else if (nItemID >= SC_SIZE && nItemID < SC_SIZE + 0x1F0)
        m_nIDTracking = ((nItemID - SC_SIZE) >> 4) + AFX_IDS_SCFIRST;
    else
        m_nIDTracking = nItemID;
    if (m_nIDTracking != m_nIDLastMessage && GetParent() != nullptr)
        PostMessage(WM_KICKIDLE);
}

void CShowView::OnEnterIdle(UINT nWhy, CWnd* /*pWho*/)
{
    if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

LRESULT CShowView::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT nIDLast = m_nIDLastMessage;
    if (WViewStatus* pStatus = ViewStatusBar()) {
        CString text;
        if (lParam != 0)
            text = reinterpret_cast<LPCSTR>(lParam);
        else if (wParam != 0)
            text = AfxLoadStringFirstLine(static_cast<UINT>(wParam));
        pStatus->ShowPrompt(text);
    }
    m_nIDTracking = m_nIDLastMessage = static_cast<UINT>(wParam);
    return nIDLast;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CShowView::InsertNewFrame(CFrame* pFrame, CGroupFrame* pGroup)
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection pending;
    pending.Select(pFrame, 1, 0, 1);
    pDoc->BeginUndoStep(IDS_UNDO_NEW_OBJECT);
    auto* pInsert = new CInsertTransaction(&pending, pGroup, nullptr, 0, pDoc, 1, 1);
    pInsert->Do(this);
    pDoc->AddTransaction(pInsert);
    pFrame->Release();
    pending.DeselectAll(0);
}

BOOL CShowView::OfferCommand(UINT nId)
{
    CShowTool* pTool = GetCurrentTool();
    return pTool && pTool->OnCommand(this, nId);
}

BOOL CShowView::OfferUpdate(CCmdUI* pCmdUI)
{
    CShowTool* pTool = GetCurrentTool();
    return pTool && pTool->OnUpdateCommand(this, pCmdUI);
}

void CShowView::OnEditClear()
{
    if (OfferCommand(ID_EDIT_CLEAR))
        return;
    CFrameSelection* pSelection = GetSelection();
    if (pSelection && pSelection->GetChildCount() > 0)
        DeleteSelectedFrames();
}

void CShowView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->GetChildCount() > 0);
}

void CShowView::OnNodeCommand(UINT nId)
{
    OfferCommand(nId);
}

void CShowView::OnUpdateNodeCommand(CCmdUI* pCmdUI)
{
    if (!OfferUpdate(pCmdUI))
        pCmdUI->ContinueRouting();
}

void CShowView::OnEditUndo()
{
    if (OfferCommand(ID_EDIT_UNDO))
        return;
    if (CShowDoc* pDoc = GetDocument())
        pDoc->Undo(this);
}

void CShowView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    if (CShowDoc* pDoc = GetDocument())
        pDoc->OnCmdMsg(ID_EDIT_UNDO, CN_UPDATE_COMMAND_UI, pCmdUI, nullptr);
}

void CShowView::OnEditRedo()
{
    if (OfferCommand(ID_EDIT_REDO))
        return;
    if (CShowDoc* pDoc = GetDocument())
        pDoc->Redo(this);
}

void CShowView::OnEditRepeat()
{
    if (CShowDoc* pDoc = GetDocument())
        pDoc->Repeat(this);
}

void CShowView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    if (CShowDoc* pDoc = GetDocument())
        pDoc->OnCmdMsg(ID_EDIT_REDO, CN_UPDATE_COMMAND_UI, pCmdUI, nullptr);
}

void CShowView::OnDeleteSlide()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || pDoc->GetSlideCount() <= 1)
        return;
    const int nIndex = pDoc->GetCurrentSlideIndex();
    CFrameSelection slide;
    slide.Select(pDoc->GetCurrentSlide(), 0, 0, 0);
    pDoc->BeginUndoStep(IDS_UNDO_DELETE);
    auto* pDelete = new CDeleteFrameSelectionTransaction(&slide, pDoc);
    pDelete->Do(this);
    pDoc->AddTransaction(pDelete);
    pDoc->SelectSlide(std::min(nIndex, pDoc->GetSlideCount() - 1));
    Invalidate(TRUE);
}

void CShowView::OnUpdateDeleteSlide(CCmdUI* pCmdUI)
{
    CShowDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc && pDoc->GetSlideCount() > 1);
}

void CShowView::OnRefresh()
{
    Invalidate(TRUE);
}

void CShowView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CShowView::OnNothing(UINT /*nId*/)
{
}

void CShowView::OnNotAvailable(UINT /*nId*/)
{
    CString text;
    AfxLoadString(IDS_NOT_AVAILABLE, text);
    ::MessageBox(GetSafeHwnd(), text, nullptr, MB_OK);
}

namespace {

// The help base of context help over a frame, whatever the view.
constexpr WORD kFrameHelpBase = 449;

} // namespace

void CShowView::OnContextHelp()
{
    POINT point = m_contextMenuPoint;
    ScreenToClient(&point);
    DPtoLP(&point);
    SIZE tolerance{0, 0};
    GetHitTolerance(&tolerance);
    CFrame* pHit = FrameAtPoint(point, tolerance);
    // A kind's topics are its own: a subclass that names none has no help base.
    const HelpBase own = GetHelpBase();
    WORD nBase = own.pKind == GetRuntimeClass() ? own.nBase : 0;
    if (pHit)
        nBase = kFrameHelpBase;
    const WORD nKind = pHit ? static_cast<WORD>(pHit->GetKind()) : 0;
    WinHelp(static_cast<DWORD>(MAKELONG(nKind, nBase)), HELP_CONTEXTPOPUP);
}

// ---------------------------------------------------------------------------------------------
// Fill and outline of the selection

namespace {

// The undo steps' names.
constexpr LONG IDS_UNDO_APPLY_FILL = 61226;
constexpr LONG IDS_UNDO_APPLY_OUTLINE = 218;

} // namespace

BOOL CShowView::ApplyFillToSelection(WFillHandle* pFill)
{
    return applyToSelection(pFill, &CTextAttributes::m_bFillMark, &CTextAttributes::SetFill, &CFrame::SetFill,
                            IDS_UNDO_APPLY_FILL);
}

BOOL CShowView::ApplyOutlineToSelection(WOutlineHandle* pOutline)
{
    return applyToSelection(pOutline, &CTextAttributes::m_bOutlineMark, &CTextAttributes::SetOutline,
                            &CFrame::SetOutline, IDS_UNDO_APPLY_OUTLINE);
}

template <typename Handle>
BOOL CShowView::applyToSelection(Handle* pHandle, LONG CTextAttributes::*pMark,
                                 BOOL (CTextAttributes::*pOffer)(const Handle*), int (CFrame::*pGive)(Handle*),
                                 LONG nUndoName)
{
    CTextAttributes offered;
    offered.*pMark = 1;
    (offered.*pOffer)(pHandle);
    CFrameSelection* pSelection = nullptr;
    const BOOL bTaken = offerTextAttribute(offered, nUndoName, &pSelection);
    if (pSelection == nullptr) {
        delete pHandle;
        return bTaken;
    }
    (pSelection->*pGive)(pHandle);
    return TRUE;
}

BOOL CShowView::offerTextAttribute(const CTextAttributes& offered, LONG nUndoName, CFrameSelection** ppSelection)
{
    *ppSelection = nullptr;
    // The graphic text tool may take the attribute for the text it edits or makes next.
    CShowTool* pTool = GetCurrentTool();
    if (pTool != nullptr && GetCurrentToolType(this) == ToolGraphicText && pTool->ApplyTextAttributes(this, offered))
        return TRUE;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (pDoc == nullptr || pSelection == nullptr || pSelection->GetChildCount() == 0)
        return FALSE;
    // Text being edited records the change in its own undo; otherwise the members' attribute
    // changes are recorded in the step the document opens.
    if (GetEditedTextBuffer() == nullptr)
        pDoc->BeginUndoStep(nUndoName);
    *ppSelection = pSelection;
    return FALSE;
}
