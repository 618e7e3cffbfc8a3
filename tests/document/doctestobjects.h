// Helpers of the document model tests: byte builders for stored forms, an observer that records
// notices with their origin, frame classes that count their live objects, and a page stand-in
// answering page kind codes.
#pragma once

#include "document/groupframe.h"
#include "tests/support/archivebytes.h"

#include <set>
#include <vector>

// Little-endian values.
Bytes U16(WORD w);
Bytes I32(LONG l);
// A new class tag with schema 1 and the name.
Bytes NewClass(const std::string& name);
// An archive string of fewer than 255 characters.
Bytes Str(const std::string& text);

// The items of a new frame after its WVistObject part, with the WTime class either new here
// or already written under nTimeClassIndex, and the base rectangle that is stored.
Bytes FreshFrameItems(WORD nTimeClassIndex, bool bTimeClassIsNew,
                      std::vector<LONG> base = {-2, 2, 2, -2});

// The bytes of one object reference to the object (with its class tag and data).
Bytes StoreObject(const CObject* pObject);
// Reads one object reference of the class from the bytes.
template <class T>
T* LoadObject(const Bytes& bytes, const CRuntimeClass* pClass)
{
    CObject* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(pClass); });
    return static_cast<T*>(pObject);
}

// Frames of these classes that are alive.
extern std::set<const CObject*> g_liveFrames;

// A frame that counts itself; serialisable under the name "TestFrame".
class TestFrame : public CFrame {
    DECLARE_SERIAL(TestFrame)
public:
    TestFrame() { g_liveFrames.insert(this); }
    TestFrame(const TestFrame& other) : CFrame(other) { g_liveFrames.insert(this); }
    ~TestFrame() override { g_liveFrames.erase(this); }
    CFrame* Clone() const override { return new TestFrame(*this); }
};

// A group that counts itself; serialisable under the name "TestGroup".
class TestGroupFrame : public CGroupFrame {
    DECLARE_SERIAL(TestGroupFrame)
public:
    explicit TestGroupFrame(int bWithSelection = 0) : CGroupFrame(bWithSelection)
    {
        g_liveFrames.insert(this);
    }
    ~TestGroupFrame() override { g_liveFrames.erase(this); }
};

// A page stand-in answering the kind codes of one page class.
class TestPage : public CGroupFrame {
public:
    explicit TestPage(int nKind) : m_nKind(nKind) {}
    int GetKind() const override { return m_nKind; }
    BOOL IsKind(int nKind) const override;

private:
    int m_nKind;
};

// A content frame stand-in: it answers kind 4 and the kinds of the content it holds.
class TestContentFrame : public TestFrame {
public:
    TestContentFrame(int nContentKind, int bCanBreakApart)
        : m_nContentKind(nContentKind), m_bCanBreakApart(bCanBreakApart)
    {
    }
    int GetKind() const override { return m_nContentKind; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == m_nContentKind || nKind == KindDrawObjectFrame ||
               (m_nContentKind == KindTextObject && nKind == KindHoldsText) ||
               CFrame::IsKind(nKind);
    }
    int CanBreakApart() override { return m_bCanBreakApart; }
    int CanConvertToCurve() override { return m_bCanBreakApart; }

private:
    int m_nContentKind;
    int m_bCanBreakApart;
};

struct DocNotice {
    const WObject* pSender;
    int nPhase;
    int nChange;
    const WObject* pOrigin;
    bool operator==(const DocNotice& other) const
    {
        return pSender == other.pSender && nPhase == other.nPhase && nChange == other.nChange &&
               pOrigin == other.pOrigin;
    }
};

// Records every notice it receives as an observer or as a root told directly.
class NoticeRecorder : public CGroupFrame {
public:
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override
    {
        m_notices.push_back({pSender, nPhase, nChange, OriginOf(pData)});
    }
    void OnNotify(WObject* pSender, int nPhase, int nChange) override
    {
        if (nPhase != PhaseAttached)
            m_notices.push_back({pSender, nPhase, nChange, nullptr});
    }
    std::vector<DocNotice> m_notices;
};
