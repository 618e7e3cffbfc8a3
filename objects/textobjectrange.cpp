// Ranges of a text object's plain form: the outline view writes paragraphs back, formats and
// changes the case of characters of slide texts through positions of GetText's form, while the
// story keeps the formats of every character it does not touch.
#include "objects/textobject.h"

#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textproof.h"
#include "text/textpara.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kParagraphEnd = 13;

// The leading bullet cells of a paragraph (bullets only ever lead it).
LONG bulletCells(const CTextPara& para)
{
    LONG n = 0;
    while (n < para.length() && TxtCellKind(*para.CellAt(n)) == kCellKindBullet)
        ++n;
    return n;
}

} // namespace

void CTextObject::PlainToStory(LONG nPlain, LONG* pParagraph, LONG* pOffset) const
{
    *pParagraph = 0;
    *pOffset = 0;
    if (!m_pStory || m_pStory->ParagraphCount() == 0)
        return;
    LONG nLeft = std::max<LONG>(nPlain, 0);
    const LONG nLast = m_pStory->ParagraphCount() - 1;
    for (LONG p = 0;; ++p) {
        const CTextPara& para = *m_pStory->Paragraph(p);
        const LONG nBullets = bulletCells(para);
        const LONG nChars = para.length() - nBullets;
        if (nLeft <= nChars || p == nLast) {
            *pParagraph = p;
            *pOffset = nBullets + std::min(nLeft, nChars);
            return;
        }
        nLeft -= nChars + 1;
    }
}

BOOL CTextObject::StoryToPlain(LONG nParagraph, LONG nOffset, LONG* pPlain) const
{
    *pPlain = 0;
    if (!m_pStory || m_pStory->ParagraphCount() == 0)
        return FALSE;
    const LONG nLast = std::clamp<LONG>(nParagraph, 0, m_pStory->ParagraphCount() - 1);
    for (LONG p = 0; p < nLast; ++p) {
        const CTextPara& para = *m_pStory->Paragraph(p);
        *pPlain += para.length() - bulletCells(para) + 1;
    }
    const CTextPara& para = *m_pStory->Paragraph(nLast);
    *pPlain += std::clamp<LONG>(nOffset - bulletCells(para), 0, para.length() - bulletCells(para));
    return TRUE;
}

BOOL CTextObject::GetProofErrorRange(LONG* pStart, LONG* pEnd) const
{
    *pStart = *pEnd = 0;
    LONG nPara = 0, nFrom = 0, nTo = 0;
    if (!m_pStory || !TxtGetProofError(m_pStory.get(), &nPara, &nFrom, &nTo))
        return FALSE;
    return StoryToPlain(nPara, nFrom, pStart) && StoryToPlain(nPara, nTo, pEnd);
}

template <class Op>
void CTextObject::WithPlainRange(LONG nStart, LONG nEnd, BOOL bRecord, Op op)
{
    CTextStory* story = m_pStory.get();
    if (!story || IsEditing())
        return;
    if (bRecord) {
        RecordAttribute(AttrStory);
        OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    }
    if (TxtBeginEdit(story, 1, -1, nullptr, FALSE, FALSE, 0)) {
        LONG p1 = 0, o1 = 0, p2 = 0, o2 = 0;
        PlainToStory(std::min(nStart, nEnd), &p1, &o1);
        PlainToStory(std::max(nStart, nEnd), &p2, &o2);
        (void)TxtSetCaret(story, nullptr, p1, o1);
        (void)TxtSetSelectionEnd(story, nullptr, p2, o2);
        op(story);
        (void)TxtEndEdit(story, nullptr, nullptr);
    }
    if (bRecord) {
        // The text's attributes as the write left them, which the font boxes show.
        UpdateAttributesFromText();
        OnNotify(this, PhaseAfter, ChangeFrameAttribute);
        SetModified(1);
    }
}

BOOL CTextObject::ReplaceTextKeepingFormat(const CString& strText)
{
    if (!m_pStory || IsEditing())
        return FALSE;
    const std::string oldText = static_cast<LPCSTR>(GetText());
    const std::string newText = static_cast<LPCSTR>(strText);
    if (oldText == newText)
        return FALSE;
    // Only the run between the common start and the common end changes.
    size_t nPrefix = 0;
    const size_t nShorter = std::min(oldText.size(), newText.size());
    while (nPrefix < nShorter && oldText[nPrefix] == newText[nPrefix])
        ++nPrefix;
    size_t nSuffix = 0;
    while (nSuffix < nShorter - nPrefix &&
           oldText[oldText.size() - 1 - nSuffix] == newText[newText.size() - 1 - nSuffix])
        ++nSuffix;
    const LONG nStart = static_cast<LONG>(nPrefix);
    const LONG nOldEnd = static_cast<LONG>(oldText.size() - nSuffix);
    const std::string inserted = newText.substr(nPrefix, newText.size() - nSuffix - nPrefix);
    WithPlainRange(nStart, nOldEnd, TRUE, [&](CTextStory* story) {
        if (TxtHasSelection(story))
            (void)TxtDeleteChars(story, nullptr, kTxtDeleteSelection);
        for (char ch : inserted) {
            if (ch == kParagraphEnd)
                (void)TxtBreakParagraph(story, nullptr);
            else
                (void)TxtInsertChar(story, static_cast<BYTE>(ch), nullptr, nullptr);
        }
    });
    return TRUE;
}

void CTextObject::ApplyCharAttributesToRange(const CTextAttributes& attrs, LONG nStart, LONG nEnd)
{
    if (nStart == nEnd)
        return;
    WithPlainRange(nStart, nEnd, TRUE, [&](CTextStory*) { ApplyCharAttributes(attrs, 0); });
}

void CTextObject::ApplyBulletAttributesToRange(const CBulletAttributes& attrs, LONG nStart, LONG nEnd)
{
    WithPlainRange(nStart, nEnd, TRUE, [&](CTextStory*) { ApplyBulletAttributes(attrs, 0); });
}

BOOL CTextObject::HasBulletAt(LONG nPlain) const
{
    LONG nPara = 0, nOffset = 0;
    PlainToStory(nPlain, &nPara, &nOffset);
    return m_pStory && bulletCells(*m_pStory->Paragraph(nPara)) > 0;
}

void CTextObject::SetAttrSetOfRange(const TextAttrSet& set, LONG nStart, LONG nEnd)
{
    EndInheritance(TRUE, FALSE, FALSE);
    WithPlainRange(nStart, nEnd, TRUE, [&](CTextStory* story) { (void)TxtSetRangeAttrs(story, set, 0, -1, -1); });
}

void CTextObject::ChangeCaseOfRange(LONG nKind, LONG nStart, LONG nEnd)
{
    if (nStart == nEnd)
        return;
    WithPlainRange(nStart, nEnd, TRUE,
                   [&](CTextStory* story) { (void)TxtChangeCase(story, nKind, 0, -1, -1); });
}

BOOL CTextObject::GetRangeAttrSet(TextAttrSet* pSet, LONG nStart, LONG nEnd) const
{
    *pSet = TextAttrSet{};
    if (!m_pStory)
        return FALSE;
    // Reading selects the range for the call only; nothing is recorded or told.
    const_cast<CTextObject*>(this)->WithPlainRange(nStart, nEnd, FALSE, [&](CTextStory* story) {
        (void)TxtGetRangeAttrs(story, pSet, 0, -1, -1, FALSE);
    });
    return TRUE;
}

std::vector<CTextObject::ParagraphLook> CTextObject::GetParagraphLooks() const
{
    std::vector<ParagraphLook> looks;
    if (!m_pStory)
        return looks;
    for (LONG p = 0; p < m_pStory->ParagraphCount(); ++p) {
        const CTextPara& para = *m_pStory->Paragraph(p);
        ParagraphLook look;
        (void)para.ResolveStyle(look.style);
        std::string text;
        const LONG nBullets = bulletCells(para);
        if (nBullets > 0) {
            look.nBullet = para.CellAt(0)->code;
            para.GetAttrsAt(0, look.bullet);
        }
        LONG nRecord = -1;
        for (LONG i = nBullets; i < para.length(); ++i) {
            // Neighbours sharing a record share their attributes.
            const LONG nCellRecord = TxtCellRecord(*para.CellAt(i));
            if (nCellRecord != nRecord || look.runs.empty()) {
                nRecord = nCellRecord;
                look.runs.push_back(CharRun{i - nBullets, i - nBullets, TextAttrSet{}});
                para.GetAttrsAt(i, look.runs.back().attrs);
            }
            look.runs.back().nEnd = i - nBullets + 1;
            text.push_back(static_cast<char>(para.CellAt(i)->code & 0xFF));
        }
        look.text = CString(text.c_str());
        looks.push_back(std::move(look));
    }
    return looks;
}

void CTextObject::EditPlainRange(LONG nStart, LONG nEnd, const std::function<void(CTextStory*)>& op)
{
    WithPlainRange(nStart, nEnd, TRUE, op);
}
