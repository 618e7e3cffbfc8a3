#include "objects/placeholdertext.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CTitleTextObject, CTextObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBodyTextObject, CTextObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CHFTextObject, CTextObject, VERSIONABLE_SCHEMA | 1)

void CHFTextObject::Serialize(CArchive& ar)
{
    CTextObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strTemplate << m_strSecondText << static_cast<LONG>(m_bPrimary);
        return;
    }
    LONG nPrimary;
    ar >> m_strTemplate >> m_strSecondText >> nPrimary;
    m_bPrimary = nPrimary != 0;
}
