// WTime: a point on the presentation's timeline as hours, minutes, seconds and the fraction of
// a second. Least needed so far: construction, copying, comparison, frame arithmetic at the
// global frame rate, addition and subtraction, and the stored form; the time editing of the
// timeline comes with the animation subsystem.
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
    // A total number of frames at the global rate, normalised to h:m:s and a fraction.
    void SetFrames(LONG nFrames);
    void SetSeconds(LONG nSeconds) { SetHMS(0, 0, nSeconds); }
    // The whole number of frames at the global rate: the whole seconds times the rate plus
    // the fraction in frames, rounded to the nearest frame.
    LONG GetTotalFrames() const;
    // The whole seconds, hours x 3600 + minutes x 60 + seconds.
    LONG GetTotalSeconds() const;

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

    // The global frame rate of all time values, 1 to 18 frames per second.
    static LONG GetFrameRate();

private:
    int Compare(const WTime& other) const;

    LONG m_nHours = 0;
    LONG m_nMinutes = 0;
    LONG m_nSeconds = 0;
    double m_dFraction = 0.0;
};

// Sets the global frame rate (18 until first set), clamped to 1..18; the previous rate.
LONG WTimeSetFrameRate(LONG nRate);
// a + b.
WTime WTimeAdd(const WTime& a, const WTime& b);
// a - b; a negative result is 0:00:00.
WTime WTimeSubtract(const WTime& a, const WTime& b);
