// CMiniFrameWnd: a small floating frame (a tool window with a small caption) owned by another
// window, for palettes and property windows. With MFS_SYNCACTIVE its caption looks active
// while its owner is the active window.
#pragma once

#include "platform/framework/frame.h"

#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd() = default;

    BOOL Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd = nullptr,
                UINT nID = 0);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd = nullptr, UINT nID = 0);

protected:
    BOOL OnNcActivate(BOOL bActive);
    LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);

    // The MFS_ styles given to Create.
    DWORD m_nMiniStyle = 0;

    DECLARE_MESSAGE_MAP()
};
