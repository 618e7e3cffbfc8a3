#include "objects/textobject.h"

#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CTextObject, CDrawObject, VERSIONABLE_SCHEMA | 1)

CTextObject::CTextObject(const CTextObject& other) : CDrawObject(other)
{
    m_rect = other.m_rect;
    m_strText = other.m_strText;
    m_bOutlineMode = other.m_bOutlineMode;
}

void CTextObject::Assign(const CTextObject& other)
{
    if (&other == this)
        return;
    m_strText = other.m_strText;
    m_bOutlineMode = other.m_bOutlineMode;
}

int CTextObject::Transform(const WAffineMatrix* pMatrix)
{
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    pMatrix->TransformPoints(corners, 2);
    m_rect = WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return 1;
}

BOOL CTextObject::SetStory(const CString& strText)
{
    RecordAttribute(AttrStory);
    m_strText = strText;
    return TRUE;
}

WAttrValue CTextObject::GetAttribute(int nId)
{
    if (nId == AttrStory)
        return reinterpret_cast<WAttrValue>(new CString(m_strText));
    return CDrawObject::GetAttribute(nId);
}

void CTextObject::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrStory) {
        CDrawObject::SetAttribute(nId, pValue);
        return;
    }
    // The recorded copy and the live text change places.
    auto* pRecorded = reinterpret_cast<CString*>(*pValue);
    CString strLive = m_strText;
    m_strText = *pRecorded;
    *pRecorded = strLive;
}

void CTextObject::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrStory)
        delete reinterpret_cast<CString*>(value);
    else
        CDrawObject::FreeAttribute(nId, value);
}

int CTextObject::SetOutlineMode(int bOn)
{
    m_bOutlineMode = bOn ? 1 : 0;
    return 1;
}

void CTextObject::Serialize(CArchive& ar)
{
    CDrawObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_rect.left << m_rect.top << m_rect.right << m_rect.bottom;
        ar << m_strText << static_cast<LONG>(m_bOutlineMode);
        return;
    }
    LONG nOutlineMode;
    ar >> m_rect.left >> m_rect.top >> m_rect.right >> m_rect.bottom;
    ar >> m_strText >> nOutlineMode;
    m_bOutlineMode = nOutlineMode != 0;
}
