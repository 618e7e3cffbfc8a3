// The graphic text tool's commands on the edited text's selection that run a dialog: the
// thesaurus, change case, the character sheet and the spelling and grammar passes.
#include "tools/graphictexttool.h"

#include "foundation/res.h"
#include "graphics/geotext.h"
#include "platform/framework/cstring.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textenv.h"
#include "text/textproof.h"
#include "text/textstory.h"
#include "textui/changecasedlg.h"
#include "textui/charsheet.h"
#include "textui/proofing/proofengine.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/thesaurus.h"
#include "tools/editor/geotexttool.h"
#include "tools/pageeditorhost.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The thesaurus takes at most so many characters of the selection.
constexpr size_t kThesaurusLength = 128;
// The character sheet's sample: up to 10 characters, none for fewer than 3.
constexpr size_t kSampleLength = 10;
constexpr size_t kSampleMinimum = 3;
constexpr BYTE kSheetUnit = 4;
// What the character sheet may change on graphic text: marks 2 to 24 and the second word's
// line table and kerning; never the fill, the outline or the paragraph groups above.
constexpr DWORD kSheetMarks = 0x01FFFFFCu;
constexpr DWORD kSheetMarks2 = kTxtMarks2LineTable | kTxtMarks2Kerning;

// The one proofing pass of the graphic text tools: the view it runs in, the scopes offered,
// the kind of check and the scope chosen (-1 before the first begin).
struct GraphicTextProofState {
    CShowView* view = nullptr;
    std::vector<ProofScopeChoice> scopes;
    LONG kind = 0;
    LONG scope = -1;
};

GraphicTextProofState& proofState()
{
    static GraphicTextProofState state;
    return state;
}

// The proofreading dialog's requests go to the tool of the view whose pass runs.
LONG CALLBACK graphicTextProofProc(void*, UINT message, UINT code, void* data)
{
    CShowView* pView = proofState().view;
    if (message != kProofNotice || !pView)
        return 1;
    auto* pTool = dynamic_cast<CGraphicTextTool*>(pView->GetCurrentTool());
    return pTool ? pTool->ProofCallback(pView, static_cast<LONG>(code), static_cast<LONG>(reinterpret_cast<INT_PTR>(data)))
                 : 1;
}

CProofEngine* engineOf(WGeoTextTool* pTool)
{
    CTextStory* pStory = pTool->GetText() ? pTool->GetText()->GetStory() : nullptr;
    return pStory ? TxtGetProofEngine(pStory->environment()) : nullptr;
}

std::string selectedText(WGeoTextTool* pTool)
{
    CString text;
    return pTool->GetSelectedText(&text) ? std::string(text) : std::string();
}

} // namespace

bool CGraphicTextTool::isTextCommand(UINT nId)
{
    switch (nId) {
    case ID_TEXT_THESAURUS:
    case ID_TEXT_CHANGE_CASE:
    case ID_TEXT_CHARACTER_SHEET:
    case ID_TEXT_SPELLING:
    case ID_TEXT_GRAMMAR:
    case ID_TEXT_SPELLING_GRAMMAR: return true;
    default: return false;
    }
}

int CGraphicTextTool::textCommand(CShowView* pView, WGeoTextTool* pTool, UINT nId)
{
    switch (nId) {
    case ID_TEXT_THESAURUS: thesaurus(pView, pTool); break;
    case ID_TEXT_CHANGE_CASE: changeCase(pView, pTool); break;
    case ID_TEXT_CHARACTER_SHEET: characterSheet(pView, pTool); break;
    default: proofStart(pView, pTool, static_cast<LONG>(nId - ID_TEXT_SPELLING)); break;
    }
    return 1;
}

void CGraphicTextTool::thesaurus(CShowView* pView, WGeoTextTool* pTool)
{
    std::string word = selectedText(pTool);
    if (word.size() > kThesaurusLength)
        word.resize(kThesaurusLength);
    std::vector<BYTE> bytes(word.begin(), word.end());
    if (!PrfRunThesaurusDialog(bytes, pView))
        return;
    const std::string chosen(bytes.begin(), bytes.end());
    if (!chosen.empty() && chosen != word)
        pTool->ReplaceSelectedText(hostOf(pView, 1), chosen.c_str());
}

void CGraphicTextTool::changeCase(CShowView* pView, WGeoTextTool* pTool)
{
    LONG nKind = kTxtCaseSentence;
    if (TxtRunChangeCaseDialog(&nKind, nKind, pView->GetSafeHwnd()))
        pTool->ChangeCase(hostOf(pView, 1), nKind);
}

void CGraphicTextTool::characterSheet(CShowView* pView, WGeoTextTool* pTool)
{
    TextAttrSet set{};
    (void)pTool->GetTextAttributes(&set, 0);
    std::string text = selectedText(pTool);
    std::vector<WORD> sample;
    if (text.size() >= kSampleMinimum) {
        text.resize(std::min(text.size(), kSampleLength));
        sample.assign(text.begin(), text.end());
        for (WORD& c : sample)
            c &= 0xFF;
        sample.push_back(0);
    }
    BYTE nUnit = kSheetUnit;
    if (!TxtRunCharacterSheet(&set, &nUnit, FALSE, sample.empty() ? nullptr : sample.data(), pView->GetSafeHwnd(),
                              FALSE, FALSE, FALSE))
        return;
    if (!(set.marks & kSheetMarks) && !(set.marks2 & kSheetMarks2))
        return;
    // The sheet never changes the fill, outline or tab stops of graphic text.
    set.marks &= kSheetMarks;
    set.marks2 &= ~kTxtMarks2Effect;
    set.fill = nullptr;
    set.outline = nullptr;
    pTool->ApplyTextAttributes(hostOf(pView, 1), set);
}

// ---------------------------------------------------------------------------------------------
// Proofing passes

void CGraphicTextTool::proofStart(CShowView* pView, WGeoTextTool* pTool, LONG nKind)
{
    GraphicTextProofState& state = proofState();
    state.view = pView;
    state.kind = nKind;
    state.scopes.clear();
    state.scope = -1;
    proofBegin(pView, pTool);
    proofNext(pView, pTool, FALSE);
}

void CGraphicTextTool::proofBegin(CShowView* /*pView*/, WGeoTextTool* pTool)
{
    GraphicTextProofState& state = proofState();
    if (state.scope == -1) {
        state.scopes.clear();
        if (pTool->HasTextSelection())
            state.scopes.push_back({kTxtProofSelection, ResLoadString(IDS_SCOPE_SELECTION)});
        state.scopes.push_back({kTxtProofFromCaret, ResLoadString(IDS_SCOPE_FROM_CARET)});
        state.scope = state.scopes.front().key;
    }
    if (CProofEngine* pEngine = engineOf(pTool)) {
        pEngine->SetHostProc(graphicTextProofProc, TRUE);
        pEngine->SetScopeChoices(state.scopes, state.scope);
        pEngine->SetCheckKind(state.kind);
    }
    pTool->ProofBegin(state.scope);
}

void CGraphicTextTool::proofNext(CShowView* pView, WGeoTextTool* pTool, BOOL bInteractive)
{
    if (pTool->ProofNext(hostOf(pView, 1), proofState().scope, bInteractive) == kTxtProofDone)
        proofEnd(pTool);
}

void CGraphicTextTool::proofEnd(WGeoTextTool* pTool)
{
    pTool->ProofReset();
    GraphicTextProofState& state = proofState();
    state.scopes.clear();
    state.view = nullptr;
}

LONG CGraphicTextTool::ProofCallback(CShowView* pView, LONG nCode, LONG nIndex)
{
    WGeoTextTool* pTool = textTool(pView);
    GraphicTextProofState& state = proofState();
    if (!pTool || !pTool->GetText() || state.view != pView)
        return 1;
    CPageEditorHost* pHost = hostOf(pView, 1);
    // Applies the dialog's decision; the pass goes on unless the engine stopped on an error.
    auto applyAndGoOn = [&]() -> LONG {
        if (pTool->ProofApply(pHost, nCode) != kTxtProofStopped)
            proofNext(pView, pTool, TRUE);
        return 1;
    };
    switch (nCode) {
    case ProofActivated:
        proofBegin(pView, pTool);
        proofNext(pView, pTool, FALSE);
        return 1;
    case ProofClosed:
        proofEnd(pTool);
        return 1;
    case ProofChangeContext:
    case ProofChange:
    case ProofChangeAll:
    case ProofDelete:
    case ProofDeleteAll:
    case ProofIgnore:
    case ProofIgnoreAll:
    case ProofAddWord:
        return applyAndGoOn();
    case ProofNextStep:
        proofNext(pView, pTool, TRUE);
        return 1;
    case ProofScope:
        if (nIndex >= 0 && static_cast<size_t>(nIndex) < state.scopes.size())
            state.scope = state.scopes[static_cast<size_t>(nIndex)].key;
        proofBegin(pView, pTool);
        proofNext(pView, pTool, FALSE);
        return 1;
    case ProofDeactivated:
        state.scope = -1;
        return 1;
    default:
        pTool->ProofApply(pHost, nCode);
        return 1;
    }
}
