// CMiniTextObject: the wrapper of a graphic text (free text on a page). Beyond the shape
// wrapper it reads and sets the text's character attributes and keeps the attribute set last
// read from the text, for the formatting commands.
#pragma once

#include "objects/minidrawobject.h"
#include "objects/prooftext.h"
#include "objects/textattributes.h"

class WGraphicText;
struct TextAttrSet;

class CMiniTextObject : public CMiniDrawObject, public CProofText {
    DECLARE_SERIAL(CMiniTextObject)
public:
    // An empty wrapper (for loading).
    CMiniTextObject() = default;
    // Takes over the caller's reference to the text (null allowed) and observes it.
    explicit CMiniTextObject(WGraphicText* pText);
    // As the shape wrapper's copy, plus the attribute cache.
    CMiniTextObject(const CMiniTextObject& other);
    CMiniTextObject& operator=(const CMiniTextObject& other);

    int GetKind() const override { return KindMiniTextObject; }
    BOOL IsKind(int nKind) const override;
    CDrawObject* Clone() const override { return new CMiniTextObject(*this); }
    // Inside the normalised bounds; the tolerance is not used.
    int HitTestInflated(POINT pt, SIZE size) override;

    // Applies the flagged attributes of the set to the whole text; marks the object modified.
    virtual BOOL SetCharAttributes(const TextAttrSet& set);
    // Applies the marked attributes to the whole text where they change what it has now;
    // marks the object modified in any case.
    virtual BOOL ApplyTextAttributes(const CTextAttributes& attributes);
    // The text's current attributes; the all-zero set without a text.
    virtual void GetCharAttributes(TextAttrSet* pSet) const;
    // The current attributes as a CTextAttributes, kept in the cache that is returned.
    virtual const CTextAttributes& GetTextAttributes();

    // Whether the text holds the 16-bit string, searched from its start (nMatchCase as the
    // engine's match option).
    LONG FindText(const WORD* pFind, LONG nMatchCase);
    // Replaces every occurrence of one 16-bit string by another as one undoable change of the
    // text, with notifications around it; marks the object modified. The number replaced.
    LONG ReplaceText(const WORD* pFind, const WORD* pReplace, LONG nMatchCase);

    // Proofing passes over the graphic text's story; a decision marks the object modified
    // first.
    CTextStory* GetProofStory() const override;
    void BeginProof(LONG nScope) override;
    LONG ContinueProof(HWND hView, ScaledDC* pContext, LONG nScope, LONG nArg) override;
    LONG ApplyProof(LONG nAction) override;
    void EndProof() override;

    WGraphicText* GetText() const;

protected:
    CDrawObject* WrapPiece(WGraphicObject* pPiece) const override;

private:
    CTextAttributes m_cache;
};

// The content object of a graphic object: a text wrapper for a graphic text, else a shape
// wrapper. Takes over the caller's reference.
CMiniDrawObject* NewMiniContent(WGraphicObject* pObject);
