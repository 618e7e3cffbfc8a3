#include "document/anim/animtransactions.h"

#include "document/anim/animactor.h"
#include "document/frame.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/media/mciframe.h"
#include "platform/framework/archive.h"

namespace {

// A new actor of the frame, attached without an undo record; the frame holds its reference.
WAnimObject* attachNewActor(CFrame* pFrame)
{
    auto* pActor = new WAnimActor(pFrame);
    pFrame->SetAnimObject(pActor, 1);
    pActor->Release();
    return pActor;
}

bool isMediaFrame(const CFrame* pFrame)
{
    return dynamic_cast<const WMCIFrame*>(pFrame) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One frame

CTransformActorFrameTransaction::CTransformActorFrameTransaction(const CMatrix& matrix, const WTime& time,
                                                                 CFrame* pFrame, CShowDoc* pDocument)
    : CTransaction(pDocument), m_matrix(matrix), m_pFrame(pFrame), m_time(time)
{
}

int CTransformActorFrameTransaction::Do(CObject* pContext)
{
    if (!m_pFrame)
        return 0;
    const int bResult = CTransaction::Do(pContext);
    // A media clip has no motion of its own: the frame itself moves, at every time.
    if (isMediaFrame(m_pFrame)) {
        m_pFrame->Transform(&m_matrix.GetMatrix(), nullptr);
        m_pFrame->NotifyChanged();
        return bResult;
    }
    m_pAnimation = m_pFrame->GetAnimObject();
    if (!m_pAnimation) {
        m_pAnimation = attachNewActor(m_pFrame);
        m_bCreatedActor = 1;
    }
    m_before.Assign(m_pAnimation->Orientation());
    AnimPair* pOldOffset = nullptr;
    AnimPair* pOldScale = nullptr;
    m_pAnimation->SetFromBounds(m_matrix.GetMatrix(), &m_time, &pOldOffset, &pOldScale);
    // Undo restores the whole tracks; the replaced values are not needed.
    for (AnimPair* pOld : {pOldOffset, pOldScale})
        if (pOld != WAnimObject::kUnchangedTrack)
            delete pOld;
    m_pFrame->NotifyChanged();
    return bResult;
}

int CTransformActorFrameTransaction::Undo(CObject* pContext)
{
    if (m_pFrame && isMediaFrame(m_pFrame)) {
        const int bResult = CTransaction::Undo(pContext);
        WAffineMatrix inverse = m_matrix.GetMatrix();
        inverse.Invert();
        m_pFrame->Transform(&inverse, nullptr);
        m_pFrame->NotifyChanged();
        return bResult;
    }
    if (!m_pFrame || !m_pAnimation)
        return 0;
    const int bResult = CTransaction::Undo(pContext);
    if (m_bCreatedActor)
        m_pAnimation->ClearKeys();
    else
        m_pAnimation->SetOrientation(m_before);
    m_pFrame->NotifyChanged();
    return bResult;
}

void CTransformActorFrameTransaction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(0);
    } else {
        LONG nUnused;
        ar >> nUnused;
    }
}

// ---------------------------------------------------------------------------------------------
// The selection

CTransformActorTransaction::CTransformActorTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument,
                                                       const CMatrix* pMatrix, const WTime& time, LONG nType)
    : CTransformTransaction(pFrames, pDocument, pMatrix, nType), m_time(time), m_nType(nType)
{
}

CTransformActorTransaction::~CTransformActorTransaction()
{
    for (int i = 0; i < m_frames.GetCount(); ++i)
        delete m_frames.GetTransactionAt(i);
}

void CTransformActorTransaction::notifyAndSyncParent()
{
    CFrameSelection* pTarget = GetTarget();
    pTarget->NotifyChanged();
    CFrame* pFirst = pTarget->GetFirstChild();
    CGroupFrame* pParent = pFirst ? pFirst->GetParent() : nullptr;
    if (pParent && pParent->GetOwnSelection())
        pParent->GetOwnSelection()->CopyFrom(*pTarget);
}

int CTransformActorTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget)
        return 0;
    const int bResult = CTransaction::Do(pContext);
    pTarget->NotifyChanged();
    if (m_frames.GetCount() == 0) {
        for (int i = 0; i < pTarget->GetChildCount(); ++i) {
            CFrame* pMember = pTarget->GetChildAt(i);
            if (!pMember)
                continue;
            auto* pFrameTransaction = new CTransformActorFrameTransaction(
                m_matrix, m_time, pMember, static_cast<CShowDoc*>(pMember->GetDocument()));
            pFrameTransaction->Do(pContext);
            m_frames.Append(pFrameTransaction);
        }
    } else {
        for (int i = 0; i < m_frames.GetCount(); ++i)
            m_frames.GetTransactionAt(i)->Do(nullptr);
    }
    notifyAndSyncParent();
    return bResult;
}

int CTransformActorTransaction::Undo(CObject* pContext)
{
    if (!GetTarget() || !GetDocument())
        return 0;
    const int bResult = CTransaction::Undo(pContext);
    GetTarget()->NotifyChanged();
    for (int i = 0; i < m_frames.GetCount(); ++i)
        m_frames.GetTransactionAt(i)->Undo(nullptr);
    notifyAndSyncParent();
    return bResult;
}

CTransaction* CTransformActorTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    return new CTransformActorTransaction(pSelection, GetDocument(), &m_matrix, m_time, m_nType);
}

// ---------------------------------------------------------------------------------------------
// One key

CKeyTimeTransaction::CKeyTimeTransaction(const WTime& keyTime, CFrame* pFrame, int nTrack, CShowDoc* pDocument)
    : CTransaction(pDocument), m_pFrame(pFrame), m_keyTime(keyTime), m_nTrack(nTrack)
{
}

int CKeyTimeTransaction::Do(CObject* pContext)
{
    WAnimObject* pAnimation = m_pFrame ? m_pFrame->GetAnimObject() : nullptr;
    if (!pAnimation)
        return 0;
    const int bResult = CTransaction::Do(pContext);
    m_bRemoved = pAnimation->RemoveKey(m_keyTime, m_nTrack, &m_saved);
    m_pFrame->NotifyChanged();
    return m_bRemoved ? bResult : 0;
}

int CKeyTimeTransaction::Undo(CObject* pContext)
{
    WAnimObject* pAnimation = m_pFrame ? m_pFrame->GetAnimObject() : nullptr;
    if (!pAnimation)
        return 0;
    const int bResult = CTransaction::Undo(pContext);
    // Only a key that Do removed comes back.
    if (m_bRemoved)
        pAnimation->RestoreKey(m_keyTime, m_nTrack, m_saved);
    m_bRemoved = 0;
    m_pFrame->NotifyChanged();
    return bResult;
}

void CKeyTimeTransaction::Serialize(CArchive& /*ar*/)
{
}

// ---------------------------------------------------------------------------------------------
// The whole orientation

COrientationTransaction::COrientationTransaction(CFrame* pFrame, const WOrientation& orientation,
                                                 CShowDoc* pDocument)
    : CTransaction(pDocument), m_pFrame(pFrame), m_new(orientation)
{
    m_pAnimation = pFrame ? pFrame->GetAnimObject() : nullptr;
    if (m_pAnimation) {
        m_pAnimation->GetOrientation(&m_old);
    } else if (pFrame) {
        // Held by the transaction until the frame takes it.
        m_pAnimation = new WAnimActor(pFrame);
        m_pAnimation->SetOrientation(m_new);
        m_bCreatedActor = 1;
    }
}

COrientationTransaction::~COrientationTransaction()
{
    // The transaction's own reference to an actor it made; the frame holds its own while the
    // change is done.
    if (m_bCreatedActor && m_pAnimation)
        m_pAnimation->Release();
}

int COrientationTransaction::Do(CObject* pContext)
{
    if (!m_pFrame || !m_pAnimation)
        return 0;
    const int bResult = CTransaction::Do(pContext);
    m_pFrame->NotifyChanged();
    if (m_bCreatedActor) {
        // Taking the actor away on undo unhooked it from the frame and its times.
        m_pAnimation->SetFrame(m_pFrame);
        m_pFrame->SetAnimObject(m_pAnimation, 1);
    } else {
        m_pAnimation->SetOrientation(m_new);
    }
    m_pFrame->NotifyChanged();
    return bResult;
}

int COrientationTransaction::Undo(CObject* pContext)
{
    if (!m_pFrame || !m_pAnimation)
        return 0;
    const int bResult = CTransaction::Undo(pContext);
    m_pFrame->NotifyChanged();
    if (m_bCreatedActor)
        m_pFrame->SetAnimObject(nullptr, 1);
    else
        m_pAnimation->SetOrientation(m_old);
    m_pFrame->NotifyChanged();
    return bResult;
}

void COrientationTransaction::Serialize(CArchive& /*ar*/)
{
}

int RemoveSelectedPathKeys(CFrame* pFrame, CShowDoc* pDocument, CObject* pContext,
                           CTransactionList& list)
{
    WAnimObject* pAnimation = pFrame ? pFrame->GetAnimObject() : nullptr;
    if (!pAnimation)
        return 0;
    auto firstSelected = [pAnimation]() -> LONG {
        const LONG n = pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset);
        for (LONG i = 0; i < n; ++i)
            if (pAnimation->IsKeySelected(i))
                return i;
        return -1;
    };
    int nRemoved = 0;
    for (LONG nIndex = firstSelected(); nIndex >= 0; nIndex = firstSelected()) {
        const WTime* pKey = pAnimation->Orientation().GetKeyTime(nIndex, WOrientation::TrackOffset);
        if (!pKey)
            break;
        const WTime keyTime = *pKey;
        const bool bScale = pAnimation->Orientation().FindKey(keyTime, WOrientation::TrackScale) >= 0;
        auto* pOffset = new CKeyTimeTransaction(keyTime, pFrame, WOrientation::TrackOffset, pDocument);
        if (!pOffset->Do(pContext)) {
            delete pOffset;
            break; // the key could not go: no endless loop over it
        }
        list.Append(pOffset);
        ++nRemoved;
        if (!bScale)
            continue;
        auto* pScale = new CKeyTimeTransaction(keyTime, pFrame, WOrientation::TrackScale, pDocument);
        if (pScale->Do(pContext))
            list.Append(pScale);
        else
            delete pScale;
    }
    return nRemoved;
}
