// WMaskTransition: the transition that draws, through a one-bit mask of each step.
// It keeps the counts and sizes its effect's painter works with; effect 39 stands for an effect
// picked at random from the others.
#pragma once

#include "animation/transition.h"

class WMaskTransition : public WTransition {
    DECLARE_SERIAL(WMaskTransition)
public:
    // Effect number of the random choice.
    static constexpr int kRandomEffect = 39;

    WMaskTransition();
    // A transition of that effect number, duration, sense (1 entry), steps and option; effect 39
    // picks one of the others.
    WMaskTransition(int nEffect, const WTime& duration, int bEntry, int nSteps, int nOption);
    WMaskTransition(const WMaskTransition& other);

    WTransition* Clone() const override { return new WMaskTransition(*this); }
    // The plain selection, then OnEffectChanged; the result of the selection.
    int SetEffectById(LONG nId, int bEntry) override;
    // A random transition answers the name of the random row whatever the sense.
    LONG GetEffectId(int bEntry) const override;
    // A random transition picks a new effect and prepares for it. Returns 1.
    int OnEffectChanged() override;

    int IsRandom() const { return m_bRandom; }
    int GetTileCount() const { return m_nTileCount; }
    int UsesSharedSheet() const { return m_bSharedSheet; }
    int GetLineCount() const { return m_nLineCount; }
    int GetColumnCount() const { return m_nColumnCount; }

    // The transition part, then thirteen 32-bit values: shared sheet, tile count, small-cell
    // width and height, block rows and columns, grid rows and columns, band count, reserved,
    // line count, column count, random. Loading prepares for the loaded effect.
    void Serialize(CArchive& ar) override;

    // FIXME: RenderMaskAt paints the masks of the 38 drawing effects with the animation
    // subsystem; until then a mask transition gives no mask, as a plain transition.

private:
    // Sets the counts the painters start from: the sheet's tile count for effects 3 to 16 and
    // one line and one column more than the steps.
    void Prepare();
    // Takes an effect of the table other than the random one.
    void PickEffect();

    int m_bSharedSheet = 0;
    int m_nTileCount = 0;
    int m_nSmallCellWidth = 0;
    int m_nSmallCellHeight = 0;
    int m_nBlockRows = 0;
    int m_nBlockColumns = 0;
    int m_nGridRows = 0;
    int m_nGridColumns = 0;
    int m_nBandCount = 0;
    int m_nReserved = 0;
    int m_nLineCount = 0;
    int m_nColumnCount = 0;
    int m_bRandom = 0;
};
