#include "document/matrix.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CMatrix, CObject, VERSIONABLE_SCHEMA | 1)

int CMatrix::TransformPoints(POINT* pPoints, int nCount) const
{
    m_matrix.TransformPoints(pPoints, nCount);
    return 1;
}

void CMatrix::Serialize(CArchive& ar)
{
    m_matrix.Serialize(ar);
}
