// WTransition: an entry or exit transition of a frame: an effect of the fixed effect table, a
// duration, a number of steps over it and a direction option.
// A plain transition draws no mask (WMaskTransition draws).
#pragma once

#include "foundation/wtime.h"
#include "objects/vistobject.h"

class WBitmapObject;

class WTransition : public WVistObject {
    DECLARE_SERIAL(WTransition)
public:
    // Undo attribute numbers of this class.
    enum : int {
        AttrEffect = 108,
        AttrDuration = 116,
        AttrSecondMode = 124,
        AttrSteps = 132,
        AttrOption = 140,
        AttrFramesPerStep = 184,
    };
    // Number of rows of the effect table.
    static constexpr int kEffectCount = 39;
    // Step counts read from a stream beyond this are refused: the mask painters keep lists
    // with an entry per step.
    static constexpr int kMaxSteps = 32767;
    // Durations read from a stream beyond this many hours are refused, so that frame counts
    // stay far inside 32 bits.
    static constexpr LONG kMaxDurationHours = 99;

    // No effect, 0:00:00, one step, an entry transition, option 0.
    WTransition();
    // A transition of that duration, sense and incremental flag; steps below 1 become 1.
    WTransition(const WTime& duration, int bEntry, int nSteps, int bIncremental = 1);
    WTransition(const WTransition& other);
    WTransition& operator=(const WTransition&) = delete;

    // The kind (column 0) or the effect number of the first table row whose entry (bEntry) or
    // exit name id is nId; 0 when none.
    static int KindFromId(LONG nId, int bEntry);
    static int EffectFromId(LONG nId, int bEntry);
    // The entry (bEntry) or exit name id of the row of that effect number; 0 when none.
    static LONG EffectIdOf(int nEffect, int bEntry);
    // The direction set of the row of that effect number (257 to 260; 256 for a row without
    // one, and for a number that no row has).
    static int GetEffectFlags(int nEffect);

    // A new transition equal to this one (reference count 1).
    virtual WTransition* Clone() const { return new WTransition(*this); }
    // Selects the effect of the row with that name id (recorded for undo); 0 when none.
    virtual int SetEffectById(LONG nId, int bEntry);
    // The entry or exit name id of the current effect's row; 0 for no effect.
    virtual LONG GetEffectId(int bEntry) const;
    // Lets the transition prepare for playback; nothing in a plain transition. Returns 1.
    virtual int OnEffectChanged() { return 1; }
    // Drops what drawing keeps between steps; nothing in a plain transition.
    virtual void ReleaseCache() {}
    // The one-bit mask (black shows the content) for the time elapsed since the transition
    // began, over a device rectangle, or null when the transition draws no mask. The caller is
    // given a reference and releases it; the transition keeps the mask and reuses it for the
    // next step over the same rectangle.
    virtual WBitmapObject* RenderMaskAt(const WTime* pProgress, const RECT* pRect);

    // Values below 2 become 1; records the steps and the frames per step, then recomputes it.
    int SetSteps(int nSteps);
    int GetSteps() const { return m_nSteps; }
    // Records the option, then stores it.
    int SetOption(int nOption);
    int GetOption() const { return m_nOption; }
    int GetEffect() const { return m_nEffect; }
    int IsEntry() const { return m_bForward; }
    int GetPreparedMark() const { return m_nPrepared; }
    int IsIncremental() const { return m_bIncremental; }
    // Records the second mode, then stores it.
    void SetSecondMode(int bSecondMode);
    int GetSecondMode() const { return m_bSecondMode; }
    int GetCurrentStep() const { return m_nCurrentStep; }
    const WTime& GetDuration() const { return m_duration; }
    // Records the duration, copies the time into it and recomputes the frames per step.
    void SetDuration(const WTime& duration);
    float GetFramesPerStep() const { return m_fFramesPerStep; }
    // The step shown at a time elapsed since the transition began (1 to steps); 0 for a null
    // time or no frames per step.
    int StepAt(const WTime* pTime) const;
    // True when the transition looks different at the two times.
    BOOL StepChanged(const WTime* pTime1, const WTime* pTime2) const;

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // Effect, prepared mark, the duration as an archive object, incremental, second mode,
    // forward, steps, current step, option. Loading refuses an effect outside the table, a
    // duration that is not a normal time or steps outside 1..kMaxSteps.
    void Serialize(CArchive& ar) override;

protected:
    void SetEffect(int nEffect) { m_nEffect = nEffect; }
    void SetPreparedMark() { m_nPrepared = 1; }
    void SetCurrentStep(int nStep) { m_nCurrentStep = nStep; }
    // The option a drawing effect without a direction choice writes, not recorded for undo.
    void StoreOption(int nOption) { m_nOption = nOption; }

private:
    int* IntMember(int nId);
    void RecomputeFramesPerStep();

    int m_nEffect = 0;
    int m_nPrepared = 0;
    WTime m_duration;
    int m_bIncremental = 1;
    int m_bSecondMode = 1;
    int m_bForward = 1;
    int m_nSteps = 1;
    int m_nCurrentStep = 0;
    int m_nOption = 0;
    float m_fFramesPerStep = 0.0f;
};
