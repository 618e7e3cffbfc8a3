// CFindReplaceDialog: the record, the dialog made through FindText or ReplaceText with the
// framework's creation hook, and the look-up of the notifying object.
#include "platform/framework/findreplacedialog.h"

#include "platform/framework/app.h"
#include "platform/framework/framework_internal.h"

#include <cstring>
#include <set>

IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

namespace {

// The live dialogs, so that a record the message names is known to be one of them.
std::set<CFindReplaceDialog*>& liveDialogs()
{
    thread_local std::set<CFindReplaceDialog*> dialogs;
    return dialogs;
}

} // namespace

CFindReplaceDialog::CFindReplaceDialog()
{
    m_fr.lStructSize = sizeof(m_fr);
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = sizeof(m_szFindWhat);
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = sizeof(m_szReplaceWith);
    liveDialogs().insert(this);
}

CFindReplaceDialog::~CFindReplaceDialog() { liveDialogs().erase(this); }

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCSTR lpszFindWhat, LPCSTR lpszReplaceWith, DWORD dwFlags,
                                CWnd* pParentWnd)
{
    m_fr.Flags |= dwFlags;
    CWnd* pOwner = pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd();
    m_fr.hwndOwner = AfxGetSafeHwnd(pOwner);
    m_fr.hInstance = AfxGetResourceHandle();
    if (lpszFindWhat != nullptr)
        std::strncpy(m_szFindWhat, lpszFindWhat, sizeof(m_szFindWhat) - 1);
    if (lpszReplaceWith != nullptr)
        std::strncpy(m_szReplaceWith, lpszReplaceWith, sizeof(m_szReplaceWith) - 1);
    platform::AfxHookWindowCreate(this);
    HWND hWnd = bFindDialogOnly ? ::FindText(&m_fr) : ::ReplaceText(&m_fr);
    platform::AfxUnhookWindowCreate();
    return hWnd != nullptr && hWnd == m_hWnd;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam)
{
    for (CFindReplaceDialog* pDialog : liveDialogs())
        if (reinterpret_cast<LPARAM>(&pDialog->m_fr) == lParam)
            return pDialog;
    return nullptr;
}

void CFindReplaceDialog::OnOK() { Default(); }
void CFindReplaceDialog::OnCancel() { Default(); }

void CFindReplaceDialog::PostNcDestroy() { delete this; }
