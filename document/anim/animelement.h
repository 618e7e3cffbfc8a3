// WAnimElement: everything that animates a frame lives between the frame's start and end time.
// The element holds the frame's own time objects (not copies, not owned), so moving the frame
// on the timeline moves its animation with it.
// WAnimProperty: base of the properties hanging under an animation (the key tracks).
// WActorCelInfo: an old property class, kept so that archives naming it still load.
#pragma once

#include "objects/vistobject.h"

class CFrame;
class WTime;

class WAnimElement : public WVistObject {
    DECLARE_SERIAL(WAnimElement)
public:
    // Takes the frame's start and end time objects; without a frame both stay null.
    explicit WAnimElement(CFrame* pFrame = nullptr);
    WAnimElement(const WAnimElement&) = delete;
    WAnimElement& operator=(const WAnimElement&) = delete;

    // Alive when the time is given, both bounds exist and start <= time <= end.
    BOOL IsAliveAt(const WTime* pTime) const;
    WTime* GetStart() const { return m_pStart; }
    WTime* GetEnd() const { return m_pEnd; }
    void SetTimes(WTime* pStart, WTime* pEnd);

    // Copies the time pointers from another element: TRUE. Null: FALSE. Another class is left
    // alone: TRUE.
    virtual BOOL CopyFrom(const CObject* pOther);

    // Elements draw nothing.
    int Draw(CDrawEnv* pEnv) override;

    // The start and end times as object references; the WVistObject part is not stored.
    void Serialize(CArchive& ar) override;

private:
    WTime* m_pStart = nullptr;
    WTime* m_pEnd = nullptr;
};

class WAnimProperty : public WAnimElement {
    DECLARE_SERIAL(WAnimProperty)
public:
    WAnimProperty() = default;
};

class WActorCelInfo : public WAnimProperty {
    DECLARE_SERIAL(WActorCelInfo)
public:
    WActorCelInfo() = default;

    LONG GetFirst() const { return m_nFirst; }
    LONG GetPercent() const { return m_nPercent; }
    LONG GetFlags() const { return m_nFlags; }

private:
    // Never stored: they always keep these values.
    LONG m_nFirst = 1;
    LONG m_nPercent = 100;
    LONG m_nFlags = 0;
};
