// The outline view's character formats, change case and find and replace. The outline mirrors
// the slides' title and body texts paragraph by paragraph, so a selection of the outline maps
// onto runs of those texts; formats and case changes go to the slides' own stories, where every
// character keeps what it does not change, and the outline shows the result.
#include "views/outlineview.h"

#include "controls/fontbox.h"
#include "document/drawobjectframe.h"
#include "document/showdoc.h"
#include "objects/textattributes.h"
#include "objects/textobject.h"
#include "platform/window/commdlg.h"
#include "platform/window/winuser.h"
#include "text/textattrset.h"
#include "textui/changecasedlg.h"
#include "textui/proofing/thesaurus.h"
#include "views/findreplacehelper.h"
#include "views/outlinetext.h"
#include "views/textcommands.h"
#include "views/viewids.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

// The message after Replace All, and its caption.
constexpr UINT kStrReplacedAll = 11544;
constexpr UINT kStrReplacedAllCaption = 11545;
// The character sheet's sample, and the most of a selection the thesaurus looks up.
constexpr LONG kSampleChars = 10;
constexpr LONG kSampleMinimum = 3;
constexpr LONG kThesaurusChars = 127;
// Replace All stops after this many replacements, whatever the texts.
constexpr int kMaxReplacements = 100000;

bool sameChar(char a, char b, BOOL bMatchCase)
{
    if (bMatchCase)
        return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The first match of the find text in the paragraph at or after offset; -1 when none.
LONG findIn(const CString& text, LONG offset, const CString& strFind, BOOL bMatchCase)
{
    const LONG nLength = text.GetLength();
    const LONG nFind = strFind.GetLength();
    for (LONG at = std::max<LONG>(offset, 0); nFind > 0 && at + nFind <= nLength; ++at) {
        LONG i = 0;
        while (i < nFind && sameChar(text[at + i], strFind[i], bMatchCase))
            ++i;
        if (i == nFind)
            return at;
    }
    return -1;
}

// The replacement takes the case of the text it replaces: all capitals stay capitals, a capital
// first letter stays one.
CString adaptCase(const CString& strFound, const CString& strReplace)
{
    std::string result = static_cast<LPCSTR>(strReplace);
    bool bLetters = false, bAllUpper = true;
    for (int i = 0; i < strFound.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(strFound[i]);
        if (std::isalpha(ch)) {
            bLetters = true;
            bAllUpper = bAllUpper && std::isupper(ch);
        }
    }
    if (bLetters && bAllUpper && strFound.GetLength() > 1) {
        for (char& ch : result)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    } else if (!strFound.IsEmpty() && std::isupper(static_cast<unsigned char>(strFound[0])) && !result.empty()) {
        result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    }
    return CString(result.c_str());
}

} // namespace

// The body's plain form ends each paragraph with one character (COutlineText::JoinParagraphs).
LONG COutlineView::BodyPlainOffset(int nEntry, LONG nPara, LONG nOffset) const
{
    COutlineText* pStory = GetStory();
    LONG nAt = 0;
    for (LONG p = FirstParagraphOfEntry(nEntry) + 1; p < nPara; ++p)
        nAt += pStory->Length(p) + 1;
    return nAt + nOffset;
}

OutlinePos COutlineView::OutlinePosOfPlain(int nEntry, BOOL bBody, LONG nPlain) const
{
    COutlineText* pStory = GetStory();
    const COutlineEntry* pEntry = GetEntry(nEntry);
    const LONG nTitle = FirstParagraphOfEntry(nEntry);
    if (!pStory || !pEntry || !bBody || pEntry->m_nBodyCount <= 0)
        return OutlinePos{nTitle, std::clamp<LONG>(nPlain, 0, std::max<LONG>(pStory ? pStory->Length(nTitle) : 0, 0))};
    const LONG nLast = nTitle + pEntry->m_nBodyCount;
    for (LONG p = nTitle + 1;; ++p) {
        if (nPlain <= pStory->Length(p) || p == nLast)
            return OutlinePos{p, std::clamp<LONG>(nPlain, 0, pStory->Length(p))};
        nPlain -= pStory->Length(p) + 1;
    }
}

std::vector<COutlineView::TextRange> COutlineView::SelectedTextRanges() const
{
    std::vector<TextRange> ranges;
    COutlineText* pStory = GetStory();
    if (!pStory)
        return ranges;
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    const int nFirst = EntryOfParagraph(start.para);
    const int nLast = EntryOfParagraph(end.para);
    for (int i = nFirst; i <= nLast && i < m_nEntryCount; ++i) {
        const COutlineEntry* pEntry = GetEntry(i);
        if (!pEntry)
            continue;
        const LONG nTitle = FirstParagraphOfEntry(i);
        if (start.para <= nTitle && nTitle <= end.para) {
            if (CTextObject* pText = COutlineText::TextOf(pEntry->m_pTitle)) {
                const LONG nFrom = start.para == nTitle ? start.offset : 0;
                const LONG nTo = end.para == nTitle ? end.offset : pStory->Length(nTitle);
                ranges.push_back({pText, nFrom, nTo});
            }
        }
        if (pEntry->m_nBodyCount <= 0)
            continue;
        const LONG nBodyFirst = std::max(start.para, nTitle + 1);
        const LONG nBodyLast = std::min(end.para, nTitle + pEntry->m_nBodyCount);
        CTextObject* pText = COutlineText::TextOf(pEntry->m_pBody);
        if (!pText || nBodyFirst > nBodyLast)
            continue;
        const LONG nFrom = BodyPlainOffset(i, nBodyFirst, nBodyFirst == start.para ? start.offset : 0);
        const LONG nTo = BodyPlainOffset(i, nBodyLast, nBodyLast == end.para ? end.offset : pStory->Length(nBodyLast));
        ranges.push_back({pText, nFrom, nTo});
    }
    return ranges;
}

void COutlineView::RetakeSlideTexts(OutlinePos anchor, OutlinePos caret)
{
    const BOOL bOldOwnEdit = m_bOwnEdit;
    m_bOwnEdit = TRUE;
    RebuildOutline();
    if (COutlineText* pStory = GetStory())
        pStory->SetSelection(anchor, caret);
    UpdateCurrentEntry(TRUE);
    m_bOwnEdit = bOldOwnEdit;
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::FormatSelection(const CTextAttributes& change)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    if (!pStory->HasSelection()) {
        if (!IsFormatWaiting()) {
            m_pWaitingFormat = std::make_unique<CTextAttributes>();
            m_waitingAt = pStory->Caret();
        }
        m_pWaitingFormat->MergeFrom(change);
        m_pWaitingFormat->m_dwMarks |= change.m_dwMarks;
        return;
    }
    std::vector<TextRange> ranges = SelectedTextRanges();
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [](const TextRange& r) { return r.nStart == r.nEnd; }),
                 ranges.end());
    ChangeSlideTexts(ranges, pStory->Anchor(), pStory->Caret(), [&](const TextRange& range) {
        range.pText->ApplyCharAttributesToRange(change, range.nStart, range.nEnd);
    });
}

void COutlineView::ChangeSlideTexts(const std::vector<TextRange>& ranges, OutlinePos anchor, OutlinePos caret,
                                    const std::function<void(const TextRange&)>& change)
{
    if (ranges.empty())
        return;
    BeginEditStep(kUndoFormat);
    const BOOL bOldOwnEdit = m_bOwnEdit;
    m_bOwnEdit = TRUE;
    for (const TextRange& range : ranges)
        change(range);
    m_bOwnEdit = bOldOwnEdit;
    // The outline shows the new texts and faces.
    RetakeSlideTexts(anchor, caret);
}

BOOL COutlineView::IsFormatWaiting() const
{
    COutlineText* pStory = GetStory();
    return m_pWaitingFormat && pStory && !pStory->HasSelection() && pStory->Caret() == m_waitingAt;
}

void COutlineView::FormatTypedChar(const CTextAttributes& format)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    const OutlinePos caret = pStory->Caret();
    BeginEditStep(kUndoTyping);
    const BOOL bOldStep = m_bStepOpen;
    m_bStepOpen = TRUE;
    CommitCurrentEntry(nullptr, TRUE, 0);
    pStory->SetSelection(OutlinePos{caret.para, caret.offset - 1}, caret);
    const std::vector<TextRange> ranges = SelectedTextRanges();
    pStory->SetCaret(caret.para, caret.offset);
    ChangeSlideTexts(ranges, caret, caret, [&](const TextRange& range) {
        range.pText->ApplyCharAttributesToRange(format, range.nStart, range.nEnd);
    });
    m_bStepOpen = bOldStep;
}

CTextAttributes COutlineView::CurrentTextAttributes() const
{
    const std::vector<TextRange> ranges = SelectedTextRanges();
    TextAttrSet set{};
    if (!ranges.empty())
        ranges.front().pText->GetRangeAttrSet(&set, ranges.front().nStart, ranges.front().nEnd);
    CTextAttributes current(set);
    // A format waiting at the caret is what the next character gets.
    if (IsFormatWaiting())
        current.MergeFrom(*m_pWaitingFormat);
    return current;
}

void COutlineView::OnOutlineTextStyle(UINT nId)
{
    const TextStyleCommand* pStyle = TextStyleCommandOf(nId);
    if (!pStyle)
        return;
    const CTextAttributes current = CurrentTextAttributes();
    CTextAttributes change;
    change.*(pStyle->pMember) = current.*(pStyle->pMember) ? 0 : 1;
    change.m_dwMarks = pStyle->dwMark;
    FormatSelection(change);
}

void COutlineView::OnUpdateOutlineTextStyle(CCmdUI* pCmdUI)
{
    const TextStyleCommand* pStyle = TextStyleCommandOf(pCmdUI->m_nID);
    if (!pStyle)
        return;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(CurrentTextAttributes().*(pStyle->pMember) ? 1 : 0);
}

void COutlineView::OnUpdateOutlineIgnored(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(0);
}

void COutlineView::OnOutlineBullet()
{
    // With Ctrl held the bullet dialog opens instead.
    if (::GetKeyState(VK_CONTROL) & 0x8000) {
        OnOutlineBulletDialog();
        return;
    }
    CBulletAttributes change;
    change.m_dwBulletMark = 1;
    change.m_nBulletValue = CurrentBullet() ? 0 : 1;
    ApplyBullets(change);
}

void COutlineView::OnOutlineBulletDialog()
{
    CommitPendingTyping();
    const std::vector<TextRange> ranges = SelectedTextRanges();
    if (ranges.empty())
        return;
    // The dialog starts from the bullet formats of the first text the selection reaches.
    CBulletAttributes change;
    change.Assign(*ranges.front().pText->GetBulletAttributes());
    change.m_nBulletValue = CurrentBullet() ? 1 : 0;
    if (TextRunBulletDialog(this, change))
        ApplyBullets(change);
}

void COutlineView::ApplyBullets(const CBulletAttributes& change)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    ChangeSlideTexts(SelectedTextRanges(), pStory->Anchor(), pStory->Caret(), [&](const TextRange& range) {
        range.pText->ApplyBulletAttributesToRange(change, range.nStart, range.nEnd);
    });
}

void COutlineView::OnUpdateOutlineBullet(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(CurrentBullet() ? 1 : 0);
}

BOOL COutlineView::CurrentBullet() const
{
    const std::vector<TextRange> ranges = SelectedTextRanges();
    return !ranges.empty() && ranges.front().pText->HasBulletAt(ranges.front().nStart);
}

void COutlineView::OnOutlineFontName()
{
    CTextAttributes change;
    if (!TextTakeBoxFont(change))
        return;
    change.m_dwMarks = CTextAttributes::MarkFont;
    FormatSelection(change);
}

void COutlineView::OnOutlineFontSize()
{
    CTextAttributes change;
    if (!TextTakeBoxSize(change))
        return;
    change.m_dwMarks = CTextAttributes::MarkSize;
    FormatSelection(change);
}

void COutlineView::OnOutlineChangeCase()
{
    COutlineText* pStory = GetStory();
    CShowDoc* pDoc = GetDocument();
    LONG nKind = 0;
    if (!pStory || !pDoc || !TxtRunChangeCaseDialog(&nKind, 0, m_hWnd))
        return;
    CommitPendingTyping();
    const OutlinePos anchor = pStory->Anchor();
    const OutlinePos caret = pStory->Caret();
    // At a caret the word round it changes.
    if (!pStory->HasSelection()) {
        LONG nStart = 0, nEnd = 0;
        pStory->WordBounds(caret.para, caret.offset, &nStart, &nEnd);
        pStory->SetSelection(OutlinePos{caret.para, nStart}, OutlinePos{caret.para, nEnd});
    }
    const std::vector<TextRange> ranges = SelectedTextRanges();
    pStory->SetSelection(anchor, caret);
    ChangeSlideTexts(ranges, anchor, caret, [&](const TextRange& range) {
        range.pText->ChangeCaseOfRange(nKind, range.nStart, range.nEnd);
    });
}

void COutlineView::OnProofChanged(CDrawObjectFrame* /*pFrame*/)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    const OutlinePos caret = pStory->Caret();
    RetakeSlideTexts(caret, caret);
}

void COutlineView::OnProofShown(CDrawObjectFrame* pFrame)
{
    COutlineText* pStory = GetStory();
    CTextObject* pText = COutlineText::TextOf(pFrame);
    LONG nStart = 0, nEnd = 0;
    if (!pStory || !pText || !pText->GetProofErrorRange(&nStart, &nEnd))
        return;
    // The word the check stopped at is selected in the outline too.
    for (int i = 0; i < m_nEntryCount; ++i) {
        const COutlineEntry* pEntry = GetEntry(i);
        if (!pEntry || (pEntry->m_pTitle != pFrame && pEntry->m_pBody != pFrame))
            continue;
        const BOOL bBody = pEntry->m_pBody == pFrame;
        CollapseSelection();
        pStory->SetSelection(OutlinePosOfPlain(i, bBody, nStart), OutlinePosOfPlain(i, bBody, nEnd));
        UpdateCurrentEntry(TRUE);
        ScrollCaretIntoView();
        Repaint();
        return;
    }
}

void COutlineView::OnOutlineCharacterSheet(UINT /*nId*/)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    const std::vector<TextRange> ranges = SelectedTextRanges();
    if (ranges.empty())
        return;
    TextAttrSet set{};
    ranges.front().pText->GetRangeAttrSet(&set, ranges.front().nStart, ranges.front().nEnd);
    // The sample: the first selected characters.
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    const LONG nTo = start.para == end.para ? end.offset : pStory->Length(start.para);
    const CString strSample = pStory->Text(start.para).Mid(start.offset, std::min<LONG>(nTo - start.offset, kSampleChars));
    WORD sample[kSampleChars + 1] = {};
    for (int i = 0; i < strSample.GetLength(); ++i)
        sample[i] = static_cast<BYTE>(strSample[i]);
    TextSheetShiftsToWorld(set);
    // The outline lays its paragraphs out by level and takes no alignment or spacing from the
    // user (its alignment commands are off too), so the sheet offers the font page alone.
    if (!RunCharacterSheet(set, strSample.GetLength() >= kSampleMinimum ? sample : nullptr, TRUE))
        return;
    ChangeSlideTexts(ranges, pStory->Anchor(), pStory->Caret(), [&](const TextRange& range) {
        range.pText->SetAttrSetOfRange(set, range.nStart, range.nEnd);
    });
}

void COutlineView::OnOutlineThesaurus()
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    // The selected text of its first paragraph, or the word at the caret.
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    if (!pStory->HasSelection())
        pStory->WordBounds(start.para, start.offset, &start.offset, &end.offset);
    else if (end.para != start.para)
        end = OutlinePos{start.para, pStory->Length(start.para)};
    const CString strWord =
        pStory->Text(start.para).Mid(start.offset, std::min<LONG>(end.offset - start.offset, kThesaurusChars));
    std::vector<BYTE> bytes(static_cast<LPCSTR>(strWord), static_cast<LPCSTR>(strWord) + strWord.GetLength());
    if (!PrfRunThesaurusDialog(bytes, this) || strWord.IsEmpty() || bytes.empty())
        return;
    const CString strChosen(std::string(bytes.begin(), bytes.end()).c_str());
    if (strChosen == strWord)
        return;
    pStory->SetSelection(start, OutlinePos{start.para, start.offset + strWord.GetLength()});
    const CString strText = adaptCase(strWord, strChosen);
    pStory->InsertString(strText, strText.GetLength());
    UpdateCurrentEntry(TRUE);
    CommitCurrentEntry(nullptr, TRUE, kUndoFormat);
    m_bPositionsDirty = TRUE;
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Find and replace

void COutlineView::OnOutlineFind()
{
    if (CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent())
        pHelper->OnFind(this);
}

void COutlineView::OnOutlineReplace()
{
    if (CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent())
        pHelper->OnReplace(this);
}

void COutlineView::OnUpdateOutlineFind(CCmdUI* pCmdUI)
{
    CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent();
    pCmdUI->Enable(pHelper && !pHelper->IsDialogOpen());
}

BOOL COutlineView::FindNext(const CString& strFind, BOOL bMatchCase)
{
    COutlineText* pStory = GetStory();
    if (!pStory || strFind.IsEmpty())
        return FALSE;
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    const LONG nCount = pStory->ParagraphCount();
    // From the end of the selection to the outline's end, then from its start round to there.
    for (LONG n = 0; n <= nCount; ++n) {
        const LONG nPara = (end.para + n) % nCount;
        const LONG nFrom = n == 0 ? end.offset : 0;
        const LONG nAt = findIn(pStory->Text(nPara), nFrom, strFind, bMatchCase);
        if (nAt < 0 || (n == nCount && nAt >= end.offset))
            continue;
        CollapseSelection();
        pStory->SetSelection(OutlinePos{nPara, nAt}, OutlinePos{nPara, nAt + strFind.GetLength()});
        UpdateCurrentEntry(TRUE);
        ScrollCaretIntoView();
        Repaint();
        return TRUE;
    }
    return FALSE;
}

BOOL COutlineView::ReplaceSelection(const CString& strFind, const CString& strReplace, BOOL bMatchCase)
{
    COutlineText* pStory = GetStory();
    if (!pStory || !pStory->HasSelection())
        return FALSE;
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    const CString strFound = pStory->Text(start.para).Mid(start.offset, end.offset - start.offset);
    if (start.para != end.para || strFound.GetLength() != strFind.GetLength() ||
        findIn(strFound, 0, strFind, bMatchCase) != 0)
        return FALSE;
    const CString strText = bMatchCase ? strReplace : adaptCase(strFound, strReplace);
    pStory->InsertString(strText, strText.GetLength());
    UpdateCurrentEntry(TRUE);
    CommitCurrentEntry(nullptr, TRUE, 0);
    m_bPositionsDirty = TRUE;
    return TRUE;
}

void COutlineView::FindInEditedText(FINDREPLACE* pRecord)
{
    COutlineText* pStory = GetStory();
    if (!pRecord || !pStory)
        return;
    CommitPendingTyping();
    const CString strFind = pRecord->lpstrFindWhat ? pRecord->lpstrFindWhat : "";
    const CString strReplace = pRecord->lpstrReplaceWith ? pRecord->lpstrReplaceWith : "";
    const BOOL bMatchCase = (pRecord->Flags & FR_MATCHCASE) != 0;
    if (pRecord->Flags & FR_REPLACEALL) {
        // Every occurrence from the outline's start, as one undo step.
        CShowDoc* pDoc = GetDocument();
        if (!pDoc)
            return;
        pDoc->BeginUndoStep(IDS_UNDO_REPLACE);
        const BOOL bOldStep = m_bStepOpen;
        m_bStepOpen = TRUE;
        CollapseSelection();
        pStory->SetCaret(0, 0);
        int nReplaced = 0;
        for (; nReplaced < kMaxReplacements; ++nReplaced) {
            OutlinePos before = pStory->Caret();
            if (!FindNext(strFind, bMatchCase))
                break;
            OutlinePos found, foundEnd;
            pStory->GetSelection(&found, &foundEnd);
            // The search wrapped round: everything after the start is done.
            if (found < before)
                break;
            ReplaceSelection(strFind, strReplace, bMatchCase);
        }
        m_bStepOpen = bOldStep;
        Repaint();
        if (nReplaced > 0)
            MessageBox(LoadText(kStrReplacedAll), LoadText(kStrReplacedAllCaption), MB_ICONINFORMATION);
        return;
    }
    if ((pRecord->Flags & FR_REPLACE) && pStory->HasSelection())
        ReplaceSelection(strFind, strReplace, bMatchCase);
    FindNext(strFind, bMatchCase);
}
