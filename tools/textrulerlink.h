// CTextRulerLink: the text ruler of the text the text tool edits. While a text is edited the
// desktop's rulers measure its frame, and the horizontal one shows the indents and tab stops of
// the paragraph under the caret (the paragraphs of the selection); a knob or stop dragged there
// changes those paragraphs as one step of the text's undo. Editing's end gives the measuring
// rulers back.
#pragma once

#include "views/rulermanager.h"

class CFrame;
class CShowView;
class CTextObject;
struct TextAttrSet;

class CTextRulerLink : public WTextRulerClient {
public:
    CTextRulerLink() = default;
    ~CTextRulerLink() override;
    CTextRulerLink(const CTextRulerLink&) = delete;
    CTextRulerLink& operator=(const CTextRulerLink&) = delete;

    // Shows the text's paragraph on the rulers of the view's desktop (nothing on a view without
    // a desktop or with its rulers hidden). Called when editing starts and after each change of
    // the caret or the text.
    void Follow(CShowView* pView, CFrame* pFrame, CTextObject* pText);
    // The measuring rulers again.
    void Stop();
    // Ends a drag on the text ruler without a change; 1 when one ran.
    int CancelDrag();

    void OnRulerIndents(const RulerIndents& indents) override;
    void OnRulerTabs(const RulerTabs& tabs) override;

private:
    // Applies the partial attribute set to the paragraphs, repaints the text and shows the
    // result.
    void apply(const TextAttrSet& set);

    WDesktopRulers* m_pRulers = nullptr; // the rulers showing the text; not owned
    CShowView* m_pView = nullptr;        // not owned
    CFrame* m_pFrame = nullptr;          // not owned
    CTextObject* m_pText = nullptr;      // not owned
};
