#include "bars/rollups/wrollup.h"

#include "bars/rollups/rollupids.h"
#include "bars/rollups/wgroup.h"
#include "bars/rollups/wgroup_internal.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"

#include <cstring>
#include <strings.h>

IMPLEMENT_SERIAL(WRollup, WDialog, 1)

BEGIN_MESSAGE_MAP(WRollup, WDialog)
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_HELP, OnHelpMessage)
    ON_MESSAGE(WM_ROLLUP_HOLDOPEN, OnHoldOpen)
    ON_MESSAGE(WM_ROLLUP_RELEASEHOLD, OnReleaseHold)
    ON_COMMAND(ID_ROLLUP_CLOSE, OnClose53255)
END_MESSAGE_MAP()

namespace {

constexpr int kTitleLimit = 254;

LONG loadSignedWord(CArchive& ar)
{
    return static_cast<int16_t>(RollupLoadWord(ar));
}

void storeSignedWord(CArchive& ar, LONG value)
{
    ar << static_cast<WORD>(static_cast<int16_t>(value));
}

} // namespace

int RollupLoadWord(CArchive& ar)
{
    WORD w = 0;
    ar >> w;
    return w;
}

void RollupLoadRect(CArchive& ar, RECT& rect)
{
    rect.left = loadSignedWord(ar);
    rect.top = loadSignedWord(ar);
    rect.right = loadSignedWord(ar);
    rect.bottom = loadSignedWord(ar);
}

void RollupStoreRect(CArchive& ar, const RECT& rect)
{
    for (LONG value : {rect.left, rect.top, rect.right, rect.bottom})
        storeSignedWord(ar, value);
}

int RollupSplitPersistentCaption(CString& title)
{
    int newline = title.Find('\n');
    if (newline < 0)
        return 0;
    CString marker = ResLoadString(IDS_ROLLUP_PERSISTENT);
    if (marker.IsEmpty())
        return -1;
    if (title.Mid(newline + 1) != marker)
        return 0;
    title = title.Left(newline);
    return 1;
}

WRollup::WRollup() = default;

WRollup::WRollup(CWnd* parent, int rollupId, int templateId, int commandId, UINT helpId, int userValue,
                 int resizable, int keepFocus)
    : WDialog(static_cast<UINT>(templateId), parent), m_rollupId(rollupId), m_commandId(commandId),
      m_userValue(userValue), m_resizable(resizable), m_keepFocus(keepFocus)
{
    m_nIDHelp = helpId;
}

WRollup::~WRollup()
{
    if (HasWindow())
        DestroyWindow();
}

void WRollup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (HasWindow())
            GetWindowRect(&m_savedRect);
        ar << static_cast<WORD>(m_rollupId) << static_cast<WORD>(m_templateId) << static_cast<WORD>(m_commandId)
           << static_cast<WORD>(m_open) << static_cast<WORD>(m_userValue) << static_cast<WORD>(m_resizable)
           << static_cast<WORD>(m_keepFocus) << static_cast<WORD>(m_nIDHelp) << static_cast<WORD>(m_keepFocus)
           << static_cast<WORD>(m_persistence) << static_cast<WORD>(m_destroyOnClose);
        RollupStoreRect(ar, m_reservedRect);
        // Only a resizable roll-up keeps its size.
        RECT saved = m_savedRect;
        if (!m_resizable) {
            saved.right = saved.left;
            saved.bottom = saved.top;
        }
        RollupStoreRect(ar, saved);
        return;
    }
    m_rollupId = RollupLoadWord(ar);
    m_templateId = static_cast<UINT>(RollupLoadWord(ar));
    m_lpszTemplateName = MAKEINTRESOURCE(m_templateId);
    m_commandId = RollupLoadWord(ar);
    RollupLoadWord(ar); // open: a loaded roll-up has no window
    m_open = 0;
    m_userValue = RollupLoadWord(ar);
    m_resizable = RollupLoadWord(ar);
    RollupLoadWord(ar); // keepFocus, stored twice: the second one counts
    m_nIDHelp = static_cast<UINT>(RollupLoadWord(ar));
    m_keepFocus = RollupLoadWord(ar);
    m_persistence = RollupLoadWord(ar);
    m_destroyOnClose = RollupLoadWord(ar);
    RollupLoadRect(ar, m_reservedRect);
    RollupLoadRect(ar, m_savedRect);
}

BOOL WRollup::CreateRollupWindow(UINT templateId, CWnd* parent)
{
    if (parent == nullptr)
        parent = AfxGetMainWnd();
    return Create(templateId, parent);
}

int WRollup::OnGroupSysCommand(UINT command, LPARAM param)
{
    if (!HasWindow())
        return 0;
    int32_t pair[2] = {static_cast<int32_t>(param), 0};
    SendMessage(WM_ROLLUP_GROUPSYSCOMMAND, command, reinterpret_cast<LPARAM>(pair));
    return pair[1];
}

void WRollup::AdjustGroupMenu(CMenu*) {}

void WRollup::ReturnFocus()
{
    if (m_keepFocus != 0 || m_pGroup == nullptr || m_pGroup->m_pFrame == nullptr)
        return;
    HWND frame = m_pGroup->m_pFrame->GetSafeHwnd();
    if (frame != nullptr && ::IsWindow(frame))
        ::SetFocus(frame);
}

int WRollup::IsHoldingGroupOpen() const
{
    return isGroupPinned() ? 0 : m_holdOpen;
}

void WRollup::EnsureTitle()
{
    if (!m_title.IsEmpty())
        return;
    LoadTitleFromTemplate();
    CString title = m_title;
    if (RollupSplitPersistentCaption(title) >= 0)
        m_title = title;
}

CObject* WRollup::GetContextObject() const
{
    return m_contexts.GetSize() > 1 ? m_contexts.GetAt(1) : nullptr;
}

void WRollup::SetContextObject(CObject* object)
{
    if (m_contexts.GetSize() < 2)
        m_contexts.SetSize(2);
    m_contexts.SetAt(1, object);
}

BOOL WRollup::isGroupPinned() const
{
    return m_pGroup != nullptr && m_pGroup->m_pinned != 0;
}

BOOL WRollup::onNcCreate(CREATESTRUCT* cs)
{
    ModifyStyle(WS_CAPTION, 0, 0);
    ModifyStyleEx(WS_EX_WINDOWEDGE, 0, SWP_FRAMECHANGED);
    CString caption = cs->lpszName != nullptr ? cs->lpszName : "";
    if (!caption.IsEmpty()) {
        int persistent = RollupSplitPersistentCaption(caption);
        if (persistent < 0)
            return FALSE;
        if (persistent > 0) {
            m_persistence = kPersistent;
            m_title = caption.Left(kTitleLimit);
        }
    }
    // The window was sized with the template's caption and frame, which it no longer has.
    RECT window{};
    GetWindowRect(&window);
    int width = window.right - window.left - 6;
    int height = window.bottom - window.top - (::GetSystemMetrics(SM_CYCAPTION) + 6);
    SetWindowPos(nullptr, 0, 0, width > 0 ? width : 0, height > 0 ? height : 0,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

LRESULT WRollup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE && !onNcCreate(reinterpret_cast<CREATESTRUCT*>(lParam)))
        return FALSE;
    LRESULT result = WDialog::WindowProc(message, wParam, lParam);
    // A roll-up that does not keep the focus gives it back as soon as it is up.
    if (message == WM_INITDIALOG && m_keepFocus == 0 && HasWindow())
        PostMessage(WM_LBUTTONUP, 0, 0);
    return result;
}

BOOL WRollup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND child = HasWindow() ? ::GetDlgItem(m_hWnd, static_cast<int>(wParam)) : nullptr;
    if (child != nullptr) {
        char className[32] = {};
        ::GetClassName(child, className, sizeof className);
        // Typing goes on in edit fields, lists and combo boxes; other controls give the focus
        // back.
        if (strcasecmp(className, "Edit") != 0 && strcasecmp(className, "ListBox") != 0 &&
            strcasecmp(className, "ComboBox") != 0)
            ReturnFocus();
    }
    return WDialog::OnCommand(wParam, lParam);
}

void WRollup::OnOK()
{
    if (isGroupPinned()) {
        ReturnFocus();
        return;
    }
    if (m_pGroup != nullptr && m_pGroup->HasWindow())
        m_pGroup->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
}

void WRollup::OnCancel()
{
    ReturnFocus();
}

void WRollup::OnLButtonUp(UINT, CPoint)
{
    if (isGroupPinned())
        ReturnFocus();
    Default();
}

void WRollup::OnSetFocus(CWnd*)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        LONG style = ::GetWindowLong(child, GWL_STYLE);
        if ((style & (WS_VISIBLE | WS_TABSTOP)) == 0)
            continue;
        if (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            ::SendMessage(child, EM_SETSEL, 0, -1);
        ::SetFocus(child);
        return;
    }
}

void WRollup::OnDestroy()
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {};
        ::GetClassName(child, className, sizeof className);
        if (strcasecmp(className, "SysTabControl32") == 0)
            ::EnableWindow(child, FALSE);
    }
    // Also when the group's window takes the roll-up's with it.
    m_open = 0;
    WDialog::OnDestroy();
}

void WRollup::OnClose53255()
{
    if (m_destroyOnClose == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    GetWindowRect(&m_savedRect);
    if (m_pGroup != nullptr && m_pGroup->HasWindow())
        m_pGroup->SetFocus();
    m_open = 0;
    DestroyWindow();
}

LRESULT WRollup::OnHoldOpen(WPARAM, LPARAM)
{
    m_holdOpen = 1;
    return 0;
}

LRESULT WRollup::OnReleaseHold(WPARAM, LPARAM)
{
    m_holdOpen = 0;
    return 0;
}

LRESULT WRollup::OnHelpMessage(WPARAM, LPARAM lParam)
{
    if (m_open == 0)
        return 0;
    CWinApp* app = AfxGetApp();
    return HelpOnWmHelp(AfxGetResourceHandle(), app != nullptr ? app->m_pszHelpFilePath : nullptr, 0,
                        reinterpret_cast<const HELPINFO*>(lParam), m_templateId);
}

void WRollup::OnContextMenu(CWnd*, CPoint point)
{
    if (m_open == 0)
        return;
    CWinApp* app = AfxGetApp();
    HelpOnContextMenu(AfxGetResourceHandle(), app != nullptr ? app->m_pszHelpFilePath : nullptr, m_hWnd,
                      static_cast<DWORD>(MAKELONG(point.x, point.y)), m_templateId);
}
