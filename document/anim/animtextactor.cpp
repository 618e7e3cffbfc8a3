// The text actor's data: construction and copying, options and the settings record, the
// undoable durations, playback events, the stored form and the list fillers of the text effects
// page. Splitting, layout and drawing are in animtextlayout.cpp.
#include "document/anim/animtextactor.h"

#include "document/anim/transition.h"
#include "document/frame.h"
#include "document/framecollection.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/exceptions.h"

#include <string>

IMPLEMENT_SERIAL(WAnimTextActor, WAnimObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Longest stored duration or delay a reader accepts.
constexpr LONG kMaxStoredHours = 24;

struct NameRow {
    LONG nValue;
    UINT nStringId;
};

constexpr NameRow kMotionNames[] = {{0, 495}, {1, 496}, {2, 497}, {3, 498},
                                    {4, 499}, {5, 500}, {6, 439}};
constexpr NameRow kSplitNames[] = {{0, 475}, {1, 476}, {2, 477}, {3, 478}, {4, 479}, {5, 486}};
constexpr NameRow kBulletTimingNames[] = {{0, 480}, {1, 482}, {2, 481}};
constexpr UINT kMotionNoneName = 439;
constexpr UINT kSplitNoneName = 475;
constexpr UINT kEntryWord = 493;
constexpr UINT kExitWord = 494;
constexpr UINT kExitNameFormat = 611;

template <size_t N>
LONG nameIdOf(const NameRow (&rows)[N], LONG nValue, UINT nOutside)
{
    for (const NameRow& row : rows)
        if (row.nValue == nValue)
            return static_cast<LONG>(row.nStringId);
    return static_cast<LONG>(nOutside);
}

CString loaded(UINT nId)
{
    CString s;
    AfxLoadString(nId, s);
    return s;
}

template <size_t N>
void fillCombo(CComboBox* pCombo, const NameRow (&rows)[N])
{
    for (const NameRow& row : rows) {
        int nIndex = pCombo->AddString(loaded(row.nStringId));
        if (nIndex >= 0)
            pCombo->SetItemData(nIndex, static_cast<DWORD_PTR>(row.nValue));
    }
}

void storePoint(CArchive& ar, POINT pt)
{
    ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y);
}

POINT loadPoint(CArchive& ar)
{
    LONG x, y;
    ar >> x >> y;
    return POINT{x, y};
}

// A time read inline; refused unless it is one the program makes.
void loadTime(CArchive& ar, WTime& time)
{
    WTime read;
    read.Serialize(ar);
    if (!WTimeIsNormal(read, kMaxStoredHours))
        AfxThrowArchiveException(CArchiveException::badIndex);
    time.Copy(read);
}

WTransition* loadTransition(CArchive& ar)
{
    auto* pTransition = static_cast<WTransition*>(ar.ReadHeldObject(RUNTIME_CLASS(WTransition)));
    // A loaded object has no reference of its own until its holder takes one.
    if (pTransition)
        ++pTransition->m_nRefCount;
    return pTransition;
}

WTime framesTime(LONG nFrames)
{
    WTime time;
    time.SetFrames(nFrames);
    return time;
}

} // namespace

WAnimTextActor::ShowPauseProc WAnimTextActor::s_pfnShowPause = nullptr;

void WAnimTextActor::SetShowPauseProc(ShowPauseProc pfnPause)
{
    s_pfnShowPause = pfnPause;
}

WAnimTextActor::WAnimTextActor(CFrame* pFrame)
    : WAnimObject(pFrame), m_pPieces(std::make_unique<CFrameCollection>()),
      m_pBulletPieces(std::make_unique<CFrameCollection>())
{
    m_bulletDelay.SetFrames(10);
}

WAnimTextActor::WAnimTextActor(const WAnimObject* pAnimation, CFrame* pFrame)
    : WAnimTextActor(pFrame)
{
    if (!pAnimation)
        return;
    OrientationRef().Assign(pAnimation->Orientation());
    SetPathShapeId(pAnimation->GetPathShapeId());
}

WAnimTextActor::~WAnimTextActor()
{
    ClearPieces();
    DropTransitions();
}

void WAnimTextActor::DropTransitions()
{
    for (WTransition** ppHeld : {&m_pEntryTransition, &m_pExitTransition}) {
        if (*ppHeld)
            (*ppHeld)->Release();
        *ppHeld = nullptr;
    }
}

BOOL WAnimTextActor::CopyFromTextActor(const CObject* pOther)
{
    if (!pOther || !pOther->IsKindOf(RUNTIME_CLASS(WAnimTextActor)))
        return FALSE;
    const auto& other = *static_cast<const WAnimTextActor*>(pOther);
    if (&other == this)
        return TRUE;
    ClearPieces();
    WAnimObject::CopyFrom(pOther);
    SetBuildMode(other.m_nBuildMode);
    if (other.m_pBuildStepLength && m_pBuildStepLength)
        m_pBuildStepLength->Copy(*other.m_pBuildStepLength);
    if (other.m_pBuildStepClock && m_pBuildStepClock)
        m_pBuildStepClock->Copy(*other.m_pBuildStepClock);
    m_nBuildStepCount = other.m_nBuildStepCount;
    m_buildStartClock.Copy(other.m_buildStartClock);
    m_nSplitOption = other.m_nSplitOption;
    m_nSecondSplitOption = other.m_nSecondSplitOption;
    m_bBulletsSeparate = other.m_bBulletsSeparate;
    m_nReserved = other.m_nReserved;
    m_entryDuration.Copy(other.m_entryDuration);
    m_exitDuration.Copy(other.m_exitDuration);
    m_nEntryPosition = other.m_nEntryPosition;
    m_nExitPosition = other.m_nExitPosition;
    m_customEntry = other.m_customEntry;
    m_customExit = other.m_customExit;
    m_nBulletEntryPosition = other.m_nBulletEntryPosition;
    m_nBulletExitPosition = other.m_nBulletExitPosition;
    m_bulletCustomEntry = other.m_bulletCustomEntry;
    m_bulletCustomExit = other.m_bulletCustomExit;
    m_nEntryMotion = other.m_nEntryMotion;
    m_nExitMotion = other.m_nExitMotion;
    m_nBulletTiming = other.m_nBulletTiming;
    m_bulletDelay.Copy(other.m_bulletDelay);
    DropTransitions();
    if (other.m_pEntryTransition)
        m_pEntryTransition = other.m_pEntryTransition->Clone();
    if (other.m_pExitTransition)
        m_pExitTransition = other.m_pExitTransition->Clone();
    Rebuild();
    return TRUE;
}

WAnimObject* WAnimTextActor::Clone() const
{
    auto* pCopy = new WAnimTextActor(nullptr);
    pCopy->CopyFromTextActor(this);
    pCopy->SetTransactionList(GetTransactionList());
    return pCopy;
}

void WAnimTextActor::SetBuildMode(LONG nMode)
{
    m_nBuildMode = nMode;
    if (nMode == 1) {
        if (!m_pBuildStepLength)
            m_pBuildStepLength = std::make_unique<WTime>();
        if (!m_pBuildStepClock)
            m_pBuildStepClock = std::make_unique<WTime>();
        return;
    }
    m_pBuildStepLength.reset();
    m_pBuildStepClock.reset();
}

void WAnimTextActor::SetDuration(int nId, WTime& member, const WTime& value)
{
    RecordAttribute(nId);
    member.Copy(value);
    MarkDirty();
}

void WAnimTextActor::SetEntryDuration(const WTime& duration)
{
    SetDuration(TextActorAttrEntryDuration, m_entryDuration, duration);
}

void WAnimTextActor::SetExitDuration(const WTime& duration)
{
    SetDuration(TextActorAttrExitDuration, m_exitDuration, duration);
}

void WAnimTextActor::SetSetting(int n, LONG nValue)
{
    switch (n) {
    case SettingEntryMotion: m_nEntryMotion = nValue; break;
    case SettingExitMotion: m_nExitMotion = nValue; break;
    case SettingEntryPosition: m_nEntryPosition = nValue; break;
    case SettingExitPosition: m_nExitPosition = nValue; break;
    case SettingEntryDuration: SetEntryDuration(framesTime(nValue)); break;
    case SettingExitDuration: SetExitDuration(framesTime(nValue)); break;
    case SettingSplit: m_nSplitOption = nValue; break;
    case SettingBuildMode: SetBuildMode(nValue); break;
    case SettingBulletTiming: m_nBulletTiming = nValue; break;
    case SettingBulletEntryPosition: m_nBulletEntryPosition = nValue; break;
    case SettingBulletExitPosition: m_nBulletExitPosition = nValue; break;
    case SettingBulletsSeparate: m_bBulletsSeparate = nValue; break;
    default: return;
    }
    MarkDirty();
}

LONG WAnimTextActor::GetSetting(int n) const
{
    switch (n) {
    case SettingEntryMotion: return m_nEntryMotion;
    case SettingExitMotion: return m_nExitMotion;
    case SettingEntryPosition: return m_nEntryPosition;
    case SettingExitPosition: return m_nExitPosition;
    case SettingEntryDuration: return m_entryDuration.GetTotalFrames();
    case SettingExitDuration: return m_exitDuration.GetTotalFrames();
    case SettingSplit: return m_nSplitOption;
    case SettingBuildMode: return m_nBuildMode;
    case SettingBulletTiming: return m_nBulletTiming;
    case SettingBulletEntryPosition: return m_nBulletEntryPosition;
    case SettingBulletExitPosition: return m_nBulletExitPosition;
    case SettingBulletsSeparate: return m_bBulletsSeparate;
    default: return 0;
    }
}

void WAnimTextActor::SetCustomDisplacements(POINT entry, POINT exit)
{
    m_customEntry = entry;
    m_customExit = exit;
    MarkDirty();
}

LONG WAnimTextActor::GetEntryMotionNameId() const
{
    return nameIdOf(kMotionNames, m_nEntryMotion, kMotionNoneName);
}

LONG WAnimTextActor::GetExitMotionNameId() const
{
    return nameIdOf(kMotionNames, m_nExitMotion, kMotionNoneName);
}

LONG WAnimTextActor::GetSplitNameId() const
{
    return nameIdOf(kSplitNames, m_nSplitOption, kSplitNoneName);
}

CFrame* WAnimTextActor::GetPiece(int i) const
{
    return i >= 0 && i < m_pPieces->GetCount() ? m_pPieces->GetFrameAt(i) : nullptr;
}

CFrame* WAnimTextActor::GetBulletPiece(int i) const
{
    return i >= 0 && i < m_pBulletPieces->GetCount() ? m_pBulletPieces->GetFrameAt(i) : nullptr;
}

CFrame* WAnimTextActor::GetBulletOf(const CFrame* pPiece) const
{
    auto found = m_bulletMap.find(pPiece);
    return found != m_bulletMap.end() ? found->second : nullptr;
}

void WAnimTextActor::ClearPieces()
{
    m_nPieceCount = 0;
    m_nBulletPieceCount = 0;
    for (CFrameCollection* pCollection : {m_pPieces.get(), m_pBulletPieces.get()}) {
        if (!pCollection)
            continue;
        while (CObject* pObject = pCollection->RemoveHead())
            static_cast<CFrame*>(pObject)->Release();
    }
    m_bulletMap.clear();
}

LONG WAnimTextActor::OnKeysChanged()
{
    MarkDirty();
    return 1;
}

int WAnimTextActor::OnFrameEvent(int nEvent, LPARAM lParam)
{
    if (nEvent != CFrame::AnimEventStart && nEvent != CFrame::AnimEventPrepare)
        return 1;
    if (m_bLayoutDirty)
        Rebuild();
    // Preparing builds the pieces and their pictures only; the build steps start with the play.
    if (nEvent == CFrame::AnimEventStart) {
        m_nBuildStepCount = 0;
        m_buildStartClock = WTime(kBuildResetHours, 0, 0);
    }
    auto* pEnv = reinterpret_cast<CDrawEnv*>(lParam);
    for (CFrameCollection* pCollection : {m_pPieces.get(), m_pBulletPieces.get()})
        for (int i = 0; i < pCollection->GetCount(); ++i)
            if (CFrame* pPiece = pCollection->GetFrameAt(i))
                pPiece->OnAnimEvent(nEvent, pEnv);
    return 1;
}

void WAnimTextActor::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    if (nPhase == PhaseAfter && nChange == ChangeFrameAttribute)
        MarkDirty();
    WAnimObject::OnNotifyWithData(pSender, nPhase, nChange, pData);
}

WAttrValue WAnimTextActor::GetAttribute(int nId)
{
    if (nId == TextActorAttrEntryDuration)
        return reinterpret_cast<WAttrValue>(new WTime(m_entryDuration));
    if (nId == TextActorAttrExitDuration)
        return reinterpret_cast<WAttrValue>(new WTime(m_exitDuration));
    return WAnimObject::GetAttribute(nId);
}

void WAnimTextActor::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != TextActorAttrEntryDuration && nId != TextActorAttrExitDuration) {
        WAnimObject::SetAttribute(nId, pValue);
        return;
    }
    WTime& member = nId == TextActorAttrEntryDuration ? m_entryDuration : m_exitDuration;
    auto* pHeld = reinterpret_cast<WTime*>(*pValue);
    NotifyChange(PhaseBefore, ChangeFrameAttribute);
    WTime former(member);
    member.Copy(*pHeld);
    pHeld->Copy(former);
    MarkDirty();
    NotifyChange(PhaseAfter, ChangeFrameAttribute);
}

void WAnimTextActor::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == TextActorAttrEntryDuration || nId == TextActorAttrExitDuration) {
        delete reinterpret_cast<WTime*>(value);
        return;
    }
    WAnimObject::FreeAttribute(nId, value);
}

void WAnimTextActor::Serialize(CArchive& ar)
{
    WAnimObject::Serialize(ar);
    const bool bRunTime = CShowDoc::IsRunTimeArchive(ar);
    if (ar.IsStoring()) {
        ar << m_nBuildMode << m_nSplitOption << m_nSecondSplitOption << m_bBulletsSeparate
           << m_nPieceCount << m_nBulletPieceCount << m_nReserved << m_nEntryPosition
           << m_nExitPosition;
        storePoint(ar, m_customEntry);
        storePoint(ar, m_customExit);
        ar << m_nBulletEntryPosition << m_nBulletExitPosition;
        storePoint(ar, m_bulletCustomEntry);
        storePoint(ar, m_bulletCustomExit);
        ar << m_nEntryMotion << m_nExitMotion << m_nBulletTiming;
        ar << static_cast<const CObject*>(m_pEntryTransition);
        ar << static_cast<const CObject*>(m_pExitTransition);
        m_entryDuration.Serialize(ar);
        m_exitDuration.Serialize(ar);
        m_bulletDelay.Serialize(ar);
        if (bRunTime) {
            m_pPieces->Serialize(ar);
            m_pBulletPieces->Serialize(ar);
        }
        return;
    }
    LONG nBuildMode, nPieces, nBulletPieces;
    ar >> nBuildMode >> m_nSplitOption >> m_nSecondSplitOption >> m_bBulletsSeparate >> nPieces >>
        nBulletPieces >> m_nReserved >> m_nEntryPosition >> m_nExitPosition;
    m_customEntry = loadPoint(ar);
    m_customExit = loadPoint(ar);
    ar >> m_nBulletEntryPosition >> m_nBulletExitPosition;
    m_bulletCustomEntry = loadPoint(ar);
    m_bulletCustomExit = loadPoint(ar);
    ar >> m_nEntryMotion >> m_nExitMotion >> m_nBulletTiming;
    DropTransitions();
    m_pEntryTransition = loadTransition(ar);
    m_pExitTransition = loadTransition(ar);
    loadTime(ar, m_entryDuration);
    loadTime(ar, m_exitDuration);
    loadTime(ar, m_bulletDelay);
    ClearPieces();
    if (bRunTime) {
        m_pPieces->Serialize(ar);
        m_pBulletPieces->Serialize(ar);
        if (m_pPieces->GetCount() != nPieces || m_pBulletPieces->GetCount() != nBulletPieces)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_nPieceCount = nPieces;
        m_nBulletPieceCount = nBulletPieces;
    }
    MarkDirty();
    SetBuildMode(nBuildMode);
}

void FillTextActorMotionCombos(CComboBox* pEntry, CComboBox* pExit)
{
    if (pEntry)
        fillCombo(pEntry, kMotionNames);
    if (!pExit)
        return;
    const CString strIn = loaded(kEntryWord), strOut = loaded(kExitWord);
    const CString strFormat = loaded(kExitNameFormat);
    for (const NameRow& row : kMotionNames) {
        std::string label = static_cast<LPCSTR>(loaded(row.nStringId));
        const size_t at = strIn.IsEmpty() ? std::string::npos : label.find(static_cast<LPCSTR>(strIn));
        if (at != std::string::npos) {
            const std::string parts[] = {label.substr(0, at), static_cast<LPCSTR>(strOut),
                                         label.substr(at + strIn.GetLength())};
            std::string named;
            if (ResFormatStrings(strFormat, parts, 3, &named) >= 0)
                label = named;
        }
        int nIndex = pExit->AddString(label.c_str());
        if (nIndex >= 0)
            pExit->SetItemData(nIndex, static_cast<DWORD_PTR>(row.nValue));
    }
}

void FillTextActorSplitCombo(CComboBox* pCombo)
{
    if (pCombo)
        fillCombo(pCombo, kSplitNames);
}

void FillTextActorBulletTimingCombo(CComboBox* pCombo)
{
    if (pCombo)
        fillCombo(pCombo, kBulletTimingNames);
}
