#include "document/guideline.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CGuideline, CObject, VERSIONABLE_SCHEMA | 1)

void CGuideline::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nPosition << m_nOrientation;
    else
        ar >> m_nPosition >> m_nOrientation;
}
