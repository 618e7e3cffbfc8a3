// WAnimTextActor: the animation that brings a text frame on piece by piece (letters, words or
// lines), each piece an actor of its own.
// Least needed so far: the twelve settings that the text animation page collects, the two
// durations (entry and exit of the pieces) and copying; building and drawing the pieces come
// with the animation subsystem.
#pragma once

#include "animation/animactor.h"
#include "animation/wtime.h"

class WAnimTextActor : public WAnimActor {
    DECLARE_DYNAMIC(WAnimTextActor)
public:
    // Settings numbered as in the text animation settings record (1 to 12); 5 and 6 are the
    // durations and 8 the mode, which have their own operations.
    static constexpr int kSettingCount = 12;

    WAnimTextActor() = default;
    // A text actor for the frame that the other animation moves; the other's last two settings
    // are carried over when it is a text actor as well.
    explicit WAnimTextActor(const WAnimObject* pOther);
    WAnimTextActor(const WAnimTextActor& other);
    WAnimTextActor& operator=(const WAnimTextActor&) = delete;

    WAnimObject* Clone() const override { return new WAnimTextActor(*this); }

    // Stores setting n (1 to 12); others are ignored.
    void SetSetting(int n, LONG nValue);
    LONG GetSetting(int n) const;
    void SetFirstDuration(const WTime& duration) { m_firstDuration.Copy(duration); }
    void SetSecondDuration(const WTime& duration) { m_secondDuration.Copy(duration); }
    const WTime& GetFirstDuration() const { return m_firstDuration; }
    const WTime& GetSecondDuration() const { return m_secondDuration; }
    // Applies a mode (setting 8).
    void SetMode(LONG nMode) { SetSetting(8, nMode); }
    // FIXME: the pieces are laid out again from the settings and durations with the animation
    // subsystem; until then there is nothing to recompute.
    void Recompute() {}

private:
    LONG m_settings[kSettingCount] = {};
    WTime m_firstDuration;
    WTime m_secondDuration;
};
