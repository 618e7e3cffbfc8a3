// The graphic text tool's commands on the edited text's selection that run a dialog: the
// thesaurus, change case, the character sheet and the spelling and grammar passes.
#include "tools/graphictexttool.h"

#include "objects/geotext.h"
#include "platform/framework/cstring.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "textui/changecasedlg.h"
#include "textui/charsheet.h"
#include "textui/proofing/thesaurus.h"
#include "tools/editor/geotexttool.h"
#include "tools/pageeditorhost.h"
#include "tools/textproofpass.h"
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

// The editor's text tool's text as the subject of a proofing pass.
class GeoTextProofSubject : public TextProofSubject {
public:
    GeoTextProofSubject(WGeoTextTool* pTool, CPageEditorHost* pHost) : m_pTool(pTool), m_pHost(pHost) {}
    CTextStory* ProofStory() override { return m_pTool->GetText() ? m_pTool->GetText()->GetStory() : nullptr; }
    void ProofBegin(LONG nScope) override { m_pTool->ProofBegin(nScope); }
    LONG ProofNext(CShowView*, LONG nScope, BOOL bInteractive) override
    {
        return m_pTool->ProofNext(m_pHost, nScope, bInteractive);
    }
    LONG ProofApply(CShowView*, LONG nAction) override { return m_pTool->ProofApply(m_pHost, nAction); }
    void ProofReset() override { m_pTool->ProofReset(); }

private:
    WGeoTextTool* m_pTool;
    CPageEditorHost* m_pHost;
};

// The proofreading dialog's requests go to the graphic text tool of the pass's view.
LONG graphicTextProofRoute(CShowView* pView, LONG nCode, LONG nIndex)
{
    auto* pTool = dynamic_cast<CGraphicTextTool*>(pView->GetCurrentTool());
    return pTool ? pTool->ProofCallback(pView, nCode, nIndex) : 1;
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

void CGraphicTextTool::proofStart(CShowView* pView, WGeoTextTool* pTool, LONG nKind)
{
    GeoTextProofSubject subject(pTool, hostOf(pView, 1));
    TextProofStart(pView, subject, nKind, graphicTextProofRoute);
}

LONG CGraphicTextTool::ProofCallback(CShowView* pView, LONG nCode, LONG nIndex)
{
    WGeoTextTool* pTool = textTool(pView);
    if (!pTool || !pTool->GetText())
        return 1;
    GeoTextProofSubject subject(pTool, hostOf(pView, 1));
    return TextProofRequest(pView, subject, nCode, nIndex);
}
