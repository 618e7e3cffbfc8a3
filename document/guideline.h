// CGuideline: one guideline of a page view: a position in world units and an orientation
// (non-zero: a horizontal line at that y; 0: a vertical line at that x). The document keeps
// three arrays of them (slides, speaker notes, handouts).
#pragma once

#include "platform/framework/object.h"

class CGuideline : public CObject {
    DECLARE_SERIAL(CGuideline)
public:
    // Position 0, horizontal.
    CGuideline() = default;
    CGuideline(LONG nOrientation, LONG nPosition) : m_nPosition(nPosition), m_nOrientation(nOrientation) {}

    LONG GetPosition() const { return m_nPosition; }
    LONG GetOrientation() const { return m_nOrientation; }
    void SetPosition(LONG nPosition) { m_nPosition = nPosition; }

    // Position, then orientation, as two 32-bit values.
    void Serialize(CArchive& ar) override;

private:
    LONG m_nPosition = 0;
    LONG m_nOrientation = 1;
};
