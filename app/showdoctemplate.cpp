#include "app/showdoctemplate.h"

#include "app/mainframe.h"
#include "app/showwnd.h"

#include "platform/framework/app.h"
#include "platform/window/accel.h"
#include "platform/window/menu.h"

CShowDocTemplate::CShowDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                   CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CShowDocTemplate::~CShowDocTemplate() = default;

int CShowDocTemplate::SetViewClass(CRuntimeClass* pViewClass)
{
    if (pViewClass == nullptr)
        return 0;
    m_pViewClass = pViewClass;
    return 1;
}

void CShowDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // Called from the document's destructor too: the show must not touch the document again.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (CScreenShowWnd* pShow = pFrame->GetShowWnd())
            pShow->ForgetDocument(pDoc);
    CMultiDocTemplate::RemoveDocument(pDoc);
}

void CShowDocTemplate::SetContainerInfo(UINT nIDResource)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    if (m_hMenuInPlace == nullptr)
        m_hMenuInPlace = ::LoadMenu(hInst, MAKEINTRESOURCE(nIDResource));
    if (m_hAccelInPlace == nullptr)
        m_hAccelInPlace = ::LoadAccelerators(hInst, MAKEINTRESOURCE(nIDResource));
}
