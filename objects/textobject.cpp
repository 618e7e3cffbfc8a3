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
