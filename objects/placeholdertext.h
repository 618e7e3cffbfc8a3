// The placeholder text objects of pages: the title (kind 21), the body (kind 23) and the
// header/footer text (kind 25 when created with its flag set, 26 with it clear). Pages find
// their title and body placeholders by these classes and their header/footer frames by kind.
// Least needed so far: the classes, kinds and copies; their placeholder texts come with the
// content objects subsystem.
#pragma once

#include "objects/textobject.h"

class CTitleTextObject : public CTextObject {
    DECLARE_SERIAL(CTitleTextObject)
public:
    CTitleTextObject() = default;
    explicit CTitleTextObject(const WorldRect& rect) : CTextObject(rect) {}

    int GetKind() const override { return KindTitleTextObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindTitleTextObject || CTextObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CTitleTextObject(*this); }
};

class CBodyTextObject : public CTextObject {
    DECLARE_SERIAL(CBodyTextObject)
public:
    CBodyTextObject() = default;
    explicit CBodyTextObject(const WorldRect& rect) : CTextObject(rect) {}

    int GetKind() const override { return KindBodyTextObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindBodyTextObject || CTextObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CBodyTextObject(*this); }
};

class CHFTextObject : public CTextObject {
    DECLARE_SERIAL(CHFTextObject)
public:
    CHFTextObject() = default;
    CHFTextObject(const WorldRect& rect, int bPrimary) : CTextObject(rect), m_bPrimary(bPrimary) {}

    int GetKind() const override { return m_bPrimary ? KindPrimaryHFText : KindSecondaryHFText; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == GetKind() || nKind == KindHeaderFooterText || CTextObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CHFTextObject(*this); }

    // The text part, the template and the second text, then the flag as int32.
    // FIXME: the template's columns and fields are not built into the text yet.
    void Serialize(CArchive& ar) override;

private:
    CString m_strTemplate;
    CString m_strSecondText;
    int m_bPrimary = 0;
};
