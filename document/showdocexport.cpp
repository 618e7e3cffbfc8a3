// Saving in the formats of the save dialog: a presentation, or a run-time show, alone or with
// a copy of the run-time player beside it.
#include "document/showdoc.h"

#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showshell.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

constexpr char kExportFailed[] = "could not create the demo file";

// The first Save As name of a document without a path: its title up to the first character
// that cannot stand in a file name, at most eight characters.
CString nameFromTitle(const CString& title)
{
    CString name = title.Left(8);
    const int nBad = name.FindOneOf(" #%;/\\");
    return nBad >= 0 ? name.Left(nBad) : name;
}

} // namespace

BOOL CShowDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (lpszPathName && *lpszPathName)
        return COleDocument::DoSave(lpszPathName, bReplace);
    CString name = GetPathName();
    if (name.IsEmpty() && bReplace)
        name = nameFromTitle(GetTitle());
    CShowShell* pShell = ShowShell();
    const int nFormat = pShell ? pShell->PromptFileName(name, FALSE, 1) : 0;
    if (nFormat == 0)
        return FALSE;
    return SaveInFormat(name, nFormat, bReplace);
}

BOOL CShowDoc::SaveInFormat(const CString& chosenPath, int nFormat, BOOL bReplace)
{
    CString path = chosenPath;
    CShowShell* pShell = ShowShell();
    if (nFormat == FormatRunTimeWithPlayer) {
        // The player ships with the shell: without one there is nothing to copy.
        if (!pShell || !pShell->WriteRunTimePlayer(chosenPath, path)) {
            AfxMessageBox(kExportFailed, MB_OK, 0);
            return FALSE;
        }
        nFormat = FormatRunTimeShow;
    }
    if (nFormat == FormatRunTimeShow)
        m_nKind = KindRunTimeShow;
    const BOOL bReplaceName = nFormat == FormatPresentation && bReplace;
    if (m_nKind == KindRunTimeShow) {
        if (!pShell || !pShell->EditRunTimeOptions(m_pPreferences, AfxGetMainWnd())) {
            m_nKind = KindPresentation;
            return FALSE;
        }
    }
    BOOL bSaved = FALSE;
    {
        CWaitCursor wait;
        // A copy leaves the document on its own file, name and modified state.
        m_bRemember = bReplaceName;
        bSaved = OnSaveDocument(path);
        m_bRemember = TRUE;
    }
    m_nKind = KindPresentation;
    // A failed save leaves no partial file: the framework writes beside the target and
    // replaces it only when complete, so a file that was there stays as it was.
    if (!bSaved)
        return FALSE;
    if (bReplaceName)
        SetPathName(path);
    return TRUE;
}

void CShowDoc::PrepareRunTimeShow()
{
    CGroupFrame* pSlides = GetSlideGroup();
    if (!pSlides)
        return;
    const int nWidth = GetSystemMetrics(SM_CXSCREEN);
    const int nHeight = GetSystemMetrics(SM_CYSCREEN);
    {
        CRenderContext context;
        HDC hdc = context.CreateCompatible(nullptr) ? context.GetDC() : nullptr;
        HBITMAP hBitmap = nullptr;
        if (hdc) {
            HDC hScreen = GetDC(nullptr);
            hBitmap = CreateCompatibleBitmap(hScreen, nWidth, nHeight);
            ReleaseDC(nullptr, hScreen);
        }
        if (hBitmap) {
            const HGDIOBJ hOld = SelectObject(hdc, hBitmap);
            PatBlt(hdc, 0, 0, nWidth, nHeight, WHITENESS);
            // World units (254000 an inch) at the screen's resolution, the slide's top-left
            // corner at the picture's.
            const SIZE page = m_pSlideFormat ? SIZE{m_pSlideFormat->GetPageWidth(), m_pSlideFormat->GetPageHeight()}
                                             : SIZE{0, 0};
            context.SetMapMode(MM_ANISOTROPIC);
            context.SetViewportExt(GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY));
            context.SetWindowExt(254000, -254000);
            context.SetWindowOrg(-page.cx / 2, page.cy / 2);
            CDrawEnv env(&context);
            // The show's quality, with metafile pictures. The frames build their pictures here
            // (the environment starts without that option).
            env.m_nFlags &= ~DWORD{0x4 | 0x40};
            env.m_nFlags |= CDrawEnv::ShowMode | CDrawEnv::MetafileSnapshots | CDrawEnv::BuildSnapshots;
            for (int i = 0; i < pSlides->GetChildCount(); ++i)
                if (CFrame* pSlide = pSlides->GetChildAt(i))
                    pSlide->OnAnimEvent(CFrame::AnimEventStart, &env);
            SelectObject(hdc, hOld);
            DeleteObject(hBitmap);
        }
    }
    for (int nEvent : {int{CFrame::AnimEventStop}, int{CFrame::AnimEventContentChanged}})
        for (int i = 0; i < pSlides->GetChildCount(); ++i)
            if (CFrame* pSlide = pSlides->GetChildAt(i))
                pSlide->OnAnimEvent(nEvent, nullptr);
}
