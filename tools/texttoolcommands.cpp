// The text tool's commands on the edited text beyond its character formats: the bullet switch
// and the bullet dialog, the thesaurus, the body text's outline levels and paragraph moves,
// change case, the character sheet and the spelling and grammar passes, with their updates.
#include "tools/texttool.h"

#include "document/frame.h"
#include "document/placeholdertext.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "platform/framework/cmdtarget.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textproof.h"
#include "text/textstory.h"
#include "textui/changecasedlg.h"
#include "textui/charsheet.h"
#include "textui/proofing/proofengine.h"
#include "tools/textproofpass.h"
#include "views/showview.h"
#include "views/textcommands.h"
#include "views/viewids.h"

namespace {

// What the character sheet may change on the edited text: marks 2 to 24 and, of the second
// word, all but the paragraph effects.
constexpr DWORD kSheetMarks = 0x01FFFFFCu;
constexpr DWORD kSheetMarks2 = kTxtMarks2LineTable | kTxtMarks2Kerning;

// An empty text that shows its placeholder's label: the commands that work on characters
// have nothing to work on.
bool showsPlaceholder(CTextObject& text)
{
    return !text.GetPlaceholderText().IsEmpty() && text.IsEmpty();
}

// The edited text of a text tool as the subject of a proofing pass.
class EditedTextProofSubject : public TextProofSubject {
public:
    EditedTextProofSubject(CFrame* pFrame, CTextObject* pText) : m_pFrame(pFrame), m_pText(pText) {}
    CTextStory* ProofStory() override { return m_pText->GetStory(); }
    void ProofBegin(LONG nScope) override { m_pText->BeginProof(nScope); }
    LONG ProofNext(CShowView* pView, LONG nScope, BOOL bInteractive) override
    {
        CRenderContext* pContext = pView->CreateRenderContext();
        const LONG nAnswer = m_pText->ContinueProof(pView->GetSafeHwnd(), pContext ? pContext->GetScaledDC() : nullptr,
                                                    nScope, bInteractive);
        CShowView::DeleteRenderContext(pContext);
        return nAnswer;
    }
    LONG ProofApply(CShowView* pView, LONG nAction) override
    {
        const LONG nAnswer = m_pText->ApplyProof(nAction);
        // A change of the characters shows at once.
        if (nAction == ProofChangeContext || (nAction >= ProofChange && nAction <= ProofDeleteAll)) {
            m_pFrame->NotifyChanged();
            pView->InvalidateObject(m_pFrame, 0, FALSE);
        }
        return nAnswer;
    }
    void ProofReset() override { m_pText->EndProof(); }

private:
    CFrame* m_pFrame;
    CTextObject* m_pText;
};

LONG textToolProofRoute(CShowView* pView, LONG nCode, LONG nIndex)
{
    auto* pTool = dynamic_cast<CTextEditTool*>(pView->GetCurrentTool());
    return pTool ? pTool->TextProofCallback(pView, nCode, nIndex) : 1;
}

} // namespace

int CTextEditTool::textCommand(CShowView* pView, CTextObject& text, UINT nId)
{
    auto* pBody = dynamic_cast<CBodyTextObject*>(&text);
    switch (nId) {
    case ID_TEXT_BULLET: {
        CBulletAttributes change;
        change.Assign(*text.GetBulletAttributes());
        change.m_nBulletValue = change.m_nBulletValue ? 0 : 1;
        change.m_dwBulletMark |= 1u;
        text.ApplyBulletAttributes(change, 1);
        break;
    }
    case ID_TEXT_BULLET_DIALOG: {
        CBulletAttributes change;
        change.Assign(*text.GetBulletAttributes());
        if (TextRunBulletDialog(pView, change))
            text.ApplyBulletAttributes(change, 1);
        break;
    }
    case ID_TEXT_THESAURUS:
        return text.Thesaurus(pView);
    case ID_OUTLINE_PROMOTE:
    case ID_OUTLINE_DEMOTE:
        // A title or a plain text has no levels: the view has the command.
        if (!pBody)
            return 0;
        pBody->ChangeLevel(pView, nId == ID_OUTLINE_PROMOTE);
        break;
    case ID_OUTLINE_MOVE_DOWN:
    case ID_OUTLINE_MOVE_UP:
        if (!pBody)
            return 0;
        pBody->MoveParagraph(pView, nId == ID_OUTLINE_MOVE_DOWN);
        break;
    case ID_TEXT_CHANGE_CASE: {
        LONG nKind = kTxtCaseSentence;
        // Owned by the main window, as the view's own change case is.
        if (TxtRunChangeCaseDialog(&nKind, nKind, nullptr))
            text.ChangeCase(nKind);
        break;
    }
    case ID_TEXT_CHARACTER_SHEET:
    case ID_TEXT_OBJECT_PROPERTIES:
        characterSheet(pView, text);
        break;
    case ID_TEXT_SPELLING:
    case ID_TEXT_GRAMMAR:
    case ID_TEXT_SPELLING_GRAMMAR:
        StartTextProofing(pView, static_cast<LONG>(nId - ID_TEXT_SPELLING));
        break;
    default:
        return -1;
    }
    return 1;
}

void CTextEditTool::characterSheet(CShowView* pView, CTextObject& text)
{
    TextAttrSet set = TextSheetSetOf(text);
    TextSheetSample sample(text);
    BYTE nUnit = CPSheetChar::DefaultUnit;
    const BOOL bNoSelection = !TxtHasSelection(text.GetStory());
    if (!TxtRunCharacterSheet(&set, &nUnit, FALSE, sample.Text(), pView->GetSafeHwnd(), FALSE, bNoSelection, TRUE))
        return;
    if (!(set.marks & kSheetMarks) && !(set.marks2 & kSheetMarks2))
        return;
    // The fill, the outline and the paragraph groups are not the sheet's.
    set.marks &= kSheetMarks;
    set.marks2 &= ~kTxtMarks2Effect;
    TextSheetShiftsToPercent(set);
    text.SetAttrSet(set, 1);
}

int CTextEditTool::textCommandUpdate(CTextObject& text, CCmdUI* pCmdUI)
{
    BOOL bEnable = TRUE;
    int nCheck = 0;
    switch (pCmdUI->m_nID) {
    case ID_TEXT_BULLET:
        nCheck = text.GetBulletAttributes()->m_nBulletValue ? 1 : 0;
        break;
    case ID_TEXT_THESAURUS:
    case ID_TEXT_BULLET_DIALOG:
        break;
    case ID_OUTLINE_PROMOTE:
    case ID_OUTLINE_DEMOTE:
    case ID_OUTLINE_MOVE_DOWN:
    case ID_OUTLINE_MOVE_UP:
        bEnable = dynamic_cast<CBodyTextObject*>(&text) && !showsPlaceholder(text) &&
                  !TxtHasSelection(text.GetStory());
        break;
    case ID_TEXT_CHANGE_CASE:
    case ID_TEXT_CHARACTER_SHEET:
    case ID_TEXT_SPELLING:
    case ID_TEXT_GRAMMAR:
    case ID_TEXT_SPELLING_GRAMMAR:
        bEnable = !showsPlaceholder(text);
        break;
    default:
        return -1;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck(nCheck);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Proofing

void CTextEditTool::StartTextProofing(CShowView* pView, LONG nKind)
{
    CTextObject* pText = editedText();
    if (!pView || !pText)
        return;
    EditedTextProofSubject subject(m_pEditedFrame, pText);
    TextProofStart(pView, subject, nKind, textToolProofRoute);
}

LONG CTextEditTool::TextProofCallback(CShowView* pView, LONG nCode, LONG nIndex)
{
    CTextObject* pText = editedText();
    if (!pView || !pText)
        return 0;
    EditedTextProofSubject subject(m_pEditedFrame, pText);
    return TextProofRequest(pView, subject, nCode, nIndex);
}
