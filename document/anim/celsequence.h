// WCelSequence: which cel of an actor group shows at each frame number of the actor's life: a
// table computed from the segments, or, with the custom flag, an explicit list kept as it is.
// WCelSeqSegment: one segment of the sequence: a selection of cels walked in one of five modes
// for a duration, one step per frame or spread over the duration.
#pragma once

#include "document/anim/celselection.h"
#include "foundation/wtime.h"

#include <memory>
#include <vector>

class WCelSeqSegment : public WObject {
    DECLARE_SERIAL(WCelSeqSegment)
public:
    enum : LONG {
        CelModeFirst = 0,
        CelModeLoop = 1,
        CelModeReverse = 2,
        CelModePingPong = 3,
        CelModeRandom = 4,
    };
    // The start offset that continues from the cel the segment before showed last.
    static constexpr LONG kContinue = -1;

    // Mode loop, one step per frame at speed 1, continuing, for 0:00:01; the selection is
    // taken over (cels 0 to 10 up to the last cel for null).
    explicit WCelSeqSegment(WCelSelection* pSelection = nullptr);
    // Copies the settings and clones the selection.
    WCelSeqSegment(const WCelSeqSegment& other);
    WCelSeqSegment& operator=(const WCelSeqSegment&) = delete;

    void SetMode(LONG nMode) { m_nMode = nMode; }
    LONG GetMode() const { return m_nMode; }
    void SetSpeed(LONG nSpeed) { m_nSpeed = nSpeed; }
    LONG GetSpeed() const { return m_nSpeed; }
    void SetStepping(LONG bStepping) { m_bStepping = bStepping; }
    LONG GetStepping() const { return m_bStepping; }
    void SetStartOffset(LONG nOffset) { m_nStartOffset = nOffset; }
    LONG GetStartOffset() const { return m_nStartOffset; }
    // Takes over the selection (null keeps none); the previous one is deleted.
    void SetSelection(WCelSelection* pSelection) { m_pSelection.reset(pSelection); }
    WCelSelection* GetSelection() const { return m_pSelection.get(); }
    void SetDuration(const WTime& duration) { m_duration.Copy(duration); }
    WTime GetDuration() const { return m_duration; }

    // The cel at step j of the segment, given the cel the sequence showed before; -1 for none.
    LONG CelAt(LONG nStep, LONG nPreviousCel) const;
    // Row nRow of the mode table: the mode and the string id of its name. FALSE past the table.
    BOOL GetModeEntry(LONG nRow, LONG* pMode, LONG* pStringId) const;

    // The object part (nothing), the duration inline, mode, stepping, start offset, speed, then
    // the selection as an object reference. Loading refuses a duration that is not a normal
    // time and a selection of another class.
    void Serialize(CArchive& ar) override;

private:
    LONG indexByStepping(LONG nStep, LONG nPreviousCel, LONG nCount) const;
    LONG indexBySpreading(LONG nStep, LONG nCount) const;

    LONG m_nMode = CelModeLoop;
    LONG m_bStepping = 1;
    LONG m_nStartOffset = kContinue;
    LONG m_nSpeed = 1;
    std::unique_ptr<WCelSelection> m_pSelection;
    WTime m_duration{0, 0, 1};
    LONG m_nModeCount = 5;
};

class WCelSequence : public WObject {
    DECLARE_SERIAL(WCelSequence)
public:
    // Tables longer than this many frames (four hours at the highest rate) end with the cel
    // they reach there: a file cannot make the table take more memory.
    static constexpr LONG kMaxTableFrames = 4 * 3600 * 18;

    WCelSequence() = default;
    // Copies the flags and deep copies of the segments; with the custom flag the cel table, else
    // the copy is marked for recomputing.
    WCelSequence(const WCelSequence& other);
    WCelSequence& operator=(const WCelSequence&) = delete;

    // The cel for a frame number: the table entry at min(frame, size - 1), so the last cel holds
    // after the end; -1 (no cel) for an empty table or a negative frame. A table marked dirty
    // is recomputed first.
    LONG GetCelAt(LONG nFrame);
    // Takes over the segment; -1 appends, another index inserts before that position.
    void AddSegment(WCelSeqSegment* pSegment, LONG nIndex);
    LONG GetSegmentCount() const { return static_cast<LONG>(m_segments.size()); }
    WCelSeqSegment* GetSegment(LONG nIndex) const;
    // Marks the table for recomputing (after loading, and whenever the cels change).
    void MarkDirty() { m_bDirty = 1; }
    // Makes the table an explicit list of cel indices, used as it is (at most 65535).
    void SetCustomCels(const std::vector<LONG>& cels);
    int IsCustom() const { return m_bCustom; }

    // Custom flag, dirty flag, the segments (16-bit count, object references), then with the
    // custom flag the table (16-bit count, int32 each).
    void Serialize(CArchive& ar) override;

private:
    void Recompute();

    int m_bCustom = 0;
    int m_bDirty = 0;
    std::vector<std::unique_ptr<WCelSeqSegment>> m_segments;
    std::vector<LONG> m_cels;
};
