#include "tools/texttool.h"

#include "controls/fontbox.h"
#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "objects/textobject.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/globalmem.h"
#include "platform/window/winuser.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "views/pageview.h"
#include "views/showview.h"
#include "views/textcommands.h"
#include "views/viewids.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Undo steps of entering a text and of a new object.
constexpr LONG kIdsUndoEnterText = 214;
constexpr LONG kIdsUndoNewObject = 209;
// World units: an inch, and the smallest frame a drag makes (an eighth of an inch).
constexpr LONG kInch = 254000;
constexpr LONG kSmallestFrame = 31750;
// Menu texts put before the name of the text's undo or redo record.
constexpr UINT kIdsUndoPrefix = 250;
constexpr UINT kIdsRedoPrefix = 257;
constexpr int kUndoTextSize = 100;
constexpr UINT kEscape = 27;
// The press the tool sends itself on activation: the text it picked, not a point.
constexpr LONG kActivationPoint = -1;
// Device pixels the pointer must move, across or down, before a press on selected text drags it.
constexpr int kTextDragDistance = 5;

bool isPlaceholder(const CTextObject* pText)
{
    return dynamic_cast<const CTitleTextObject*>(pText) ||
           dynamic_cast<const CBodyTextObject*>(pText) || dynamic_cast<const CHFTextObject*>(pText);
}

// Tab stops a new text gets.

// The rectangle with left <= right and top >= bottom (y up).
WorldRect normalised(const WorldRect& r)
{
    return WorldRect{std::min(r.left, r.right), std::max(r.top, r.bottom),
                     std::max(r.left, r.right), std::min(r.top, r.bottom)};
}

void markModified(CShowView* pView)
{
    if (CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr)
        pDoc->SetModifiedFlag(TRUE);
}

// The active group's selection becomes the frame alone.
void selectOnly(CShowView* pView, CFrame* pFrame)
{
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pSelection)
        return;
    pSelection->DeselectAll(1);
    if (pFrame)
        pSelection->Select(pFrame, 1, 1, 1);
    pSelection->EndChange();
}

// The frame's rectangle without a time, normalised.
WorldRect frameRect(CFrame* pFrame)
{
    WorldRect rect{0, 0, 0, 0};
    pFrame->GetRectAtTime(&rect, nullptr);
    return normalised(rect);
}

bool frameHolds(CFrame* pFrame, POINT p)
{
    const WorldRect rect = frameRect(pFrame);
    return p.x >= rect.left && p.x <= rect.right && p.y <= rect.top && p.y >= rect.bottom;
}

// What the selection of the edited text shares (the caret's attributes without a selection).
TextAttrSet selectionSet(const CTextObject& text)
{
    TextAttrSet set{};
    text.GetAttrSet(&set);
    return set;
}

// The change a character command makes to the selection of the edited text, marked alone;
// FALSE for other commands and when the tool bar offers no choice.
BOOL characterChangeOf(const CTextObject& text, UINT nId, CTextAttributes& change)
{
    change.Assign(CTextAttributes(selectionSet(text)));
    DWORD dwMark = 0;
    if (const TextStyleCommand* pStyle = TextStyleCommandOf(nId)) {
        LONG& nValue = change.*(pStyle->pMember);
        nValue = nValue ? 0 : 1;
        dwMark = pStyle->dwMark;
    } else if (const TextAlignmentCommand* pAlignment = TextAlignmentCommandOf(nId)) {
        change.m_nAlignment = pAlignment->nAlignment;
        dwMark = CTextAttributes::MarkAlignment;
    } else if (nId == kFontNameCommand) {
        if (!TextTakeBoxFont(change))
            return FALSE;
        dwMark = CTextAttributes::MarkFont;
    } else if (nId == kFontSizeCommand) {
        if (!TextTakeBoxSize(change))
            return FALSE;
        dwMark = CTextAttributes::MarkSize;
    } else {
        return FALSE;
    }
    change.m_dwMarks = dwMark;
    return TRUE;
}

bool isCharacterCommand(UINT nId)
{
    switch (nId) {
    case ID_TEXT_BOLD:
    case ID_TEXT_ITALIC:
    case ID_TEXT_UNDERLINE:
    case kFontNameCommand:
    case kFontSizeCommand:
        return true;
    default:
        return TextAlignmentCommandOf(nId) != nullptr;
    }
}

void invalidateFrame(CShowView* pView, CFrame* pFrame)
{
    if (pView && pView->GetSafeHwnd() && pFrame)
        pView->InvalidateObject(pFrame, 0, FALSE);
}

} // namespace

CTextEditTool::CTextEditTool() : m_hCursor(::LoadCursor(nullptr, IDC_CROSS)) {}

CTextObject* CTextEditTool::EditableText(CFrame* pFrame)
{
    auto* pContentFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    auto* pText = pContentFrame ? dynamic_cast<CTextObject*>(pContentFrame->GetContent()) : nullptr;
    if (!pText || (pText->IsLocked() && !isPlaceholder(pText)))
        return nullptr;
    return pText;
}

void CTextEditTool::toSelectTool(CShowView* pView)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // The plain tool stands in while the view makes no select tool.
    if (!CreateTool(pView, ToolPageSelect, 1))
        CreateTool(pView, ToolPlain, 1);
}

int CTextEditTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!pView || !pPoint)
        return 0;
    const POINT device = *pPoint;
    if (!CShowTool::OnLButtonDown(pView, nFlags, pPoint))
        return 0;
    ::ReleaseCapture();
    POINT p = device;
    pView->DPtoLP(&p);
    pView->SnapPoint(&p);

    CFrame* pTarget = nullptr;
    if (device.x < 0 && device.y < 0) {
        pTarget = m_pEditedFrame;
    } else if (m_pEditedFrame && frameHolds(m_pEditedFrame, p)) {
        pTarget = m_pEditedFrame;
    }
    if (!pTarget) {
        m_pressPoint = p;
        SIZE tolerance{0, 0};
        pView->GetHitTolerance(&tolerance);
        pTarget = pView->FrameAtPoint(p, tolerance);
    }

    CTextObject* pText = EditableText(pTarget);
    if (!pText) {
        if (m_pEditedFrame && pTarget) {
            // A click on another object ends editing; the select tool handles the click.
            FinishEditing(pView);
            toSelectTool(pView);
            if (CShowTool* pSelect = pView->GetCurrentTool())
                pSelect->OnLButtonDown(pView, nFlags, pPoint);
            return 1;
        }
        // A press on an empty spot ends the edited text and starts a new one: a band shows
        // the new frame while the button is down, and its release makes the frame.
        FinishEditing(pView);
        m_pEditedFrame = nullptr;
        m_bBandPending = 1;
        POINT press = device;
        if (CShowTool* pBand = CreateTool(pView, ToolTrackingBand, 0))
            pBand->OnLButtonDown(pView, nFlags, &press);
        return 1;
    }

    if (m_pEditedFrame && pTarget != m_pEditedFrame)
        FinishEditing(pView);
    m_bCreatedHere = 0;
    pView->SetCapture();
    if (pTarget == m_pEditedFrame && pText->IsEditing()) {
        // A press on the selected text may start dragging it; the release tells.
        if (!(nFlags & MK_SHIFT) && device.x >= 0 && pText->IsPointInSelection(p)) {
            m_nTextDrag = TextDragPending;
            m_dragPress = device;
            return 1;
        }
        pText->OnLButtonDown(pView, nFlags, &p);
        return 1;
    }
    enterText(pView, pTarget, &p);
    return 1;
}

void CTextEditTool::enterText(CShowView* pView, CFrame* pTarget, const POINT* pWorld)
{
    CTextObject* pText = EditableText(pTarget);
    if (pTarget != m_pEditedFrame)
        pView->GetDocument()->BeginUndoStep(kIdsUndoEnterText);
    m_pEditedFrame = pTarget;
    selectOnly(pView, pTarget);
    if (pText->IsEditing()) {
        pText->OnLButtonDown(pView, 0, pWorld);
        return;
    }
    // The text is edited where its frame shows it.
    const WorldRect rect = frameRect(pTarget);
    WorldRect current{0, 0, 0, 0};
    pText->GetTextRect(&current);
    const WorldRect normal = normalised(current);
    if (normal.left != rect.left || normal.top != rect.top || normal.right != rect.right ||
        normal.bottom != rect.bottom)
        pText->SetTextRect(rect);
    pText->BeginEdit(pView, pWorld);
    invalidateFrame(pView, pTarget);
}

void CTextEditTool::EditWholeText(CShowView* pView, CFrame* pFrame)
{
    CTextObject* pText = EditableText(pFrame);
    if (!pView || !pText)
        return;
    // Activation may have entered the frame already, as the page's first text.
    if (pFrame != m_pEditedFrame || !pText->IsEditing())
        enterText(pView, pFrame, nullptr);
    pText->SelectAll(pView);
}

CFrame* CTextEditTool::dropTargetAt(CShowView* pView, POINT world)
{
    if (m_pEditedFrame && frameHolds(m_pEditedFrame, world))
        return m_pEditedFrame;
    SIZE tolerance{0, 0};
    pView->GetHitTolerance(&tolerance);
    CFrame* pFrame = pView->FrameAtPoint(world, tolerance);
    CTextObject* pText = EditableText(pFrame);
    return pText && !pText->IsLocked() ? pFrame : nullptr;
}

void CTextEditTool::trackTextDrag(CShowView* pView, POINT device, POINT world)
{
    if (m_nTextDrag == TextDragPending) {
        if (std::abs(device.x - m_dragPress.x) < kTextDragDistance &&
            std::abs(device.y - m_dragPress.y) < kTextDragDistance)
            return;
        m_nTextDrag = TextDragMoving;
        m_hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        ::SetCursor(m_hCursor);
    }
    CFrame* pTarget = dropTargetAt(pView, world);
    if (pTarget != m_pDropFrame) {
        if (CTextObject* pOld = EditableText(m_pDropFrame))
            (void)pOld->EndTextDrop(pView, nullptr, nullptr);
        m_pDropFrame = pTarget;
    }
    if (CTextObject* pText = EditableText(m_pDropFrame))
        pText->TrackTextDrop(pView, world);
}

void CTextEditTool::dropText(CShowView* pView, UINT nFlags, POINT world)
{
    const int32_t nDrag = m_nTextDrag;
    m_nTextDrag = TextDragNone;
    m_hCursor = ::LoadCursor(nullptr, IDC_IBEAM);
    CTextObject* pSource = editedText();
    if (nDrag == TextDragPending) {
        // A click on the selection without a drag places the caret there.
        if (pSource)
            pSource->OnLButtonDown(pView, nFlags, &world);
        return;
    }
    CFrame* pTarget = std::exchange(m_pDropFrame, nullptr);
    CTextObject* pText = EditableText(pTarget);
    LONG nPara = 0, nOffset = 0;
    if (!pText || !pText->EndTextDrop(pView, &nPara, &nOffset) || !pSource)
        return;
    const BOOL bCopy = (nFlags & MK_CONTROL) != 0;
    if (pTarget == m_pEditedFrame) {
        (void)pSource->MoveSelectionTo(pView, nPara, nOffset, bCopy);
        markModified(pView);
        return;
    }
    // Into another text: the selection is taken out of (or copied from) the edited text, whose
    // editing ends, and put where the drop caret stood in the other, which is edited next.
    HGLOBAL hRich = pSource->TakeSelection();
    if (!hRich)
        return;
    if (!bCopy)
        (void)pSource->Clear(pView);
    FinishEditing(pView);
    m_bCreatedHere = 0;
    enterText(pView, pTarget, nullptr);
    if (CTextObject* pEdited = editedText())
        (void)pEdited->InsertTextAt(pView, hRich, nPara, nOffset);
    ::GlobalFree(hRich);
    markModified(pView);
}

void CTextEditTool::cancelTextDrag(CShowView* pView)
{
    if (m_nTextDrag == TextDragNone)
        return;
    m_nTextDrag = TextDragNone;
    if (CTextObject* pText = EditableText(std::exchange(m_pDropFrame, nullptr)))
        (void)pText->EndTextDrop(pView, nullptr, nullptr);
}

int CTextEditTool::OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    CTextObject* pText = editedText();
    if (!pView || !pPoint || !pText)
        return 0;
    POINT p = *pPoint;
    pView->DPtoLP(&p);
    pText->OnLButtonDblClk(pView, nFlags, &p);
    return 1;
}

int CTextEditTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!pView || !pPoint)
        return 0;
    POINT q = *pPoint;
    pView->DPtoLP(&q);
    int nAnswer = 1;
    if (m_nTextDrag != TextDragNone) {
        dropText(pView, nFlags, q);
    } else if (CTextObject* pText = editedText()) {
        pText->OnLButtonUp(pView, nFlags, &q);
        m_ruler.Follow(pView, m_pEditedFrame, pText);
    } else if (m_bBandPending) {
        nAnswer = createFrame(pView, q);
    }
    if (::GetCapture() == pView->GetSafeHwnd())
        ::ReleaseCapture();
    return nAnswer;
}

int CTextEditTool::OnCaptureLost(CShowView* pView)
{
    // A drag of text that lost the mouse drops nothing.
    cancelTextDrag(pView);
    if (!m_bBandPending)
        return 0;
    // The band over this tool ended without a result (Esc, or another window took the mouse):
    // its release makes no frame, and the Esc character that may follow ends nothing more.
    m_bBandPending = 0;
    m_bEscapeTaken = 1;
    return 1;
}

int CTextEditTool::createFrame(CShowView* pView, POINT q)
{
    pView->SnapPoint(&q);
    m_bBandPending = 0;
    m_bCreatedHere = 1;
    CShowDoc* pDoc = pView->GetDocument();
    CPageFrame* pPage = pView->GetActivePage();
    if (!pDoc || !pPage)
        return 0;
    WorldRect rect{std::min(m_pressPoint.x, q.x), std::max(m_pressPoint.y, q.y), 0, 0};
    rect.right = rect.left + std::abs(q.x - m_pressPoint.x);
    rect.bottom = rect.top - std::abs(q.y - m_pressPoint.y);
    if (rect.right - rect.left < kSmallestFrame || rect.top - rect.bottom < kSmallestFrame) {
        if (auto* pPageView = dynamic_cast<CPageView*>(pView)) {
            // A click makes a frame of the page's size less an inch on every side; a click on
            // the page puts it an inch inside the page's top-left corner.
            const SIZE page = pPageView->GetPageSize();
            if (-page.cx / 2 < rect.left && rect.left < page.cx / 2 && -page.cy / 2 < rect.top &&
                rect.top < page.cy / 2) {
                rect.left = -page.cx / 2 + kInch;
                rect.top = page.cy / 2 - kInch;
            }
            rect.right = rect.left + page.cx - 2 * kInch;
            rect.bottom = rect.top - page.cy + 2 * kInch;
        } else {
            rect.right = rect.left + kSmallestFrame;
            rect.bottom = rect.top - kSmallestFrame;
        }
    }
    auto* pText = new CTextObject(rect);
    applyDefaults(*pText, *pDoc);
    auto* pCreation = new CCreateDrawFrameTransaction(pPage, pPage->GetLastChild(), pText, &rect,
                                                      pDoc);
    pDoc->BeginUndoStep(kIdsUndoNewObject);
    pCreation->Do(pView);
    pDoc->AddTransaction(pCreation);
    CFrameSelection* pCreated = pCreation->GetTarget();
    m_pEditedFrame = pCreated && pCreated->GetChildCount() > 0 ? pCreated->GetChildAt(0) : nullptr;
    CTextObject* pEdited = editedText();
    if (!pEdited) {
        m_pEditedFrame = nullptr;
        return 0;
    }
    selectOnly(pView, m_pEditedFrame);
    pEdited->BeginEdit(pView, nullptr);
    invalidateFrame(pView, m_pEditedFrame);
    m_ruler.Follow(pView, m_pEditedFrame, pEdited);
    return 1;
}

void CTextEditTool::applyDefaults(CTextObject& text, CShowDoc& doc)
{
    CTextAttributes attrs;
    if (doc.GetDefaultTextAttributes())
        attrs.Assign(*doc.GetDefaultTextAttributes());
    attrs.SetAllMarks(1);
    if (CPreferences* pSettings = doc.GetPreferences()) {
        attrs.SetFill(pSettings->GetTextFrameFill());
        attrs.SetOutline(pSettings->GetTextFrameOutline());
        // The settings' paragraph spacing after each paragraph, in absolute units, and their
        // default tab stops.
        TextAttrSet paragraphs{};
        paragraphs.marks = kTxtMarkSpaceAfter | kTxtMarkSpacingUnit;
        paragraphs.spaceAfter = pSettings->m_nParagraphMeasure;
        paragraphs.spacingUnit = 1;
        pSettings->FillDefaultTabStops(paragraphs);
        text.SetAttrSet(paragraphs, 0);
    }
    text.ApplyCharAttributes(attrs, 1);
    CBulletAttributes bullets;
    if (doc.GetDefaultBulletAttributes())
        bullets.Assign(*doc.GetDefaultBulletAttributes());
    bullets.SetAllMarks(1);
    text.ApplyBulletAttributes(bullets, 1);
}

int CTextEditTool::OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!pView || !pPoint)
        return 1;
    POINT p = *pPoint;
    pView->DPtoLP(&p);
    CTextObject* pText = editedText();
    if (pText && ::GetCapture() == pView->GetSafeHwnd()) {
        if (m_nTextDrag != TextDragNone)
            trackTextDrag(pView, *pPoint, p);
        else
            pText->OnMouseMove(pView, nFlags, &p);
        return 1;
    }
    SIZE tolerance{0, 0};
    pView->GetHitTolerance(&tolerance);
    m_hCursor = ::LoadCursor(nullptr, EditableText(pView->FrameAtPoint(p, tolerance)) ? IDC_IBEAM
                                                                                     : IDC_CROSS);
    return 1;
}

int CTextEditTool::CancelGesture(CShowView* pView)
{
    cancelTextDrag(pView);
    CTextObject* pText = editedText();
    if (!pText)
        return CShowTool::CancelGesture(pView);
    m_ruler.Stop();
    pText->EndEdit();
    invalidateFrame(pView, m_pEditedFrame);
    return 1;
}

int CTextEditTool::OnSetCursor(CShowView* /*pView*/)
{
    ::SetCursor(m_hCursor);
    return 1;
}

int CTextEditTool::OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Answered in every case, so that the view never deletes its selection while the tool is
    // current.
    m_bEscapeTaken = 0;
    if (nChar == VK_ESCAPE && m_ruler.CancelDrag()) {
        m_bEscapeTaken = 1;
        return 1;
    }
    if (CTextObject* pText = editedText()) {
        pText->OnKeyDown(pView, nChar, nRepCnt, nFlags);
        markModified(pView);
        m_ruler.Follow(pView, m_pEditedFrame, pText);
    }
    return 1;
}

int CTextEditTool::OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CTextObject* pText = editedText();
    if (nChar == kEscape && m_bEscapeTaken) {
        m_bEscapeTaken = 0;
        return 1;
    }
    if (pText && nChar != kEscape) {
        pText->OnChar(pView, nChar, nRepCnt, nFlags);
        markModified(pView);
        m_ruler.Follow(pView, m_pEditedFrame, pText);
        return 1;
    }
    if (pText || nChar == kEscape || nChar == ' ') {
        FinishEditing(pView);
        toSelectTool(pView);
    }
    return 1;
}

int CTextEditTool::BeginSelectionChange(CShowView* /*pView*/, LPARAM /*lValue*/)
{
    return 1;
}

int CTextEditTool::EndSelectionChange(CShowView* /*pView*/, LPARAM /*lValue*/)
{
    return 1;
}

void CTextEditTool::FinishEditing(CShowView* pView)
{
    CFrame* pFrame = m_pEditedFrame;
    if (!pFrame)
        return;
    m_ruler.Stop();
    CTextObject* pText = editedText();
    if (pText)
        pText->EndEdit();
    invalidateFrame(pView, pFrame);
    m_pEditedFrame = nullptr;
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (pText && pText->IsEmpty() && m_bCreatedHere && pDoc) {
        // A frame this tool made and left empty goes again, within the step that made it.
        CFrameSelection removed;
        removed.Select(pFrame, 1, 0, 1);
        auto* pDelete = new CDeleteFrameSelectionTransaction(&removed, pDoc);
        pDoc->AddTransaction(pDelete);
        pDelete->Do(pView);
        return;
    }
    pFrame->NotifyChanged();
}

void CTextEditTool::Activate(CShowView* pView)
{
    m_bCreatedHere = 0;
    CShowTool::Activate(pView);
    // The select tool's handles go while the text is edited.
    if (pView)
        pView->ToggleEditorFeedback();
    CGroupFrame* pGroup = pView ? pView->GetActiveGroup() : nullptr;
    if (m_pEditedFrame || !pGroup || !pView->GetDocument())
        return;
    // Switching to the tool starts editing the page's first text at once.
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        if (!EditableText(pChild))
            continue;
        pView->GetDocument()->BeginUndoStep(kIdsUndoEnterText);
        m_pEditedFrame = pChild;
        POINT activation{kActivationPoint, kActivationPoint};
        OnLButtonDown(pView, 0, &activation);
        OnLButtonUp(pView, 0, &activation);
        return;
    }
}

void CTextEditTool::Deactivate(CShowView* pView)
{
    m_ruler.Stop();
    const bool hasWindow = pView && pView->GetSafeHwnd();
    if (CTextObject* pText = editedText()) {
        if (!m_bCreatedHere && hasWindow) {
            FinishEditing(pView);
        } else {
            pText->EndEdit();
        }
    }
    if (hasWindow && m_pEditedFrame)
        selectOnly(pView, m_pEditedFrame);
    if (pView)
        pView->ToggleEditorFeedback();
    m_pEditedFrame = nullptr;
    m_bCreatedHere = 0;
    CShowTool::Deactivate(pView);
}

int CTextEditTool::OnCommand(CShowView* pView, UINT nId)
{
    CTextObject* pText = editedText();
    if (!pText)
        return 0;
    int nAnswer = 0;
    switch (nId) {
    case ID_EDIT_COPY:
        nAnswer = pText->Copy(pView);
        break;
    case ID_EDIT_CUT:
        nAnswer = pText->Cut(pView);
        break;
    case ID_EDIT_CLEAR:
        // Taken even with nothing selected: the view would delete the edited frame itself.
        (void)pText->Clear(pView);
        nAnswer = 1;
        break;
    case ID_EDIT_PASTE:
        nAnswer = pText->Paste(pView);
        break;
    case ID_EDIT_SELECT_ALL:
        // The edited text's characters, not the page's objects.
        pText->SelectAll(pView);
        nAnswer = 1;
        break;
    case ID_EDIT_UNDO:
        nAnswer = pText->UndoText(pView);
        break;
    case ID_EDIT_REDO:
        nAnswer = pText->RedoText(pView);
        break;
    default: {
        nAnswer = textCommand(pView, *pText, nId);
        if (nAnswer >= 0)
            break;
        // The character commands format the selection (or the next typed characters) of the
        // edited text; the view would otherwise format the whole frame in a step of its own.
        if (!isCharacterCommand(nId))
            return 0;
        CTextAttributes change;
        if (characterChangeOf(*pText, nId, change))
            pText->ApplyCharAttributes(change, 1);
        nAnswer = 1;
        break;
    }
    }
    if (nAnswer && pText->CanUndo()) {
        m_pEditedFrame->NotifyChanged();
        markModified(pView);
    }
    if (nAnswer) {
        // The text may have moved under the caret or selection shown: the repaint of the whole
        // text draws them afresh.
        TxtForgetEditFeedback(pText->GetStory());
        invalidateFrame(pView, m_pEditedFrame);
    }
    // An undone indent or a pasted paragraph shows on the ruler.
    m_ruler.Follow(pView, m_pEditedFrame, pText);
    return nAnswer;
}

int CTextEditTool::OnUpdateCommand(CShowView* /*pView*/, CCmdUI* pCmdUI)
{
    CTextObject* pText = editedText();
    if (!pText || !pCmdUI)
        return 0;
    CTextStory* story = pText->GetStory();
    char name[kUndoTextSize];
    const UINT nId = pCmdUI->m_nID;
    const TextAttrSet set = selectionSet(*pText);
    CTextAttributes shared(set);
    if (nId == ID_TEXT_BOLD) {
        // Bold needs a heavier weight than the regular one of the font; it shows on a weight
        // above twice the regular one.
        DWORD heaviest = 0, regular = 0;
        const int bWeights = GetFontWeightRange(set.font, &heaviest, &regular);
        pCmdUI->Enable(bWeights && heaviest != regular);
        pCmdUI->SetCheck((set.styleWord & kTxtStyleFace) > 2 * regular ? 1 : 0);
        return 1;
    }
    if (const TextStyleCommand* pStyle = TextStyleCommandOf(nId)) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(shared.*(pStyle->pMember) ? 1 : 0);
        return 1;
    }
    const int nTextUpdate = textCommandUpdate(*pText, pCmdUI);
    if (nTextUpdate >= 0)
        return nTextUpdate;
    if (const TextAlignmentCommand* pAlignment = TextAlignmentCommandOf(nId)) {
        const bool bCheck = (set.marks & kTxtMarkAlignment) && shared.m_nAlignment == pAlignment->nAlignment;
        // The alignment already in force needs no command.
        pCmdUI->Enable(!bCheck);
        pCmdUI->SetCheck(bCheck ? 1 : 0);
        return 1;
    }
    switch (nId) {
    case ID_TEXT_FONT_NAME_BOX:
        pCmdUI->Enable(TRUE);
        FontComboSelectFont(shared.m_nFont);
        return 1;
    case ID_TEXT_FONT_SIZE_BOX:
        // The size in whole points, rounded.
        pCmdUI->Enable(TRUE);
        TextShowCurrentSize(shared.m_nSize);
        return 1;
    case ID_EDIT_CLEAR:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        pCmdUI->Enable(TxtHasSelection(story));
        break;
    case ID_EDIT_PASTE:
        pCmdUI->Enable(TxtCanPaste());
        break;
    case ID_EDIT_SELECT_ALL:
        pCmdUI->Enable(TRUE);
        break;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: {
        const bool undo = pCmdUI->m_nID == ID_EDIT_UNDO;
        const LONG count = undo ? TxtGetUndoText(story, name, kUndoTextSize)
                                : TxtGetRedoText(story, name, kUndoTextSize);
        pCmdUI->Enable(count > 0);
        if (count > 0) {
            std::string text = ResLoadString(undo ? kIdsUndoPrefix : kIdsRedoPrefix);
            text += name;
            pCmdUI->SetText(text.c_str());
        }
        break;
    }
    default:
        return 0;
    }
    pCmdUI->SetCheck(0);
    return 1;
}
