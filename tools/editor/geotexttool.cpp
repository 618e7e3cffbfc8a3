// The graphic editor's graphic text tool: typing new text and editing graphic text in place.
#include "tools/editor/geotexttool.h"

#include "controls/wpropertysheet.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "gdiutils/gdiutils.h"
#include "graphics/path.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/findreplacedialog.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "text/texteditops.h"
#include "text/textproof.h"
#include "udx/udx.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int GraphicTextToolActive = 0;

namespace {

// Command ids of the edit menu the tool handles.
enum : UINT {
    kCmdClear = 57632,
    kCmdCopy = 57634,
    kCmdCut = 57635,
    kCmdFind = 57636,
    kCmdPaste = 57637,
    kCmdReplace = 57641,
    kCmdUndo = 57643,
    kCmdRedo = 57644,
};

// Pixels added on every side of the text's area when it is repainted.
constexpr LONG kRepaintMargin = 10;

// The id of the frame a graphic text's story lays its text into.
constexpr LONG kGeoTextFrameId = 1;

// The host's scaled DC for the scope, in copy mode; null when the host has none.
class HostDC {
public:
    explicit HostDC(WEditHost* pHost) : m_pHost(pHost), m_pDC(pHost ? pHost->GetScaledDC() : nullptr)
    {
        if (m_pDC)
            m_nOldRop = SetROP2(m_pDC->hdc, R2_COPYPEN);
    }
    ~HostDC()
    {
        if (!m_pDC)
            return;
        SetROP2(m_pDC->hdc, m_nOldRop);
        m_pHost->ReleaseScaledDC(m_pDC);
    }
    HostDC(const HostDC&) = delete;
    HostDC& operator=(const HostDC&) = delete;
    ScaledDC* get() const { return m_pDC; }

private:
    WEditHost* m_pHost;
    ScaledDC* m_pDC;
    int m_nOldRop = R2_COPYPEN;
};

std::vector<WORD> widen(const CString& text)
{
    std::vector<WORD> out;
    const char* psz = text;
    for (; psz && *psz; ++psz)
        out.push_back(static_cast<BYTE>(*psz));
    out.push_back(0);
    return out;
}

void freeSet(TextAttrSet& set)
{
    delete set.fill;
    delete set.outline;
    set.fill = nullptr;
    set.outline = nullptr;
}

} // namespace

// The hidden child window that hears the find dialog's notifications for the tool.
class WFindReplaceWnd : public CWnd {
public:
    static UINT Message()
    {
        static const UINT s_nMessage = ::RegisterWindowMessage(FINDMSGSTRING);
        return s_nMessage;
    }

protected:
    LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

namespace {
const UINT g_nFindMessage = WFindReplaceWnd::Message();
}

BEGIN_MESSAGE_MAP(WFindReplaceWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_nFindMessage, OnFindReplace)
END_MESSAGE_MAP()

LRESULT WFindReplaceWnd::OnFindReplace(WPARAM /*wParam*/, LPARAM lParam)
{
    CFindReplaceDialog* pDialog = CFindReplaceDialog::GetNotifier(lParam);
    auto* pTool = pDialog ? reinterpret_cast<WGeoTextTool*>(pDialog->m_fr.lCustData) : nullptr;
    if (pTool)
        pTool->OnFindReplace(pDialog);
    return 0;
}

// ---------------------------------------------------------------------------------------------

WGeoTextTool::WGeoTextTool()
{
    SetCursorId(IDC_GEOTEXT_TOOL, nullptr);
}

WGeoTextTool::~WGeoTextTool()
{
    // The dialog names the tool as its custom data: it must not outlive it.
    closeFind();
    if (m_bEditing)
        endEditing(nullptr);
    SetDefaultAttributes(nullptr);
}

int WGeoTextTool::Activate(WEditHost* pHost)
{
    GraphicTextToolActive = 1;
    GraphicTextHitByBounds = 1;
    if (WGeoText* pText = findSelectedText(pHost))
        startEditing(pHost, pText, 0);
    return 1;
}

int WGeoTextTool::Deactivate(WEditHost* pHost)
{
    GraphicTextToolActive = 0;
    GraphicTextHitByBounds = 0;
    if (m_bEditing)
        endEditing(pHost);
    return 1;
}

WGeoText* WGeoTextTool::findSelectedText(WEditHost* pHost)
{
    WEditSelectionSite* pSite = pHost ? pHost->GetSelectionSite() : nullptr;
    if (!pSite || !pSite->IsSingleSelectionOf(RUNTIME_CLASS(WGeoText)))
        return nullptr;
    WGeoShape* pGeometry = pSite->CloneSelectedGeometry();
    auto* pText = dynamic_cast<WGeoText*>(pGeometry);
    if (!pText)
        delete pGeometry;
    return pText;
}

void WGeoTextTool::startEditing(WEditHost* pHost, WGeoText* pText, int bNew)
{
    m_pText.reset(pText);
    m_bNew = bNew;
    CTextStory* story = pText->GetStory();
    m_editRecord = TextEditHostRecord{};
    m_editRecord.story = story;
    m_editRecord.editMode = 1;
    m_editRecord.frameId = kGeoTextFrameId;
    m_editRecord.flags = bNew ? kTextHostCaretAtEnd : 0;
    {
        HostDC dc(pHost);
        m_pEditState = story ? TextEditBegin(0, dc.get(), &m_editRecord) : nullptr;
    }
    if (!m_pEditState) {
        m_pText.reset();
        return;
    }
    m_bEditing = 1;
    m_bFeedbackShown = 1;
    if (bNew && m_pDefaults) {
        // The text's own undo starts with what the user does: the defaults are no step of it.
        (void)TxtEnableUndo(story, FALSE);
        ApplyTextAttributes(pHost, *m_pDefaults);
        (void)TxtEnableUndo(story, TRUE);
    } else if (!bNew && pHost && pHost->GetSelectionSite()) {
        // Only the editing draws the selected text now.
        pHost->GetSelectionSite()->SetEditState(1, nullptr);
    }
    invalidate(pHost);
}

void WGeoTextTool::endEditing(WEditHost* pHost)
{
    if (!m_bEditing)
        return;
    invalidate(pHost);
    const TextEditHostRecord* pRecord = nullptr;
    {
        HostDC dc(pHost);
        pRecord = TextEditEnd(&m_pEditState, dc.get());
    }
    const BOOL bChanged = !pRecord || (pRecord->flags & kTextHostEditing);
    // The line a text on a path was fitted along while edited was taken off in white: what it
    // covered is painted again.
    CWnd* pWnd = pHost ? pHost->GetWindow() : nullptr;
    if (pRecord && pWnd && pWnd->GetSafeHwnd()) {
        RECT r = pRecord->changed;
        pHost->WorldToDeviceRect(&r);
        ::InflateRect(&r, kRepaintMargin, kRepaintMargin);
        ::InvalidateRect(pWnd->GetSafeHwnd(), &r, TRUE);
    }
    m_bEditing = 0;
    m_bFeedbackShown = 0;
    const bool bEmpty = m_pText->IsEmpty() != 0;
    if (pHost) {
        WEditSelectionSite* pSelection = pHost->GetSelectionSite();
        if (!m_bNew && pSelection)
            pSelection->SetEditState(0, nullptr);
        if (bChanged && !m_bNew && pSelection)
            pSelection->SetSelectedGeometry(bEmpty ? nullptr : m_pText.get());
        else if (m_bNew && !bEmpty && pHost->GetDocSite())
            pHost->GetDocSite()->AddNewText(m_pText.release());
    }
    m_pText.reset();
}

int WGeoTextTool::passMessage(WEditHost* pHost, UINT message, WPARAM wParam, const POINT* pWorld)
{
    if (!m_pEditState)
        return 0;
    // Typing and deleting can move characters off the caret's line (along a path anywhere).
    const bool bChangesText = message == WM_CHAR ||
                              (message == WM_KEYDOWN && (wParam == VK_DELETE || wParam == VK_BACK));
    if (bChangesText)
        invalidate(pHost);
    LONG nAnswer = 0;
    {
        HostDC dc(pHost);
        TextEditPoint at;
        at.frameId = kGeoTextFrameId;
        if (pWorld)
            at.point = *pWorld;
        nAnswer = TextEditKey(m_pEditState, dc.get(), message, wParam, 0, pWorld ? &at : nullptr, nullptr);
    }
    if (bChangesText) {
        invalidate(pHost);
        // The change shows at once, as the text's own lines are drawn while laid out: keys typed
        // faster than the text is fitted again would keep the paint waiting behind them, and
        // the text would show none of them until the typing stopped.
        CWnd* pWnd = pHost ? pHost->GetWindow() : nullptr;
        if (pWnd && pWnd->GetSafeHwnd())
            ::UpdateWindow(pWnd->GetSafeHwnd());
    }
    return nAnswer != 0 ? 1 : 0;
}

void WGeoTextTool::invalidate(WEditHost* pHost)
{
    CWnd* pWnd = pHost ? pHost->GetWindow() : nullptr;
    if (!m_pText || !pWnd || !pWnd->GetSafeHwnd())
        return;
    auto invalidateWorld = [&](const WorldRect& b) {
        RECT r{b.left, b.top, b.right, b.bottom};
        pHost->WorldToDeviceRect(&r);
        ::InflateRect(&r, kRepaintMargin, kRepaintMargin);
        ::InvalidateRect(pWnd->GetSafeHwnd(), &r, TRUE);
    };
    WorldRect b;
    m_pText->GetBounds(&b);
    invalidateWorld(b);
    // Along a path the characters stand where the path put them, off the frame's lines: the
    // outline of the glyphs covers them.
    if (TxtHasPath(m_pText->GetStory())) {
        const std::unique_ptr<WPath> pOutline(m_pText->CreatePath());
        if (pOutline)
            invalidateWorld(pOutline->GetBounds());
    }
}

POINT WGeoTextTool::worldOf(WEditHost* pHost, const POINT* pPoint)
{
    POINT w = *pPoint;
    pHost->DeviceToWorldPoint(&w);
    return w;
}

int WGeoTextTool::textContains(POINT world) const
{
    if (!m_pText)
        return 0;
    WorldRect b;
    m_pText->GetBounds(&b);
    const WorldRect box{std::min(b.left, b.right), std::max(b.top, b.bottom), std::max(b.left, b.right),
                        std::min(b.top, b.bottom)};
    return world.x >= box.left && world.x < box.right && world.y >= box.bottom && world.y < box.top;
}

void WGeoTextTool::DrawFeedback(WEditHost* /*pHost*/, ScaledDC* pDC)
{
    if (!m_bEditing || !pDC)
        return;
    CTextStory* story = m_pText->GetStory();
    const int nOldRop = SetROP2(pDC->hdc, R2_COPYPEN);
    GduDrawContext context{};
    if (!m_pText->IsEmpty() && GduInitDrawContext(&context, pDC, nullptr) == 1) {
        if (WUdxHead* pPipeline = UdxOpen(UdxDeviceDisplay, &context)) {
            (void)TxtRenderFrame(story, pPipeline, m_pText->FrameIndex(), nullptr, FALSE, FALSE, FALSE,
                                 FALSE);
            UdxClose(pPipeline);
        }
    }
    SetROP2(pDC->hdc, nOldRop);
    TxtDrawEditFeedback(story, pDC);
    m_bFeedbackShown = 1;
}

int WGeoTextTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    const POINT w = worldOf(pHost, pPoint);
    if (m_bEditing) {
        if (textContains(w)) {
            (void)passMessage(pHost, WM_LBUTTONDOWN, nFlags, &w);
            pHost->SetCapture();
            return WEditTool::OnButtonDown(pHost, nFlags, pPoint);
        }
        endEditing(pHost);
    }
    if (WEditSelectionSite* pSite = pHost->GetSelectionSite())
        (void)pSite->SelectAtPoint(w.x, w.y, 0, 0, 0);
    WGeoText* pText = findSelectedText(pHost);
    const int bNew = pText == nullptr;
    if (bNew)
        pText = new WGeoText(w, "");
    startEditing(pHost, pText, bNew);
    // A new text starts empty with the caret at the press already; a caret step there would
    // be the first step of its own undo, taking the document's Undo from the user.
    if (!bNew)
        (void)passMessage(pHost, WM_LBUTTONDOWN, nFlags, &w);
    WEditTool::OnButtonDown(pHost, nFlags, pPoint);
    return 1;
}

int WGeoTextTool::OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    const POINT w = worldOf(pHost, pPoint);
    (void)passMessage(pHost, WM_LBUTTONDBLCLK, nFlags, &w);
    return 1;
}

int WGeoTextTool::OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    const POINT w = worldOf(pHost, pPoint);
    (void)passMessage(pHost, WM_LBUTTONUP, nFlags, &w);
    WEditTool::OnButtonUp(pHost, nFlags, pPoint);
    return 1;
}

int WGeoTextTool::OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    const POINT w = worldOf(pHost, pPoint);
    // A drag in the text extends the selection while the button is held.
    if (nFlags & MK_LBUTTON)
        (void)passMessage(pHost, WM_MOUSEMOVE, nFlags, &w);
    WEditTool::OnMouseMove(pHost, nFlags, pPoint);
    if (m_bEditing && textContains(w))
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return 1;
}

int WGeoTextTool::OnKeyDown(WEditHost* pHost, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return passMessage(pHost, WM_KEYDOWN, nKey);
}

int WGeoTextTool::OnKeyUp(WEditHost* pHost, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return passMessage(pHost, WM_KEYUP, nKey);
}

int WGeoTextTool::OnChar(WEditHost* pHost, UINT nChar, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return passMessage(pHost, WM_CHAR, nChar);
}

// ---------------------------------------------------------------------------------------------
// Commands

int WGeoTextTool::OnCommand(WEditHost* pHost, UINT nId)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    switch (nId) {
    case kCmdCopy:
        if (story)
            (void)TxtCopyToClipboard(story);
        return 1;
    case kCmdCut:
    case kCmdClear:
        if (story) {
            if (nId == kCmdCut)
                (void)TxtCopyToClipboard(story);
            HostDC dc(pHost);
            invalidate(pHost);
            (void)TxtDeleteChars(story, dc.get(), TxtHasSelection(story) ? kTxtDeleteSelection : kTxtDeleteNext);
            invalidate(pHost);
        }
        return 1;
    case kCmdFind:
    case kCmdReplace:
        OpenFindReplace(pHost, nId == kCmdReplace);
        return 1;
    case ID_GEOTEXT_PROPERTIES:
        TextProperties(pHost);
        return 1;
    case ID_GEOTEXT_APPLY_PAGE:
    case ID_GEOTEXT_APPLY_ALL:
        // Only while the sheet is shown; otherwise they are the views' own.
        if (!m_pSheet)
            return 0;
        if (nId == ID_GEOTEXT_APPLY_PAGE) {
            ApplySheetPage(pHost, m_pSheet->GetActivePage(), FALSE);
        } else {
            for (int i = 0; i < m_pSheet->GetPageCount(); ++i)
                ApplySheetPage(pHost, m_pSheet->GetPage(i), TRUE);
        }
        return 1;
    case kCmdPaste:
        if (story) {
            invalidate(pHost);
            (void)TxtPasteFromClipboard(story);
            invalidate(pHost);
        }
        return 1;
    case kCmdUndo:
    case kCmdRedo:
        // Without a step of the text's own the document's undo and redo go on.
        if (!story || (nId == kCmdUndo ? TxtGetUndoText(story, nullptr, 0) : TxtGetRedoText(story, nullptr, 0)) <= 0)
            return 0;
        invalidate(pHost);
        (void)(nId == kCmdUndo ? TxtUndo(story) : TxtRedo(story));
        invalidate(pHost);
        return 1;
    default:
        return 0;
    }
}

int WGeoTextTool::OnUpdateCommand(CCmdUI* pCmdUI)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    BOOL bEnable = FALSE;
    switch (pCmdUI->m_nID) {
    case ID_GEOTEXT_PROPERTIES:
        bEnable = story != nullptr;
        break;
    case kCmdClear:
        bEnable = story && (TxtHasSelection(story) || TxtGetTextLength(story, -1) > 0);
        break;
    case kCmdCopy:
    case kCmdCut:
        bEnable = story && TxtHasSelection(story);
        break;
    case kCmdFind:
    case kCmdReplace:
        bEnable = story && !m_pFindWnd;
        break;
    case kCmdPaste:
        bEnable = story && TxtCanPaste();
        break;
    case kCmdUndo:
    case kCmdRedo:
        // Enabled while the text has a step to take back or again; otherwise the document's.
        if (!story || (pCmdUI->m_nID == kCmdUndo ? TxtGetUndoText(story, nullptr, 0)
                                                 : TxtGetRedoText(story, nullptr, 0)) <= 0)
            return 0;
        bEnable = TRUE;
        break;
    default:
        return 0;
    }
    pCmdUI->Enable(bEnable);
    return 1;
}

namespace {

int undoText(CTextStory* story, CString* pText, LONG (*pfnText)(const CTextStory*, char*, LONG))
{
    char buffer[81] = {};
    if (!story || pfnText(story, buffer, sizeof buffer) <= 0)
        return 0;
    *pText = buffer;
    return 1;
}

} // namespace

int WGeoTextTool::GetUndoText(CString* pText)
{
    return undoText(m_pText ? m_pText->GetStory() : nullptr, pText, TxtGetUndoText);
}

int WGeoTextTool::GetRedoText(CString* pText)
{
    return undoText(m_pText ? m_pText->GetStory() : nullptr, pText, TxtGetRedoText);
}

// ---------------------------------------------------------------------------------------------
// Attributes for the page views' text tool

int WGeoTextTool::GetTextAttributes(TextAttrSet* pSet, int bClearChanged)
{
    *pSet = TextAttrSet{};
    if (!m_pText || !m_pText->GetStory())
        return 0;
    (void)TxtGetRangeAttrs(m_pText->GetStory(), pSet, 0, -1, -1, bClearChanged);
    return 1;
}

void WGeoTextTool::ApplyTextAttributes(WEditHost* pHost, const TextAttrSet& set)
{
    if (!m_pText || !m_pText->GetStory())
        return;
    invalidate(pHost);
    // Before any text is typed the set waits for the first character.
    (void)TxtSetRangeAttrs(m_pText->GetStory(), set, 0, -1, -1);
    invalidate(pHost);
}

void WGeoTextTool::SetDefaultAttributes(const TextAttrSet* pSet)
{
    if (m_pDefaults)
        freeSet(*m_pDefaults);
    m_pDefaults.reset();
    if (!pSet)
        return;
    m_pDefaults = std::make_unique<TextAttrSet>(*pSet);
    m_pDefaults->fill = (pSet->marks & kTxtMarkFill) && pSet->fill ? new WFillHandle(*pSet->fill) : nullptr;
    m_pDefaults->outline =
        (pSet->marks & kTxtMarkOutline) && pSet->outline ? new WOutlineHandle(*pSet->outline) : nullptr;
}

int WGeoTextTool::ReplaceSelectedText(WEditHost* pHost, const char* pszText)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    if (!story || !pszText)
        return 0;
    std::vector<WORD> text;
    for (const char* p = pszText; *p; ++p)
        text.push_back(static_cast<BYTE>(*p));
    text.push_back(0);
    HostDC dc(pHost);
    invalidate(pHost);
    const LONG nDone = TxtReplaceSelection(story, dc.get(), text.data(), 0);
    invalidate(pHost);
    return nDone != 0;
}

int WGeoTextTool::ChangeCase(WEditHost* pHost, LONG nKind)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    if (!story)
        return 0;
    invalidate(pHost);
    const LONG nDone = TxtChangeCase(story, nKind, 0, -1, -1);
    invalidate(pHost);
    return nDone != 0;
}

int WGeoTextTool::ProofBegin(LONG nScope)
{
    return m_pText && m_pText->GetStory() ? TxtProofBegin(m_pText->GetStory(), nScope) : 0;
}

LONG WGeoTextTool::ProofNext(WEditHost* pHost, LONG nScope, BOOL bInteractive)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    if (!story)
        return kTxtProofDone;
    CWnd* pWnd = pHost ? pHost->GetWindow() : nullptr;
    HostDC dc(pHost);
    return TxtProofNext(story, pWnd ? pWnd->GetSafeHwnd() : nullptr, dc.get(), nScope, bInteractive);
}

LONG WGeoTextTool::ProofApply(WEditHost* pHost, LONG nAction)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    if (!story)
        return 0;
    invalidate(pHost);
    const LONG nAnswer = TxtProofApply(story, nAction);
    invalidate(pHost);
    return nAnswer;
}

void WGeoTextTool::ProofReset()
{
    if (m_pText && m_pText->GetStory())
        (void)TxtProofReset(m_pText->GetStory());
}

int WGeoTextTool::HasTextSelection()
{
    return m_pText && m_pText->GetStory() && TxtHasSelection(m_pText->GetStory());
}

int WGeoTextTool::GetSelectedText(CString* pText)
{
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    if (!story)
        return 0;
    const LONG nLength = TxtGetTextLength(story, -1);
    std::vector<WORD> buffer(static_cast<size_t>(nLength) + 1);
    const LONG nRead = TxtGetRangeText(story, buffer.data(), nLength + 1, FALSE, TRUE, FALSE, 0, -1, -1);
    std::string text;
    for (LONG i = 0; i < nRead; ++i)
        text.push_back(static_cast<char>(buffer[static_cast<size_t>(i)] & 0xFF));
    *pText = text.c_str();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Find and replace

CFindReplaceDialog* WGeoTextTool::GetFindDialog() const
{
    return m_hFindDialog ? dynamic_cast<CFindReplaceDialog*>(CWnd::FromHandlePermanent(m_hFindDialog)) : nullptr;
}

void WGeoTextTool::closeFind()
{
    if (CFindReplaceDialog* pDialog = GetFindDialog()) {
        // The dialog reports its end to the tool no more.
        pDialog->m_fr.lCustData = 0;
        pDialog->DestroyWindow();
    }
    m_hFindDialog = nullptr;
    if (m_pFindWnd) {
        m_pFindWnd->DestroyWindow();
        delete m_pFindWnd;
        m_pFindWnd = nullptr;
    }
}

void WGeoTextTool::OpenFindReplace(WEditHost* pHost, int bReplace)
{
    CWnd* pParent = pHost ? pHost->GetWindow() : nullptr;
    if (!m_pText || m_pFindWnd || !pParent)
        return;
    m_pFindHost = pHost;
    m_pFindWnd = new WFindReplaceWnd;
    if (!m_pFindWnd->Create(nullptr, "", WS_CHILD, RECT{0, 0, 0, 0}, pParent, 0)) {
        delete m_pFindWnd;
        m_pFindWnd = nullptr;
        return;
    }
    auto* pDialog = new CFindReplaceDialog;
    pDialog->m_fr.lCustData = reinterpret_cast<LPARAM>(this);
    if (!pDialog->Create(!bReplace, m_findText, m_replaceText, FR_DOWN | FR_HIDEWHOLEWORD | FR_HIDEUPDOWN,
                         m_pFindWnd)) {
        delete pDialog;
        closeFind();
        return;
    }
    m_hFindDialog = pDialog->GetSafeHwnd();
}

void WGeoTextTool::OnFindReplace(CFindReplaceDialog* pDialog)
{
    if (pDialog->IsTerminating()) {
        m_hFindDialog = nullptr;
        if (m_pFindWnd) {
            m_pFindWnd->DestroyWindow();
            delete m_pFindWnd;
            m_pFindWnd = nullptr;
        }
        return;
    }
    CTextStory* story = m_pText ? m_pText->GetStory() : nullptr;
    if (!story) {
        ::MessageBeep(MB_OK);
        return;
    }
    const LONG nMatchCase = pDialog->MatchCase() ? 1 : 0;
    m_findText = pDialog->GetFindString();
    const std::vector<WORD> find = widen(m_findText);
    HostDC dc(m_pFindHost);
    LONG bOk = 0;
    if (pDialog->FindNext()) {
        bOk = TxtFind(story, dc.get(), find.data(), FALSE, nMatchCase, nullptr);
    } else {
        m_replaceText = pDialog->GetReplaceString();
        const std::vector<WORD> replace = widen(m_replaceText);
        if (pDialog->ReplaceCurrent()) {
            bOk = TxtReplaceSelection(story, dc.get(), replace.data(), nMatchCase);
            invalidate(m_pFindHost);
        } else if (pDialog->ReplaceAll()) {
            bOk = 1;
            bool bFirst = true;
            // Every occurrence in the text, wherever the caret stands: the first search
            // starts at the text's start.
            while (TxtFind(story, nullptr, find.data(), bFirst, nMatchCase, nullptr)) {
                if (bFirst)
                    invalidate(m_pFindHost);
                bFirst = false;
                bOk = TxtReplaceSelection(story, nullptr, replace.data(), nMatchCase);
                if (!bOk)
                    break;
            }
            if (!bFirst)
                invalidate(m_pFindHost);
        }
    }
    if (!bOk)
        ::MessageBeep(MB_OK);
}
