// WCelSequence: which cel of an actor group shows at each frame number of the actor's life.
// Least needed so far: the cel table as an explicit (custom) list, its look-up, copying and the
// stored form; the segments that compute the table come with the animation subsystem.
#pragma once

#include "graphics/wobject.h"

#include <vector>

class WCelSequence : public WObject {
    DECLARE_SERIAL(WCelSequence)
public:
    WCelSequence() = default;
    // Copies the flags and, with the custom flag, the cel table; otherwise the copy is marked
    // for rebuilding (WCelSequenceCopy).
    WCelSequence(const WCelSequence& other);
    WCelSequence& operator=(const WCelSequence&) = delete;

    // The cel index for a frame number: the table entry at min(frame, size - 1), so the last
    // cel holds after the end; -1 (no cel) for an empty table or a negative frame. A table
    // marked for rebuilding is rebuilt first.
    LONG GetCelIndex(LONG nFrame);
    // Marks the table for rebuilding.
    void Invalidate() { m_bDirty = 1; }
    // Makes the table an explicit list of cel indices, used as it is.
    void SetCustomCels(const std::vector<LONG>& cels);
    int IsCustom() const { return m_bCustom; }

    // Custom flag, dirty flag, the segments (16-bit count, object references), then with the
    // custom flag the table (16-bit count, int32 each).
    void Serialize(CArchive& ar) override;

private:
    void Rebuild();

    int m_bCustom = 0;
    int m_bDirty = 0;
    std::vector<LONG> m_cels;
};
