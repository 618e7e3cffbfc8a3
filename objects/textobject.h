// CTextObject: the rich-text content object (kind 20). Slides keep two of them as the note
// texts of their speaker-notes and handout pages, and placeholders hold its title, body and
// header/footer variants.
// Least needed so far: the rectangle it lies on, a plain text, the outline-mode flag and a
// stored form of those; text stories, attributes and drawing come with the text engine.
#pragma once

#include "foundation/worldrect.h"
#include "objects/drawobject.h"
#include "platform/framework/cstring.h"

class CTextObject : public CDrawObject {
    DECLARE_SERIAL(CTextObject)
public:
    // Undo attribute of the text.
    enum : int { AttrStory = 116 };

    CTextObject() = default;
    // A text object on the rectangle with an empty text.
    explicit CTextObject(const WorldRect& rect) : m_rect(rect) {}
    CTextObject(const CTextObject& other);

    int GetKind() const override { return KindTextObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindTextObject || nKind == KindHoldsText || CDrawObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CTextObject(*this); }
    void GetBounds(WorldRect* pOut) override { *pOut = m_rect; }
    // The rectangle's corners go through the matrix.
    int Transform(const WAffineMatrix* pMatrix) override;
    // A text object holds something when its text is not empty.
    int HasGraphicObject() override { return !m_strText.IsEmpty(); }

    // Makes this object a copy of the other (text and outline mode); nothing for itself.
    virtual void Assign(const CTextObject& other);
    void SetText(const CString& strText) { m_strText = strText; }
    // Replaces the text as an editing step: the former text is recorded (attribute 116) in the
    // object's undo history first. Returns TRUE.
    BOOL SetStory(const CString& strText);
    // Undo hooks for 116; other ids go to the base.
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    const CString& GetText() const { return m_strText; }
    int SetOutlineMode(int bOn);
    int IsOutlineMode() const { return m_bOutlineMode; }
    const WorldRect& GetRect() const { return m_rect; }

    // The WVistObject part, the rectangle, the text and the outline-mode flag.
    // FIXME: the text story's stored form replaces the plain text with the text engine.
    void Serialize(CArchive& ar) override;

private:
    WorldRect m_rect = {-2, 2, 2, -2};
    CString m_strText;
    int m_bOutlineMode = 0;
};
