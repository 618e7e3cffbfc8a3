#include "document/slideframe.h"

#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "objects/textobject.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CSlideFrame, CPageFrame, VERSIONABLE_SCHEMA | 1)

namespace {

const WorldRect kPlaceholderRect = {-2, 2, 2, -2};

void replaceText(CTextObject*& rText, CTextObject* pNew)
{
    CTextObject* pOld = rText;
    rText = pNew;
    if (pOld)
        pOld->Release();
}

} // namespace

CSlideFrame::CSlideFrame()
{
    SetSlideDefaults();
}

CSlideFrame::CSlideFrame(const CSlideFrame& other) : CPageFrame(other)
{
    SetSlideDefaults();
    if (other.m_pSpeakerNotesText)
        m_pSpeakerNotesText->Assign(*other.m_pSpeakerNotesText);
    if (other.m_pHandoutNotesText)
        m_pHandoutNotesText->Assign(*other.m_pHandoutNotesText);
}

void CSlideFrame::SetSlideDefaults()
{
    WTime start(0, 0, 0), end(0, 0, 5);
    SetStartTime(&start);
    SetEndTime(&end);
    replaceText(m_pSpeakerNotesText, new CTextObject(kPlaceholderRect));
    replaceText(m_pHandoutNotesText, new CTextObject(kPlaceholderRect));
}

CSlideFrame::~CSlideFrame()
{
    replaceText(m_pSpeakerNotesText, nullptr);
    replaceText(m_pHandoutNotesText, nullptr);
}

WTransactionList* CSlideFrame::SetTransactionList(WTransactionList* pHistory)
{
    if (m_pSpeakerNotesText)
        m_pSpeakerNotesText->SetTransactionList(pHistory);
    if (m_pHandoutNotesText)
        m_pHandoutNotesText->SetTransactionList(pHistory);
    return CPageFrame::SetTransactionList(pHistory);
}

int CSlideFrame::CopySpeakerNotesText(const CTextObject* pText)
{
    if (!pText || !m_pSpeakerNotesText)
        return 0;
    m_pSpeakerNotesText->Assign(*pText);
    return 1;
}

void CSlideFrame::Serialize(CArchive& ar)
{
    // A run-time show has no notes: the slide keeps the texts it was made with.
    if (CShowDoc::IsRunTimeArchive(ar)) {
        CPageFrame::Serialize(ar);
        return;
    }
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pSpeakerNotesText);
        ar << static_cast<const CObject*>(m_pHandoutNotesText);
    } else {
        for (CTextObject** ppText : {&m_pSpeakerNotesText, &m_pHandoutNotesText}) {
            replaceText(*ppText, nullptr);
            CTextObject* pText =
                static_cast<CTextObject*>(ar.ReadHeldObject(RUNTIME_CLASS(CTextObject)));
            AddReference(pText);
            *ppText = pText;
        }
    }
    CPageFrame::Serialize(ar);
}
