// WCelSelection: the cels a segment of a cel sequence runs through, as positions of the actor
// group's children. WStartEndSelection takes a range (its end may follow the last cel);
// WCustomSelection an explicit list in playing order, repeats allowed. The base selects nothing.
#pragma once

#include "graphics/wobject.h"

#include <vector>

class WCelSelection : public WObject {
    DECLARE_SERIAL(WCelSelection)
public:
    WCelSelection() = default;
    WCelSelection(const WCelSelection&) = delete;
    WCelSelection& operator=(const WCelSelection&) = delete;

    virtual LONG GetCount() const { return 0; }
    // The cel at a position of the selection; -1 (no cel) past its end.
    virtual LONG GetCelAt(LONG nIndex) const;
    // The position of a cel in the selection, -1 when it is not in it.
    virtual LONG IndexOfCel(LONG nCel) const;
    // Keeps the selection within the actor's cel count.
    virtual void ClampToCels(LONG nCels);
    // A new copy (the caller owns it); null for the base.
    virtual WCelSelection* Clone() const { return nullptr; }
};

class WStartEndSelection : public WCelSelection {
    DECLARE_SERIAL(WStartEndSelection)
public:
    // Cels 0 to 0 with the end following the last cel, as an archive makes it.
    WStartEndSelection() = default;
    WStartEndSelection(LONG nStart, LONG nEnd, LONG bToEnd) : m_nStart(nStart), m_nEnd(nEnd), m_bToEnd(bToEnd) {}

    void SetStart(LONG nStart) { m_nStart = nStart; }
    void SetEnd(LONG nEnd) { m_nEnd = nEnd; }
    LONG GetStart() const { return m_nStart; }
    LONG GetEnd() const { return m_nEnd; }
    LONG IsToEnd() const { return m_bToEnd; }

    // end - start + 1, never below 0.
    LONG GetCount() const override;
    LONG GetCelAt(LONG nIndex) const override;
    LONG IndexOfCel(LONG nCel) const override;
    // With the to-end flag, or an end past the cels, the end becomes the last cel; a start
    // past the cels the last cel.
    void ClampToCels(LONG nCels) override;
    WCelSelection* Clone() const override { return new WStartEndSelection(m_nStart, m_nEnd, m_bToEnd); }

    // The object part (nothing), start, end, to-end flag.
    void Serialize(CArchive& ar) override;

private:
    LONG m_nStart = 0;
    LONG m_nEnd = 0;
    LONG m_bToEnd = 1;
};

class WCustomSelection : public WCelSelection {
    DECLARE_SERIAL(WCustomSelection)
public:
    WCustomSelection() = default;
    // At most 65535 cels: the stored form counts them in 16 bits.
    explicit WCustomSelection(const std::vector<LONG>& cels);

    LONG GetCount() const override { return static_cast<LONG>(m_cels.size()); }
    LONG GetCelAt(LONG nIndex) const override;
    LONG IndexOfCel(LONG nCel) const override;
    // Every cel past the last becomes the last.
    void ClampToCels(LONG nCels) override;
    WCelSelection* Clone() const override { return new WCustomSelection(m_cels); }

    // The cel list alone: a 16-bit count, then the cels as 32-bit values.
    void Serialize(CArchive& ar) override;

private:
    std::vector<LONG> m_cels;
};
