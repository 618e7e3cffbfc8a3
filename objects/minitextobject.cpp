#include "objects/minitextobject.h"

#include "graphics/geotext.h"
#include "graphics/graphictext.h"
#include "platform/framework/archive.h"
#include "text/textattrset.h"

#include <algorithm>

IMPLEMENT_SERIAL(CMiniTextObject, CMiniDrawObject, VERSIONABLE_SCHEMA | 1)

CMiniTextObject::CMiniTextObject(WGraphicText* pText) : CMiniDrawObject(pText) {}

CMiniTextObject::CMiniTextObject(const CMiniTextObject& other) : CMiniDrawObject(other)
{
    m_cache.Assign(other.m_cache);
}

CMiniTextObject& CMiniTextObject::operator=(const CMiniTextObject& other)
{
    CMiniDrawObject::operator=(other);
    if (this != &other)
        m_cache.Assign(other.m_cache);
    return *this;
}

BOOL CMiniTextObject::IsKind(int nKind) const
{
    return nKind == KindMiniTextObject || nKind == KindHoldsText || CMiniDrawObject::IsKind(nKind);
}

int CMiniTextObject::HitTestInflated(POINT pt, SIZE /*size*/)
{
    WorldRect b;
    GetBounds(&b);
    return pt.x >= std::min(b.left, b.right) && pt.x < std::max(b.left, b.right) &&
           pt.y >= std::min(b.top, b.bottom) && pt.y < std::max(b.top, b.bottom);
}

WGraphicText* CMiniTextObject::GetText() const
{
    return dynamic_cast<WGraphicText*>(GetWrapped());
}

BOOL CMiniTextObject::SetCharAttributes(const TextAttrSet& set)
{
    if (WGraphicText* pText = GetText())
        pText->ApplyCharAttributes(set);
    SetModified(1);
    return TRUE;
}

BOOL CMiniTextObject::ApplyTextAttributes(const CTextAttributes& attributes)
{
    TextAttrSet current{};
    GetCharAttributes(&current);
    // Only the character block and the alignment are carried over: every change flag starts
    // clear, so that the text gets exactly what the attributes change.
    TextAttrSet set{};
    TxtSetFontBlock(set, TxtGetFontBlock(current));
    set.alignment = current.alignment;
    if (attributes.ApplyToCharStyle(set))
        SetCharAttributes(set);
    SetModified(1);
    return TRUE;
}

void CMiniTextObject::GetCharAttributes(TextAttrSet* pSet) const
{
    *pSet = TextAttrSet{};
    WGraphicText* pText = GetText();
    if (WGeoText* pGeometry = pText ? pText->GetGeoText() : nullptr)
        (void)pGeometry->GetTextAttributes(pSet);
}

const CTextAttributes& CMiniTextObject::GetTextAttributes()
{
    TextAttrSet set{};
    GetCharAttributes(&set);
    const CTextAttributes current(set);
    m_cache.Assign(current);
    return m_cache;
}

CDrawObject* CMiniTextObject::WrapPiece(WGraphicObject* pPiece) const
{
    return NewMiniContent(pPiece);
}

CMiniDrawObject* NewMiniContent(WGraphicObject* pObject)
{
    if (auto* pText = dynamic_cast<WGraphicText*>(pObject))
        return new CMiniTextObject(pText);
    return new CMiniDrawObject(pObject);
}
