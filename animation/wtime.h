// WTime: a point on the presentation's timeline as hours, minutes, seconds and the fraction of
// a second. Least needed so far: construction, copying, comparison and the stored form; frame
// arithmetic and the global frame rate come with the animation subsystem.
#pragma once

#include "platform/framework/object.h"

class WTime : public CObject {
    DECLARE_SERIAL(WTime)
public:
    // 0:00:00.
    WTime() = default;
    // The time h:m:s with no fraction (WTimeHMS).
    WTime(LONG nHours, LONG nMinutes, LONG nSeconds);
    WTime(const WTime& other);
    WTime& operator=(const WTime& other);

    void Copy(const WTime& other);
    void SetHMS(LONG nHours, LONG nMinutes, LONG nSeconds);

    BOOL IsLess(const WTime& other) const { return Compare(other) < 0; }
    BOOL IsLessOrEqual(const WTime& other) const { return Compare(other) <= 0; }
    BOOL IsGreater(const WTime& other) const { return Compare(other) > 0; }
    BOOL IsGreaterOrEqual(const WTime& other) const { return Compare(other) >= 0; }

    LONG GetHours() const { return m_nHours; }
    LONG GetMinutes() const { return m_nMinutes; }
    LONG GetSeconds() const { return m_nSeconds; }
    double GetFraction() const { return m_dFraction; }

    // Hours, minutes and seconds as three 32-bit values, then the fraction as a 4-byte float.
    void Serialize(CArchive& ar) override;

private:
    int Compare(const WTime& other) const;

    LONG m_nHours = 0;
    LONG m_nMinutes = 0;
    LONG m_nSeconds = 0;
    double m_dFraction = 0.0;
};
