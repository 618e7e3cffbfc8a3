// WMaskTransition: the transition that draws, through a one-bit mask of each step (black shows
// the frame's content, white keeps the picture underneath). It keeps the prepared state its
// effect's painter works with (tile sheet, shuffled lists, counts and sizes) and the mask,
// which lives from step to step and is made anew only when the rectangle changes. Effect 39
// stands for an effect picked at random from the others.
#pragma once

#include "document/anim/transition.h"
#include "platform/gdi/gdi.h"

#include <vector>

class WMaskBitmap;

class WMaskTransition : public WTransition {
    DECLARE_SERIAL(WMaskTransition)
public:
    // Effect number of the random choice.
    static constexpr int kRandomEffect = 39;

    WMaskTransition();
    // A transition of that effect number, duration, sense (1 entry), steps, option and
    // incremental flag; effect 39 picks one of the others.
    WMaskTransition(int nEffect, const WTime& duration, int bEntry, int nSteps, int nOption,
                    int bIncremental = 1);
    WMaskTransition(const WMaskTransition& other);
    ~WMaskTransition() override;

    WTransition* Clone() const override { return new WMaskTransition(*this); }
    // The plain selection, then OnEffectChanged; the result of the selection.
    int SetEffectById(LONG nId, int bEntry) override;
    // A random transition answers the name of the random row whatever the sense.
    LONG GetEffectId(int bEntry) const override;
    // A random transition picks a new effect and prepares for it. Returns 1.
    int OnEffectChanged() override;
    // Deletes the mask; the next drawing makes a new one, and its incremental form counts from
    // step 0 again.
    void ReleaseCache() override;
    // The mask of the step at the time over a rectangle of its size (only width and height
    // count): null for a null time or rectangle, an empty rectangle, an effect outside 1..38
    // or an option the effect does not know.
    WBitmapObject* RenderMaskAt(const WTime* pProgress, const RECT* pRect) override;

    int IsRandom() const { return m_bRandom; }
    int GetTileCount() const { return m_nTileCount; }
    int UsesSharedSheet() const { return m_bSharedSheet; }
    int GetLineCount() const { return m_nLineCount; }
    int GetColumnCount() const { return m_nColumnCount; }
    int GetPreviousStep() const { return m_nPreviousStep; }
    // 1 when the last drawing made a new mask because the rectangle changed.
    int RectangleChanged() const { return m_bRectChanged; }

    // The number of mask transitions alive in the program.
    static int GetLiveCount();

    // The transition part, then thirteen 32-bit values: shared sheet, tile count, small-cell
    // width and height, block rows and columns, grid rows and columns, band count, reserved,
    // line count, column count, random. Loading prepares for the loaded effect.
    void Serialize(CArchive& ar) override;

private:
    // Resets the painters' state for the effect: tile sheet, counts and sizes, the lists made
    // again on first drawing, the row and column permutations for the current steps.
    void Prepare();
    // Takes an effect of the table other than the random one.
    void PickEffect();
    void releaseOwnSheet();
    void dropMask();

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

    // Drawing state, never stored.
    HDC m_hDC = nullptr;
    int m_bRectChanged = 0;
    int m_bCheckerKnown = 0;
    int m_nCheckerCell = 0;
    int m_nPreviousStep = 0;
    RECT m_prevMaskRect = {0, 0, 0, 0};
    RECT m_maskRect = {0, 0, 0, 0};
    std::vector<int> m_blockOrder;
    std::vector<int> m_smallCellOrder;
    std::vector<int> m_rowPermutation;
    std::vector<int> m_columnPermutation;
    std::vector<int> m_barOffsets;
    WMaskBitmap* m_pMask = nullptr;
    HBITMAP m_hScratchTile = nullptr;
    // The effect's tile sheet; the shared sheet of effect 3 is not the transition's own.
    HBITMAP m_hTileSheet = nullptr;
};
