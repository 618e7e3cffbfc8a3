// Proofing in the views: the spell-check driver walks the text objects and graphic texts of the
// chosen scope one by one through their proofing passes, offers the scopes to the proofreading dialog and hands
// the dialog's actions back to the text being checked; the text host procedure of the check
// carries them. The thesaurus replaces the selected text's first word.
#include "views/showview.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "platform/framework/cmdtarget.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "text/textenv.h"
#include "text/textproof.h"
#include "text/textstory.h"
#include "text/typeassist.h"
#include "textui/proofing/proofengine.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofoptions.h"
#include "textui/proofing/thesaurus.h"
#include "views/viewids.h"

#include <vector>

namespace {

constexpr LONG kScopeAllPages = 0;
constexpr LONG kScopeSelectedObjects = 2;

// The one check of the program: the view being checked, the text frames of its scope (each
// held with a reference, so a frame deleted meanwhile is still safe to look at), the current
// one, and the scopes offered.
struct SpellCheckState {
    CShowView* view = nullptr;
    CDrawObjectFrame* current = nullptr;
    BOOL passedCurrent = FALSE;
    BOOL changed = FALSE;
    LONG scope = -1;
    BOOL selectionHasText = FALSE;
    BOOL pageScope = FALSE;
    std::vector<ProofScopeChoice> scopes;
    LONG checkKind = 0;
    std::vector<CDrawObjectFrame*> frames;
};

SpellCheckState& spellState()
{
    static SpellCheckState state;
    return state;
}

void releaseFrames(SpellCheckState& state)
{
    for (CDrawObjectFrame* pFrame : state.frames)
        pFrame->Release();
    state.frames.clear();
    state.current = nullptr;
}

CTextObject* textOf(CFrame* pFrame)
{
    auto* pDraw = dynamic_cast<CDrawObjectFrame*>(pFrame);
    return pDraw ? dynamic_cast<CTextObject*>(pDraw->GetContent()) : nullptr;
}

// The text a check walks: a text object or a graphic text, not being edited.
CProofText* proofTextOf(CFrame* pFrame)
{
    auto* pDraw = dynamic_cast<CDrawObjectFrame*>(pFrame);
    return pDraw ? dynamic_cast<CProofText*>(pDraw->GetContent()) : nullptr;
}

// A frame still on its page; one deleted during the pass is not met again.
bool attached(CDrawObjectFrame* pFrame)
{
    return pFrame->GetParent() != nullptr;
}

CProofEngine* engineOf(CProofText* pText)
{
    CTextStory* pStory = pText ? pText->GetProofStory() : nullptr;
    return pStory ? TxtGetProofEngine(pStory->environment()) : nullptr;
}

// The text host procedure of a check: frames may be drawn, a long loop stops while the mouse
// is captured and moves, and the proofreading dialog's actions go to the view being checked.
LONG CALLBACK spellHostProc(void*, UINT message, UINT code, void* data)
{
    if (message == kTxtHostRequest) {
        if (code == kTxtHostMayDraw && data) {
            static_cast<TextHostFrameBlock*>(data)->answer = 1;
            return 1;
        }
        if (code == kTxtHostAbortCheck && data) {
            MSG msg;
            const bool moving = GetCapture() != nullptr &&
                                PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
            static_cast<TextHostAbortBlock*>(data)->answer = moving ? 1 : 0;
            return 1;
        }
        return 0;
    }
    if (message == kProofNotice) {
        if (CShowView* pView = spellState().view)
            return pView->SpellCheckStep(static_cast<LONG>(code),
                                         static_cast<LONG>(reinterpret_cast<INT_PTR>(data)));
        return 1;
    }
    return 1;
}

// Finds the next frame: the first met after the current one (or the first of all without one).
void findNext(SpellCheckState& state)
{
    CDrawObjectFrame* pCurrent = state.current;
    state.current = nullptr;
    for (CDrawObjectFrame* pFrame : state.frames) {
        if (!attached(pFrame))
            continue;
        if (pCurrent && pFrame == pCurrent) {
            state.passedCurrent = TRUE;
            continue;
        }
        if (!pCurrent || state.passedCurrent) {
            state.current = pFrame;
            return;
        }
    }
}

std::string resString(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}

} // namespace

// ---- The page views' spell check.

void CShowView::SpellCheckBegin(LONG nKind)
{
    SpellCheckState& state = spellState();
    if (state.view && state.view != this)
        state.view->SpellCheckEnd();
    releaseFrames(state);
    state.view = this;
    state.scope = -1;
    state.passedCurrent = state.changed = FALSE;
    state.scopes.clear();
    state.checkKind = nKind;
    SpellCheckPrepare();
    SpellCheckNext(0);
}

void CShowView::SpellCheckPrepare()
{
    SpellCheckState& state = spellState();
    CFrameSelection* pSelection = GetSelection();
    if (state.scope == -1) {
        state.selectionHasText = pSelection && pSelection->HasText();
        state.scope = state.selectionHasText ? kScopeSelectedObjects : kScopeAllPages;
        state.pageScope = TRUE;
        state.scopes.clear();
        if (state.selectionHasText)
            state.scopes.push_back({kScopeSelectedObjects, resString(IDS_SCOPE_SELECTED_OBJECTS)});
        state.scopes.push_back({kScopeAllPages, resString(IDS_SCOPE_ALL_PAGES)});
        state.scope = state.scopes.front().key;
    }
    releaseFrames(state);
    state.passedCurrent = state.changed = FALSE;
    CFrameSelection texts;
    if (state.scope == kScopeSelectedObjects && pSelection) {
        pSelection->CollectTextFrames(&texts);
    } else if (CPageFrame* pPage = GetActivePage()) {
        if (CGroupFrame* pGroup = pPage->GetParent())
            pGroup->CollectTextFrames(&texts);
    }
    for (int i = 0; i < texts.GetChildCount(); ++i)
        if (auto* pFrame = dynamic_cast<CDrawObjectFrame*>(texts.GetChildAt(i)); pFrame && proofTextOf(pFrame)) {
            AddReference(pFrame);
            state.frames.push_back(pFrame);
        }
    texts.DeselectAll(0);
    for (CDrawObjectFrame* pFrame : state.frames) {
        CProofText* pText = proofTextOf(pFrame);
        if (CProofEngine* pEngine = engineOf(pText)) {
            pEngine->SetHostProc(spellHostProc, TRUE);
            pEngine->SetScopeChoices(state.scopes, state.scope);
            pEngine->SetCheckKind(state.checkKind);
        }
        pText->BeginProof(state.scope);
    }
}

void CShowView::SpellCheckNext(LONG nArg)
{
    SpellCheckState& state = spellState();
    if (state.view != this)
        return;
    if (!state.current)
        findNext(state);
    HWND hWnd = m_hWnd;
    for (;;) {
        LONG nStatus = kTxtProofDone;
        if (state.current && attached(state.current)) {
            CRenderContext* pContext = CreateProofContext();
            nStatus = proofTextOf(state.current)->ContinueProof(m_hWnd, pContext ? pContext->GetScaledDC() : nullptr,
                                                           state.scope, nArg);
            DeleteRenderContext(pContext);
            if (!::IsWindow(hWnd) || state.view != this)
                return;
        }
        nArg = 0;
        if (nStatus == kTxtProofDone) {
            CDrawObjectFrame* pDone = state.current;
            state.passedCurrent = FALSE;
            state.changed = FALSE;
            findNext(state);
            if (!state.passedCurrent || !state.current) {
                // The engine's check ends on the frame just done (its story resets the pass).
                state.current = pDone;
                SpellCheckEnd();
                return;
            }
            continue;
        }
        if (nStatus == kTxtProofGoOn)
            continue;
        if (nStatus == 3)
            SpellCheckEnd();
        else if (state.current)
            OnProofShown(state.current);
        return;
    }
}

void CShowView::SpellCheckEnd()
{
    SpellCheckState& state = spellState();
    if (state.current) {
        if (CProofText* pText = proofTextOf(state.current))
            pText->EndProof();
    } else {
        // No frame was met: the engine of the scope's texts still ends its check.
        for (CDrawObjectFrame* pFrame : state.frames)
            if (CProofText* pText = proofTextOf(pFrame)) {
                pText->EndProof();
                break;
            }
    }
    releaseFrames(state);
    state.scopes.clear();
    if (state.view == this)
        state.view = nullptr;
    Invalidate(FALSE);
}

LONG CShowView::SpellCheckStep(LONG nAction, LONG nData)
{
    SpellCheckState& state = spellState();
    if (state.view != this)
        return 1;
    CProofText* pText = state.current ? proofTextOf(state.current) : nullptr;
    auto apply = [&]() -> LONG { return pText ? pText->ApplyProof(nAction) : 0; };
    switch (nAction) {
    case ProofActivated:
        SpellCheckPrepare();
        SpellCheckNext(0);
        return 1;
    case ProofClosed:
        SpellCheckEnd();
        return 1;
    case ProofChangeContext:
    case ProofChange:
    case ProofChangeAll:
    case ProofDelete:
    case ProofDeleteAll: {
        // Each change is one undo step of editing text.
        if (CShowDoc* pDoc = GetDocument())
            pDoc->BeginUndoStep(IDS_UNDO_TEXT);
        const LONG nAnswer = apply();
        state.changed = TRUE;
        if (state.current)
            OnProofChanged(state.current);
        if (nAnswer != kTxtProofStopped)
            SpellCheckNext(1);
        return nAnswer;
    }
    case ProofNextStep:
        SpellCheckNext(1);
        return 1;
    case ProofIgnore:
    case ProofIgnoreAll:
    case ProofAddWord: {
        const LONG nAnswer = apply();
        if (nAnswer != kTxtProofStopped)
            SpellCheckNext(1);
        return nAnswer;
    }
    case ProofScope:
        if (nData >= 0 && static_cast<size_t>(nData) < state.scopes.size())
            state.scope = state.scopes[static_cast<size_t>(nData)].key;
        SpellCheckPrepare();
        SpellCheckNext(0);
        return 1;
    case ProofDeactivated:
        state.scope = -1;
        return 1;
    default:
        return apply();
    }
}

void CShowView::OnSpellCheck(UINT nId)
{
    if (OfferCommand(nId))
        return;
    SpellCheckBegin(static_cast<LONG>(nId - ID_TEXT_SPELLING));
}

void CShowView::OnUpdateSpellCheck(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CPageFrame* pPage = GetActivePage();
    CGroupFrame* pGroup = pPage ? pPage->GetParent() : nullptr;
    pCmdUI->Enable(pGroup && pGroup->HasText());
}

void CShowView::OnSpellButton()
{
    OnSpellCheck(ID_TEXT_SPELLING);
}

void CShowView::OnUpdateSpellButton(CCmdUI* pCmdUI)
{
    // The tool and the view answer for the spelling command; the button shows their answer.
    const UINT nId = pCmdUI->m_nID;
    pCmdUI->m_nID = ID_TEXT_SPELLING;
    OnUpdateSpellCheck(pCmdUI);
    pCmdUI->m_nID = nId;
}

void CShowView::OnProofOptions()
{
    if (OfferCommand(ID_TEXT_PROOF_OPTIONS))
        return;
    // The engine belongs to the environment every text object shares.
    CTextEnv* pEnv = TextServicesAcquireStory();
    if (!pEnv)
        return;
    RunOptionsDialog(TxtGetProofEngine(pEnv));
    TextServicesReleaseStory();
}

void CShowView::OnTypeAssist()
{
    CTextEnv* pEnv = TextServicesAcquireStory();
    if (!pEnv)
        return;
    (void)TxtRunTypeAssistDialog(GetSafeHwnd(), pEnv);
    TextServicesReleaseStory();
}

// ---- The thesaurus.

namespace {

// The one selected text object, or none.
CTextObject* selectedText(CFrameSelection* pSelection)
{
    if (!pSelection)
        return nullptr;
    CFrameSelection texts;
    pSelection->CollectTextFrames(&texts);
    CTextObject* pText = texts.GetChildCount() == 1 ? textOf(texts.GetChildAt(0)) : nullptr;
    texts.DeselectAll(0);
    return pText;
}

} // namespace

void CShowView::OnThesaurus()
{
    if (OfferCommand(ID_TEXT_THESAURUS))
        return;
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // A selected text offers its first word and takes the word chosen; without one the
    // dialog opens empty for a word typed into it, and nothing is replaced.
    CTextObject* pText = selectedText(GetSelection());
    const std::string word = pText ? pText->GetFirstWord() : std::string();
    std::vector<BYTE> bytes(word.begin(), word.end());
    if (!PrfRunThesaurusDialog(bytes, this) || !pText || word.empty() || bytes.empty())
        return;
    const std::string chosen(bytes.begin(), bytes.end());
    if (chosen == word)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_TEXT);
    pText->ReplaceFirstWord(chosen);
}

void CShowView::OnUpdateThesaurus(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(selectedText(GetSelection()) != nullptr);
}
