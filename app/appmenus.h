// The program's menus that a menu configuration or a shortcut change rebuilds.
#pragma once

#include "bars/menuconfig.h"

class CMainFrame;
class CShowApp;

// The document template's shared and in-place menus and the frame's default menu (null
// handles for what does not exist).
MenuConfigMenus AppMenus(const CShowApp* app, const CMainFrame* frame);
