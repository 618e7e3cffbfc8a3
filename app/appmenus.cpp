// The program's menus that a menu configuration or a shortcut change rebuilds.
#include "app/appmenus.h"

#include "app/mainframe.h"
#include "app/showapp.h"
#include "app/showdoctemplate.h"

MenuConfigMenus AppMenus(const CShowApp* app, const CMainFrame* frame)
{
    MenuConfigMenus menus;
    if (app != nullptr && app->GetDocTemplate() != nullptr) {
        menus.documentMenu = app->GetDocTemplate()->m_hMenuShared;
        menus.inPlaceMenu = app->GetDocTemplate()->m_hMenuInPlace;
    }
    if (frame != nullptr) {
        menus.defaultMenu = frame->m_hMenuDefault;
        menus.mdiClient = frame->m_hWndMDIClient;
        menus.mainWindow = frame->m_hWnd;
    }
    return menus;
}
