#include "document/anim/transition.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <cmath>
#include <cstring>
#include <memory>

// The record names the undoable object as the base: the object part of a transition is not
// stored.
IMPLEMENT_SERIAL(WTransition, WUndoableObject, VERSIONABLE_SCHEMA | 1)

namespace {

struct EffectRow {
    int nKind;
    int nEffect;
    LONG nEntryId;
    LONG nExitId;
    int nFlags;
};

// The fixed effect table: kind, effect number, entry name id, exit name id, direction flags.
const EffectRow kEffectTable[WTransition::kEffectCount] = {
    {1, 1, 440, 440, 257},  {1, 2, 458, 458, 259},  {1, 3, 441, 781, 256},  {1, 4, 503, 788, 256},
    {1, 5, 504, 789, 256},  {1, 6, 505, 505, 256},  {1, 7, 506, 506, 256},  {1, 8, 507, 507, 256},
    {1, 9, 508, 508, 256},  {1, 10, 509, 509, 256}, {1, 11, 510, 510, 256}, {1, 12, 511, 511, 256},
    {1, 13, 512, 512, 256}, {1, 14, 513, 513, 256}, {1, 15, 514, 514, 256}, {1, 16, 515, 515, 256},
    {1, 17, 442, 442, 256}, {1, 18, 459, 459, 256}, {1, 19, 443, 782, 256}, {1, 20, 473, 787, 256},
    {1, 21, 444, 783, 256}, {1, 22, 470, 785, 256}, {1, 23, 460, 784, 256}, {1, 24, 471, 786, 256},
    {1, 25, 445, 445, 259}, {1, 26, 446, 446, 256}, {1, 27, 516, 516, 256}, {1, 28, 447, 447, 256},
    {1, 29, 461, 461, 256}, {1, 30, 462, 462, 256}, {1, 31, 448, 448, 256}, {1, 32, 449, 449, 256},
    {1, 33, 463, 463, 256}, {1, 34, 472, 472, 260}, {1, 35, 464, 464, 260}, {1, 36, 465, 465, 256},
    {1, 37, 466, 466, 256}, {1, 38, 517, 790, 256}, {1, 39, 454, 454, 256},
};

const EffectRow* findRowById(LONG nId, int bEntry)
{
    for (const EffectRow& row : kEffectTable) {
        if ((bEntry ? row.nEntryId : row.nExitId) == nId)
            return &row;
    }
    return nullptr;
}

} // namespace

WTransition::WTransition()
{
    RecomputeFramesPerStep();
}

WTransition::WTransition(const WTime& duration, int bEntry, int nSteps, int bIncremental)
    : m_duration(duration), m_bIncremental(bIncremental), m_bForward(bEntry),
      m_nSteps(nSteps < 1 ? 1 : nSteps)
{
    RecomputeFramesPerStep();
}

WTransition::WTransition(const WTransition& other)
    : WVistObject(other), m_nEffect(other.m_nEffect), m_nPrepared(other.m_nPrepared),
      m_duration(other.m_duration), m_bIncremental(other.m_bIncremental),
      m_bSecondMode(other.m_bSecondMode), m_bForward(other.m_bForward), m_nSteps(other.m_nSteps),
      m_nCurrentStep(other.m_nCurrentStep), m_nOption(other.m_nOption),
      m_fFramesPerStep(other.m_fFramesPerStep)
{
}

int WTransition::KindFromId(LONG nId, int bEntry)
{
    const EffectRow* pRow = findRowById(nId, bEntry);
    return pRow ? pRow->nKind : 0;
}

int WTransition::EffectFromId(LONG nId, int bEntry)
{
    const EffectRow* pRow = findRowById(nId, bEntry);
    return pRow ? pRow->nEffect : 0;
}

int WTransition::SetEffectById(LONG nId, int bEntry)
{
    const EffectRow* pRow = findRowById(nId, bEntry);
    if (!pRow)
        return 0;
    RecordAttribute(AttrEffect);
    m_nEffect = pRow->nEffect;
    return 1;
}

LONG WTransition::GetEffectId(int bEntry) const
{
    return EffectIdOf(m_nEffect, bEntry);
}

LONG WTransition::EffectIdOf(int nEffect, int bEntry)
{
    for (const EffectRow& row : kEffectTable) {
        if (row.nEffect == nEffect)
            return bEntry ? row.nEntryId : row.nExitId;
    }
    return 0;
}

int WTransition::GetEffectFlags(int nEffect)
{
    for (const EffectRow& row : kEffectTable) {
        if (row.nEffect == nEffect)
            return row.nFlags;
    }
    // An effect without a row has no directions, which the set 256 says as for a row without
    // them (the direction button then shows "none" and is disabled).
    return 256;
}

WBitmapObject* WTransition::RenderMaskAt(const WTime* /*pProgress*/, const RECT* /*pRect*/)
{
    return nullptr;
}

void WTransition::RecomputeFramesPerStep()
{
    m_fFramesPerStep = static_cast<float>(static_cast<double>(m_duration.GetTotalFrames()) / m_nSteps);
}

int WTransition::SetSteps(int nSteps)
{
    RecordAttribute(AttrSteps);
    RecordAttribute(AttrFramesPerStep);
    m_nSteps = nSteps < 2 ? 1 : nSteps;
    RecomputeFramesPerStep();
    return 1;
}

int WTransition::SetOption(int nOption)
{
    RecordAttribute(AttrOption);
    m_nOption = nOption;
    return 1;
}

void WTransition::SetSecondMode(int bSecondMode)
{
    RecordAttribute(AttrSecondMode);
    m_bSecondMode = bSecondMode;
}

void WTransition::SetDuration(const WTime& duration)
{
    RecordAttribute(AttrDuration);
    m_duration.Copy(duration);
    RecomputeFramesPerStep();
}

int WTransition::StepAt(const WTime* pTime) const
{
    if (!pTime || m_fFramesPerStep == 0.0f)
        return 0;
    LONG nFrames = m_bForward ? pTime->GetTotalFrames()
                              : m_duration.GetTotalFrames() - pTime->GetTotalFrames();
    float q = static_cast<float>(nFrames / static_cast<double>(m_fFramesPerStep));
    double s = std::trunc(static_cast<double>(q) + 1.0 + 0.00001);
    if (s < 1)
        return 1;
    if (s > m_nSteps)
        return m_nSteps;
    return static_cast<int>(s);
}

BOOL WTransition::StepChanged(const WTime* pTime1, const WTime* pTime2) const
{
    if (!pTime1 || !pTime2)
        return FALSE;
    bool bIn1 = !pTime1->IsGreater(m_duration), bIn2 = !pTime2->IsGreater(m_duration);
    if (bIn1 != bIn2)
        return TRUE;
    if (!bIn1)
        return FALSE;
    return StepAt(pTime1) != StepAt(pTime2);
}

void WTransition::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nEffect) << static_cast<LONG>(m_nPrepared);
        ar << static_cast<const CObject*>(&m_duration);
        ar << static_cast<LONG>(m_bIncremental) << static_cast<LONG>(m_bSecondMode)
           << static_cast<LONG>(m_bForward) << static_cast<LONG>(m_nSteps)
           << static_cast<LONG>(m_nCurrentStep) << static_cast<LONG>(m_nOption);
        return;
    }
    LONG nEffect, nPrepared;
    ar >> nEffect >> nPrepared;
    if (nEffect < 0 || nEffect > kEffectCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The duration is the transition's own: a back-reference would name a time owned elsewhere.
    std::unique_ptr<WTime> pDuration(static_cast<WTime*>(ar.ReadNewObject(RUNTIME_CLASS(WTime))));
    if (!pDuration || !WTimeIsNormal(*pDuration, kMaxDurationHours))
        AfxThrowArchiveException(CArchiveException::badIndex);
    LONG nIncremental, nSecondMode, nForward, nSteps, nCurrentStep, nOption;
    ar >> nIncremental >> nSecondMode >> nForward >> nSteps >> nCurrentStep >> nOption;
    if (nSteps < 1 || nSteps > kMaxSteps)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nEffect = nEffect;
    m_nPrepared = nPrepared;
    m_duration.Copy(*pDuration);
    m_bIncremental = nIncremental;
    m_bSecondMode = nSecondMode;
    m_bForward = nForward;
    m_nCurrentStep = nCurrentStep;
    m_nOption = nOption;
    SetSteps(nSteps);
}

// ---------------------------------------------------------------------------------------------
// Undo hooks

int* WTransition::IntMember(int nId)
{
    switch (nId) {
    case AttrEffect:
        return &m_nEffect;
    case AttrSecondMode:
        return &m_bSecondMode;
    case AttrSteps:
        return &m_nSteps;
    case AttrOption:
        return &m_nOption;
    default:
        return nullptr;
    }
}

WAttrValue WTransition::GetAttribute(int nId)
{
    if (int* pMember = IntMember(nId))
        return *pMember;
    if (nId == AttrDuration)
        return reinterpret_cast<WAttrValue>(new WTime(m_duration));
    if (nId == AttrFramesPerStep) {
        WAttrValue value = 0;
        static_assert(sizeof(float) <= sizeof(WAttrValue), "a float fits the value");
        std::memcpy(&value, &m_fFramesPerStep, sizeof(float));
        return value;
    }
    return WVistObject::GetAttribute(nId);
}

void WTransition::SetAttribute(int nId, WAttrValue* pValue)
{
    int* pMember = IntMember(nId);
    if (!pMember && nId != AttrDuration && nId != AttrFramesPerStep) {
        WVistObject::SetAttribute(nId, pValue);
        return;
    }
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeFrameAttribute, nullptr);
    if (pMember) {
        WAttrValue former = *pMember;
        *pMember = static_cast<int>(*pValue);
        *pValue = former;
    } else if (nId == AttrDuration) {
        WTime& rHeld = *reinterpret_cast<WTime*>(*pValue);
        WTime former(m_duration);
        m_duration.Copy(rHeld);
        rHeld.Copy(former);
    } else {
        float fHeld;
        std::memcpy(&fHeld, pValue, sizeof(float));
        WAttrValue former = 0;
        std::memcpy(&former, &m_fFramesPerStep, sizeof(float));
        m_fFramesPerStep = fHeld;
        *pValue = former;
    }
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeFrameAttribute, nullptr);
}

void WTransition::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrDuration) {
        delete reinterpret_cast<WTime*>(value);
        return;
    }
    if (IntMember(nId) || nId == AttrFramesPerStep)
        return;
    WVistObject::FreeAttribute(nId, value);
}
