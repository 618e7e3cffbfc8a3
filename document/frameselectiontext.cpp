// The text operations of a selection: formatting the text objects of its text frames.
#include "document/frameselection.h"

#include "document/drawobjectframe.h"
#include "objects/minitextobject.h"
#include "objects/textobject.h"

template <typename Content, typename Fn>
int CFrameSelection::ForEachTextObject(Fn fn)
{
    CFrameSelection texts;
    CollectTextFrames(&texts);
    for (int i = 0; i < texts.GetChildCount(); ++i) {
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(texts.GetChildAt(i));
        if (auto* pText = pFrame ? dynamic_cast<Content*>(pFrame->GetContent()) : nullptr)
            fn(*pText);
    }
    texts.DeselectAll(0);
    return 1;
}

int CFrameSelection::ApplyTextStyle(const TextAttrSet& set)
{
    ForEachTextObject<CMiniTextObject>([&](CMiniTextObject& text) { text.SetCharAttributes(set); });
    return ForEachTextObject([&](CTextObject& text) { text.SetAttrSet(set, 1); });
}

int CFrameSelection::ApplyCharAttributes(const CTextAttributes& attrs)
{
    ForEachTextObject<CMiniTextObject>([&](CMiniTextObject& text) { text.ApplyTextAttributes(attrs); });
    return ForEachTextObject([&](CTextObject& text) { text.ApplyCharAttributes(attrs, 1); });
}

int CFrameSelection::ApplyParagraphAttributes(const CBulletAttributes& attrs)
{
    return ForEachTextObject([&](CTextObject& text) { text.ApplyBulletAttributes(attrs, 1); });
}

int CFrameSelection::SetAlignment(LONG nAlignment)
{
    CTextAttributes alignment;
    alignment.SetAllMarks(0);
    alignment.m_dwMarks = CTextAttributes::MarkAlignment;
    alignment.m_nAlignment = nAlignment;
    return ApplyCharAttributes(alignment);
}

int CFrameSelection::ChangeCase(LONG nKind)
{
    return ForEachTextObject([&](CTextObject& text) { text.ChangeCase(nKind); });
}
