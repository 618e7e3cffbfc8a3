#include "document/geomtransactions.h"

#include "animation/wtime.h"
#include "document/document_internal.h"
#include "document/frameselection.h"
#include "platform/framework/archive.h"

#include <cmath>

IMPLEMENT_SERIAL(CTransformTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CFitToTransaction, CTransformTransaction, 1)
IMPLEMENT_SERIAL(CNameTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CTimeCollection, CCollection, 1)
IMPLEMENT_SERIAL(CTimeTransaction, CTransaction, 1)

namespace {

enum : UINT { kStrFitName = 222 };

// The name string of each transform type.
UINT TransformNameId(LONG nType)
{
    static const UINT kNames[] = {203, 200, 221, 220};
    return nType >= 0 && nType < 4 ? kNames[nType] : 0;
}

// The matrix that stretches the rectangle onto the page area of width x height around the
// origin (y up).
void ComputeFitMatrix(const WorldRect& r, LONG nWidth, LONG nHeight, WAffineMatrix& rMatrix)
{
    LONG nHalfWidth = nWidth / 2;
    LONG nHalfHeight = nHeight / 2;
    double sx = r.right != r.left ? (2.0 * nHalfWidth) / (r.right - r.left) : 1.0;
    double sy = r.bottom != r.top ? (-2.0 * nHalfHeight) / (r.bottom - r.top) : 1.0;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    LONG nAnchorX = std::min(r.left, r.right);
    LONG nAnchorY = std::max(r.top, r.bottom);
    rMatrix.SetIdentity();
    rMatrix.ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), nAnchorX, nAnchorY);
    rMatrix.Translate(-nHalfWidth - nAnchorX, nHalfHeight - nAnchorY);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTransformTransaction

CTransformTransaction::CTransformTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument,
                                             const CMatrix* pMatrix, LONG nType)
    : CTransaction(pFrames, pDocument), m_nType(nType)
{
    if (pMatrix)
        m_matrix = *pMatrix;
    if (UINT nNameId = TransformNameId(nType))
        SetNameId(nNameId);
    SetRepeatable();
}

void CTransformTransaction::Apply(const WAffineMatrix& matrix)
{
    CFrameSelection* pTarget = GetTarget();
    pTarget->NotifyChanged();
    // FIXME: the acting view's current time comes with the views; until then frames are
    // transformed without a time.
    pTarget->TransformMembers(&matrix, nullptr);
    pTarget->NotifyChanged();
    CFrame* pFirst = pTarget->GetFirstChild();
    CGroupFrame* pParent = pFirst ? pFirst->GetParent() : nullptr;
    if (pParent && pParent->GetOwnSelection())
        pParent->GetOwnSelection()->CopyFrom(*pTarget);
}

int CTransformTransaction::Do(CObject* pContext)
{
    if (!GetTarget())
        return 0;
    // A singular matrix collapses the frames and no inverse could bring them back.
    WAffineMatrix inverse(m_matrix.GetMatrix());
    if (!inverse.Invert())
        return 0;
    int bResult = CTransaction::Do(pContext);
    Apply(m_matrix.GetMatrix());
    return bResult;
}

int CTransformTransaction::Undo(CObject* pContext)
{
    if (!GetTarget() || !GetDocument())
        return 0;
    int bResult = CTransaction::Undo(pContext);
    WAffineMatrix inverse(m_matrix.GetMatrix());
    if (inverse.Invert())
        Apply(inverse);
    return bResult;
}

CTransaction* CTransformTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    return new CTransformTransaction(pSelection, GetDocument(), &m_matrix, m_nType);
}

void CTransformTransaction::Serialize(CArchive& ar)
{
    CTransaction::Serialize(ar);
    m_matrix.Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// CFitToTransaction

CFitToTransaction::CFitToTransaction(const CFrameSelection* pFrames, SIZE size,
                                     CShowDoc* pDocument)
    : CTransformTransaction(pFrames, pDocument, nullptr, TypeScale), m_nWidth(size.cx),
      m_nHeight(size.cy)
{
    SetNameId(kStrFitName);
}

int CFitToTransaction::Do(CObject* pContext)
{
    if (CFrameSelection* pTarget = GetTarget()) {
        WorldRect rect;
        pTarget->GetRectAtTime(&rect, nullptr);
        ComputeFitMatrix(rect, m_nWidth, m_nHeight, m_matrix.GetMatrix());
    } else {
        m_matrix.GetMatrix().SetIdentity();
    }
    return CTransformTransaction::Do(pContext);
}

CTransaction* CFitToTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    return new CFitToTransaction(pSelection, SIZE{m_nWidth, m_nHeight}, GetDocument());
}

// ---------------------------------------------------------------------------------------------
// CNameTransaction

CNameTransaction::CNameTransaction(const CFrameSelection* pFrames, const CString& strNewName,
                                   CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_strNewName(strNewName)
{
}

int CNameTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || m_strNewName.IsEmpty())
        return 0;
    int bResult = CTransaction::Do(pContext);
    m_oldNames.clear();
    for (int i = 0; bResult && i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        CString strOld;
        pMember->GetName(strOld);
        m_oldNames.push_back(strOld);
        pMember->SetName(m_strNewName);
    }
    return bResult;
}

int CNameTransaction::Undo(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || m_strNewName.IsEmpty() || m_oldNames.empty())
        return 0;
    int bResult = CTransaction::Undo(pContext);
    size_t nName = 0;
    for (int i = 0; i < pTarget->GetChildCount() && nName < m_oldNames.size(); ++i) {
        if (CFrame* pMember = pTarget->GetChildAt(i))
            pMember->SetName(m_oldNames[nName++]);
    }
    m_oldNames.clear();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CTimeCollection

CObject* CTimeCollection::ReadElement(CArchive& ar)
{
    return document_internal::ReadNewObject(ar, RUNTIME_CLASS(WTime));
}

// ---------------------------------------------------------------------------------------------
// CTimeTransaction

CTimeTransaction::CTimeTransaction(const CFrameSelection* pFrames, const WTime& newTime,
                                   int bStart, CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_pOldTimes(new CTimeCollection),
      m_pNewTime(new WTime(newTime)), m_bStart(bStart)
{
}

CTimeTransaction::~CTimeTransaction()
{
    DeleteSavedTimes();
    delete m_pOldTimes;
    delete m_pNewTime;
}

void CTimeTransaction::DeleteSavedTimes()
{
    if (m_pOldTimes)
        m_pOldTimes->DeleteAll();
}

int CTimeTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || !m_pNewTime || !m_pOldTimes)
        return 0;
    int bResult = CTransaction::Do(pContext);
    DeleteSavedTimes();
    for (int i = 0; i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        WTime* pSaved = new WTime(m_bStart ? *pMember->GetStartTime() : *pMember->GetEndTime());
        if (m_bStart)
            pMember->SetStartTime(m_pNewTime);
        else
            pMember->SetEndTime(m_pNewTime);
        pMember->NotifyChanged();
        m_pOldTimes->InsertAt(m_pOldTimes->GetCount(), pSaved);
    }
    return bResult;
}

int CTimeTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !m_pOldTimes)
        return bResult;
    int nSaved = 0;
    for (int i = 0; i < pTarget->GetChildCount() && nSaved < m_pOldTimes->GetCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        auto* pSaved = static_cast<WTime*>(m_pOldTimes->GetAt(nSaved++));
        if (m_bStart)
            pMember->SetStartTime(pSaved);
        else
            pMember->SetEndTime(pSaved);
    }
    DeleteSavedTimes();
    return bResult;
}
