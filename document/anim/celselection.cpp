#include "document/anim/celselection.h"

#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(WCelSelection, WObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WStartEndSelection, WCelSelection, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WCustomSelection, WCelSelection, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr size_t kMaxStoredCels = 0xFFFF;

} // namespace

LONG WCelSelection::GetCelAt(LONG /*nIndex*/) const
{
    return 0;
}

LONG WCelSelection::IndexOfCel(LONG /*nCel*/) const
{
    return 0;
}

void WCelSelection::ClampToCels(LONG /*nCels*/)
{
}

// ---------------------------------------------------------------------------------------------
// Start and end

LONG WStartEndSelection::GetCount() const
{
    // Computed wide: values read from a file may lie anywhere.
    const long long n = static_cast<long long>(m_nEnd) - m_nStart + 1;
    return static_cast<LONG>(std::clamp<long long>(n, 0, 0x7FFFFFFF));
}

LONG WStartEndSelection::GetCelAt(LONG nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    return m_nStart + nIndex;
}

LONG WStartEndSelection::IndexOfCel(LONG nCel) const
{
    if (nCel < m_nStart || nCel > m_nEnd)
        return -1;
    return nCel - m_nStart;
}

void WStartEndSelection::ClampToCels(LONG nCels)
{
    if (m_bToEnd || m_nEnd >= nCels)
        m_nEnd = nCels - 1;
    if (m_nStart >= nCels)
        m_nStart = nCels - 1;
}

void WStartEndSelection::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nStart << m_nEnd << m_bToEnd;
    else
        ar >> m_nStart >> m_nEnd >> m_bToEnd;
}

// ---------------------------------------------------------------------------------------------
// Custom lists

WCustomSelection::WCustomSelection(const std::vector<LONG>& cels)
    : m_cels(cels.begin(), cels.size() > kMaxStoredCels ? cels.begin() + kMaxStoredCels : cels.end())
{
}

LONG WCustomSelection::GetCelAt(LONG nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    return m_cels[static_cast<size_t>(nIndex)];
}

LONG WCustomSelection::IndexOfCel(LONG nCel) const
{
    auto at = std::find(m_cels.begin(), m_cels.end(), nCel);
    return at == m_cels.end() ? -1 : static_cast<LONG>(at - m_cels.begin());
}

void WCustomSelection::ClampToCels(LONG nCels)
{
    for (LONG& nCel : m_cels)
        nCel = std::min(nCel, nCels - 1);
}

void WCustomSelection::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_cels.size());
        for (LONG nCel : m_cels)
            ar << nCel;
        return;
    }
    WORD nCount;
    ar >> nCount;
    m_cels.assign(nCount, 0);
    for (LONG& nCel : m_cels)
        ar >> nCel;
}
