#include "animation/masktransition.h"

#include "platform/framework/archive.h"

#include <cstdlib>

IMPLEMENT_SERIAL(WMaskTransition, WTransition, VERSIONABLE_SCHEMA | 1)

namespace {

// Effects 3 to 16 dissolve through a sheet of 8 x 8 tiles; three sheets hold 31 tiles.
int tileCountOf(int nEffect)
{
    if (nEffect == 8 || nEffect == 13 || nEffect == 16)
        return 31;
    return nEffect >= 3 && nEffect <= 16 ? 63 : 0;
}

} // namespace

WMaskTransition::WMaskTransition()
{
    Prepare();
}

WMaskTransition::WMaskTransition(int nEffect, const WTime& duration, int bEntry, int nSteps,
                                 int nOption)
    : WTransition(duration, bEntry, nSteps)
{
    SetEffect(nEffect);
    // Construction records nothing: the transition has no undo history yet.
    SetOption(nOption);
    if (nEffect == kRandomEffect) {
        m_bRandom = 1;
        PickEffect();
    }
    Prepare();
}

WMaskTransition::WMaskTransition(const WMaskTransition& other)
    : WTransition(other), m_bSharedSheet(other.m_bSharedSheet), m_nTileCount(other.m_nTileCount),
      m_nSmallCellWidth(other.m_nSmallCellWidth), m_nSmallCellHeight(other.m_nSmallCellHeight),
      m_nBlockRows(other.m_nBlockRows), m_nBlockColumns(other.m_nBlockColumns),
      m_nGridRows(other.m_nGridRows), m_nGridColumns(other.m_nGridColumns),
      m_nBandCount(other.m_nBandCount), m_nReserved(other.m_nReserved),
      m_nLineCount(other.m_nLineCount), m_nColumnCount(other.m_nColumnCount),
      m_bRandom(other.m_bRandom)
{
    Prepare();
}

void WMaskTransition::PickEffect()
{
    int nEffect = kRandomEffect;
    while (nEffect == kRandomEffect || nEffect == 0)
        nEffect = std::rand() % kEffectCount + 1;
    SetEffect(nEffect);
}

void WMaskTransition::Prepare()
{
    SetPreparedMark();
    m_bSharedSheet = GetEffect() == 3;
    if (int nTiles = tileCountOf(GetEffect()))
        m_nTileCount = nTiles;
    m_nLineCount = GetSteps() + 1;
    m_nColumnCount = GetSteps() + 1;
}

int WMaskTransition::SetEffectById(LONG nId, int bEntry)
{
    int nResult = WTransition::SetEffectById(nId, bEntry);
    OnEffectChanged();
    return nResult;
}

LONG WMaskTransition::GetEffectId(int bEntry) const
{
    if (m_bRandom)
        return EffectIdOf(kRandomEffect, 1);
    return WTransition::GetEffectId(bEntry);
}

int WMaskTransition::OnEffectChanged()
{
    if (m_bRandom) {
        PickEffect();
        Prepare();
    }
    return 1;
}

void WMaskTransition::Serialize(CArchive& ar)
{
    WTransition::Serialize(ar);
    int* const values[] = {&m_bSharedSheet, &m_nTileCount,   &m_nSmallCellWidth, &m_nSmallCellHeight,
                           &m_nBlockRows,   &m_nBlockColumns, &m_nGridRows,       &m_nGridColumns,
                           &m_nBandCount,   &m_nReserved,     &m_nLineCount,      &m_nColumnCount,
                           &m_bRandom};
    if (ar.IsStoring()) {
        for (int* pValue : values)
            ar << static_cast<LONG>(*pValue);
        return;
    }
    for (int* pValue : values) {
        LONG nValue;
        ar >> nValue;
        *pValue = nValue;
    }
    Prepare();
}
