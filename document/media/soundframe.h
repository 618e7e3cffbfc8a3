// A sound on a page: a frame that holds a sound object and plays it while the presentation
// plays. It starts the sound when the presentation's clock enters the frame's span, part-way
// when playback starts or resumes inside the span, and stops or pauses it with the
// presentation. It draws nothing and is never hit; its name is the sound's.
#pragma once

#include "document/frame.h"

class WSoundObject;

class WSoundObjectFrame : public CFrame {
    DECLARE_SERIAL(WSoundObjectFrame)
public:
    // The drawing environment's bit that lets sounds play (the slide show sets it when a sound
    // device is present).
    static constexpr DWORD PlaySounds = 0x1000;
    // Codes of OnAnimEvent beyond the frame's start and stop.
    enum : int { AnimEventPause = 3, AnimEventResume = 4 };

    WSoundObjectFrame() = default;
    // Takes the sound over; the frame is the 2 x 2 square whose bottom-right corner is the point
    // ((0, 0) for null).
    WSoundObjectFrame(WSoundObject* sound, const POINT* point);
    // The frame part and a copy of the sound (the sound's Clone).
    WSoundObjectFrame(const WSoundObjectFrame& other);
    WSoundObjectFrame& operator=(const WSoundObjectFrame&) = delete;
    ~WSoundObjectFrame() override;

    CFrame* Clone() const override { return new WSoundObjectFrame(*this); }

    // The sound in the archive's object form, then the frame part.
    void Serialize(CArchive& ar) override;
    void OnNotifyWithData(WObject*, int, int, void*) override {}
    int GetKind() const override { return KindSoundObjectFrame; }
    BOOL IsKind(int kind) const override
    {
        return kind == KindSoundObjectFrame || kind == KindFrame || kind == KindVistObject;
    }
    int Draw(CDrawEnv*) override { return 1; }
    void SetName(const CString& name) override;
    // A sound named with one of the default names is listed as the prefix and the number.
    void GetDisplayName(CString& out, const CString& prefix, int number) const override;
    void GetName(CString& out) const override;
    int SetRectAtTime(const WorldRect* rect, const WTime* time) override;
    int HitTest(const WorldRect*, const WTime*) override { return 0; }
    int IsInsideRect(const WorldRect*, const WTime*) override { return 0; }
    int HitTestInflated(POINT, SIZE, const WTime*) override { return 0; }
    int Transform(const WAffineMatrix* matrix, const WTime* time) override;
    // Starts, starts part-way or stops the sound for the tick from the environment's earlier
    // time to its time, while the frame's presentation plays. FALSE without a sound.
    int UpdateForTime(CDrawEnv* env) override;
    // 1 start and 4 resume arm the frame, 2 stops and 3 pauses the sound.
    int OnAnimEvent(int event, CDrawEnv* env) override;

    int HasSound() const { return m_pSound != nullptr; }
    WSoundObject* GetSound() const { return m_pSound; }

private:
    WSoundObject* m_pSound = nullptr;
    int m_bArmed = 0;
    int m_nReserved = 0;
};
