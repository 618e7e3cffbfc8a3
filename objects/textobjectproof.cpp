// Proofing passes over a text object's story: the views walk the text objects of a scope and
// hand the user's decisions to them.
#include "objects/textobject.h"

#include "objects/texteditcontext.h"
#include "text/texteditops.h"
#include "text/textpara.h"
#include "text/textproof.h"
#include "text/textstory.h"
#include "textui/proofing/thesaurus.h"

#include <cstring>
#include <vector>

namespace {

// The thesaurus takes at most so many characters of the selection.
constexpr LONG kThesaurusLength = 127;

// Actions that change the text.
bool changesText(LONG nAction)
{
    return nAction == 2 || (nAction >= 4 && nAction <= 7);
}

// The first word of the first paragraph: [start, end) of its characters.
bool firstWordRange(const CTextPara& para, LONG* start, LONG* end)
{
    LONG i = 0;
    const LONG length = para.length();
    auto codeAt = [&](LONG at) { return para.CellAt(at)->code; };
    while (i < length && (codeAt(i) <= ' ' || TxtCellKind(*para.CellAt(i)) == kCellKindBullet))
        ++i;
    LONG e = i;
    while (e < length && codeAt(e) > ' ' && e - i < 127)
        ++e;
    while (e > i && codeAt(e - 1) < 128 && std::strchr(".,;:!?\")", static_cast<char>(codeAt(e - 1))))
        --e;
    *start = i;
    *end = e;
    return e > i;
}

} // namespace

void CTextObject::BeginProof(LONG nScope)
{
    if (!m_pStory)
        return;
    (void)TxtProofBegin(m_pStory.get(), nScope == kTxtProofSelection || nScope == kTxtProofFromCaret ? nScope : 0);
}

LONG CTextObject::ContinueProof(HWND hView, ScaledDC* pContext, LONG nScope, LONG nArg)
{
    if (!m_pStory)
        return kTxtProofDone;
    return TxtProofNext(m_pStory.get(), hView, pContext, nScope, nArg != 0);
}

LONG CTextObject::ApplyProof(LONG nAction)
{
    if (!m_pStory)
        return 0;
    const bool bChange = changesText(nAction);
    if (bChange) {
        if (!IsEditing())
            RecordAttribute(AttrStory);
        OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    }
    SetModified(1);
    const LONG nAnswer = TxtProofApply(m_pStory.get(), nAction);
    if (bChange) {
        RefreshEmpty();
        OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    }
    return nAnswer;
}

void CTextObject::EndProof()
{
    if (m_pStory)
        (void)TxtProofReset(m_pStory.get());
}

std::string CTextObject::GetFirstWord() const
{
    CTextPara* pPara = m_pStory ? m_pStory->Paragraph(0) : nullptr;
    LONG start = 0, end = 0;
    if (!pPara || !firstWordRange(*pPara, &start, &end))
        return {};
    std::string word;
    for (LONG i = start; i < end; ++i)
        word += static_cast<char>(pPara->CellAt(i)->code & 0xFF);
    return word;
}

BOOL CTextObject::ReplaceFirstWord(const std::string& text)
{
    CTextPara* pPara = m_pStory ? m_pStory->Paragraph(0) : nullptr;
    LONG start = 0, end = 0;
    if (!pPara || text.empty() || !firstWordRange(*pPara, &start, &end))
        return FALSE;
    std::vector<WORD> codes(text.begin(), text.end());
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<BYTE>(text[i]);
    if (!IsEditing())
        RecordAttribute(AttrStory);
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    const BOOL bDone = pPara->ReplaceText(start, end, codes.data(), static_cast<LONG>(codes.size()), FALSE);
    m_pStory->MarkChangedFrom(0);
    SetModified(1);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    return bDone;
}

BOOL CTextObject::Thesaurus(CShowView* pView)
{
    if (!IsEditing())
        return FALSE;
    CTextStory* story = m_pStory.get();
    WORD selected[kThesaurusLength + 1] = {};
    // The range of an edited story (by frames 0) is its selection.
    const LONG nLength = TxtGetRangeText(story, selected, kThesaurusLength + 1, FALSE, TRUE, TRUE, 0, -1, -1);
    std::vector<BYTE> word;
    for (LONG i = 0; i < nLength; ++i)
        word.push_back(static_cast<BYTE>(selected[i]));
    const std::vector<BYTE> before = word;
    if (!PrfRunThesaurusDialog(word, pView) || word.empty() || word == before || !MayChangeText())
        return TRUE;
    std::vector<WORD> chosen(word.begin(), word.end());
    chosen.push_back(0);
    EditContext context(pView);
    story->ShowCaretOrSelection(context.sdc(), FALSE);
    (void)TxtReplaceSelection(story, nullptr, chosen.data(), 0);
    RefreshEmpty();
    SetModified(1);
    InvalidateText(pView);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    return TRUE;
}
