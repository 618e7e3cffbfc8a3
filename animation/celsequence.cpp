#include "animation/celsequence.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_SERIAL(WCelSequence, WObject, VERSIONABLE_SCHEMA | 1)

WCelSequence::WCelSequence(const WCelSequence& other)
    : WObject(), m_bCustom(other.m_bCustom), m_bDirty(other.m_bDirty)
{
    if (m_bCustom)
        m_cels = other.m_cels;
    else
        m_bDirty = 1;
}

void WCelSequence::SetCustomCels(const std::vector<LONG>& cels)
{
    m_bCustom = 1;
    // The stored form counts the table in 16 bits.
    m_cels.assign(cels.begin(), cels.size() > 0xFFFF ? cels.begin() + 0xFFFF : cels.end());
}

void WCelSequence::Rebuild()
{
    // FIXME: without the custom flag the table is computed from the segments, which come with
    // the animation subsystem; a sequence without segments has an empty table.
    if (!m_bCustom)
        m_cels.clear();
    m_bDirty = 0;
}

LONG WCelSequence::GetCelIndex(LONG nFrame)
{
    if (m_bDirty)
        Rebuild();
    if (m_cels.empty() || nFrame < 0)
        return -1;
    size_t nIndex = static_cast<size_t>(nFrame);
    return m_cels[nIndex < m_cels.size() ? nIndex : m_cels.size() - 1];
}

void WCelSequence::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bCustom) << static_cast<LONG>(m_bDirty);
        ar << static_cast<WORD>(0);
        if (m_bCustom) {
            ar << static_cast<WORD>(m_cels.size());
            for (LONG nCel : m_cels)
                ar << nCel;
        }
        return;
    }
    LONG nCustom, nDirty;
    WORD nSegments;
    ar >> nCustom >> nDirty >> nSegments;
    // FIXME: segments are read with the animation subsystem; a sequence that has any is refused
    // rather than read without them.
    if (nSegments != 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_bCustom = nCustom != 0;
    m_bDirty = nDirty != 0;
    m_cels.clear();
    if (m_bCustom) {
        WORD nCount;
        ar >> nCount;
        for (WORD i = 0; i < nCount; ++i) {
            LONG nCel;
            ar >> nCel;
            m_cels.push_back(nCel);
        }
    }
}
