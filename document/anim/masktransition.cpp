#include "document/anim/masktransition.h"

#include "document/anim/maskpainter.h"
#include "objects/bitmapobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/crt.h"

IMPLEMENT_SERIAL(WMaskTransition, WTransition, VERSIONABLE_SCHEMA | 1)

namespace {

// What all mask transitions share: how many live, and the sheet of effect 3, loaded by the first
// that needs it and freed with the last transition.
struct MaskClassState {
    int nLive = 0;
    HBITMAP hSharedSheet = nullptr;
};

MaskClassState& maskState()
{
    static MaskClassState state;
    return state;
}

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
    ++maskState().nLive;
    Prepare();
}

WMaskTransition::WMaskTransition(int nEffect, const WTime& duration, int bEntry, int nSteps,
                                 int nOption, int bIncremental)
    : WTransition(duration, bEntry, nSteps, bIncremental)
{
    ++maskState().nLive;
    SetEffect(nEffect);
    // Construction records nothing: the transition has no undo history yet.
    StoreOption(nOption);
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
      m_bRandom(other.m_bRandom), m_bRectChanged(1)
{
    ++maskState().nLive;
    Prepare();
}

WMaskTransition::~WMaskTransition()
{
    MaskClassState& state = maskState();
    dropMask();
    if (m_hDC)
        DeleteDC(m_hDC);
    if (m_hScratchTile)
        DeleteObject(m_hScratchTile);
    releaseOwnSheet();
    if (--state.nLive == 0 && state.hSharedSheet) {
        DeleteObject(state.hSharedSheet);
        state.hSharedSheet = nullptr;
    }
}

int WMaskTransition::GetLiveCount()
{
    return maskState().nLive;
}

void WMaskTransition::PickEffect()
{
    int nEffect = kRandomEffect;
    while (nEffect == kRandomEffect || nEffect == 0)
        nEffect = crt::rand() % kEffectCount + 1;
    SetEffect(nEffect);
}

void WMaskTransition::releaseOwnSheet()
{
    if (m_hTileSheet && !m_bSharedSheet)
        DeleteObject(m_hTileSheet);
    m_hTileSheet = nullptr;
}

void WMaskTransition::Prepare()
{
    const int nEffect = GetEffect();
    m_bCheckerKnown = 0;
    SetPreparedMark();
    releaseOwnSheet();
    m_bSharedSheet = 0;
    if (m_hScratchTile)
        DeleteObject(m_hScratchTile);
    m_hScratchTile = CreateBitmap(8, 8, 1, 1, nullptr);

    if (nEffect == 3) {
        MaskClassState& state = maskState();
        if (!state.hSharedSheet)
            state.hSharedSheet = MaskLoadSheet(3);
        m_hTileSheet = state.hSharedSheet;
        m_bSharedSheet = 1;
    } else {
        m_hTileSheet = MaskLoadSheet(nEffect);
    }
    if (int nTiles = tileCountOf(nEffect))
        m_nTileCount = nTiles;
    // The sizes the effect's painter works with; values read from a file are replaced.
    if (nEffect == 27) {
        m_nSmallCellWidth = 7;
        m_nSmallCellHeight = 7;
    } else if (nEffect == 28) {
        m_nBlockRows = 20;
        m_nBlockColumns = 10;
    } else if (nEffect == 25) {
        m_nBandCount = 10;
    } else if ((nEffect >= 19 && nEffect <= 24) || nEffect == 34 || nEffect == 35) {
        m_nGridRows = m_nGridColumns = 1;
    } else if (nEffect == 36) {
        m_nGridRows = m_nGridColumns = 5;
    }
    m_blockOrder.clear();
    m_smallCellOrder.clear();
    m_barOffsets.clear();
    m_nLineCount = GetSteps() + 1;
    m_nColumnCount = GetSteps() + 1;
    for (std::vector<int>* pList : {&m_rowPermutation, &m_columnPermutation}) {
        pList->resize(static_cast<size_t>(m_nLineCount));
        for (int i = 0; i < m_nLineCount; ++i)
            (*pList)[static_cast<size_t>(i)] = i;
        MaskShuffle(*pList);
    }
    if (!m_hDC)
        m_hDC = CreateCompatibleDC(nullptr);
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

void WMaskTransition::dropMask()
{
    if (m_pMask) {
        m_pMask->Release();
        m_pMask = nullptr;
    }
    m_maskRect = RECT{0, 0, 0, 0};
}

void WMaskTransition::ReleaseCache()
{
    dropMask();
    // A new mask starts from nothing, so the next incremental step counts from step 0.
    m_nPreviousStep = 0;
}

WBitmapObject* WMaskTransition::RenderMaskAt(const WTime* pProgress, const RECT* pRect)
{
    if (!pProgress || !pRect || !m_hDC)
        return nullptr;
    const int nWidth = pRect->right - pRect->left, nHeight = pRect->bottom - pRect->top;
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    const int nStep = StepAt(pProgress);
    SetCurrentStep(nStep);
    if (!m_pMask || !EqualRect(pRect, &m_maskRect)) {
        const RECT previous = m_maskRect;
        dropMask();
        m_pMask = new WMaskBitmap;
        if (!m_pMask->CreateMonoBitmap(nWidth, nHeight) || !m_pMask->GetBitmap()) {
            dropMask();
            return nullptr;
        }
        m_prevMaskRect = previous;
        m_maskRect = *pRect;
        m_bRectChanged = 1;
        // A new mask holds no step yet: its first painting covers every step up to this one.
        m_nPreviousStep = 0;
    } else {
        m_bRectChanged = 0;
    }

    MaskPaintState state;
    state.hdc = m_hDC;
    state.nWidth = nWidth;
    state.nHeight = nHeight;
    state.nEffect = GetEffect();
    state.nSteps = GetSteps();
    state.nStep = nStep;
    state.nPrevStep = m_nPreviousStep;
    state.nOption = GetOption();
    state.bIncremental = IsIncremental();
    state.bSecondMode = GetSecondMode();
    state.hTileSheet = m_hTileSheet;
    state.nTileCount = m_nTileCount;
    state.hScratchTile = m_hScratchTile;
    state.nSmallCellWidth = m_nSmallCellWidth;
    state.nSmallCellHeight = m_nSmallCellHeight;
    state.nBlockRows = m_nBlockRows;
    state.nBlockColumns = m_nBlockColumns;
    state.nBandCount = m_nBandCount;
    state.nLineCount = m_nLineCount;
    state.nColumnCount = m_nColumnCount;
    state.pCheckerKnown = &m_bCheckerKnown;
    state.pCheckerCell = &m_nCheckerCell;
    state.pBlockOrder = &m_blockOrder;
    state.pSmallCellOrder = &m_smallCellOrder;
    state.pRowPermutation = &m_rowPermutation;
    state.pColumnPermutation = &m_columnPermutation;
    state.pBarOffsets = &m_barOffsets;
    int bDrawn;
    {
        DcSelect select(m_hDC, m_pMask->GetBitmap()->GetSafeHandle());
        bDrawn = MaskPaint(state);
    }
    GdiFlush();
    if (state.nOption != GetOption())
        StoreOption(state.nOption);
    m_nPreviousStep = nStep;
    if (!bDrawn)
        return nullptr;
    AddReference(m_pMask);
    return m_pMask;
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
    // A loaded sheet flag would name the shared sheet for a sheet of the transition's own;
    // Prepare sets the flag again from the effect.
    releaseOwnSheet();
    for (int* pValue : values) {
        LONG nValue;
        ar >> nValue;
        *pValue = nValue;
    }
    m_nPreviousStep = 0;
    ReleaseCache();
    Prepare();
}
