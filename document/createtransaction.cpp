#include "document/createtransaction.h"

#include "document/backgroundpageframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/drawobject.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CCreateTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CCreateDrawFrameTransaction, CCreateTransaction, 1)
IMPLEMENT_SERIAL(CCreateSlideTransaction, CCreateTransaction, 1)
IMPLEMENT_SERIAL(CCreateBackgroundTransaction, CCreateTransaction, 1)
IMPLEMENT_SERIAL(CCreatePageTransaction, CCreateTransaction, 1)

namespace {

enum : UINT { kStrNewSlideName = 207, kStrNewObjectName = 209 };

// The document's slide page format, or null without a document.
CPageFormat* slideFormatOf(const CShowDoc* pDocument)
{
    return pDocument ? pDocument->GetSlideFormat() : nullptr;
}

} // namespace

CCreateTransaction::CCreateTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                                       const CFrameSelection* pSelection, CShowDoc* pDocument,
                                       int bCreateOnFirstDo)
    : CTransaction(pSelection, pDocument), m_pParent(pParent), m_pReference(pReference),
      m_nCount(nCount), m_bCreateOnFirstDo(bCreateOnFirstDo)
{
    EnsureTarget();
}

CCreateTransaction::~CCreateTransaction()
{
    delete m_pInserter;
}

void CCreateTransaction::CreateFrames()
{
    CFrameSelection* pTarget = EnsureTarget();
    for (LONG i = 0; i < m_nCount; ++i) {
        CFrame* pFrame = CreateFrame();
        if (!pFrame)
            break;
        m_pLastCreated = pFrame;
        pTarget->Select(pFrame, 1, 0, 1);
        // The target keeps the frame from here on.
        pFrame->Release();
    }
}

CFrame* CCreateTransaction::AttachToHistory(CFrame* pFrame) const
{
    if (GetDocument())
        pFrame->SetTransactionList(GetDocument()->GetTransactionList());
    return pFrame;
}

void CCreateTransaction::BuildInserter(int bNotify)
{
    CFrame* pBefore =
        m_pReference ? m_pParent->GetNextChild(m_pReference) : m_pParent->GetFirstChild();
    m_pInserter =
        new CInsertTransaction(EnsureTarget(), m_pParent, pBefore, 0, GetDocument(), bNotify, 1);
}

int CCreateTransaction::Do(CObject* pContext)
{
    if (!IsDoneOnce() && m_bCreateOnFirstDo)
        CreateFrames();
    if (!m_pInserter && m_pParent)
        BuildInserter(0);
    int bResult = CTransaction::Do(pContext);
    if (m_pInserter)
        bResult = m_pInserter->Do(pContext) && bResult;
    return bResult;
}

int CCreateTransaction::Undo(CObject* pContext)
{
    if (!m_pInserter && m_pParent)
        BuildInserter(1);
    int bResult = CTransaction::Undo(pContext);
    if (m_pInserter)
        bResult = m_pInserter->Undo(pContext) && bResult;
    return bResult;
}

CTransaction* CCreateTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    return new CCreateTransaction(m_nCount, m_pParent, m_pReference, pSelection, GetDocument(),
                                  1);
}

// ---------------------------------------------------------------------------------------------
// CCreateDrawFrameTransaction

CCreateDrawFrameTransaction::CCreateDrawFrameTransaction(CGroupFrame* pParent,
                                                         CFrame* pReference,
                                                         CDrawObject* pContent,
                                                         const WorldRect* pRect,
                                                         CShowDoc* pDocument)
    : CCreateTransaction(1, pParent, pReference, nullptr, pDocument, 1), m_pContent(pContent)
{
    SetNameId(kStrNewObjectName);
    if (pRect)
        m_rect = *pRect;
}

CCreateDrawFrameTransaction::CCreateDrawFrameTransaction(CGroupFrame* pParent,
                                                         CFrame* pReference,
                                                         CDrawObject* pContent,
                                                         const POINT* pPosition,
                                                         CShowDoc* pDocument)
    : CCreateTransaction(1, pParent, pReference, nullptr, pDocument, 1), m_pContent(pContent),
      m_pPosition(pPosition), m_bUseRect(0)
{
    SetNameId(kStrNewObjectName);
}

CCreateDrawFrameTransaction::~CCreateDrawFrameTransaction()
{
    if (m_pContent)
        m_pContent->Release();
}

CFrame* CCreateDrawFrameTransaction::CreateFrame()
{
    if (!m_pContent)
        return nullptr;
    auto* pFrame = new CDrawObjectFrame(m_pContent);
    m_pContent = nullptr;
    AttachToHistory(pFrame);
    if (m_bUseRect) {
        pFrame->MoveToAtTime(POINT{m_rect.left, m_rect.top}, nullptr);
        pFrame->SetRectAtTime(&m_rect, nullptr);
    } else if (m_pPosition) {
        pFrame->MoveToAtTime(*m_pPosition, nullptr);
    }
    return pFrame;
}

// ---------------------------------------------------------------------------------------------
// Pages

CCreateSlideTransaction::CCreateSlideTransaction()
{
    SetNameId(kStrNewSlideName);
}

CCreateSlideTransaction::CCreateSlideTransaction(int nCount, CGroupFrame* pParent,
                                                 CFrame* pReference, CShowDoc* pDocument,
                                                 int bWithDefaults)
    : CCreateTransaction(nCount, pParent, pReference, nullptr, pDocument, 1),
      m_bWithDefaults(bWithDefaults)
{
    SetNameId(kStrNewSlideName);
}

CFrame* CCreateSlideTransaction::CreateFrame()
{
    auto* pSlide = new CSlideFrame;
    AttachToHistory(pSlide);
    CShowDoc* pDocument = GetDocument();
    pSlide->SetPageFormat(slideFormatOf(pDocument));
    if (m_bWithDefaults && pDocument) {
        pSlide->ChangeLayout(pDocument->GetDefaultSlideLayout(), 1);
        pSlide->SetBackground(pDocument->GetDefaultSlideBackground());
    }
    return pSlide;
}

CFrame* CCreateBackgroundTransaction::CreateFrame()
{
    auto* pBackground = new CBackgroundPageFrame;
    AttachToHistory(pBackground);
    pBackground->SetPageFormat(slideFormatOf(GetDocument()));
    return pBackground;
}

CFrame* CCreatePageTransaction::CreateFrame()
{
    return AttachToHistory(new CPageFrame);
}
