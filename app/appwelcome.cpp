#include "app/appwelcome.h"

#include "foundation/about.h"
#include "foundation/welcome.h"
#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/view.h"

namespace {

// The welcome screen's window while it is shown.
HWND& welcomeWindow()
{
    static HWND hWnd = nullptr;
    return hWnd;
}

} // namespace

int AppShowWelcome(HWND hOwner, int nCmdShow)
{
    HINSTANCE hResources = AfxGetResourceHandle();
    WelcomeInfo info{};
    info.owner = hOwner;
    info.bitmapModule = hResources;
    info.picture256 = 436;
    info.picture16 = 435;
    info.pictureMono = 437;
    info.reserved = 600;
    info.stringModule = hResources;
    info.pictureCaptionId = 27451;
    info.windowCaptionId = 27453;
    info.titleId = 27454;
    info.subtitleFirstId = 27456;
    info.subtitleCount = 2;
    info.paragraphFirstId = 179;
    info.paragraphCount = 1;
    info.optionalLineId = 0;
    welcomeWindow() = WelcomeShow(&info, nCmdShow);
    return welcomeWindow() != nullptr;
}

void AppCloseWelcome()
{
    if (welcomeWindow() == nullptr)
        return;
    welcomeWindow() = nullptr;
    WelcomeClose();
}

int AppShowAbout(HWND hOwner)
{
    HINSTANCE hResources = AfxGetResourceHandle();
    CString drivePath;
    CFrameWnd* pMainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* pActive = pMainFrame != nullptr ? pMainFrame->GetActiveFrame() : nullptr;
    CView* pView = pActive != nullptr ? pActive->GetActiveView() : nullptr;
    if (pView != nullptr && pView->GetDocument() != nullptr)
        drivePath = pView->GetDocument()->GetPathName();
    AboutBoxInfo info{};
    info.owner = hOwner;
    info.iconModule = hResources;
    info.iconId = 2;
    info.stringModule = hResources;
    info.lineId = 27451;
    info.captionArgumentId = 27452;
    info.firstLineId = 27453;
    info.secondLineId = 27454;
    info.secondLineOverrideId = 27455;
    info.blockAFirstId = 27456;
    info.blockACount = 2;
    info.blockBFirstId = 0;
    info.blockBCount = 0;
    info.extraText = "";
    info.drivePath = drivePath;
    info.callback = nullptr;
    info.unused = 0;
    info.notice = 0;
    return AboutShow(&info);
}
