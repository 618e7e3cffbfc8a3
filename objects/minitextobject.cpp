#include "objects/minitextobject.h"

#include "fonts/fontmanager.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "platform/framework/archive.h"
#include "text/textattrset.h"
#include "text/textproof.h"

#include <algorithm>
#include <vector>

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

namespace {

// The multi-byte form of a 16-bit string (two bytes at most a character).
std::vector<char> multiByteOf(const WORD* pText)
{
    std::vector<char> bytes(2 * static_cast<size_t>(FMCharsLength(pText)) + 1);
    FMCharsToMultiByte(pText, bytes.data(), 0);
    return bytes;
}

} // namespace

LONG CMiniTextObject::FindText(const WORD* pFind, LONG nMatchCase)
{
    WGraphicText* pText = GetText();
    WGeoText* pGeometry = pText && pFind ? pText->GetGeoText() : nullptr;
    return pGeometry ? pGeometry->Find(multiByteOf(pFind).data(), nMatchCase) : 0;
}

LONG CMiniTextObject::ReplaceText(const WORD* pFind, const WORD* pReplace, LONG nMatchCase)
{
    WGraphicText* pText = GetText();
    if (!pText || !pFind || !pReplace)
        return 0;
    const LONG nReplaced = pText->ReplaceAll(multiByteOf(pFind).data(), multiByteOf(pReplace).data(), nMatchCase);
    SetModified(1);
    return nReplaced;
}

CTextStory* CMiniTextObject::GetProofStory() const
{
    WGraphicText* pText = GetText();
    WGeoText* pGeometry = pText ? pText->GetGeoText() : nullptr;
    return pGeometry ? pGeometry->GetStory() : nullptr;
}

void CMiniTextObject::BeginProof(LONG nScope)
{
    if (WGraphicText* pText = GetText())
        (void)pText->ProofBegin(nScope);
}

LONG CMiniTextObject::ContinueProof(HWND hView, ScaledDC* pContext, LONG nScope, LONG nArg)
{
    WGraphicText* pText = GetText();
    return pText ? pText->ProofNext(hView, pContext, nScope, nArg != 0) : kTxtProofDone;
}

LONG CMiniTextObject::ApplyProof(LONG nAction)
{
    WGraphicText* pText = GetText();
    if (!pText)
        return 0;
    SetModified(1);
    return pText->ProofApply(nAction);
}

void CMiniTextObject::EndProof()
{
    if (WGraphicText* pText = GetText())
        (void)pText->ProofReset();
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
