// WTime: a point on the presentation's timeline as hours, minutes, seconds and the fraction of
// a second. The fraction is always a whole frame of the global frame rate; every setter and all
// arithmetic normalise through Assign, so components stay in range and no time is negative.
#pragma once

#include "platform/framework/object.h"

class WTime : public CObject {
    DECLARE_SERIAL(WTime)
public:
    // 0:00:00.
    WTime() = default;
    // The time h:m:s with no fraction (WTimeHMS).
    WTime(LONG nHours, LONG nMinutes, LONG nSeconds);
    WTime(LONG nHours, LONG nMinutes, LONG nSeconds, LONG nFrame);
    WTime(const WTime& other);
    WTime& operator=(const WTime& other);

    WTime& Copy(const WTime& other);
    // The normalising setter: components of any sign carry and borrow (frames into seconds at
    // the global rate, seconds into minutes, minutes into hours); a negative total is 0:00:00.
    void Assign(LONG nHours, LONG nMinutes, LONG nSeconds, LONG nFrame);
    BOOL SetHMSF(LONG nHours, LONG nMinutes, LONG nSeconds, LONG nFrame);
    BOOL SetHMS(LONG nHours, LONG nMinutes, LONG nSeconds);
    // A total number of frames at the global rate.
    BOOL SetFrames(LONG nFrames);
    BOOL SetSeconds(LONG nSeconds);
    // One frame earlier at the global rate; 0:00:00 stays as it is.
    WTime& StepBack();
    // The frame within the second at the global rate: the fraction plus the half-frame term,
    // in frames, truncated. A fraction set at another rate rounds and may reach the rate itself.
    LONG GetFrameNumber() const;
    // The whole seconds times the global rate plus the frame number.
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
    // Assign on 64-bit components, so that sums and differences of stored values cannot overflow.
    void Normalise(long long nHours, long long nMinutes, long long nSeconds, long long nFrame);
    friend WTime WTimeAdd(const WTime& a, const WTime& b);
    friend WTime WTimeSubtract(const WTime& a, const WTime& b);

    LONG m_nHours = 0;
    LONG m_nMinutes = 0;
    LONG m_nSeconds = 0;
    double m_dFraction = 0.0;
};

// Sets the global frame rate (18 until first set), clamped to 1..18, and the half-frame term
// 0.5 / rate (0 until first set); the previous rate.
LONG WTimeSetFrameRate(LONG nRate);
// a + b, component by component with the frame numbers of both.
WTime WTimeAdd(const WTime& a, const WTime& b);
// a - b, component by component; a negative result is 0:00:00.
WTime WTimeSubtract(const WTime& a, const WTime& b);
// The number of whole frames between a and b at the global rate, never negative.
LONG WTimeFrameDistance(const WTime& a, const WTime& b);
// TRUE for a time as the program makes it: no negative field, minutes and seconds below 60, a
// fraction in [0, 1), and at most nMaxHours hours. Readers refuse other stored times.
BOOL WTimeIsNormal(const WTime& t, LONG nMaxHours);
