// The shortcut-key edit of the keyboard page.
#include "bars/customize/shortcutedit.h"

#include "bars/customize/keyassign.h"

#include "bars/keyboardmanager.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"

#include <cstring>
#include <string>

namespace {

// The relabelled controls of the page and the labels they carry while the edit has the focus.
constexpr UINT kRelabelIds[WShortcutEdit::kRelabelled] = {2015, 2016, 2017, 2018, 2019, 2011, 2082, 2014, 2013};
constexpr UINT kRelabelStrings[WShortcutEdit::kRelabelled] = {21809, 21808, 21822, 21823, 21824,
                                                               21825, 21826, 21828, 21827};

// F24, the last function key.
constexpr UINT kLastFunctionKey = 0x87;

bool IsModifier(UINT vk)
{
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

} // namespace

BEGIN_MESSAGE_MAP(WShortcutEdit, CEdit)
    ON_MESSAGE(WM_KEYDOWN, OnKeyMessage)
    ON_MESSAGE(WM_SYSKEYDOWN, OnKeyMessage)
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_MESSAGE(WM_SYSCHAR, OnChar)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_HELP, OnHelp)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void WShortcutEdit::GetShortcut(KeyRecord& record) const
{
    record.ctrl = m_ctrl ? 1 : 0;
    record.shift = m_shift ? 1 : 0;
    record.alt = m_alt ? 1 : 0;
    for (int i = 0; i < kKeyRecordKeys; ++i)
        record.keys[i] = static_cast<uint16_t>(m_keys[i]);
}

void WShortcutEdit::Clear()
{
    m_ctrl = m_shift = m_alt = FALSE;
    for (UINT& key : m_keys)
        key = 0;
    m_full = FALSE;
    m_text.Empty();
    if (m_hWnd != nullptr)
        SetWindowText("");
    PageText(IDC_HINT, "");
    SetBeep(FALSE);
}

void WShortcutEdit::OnKeyDown(UINT vk)
{
    if (m_hWnd != nullptr)
        GetWindowText(m_text);
    if (m_full)
        Beep();
    if (vk > VK_SCROLL) {
        Beep();
        return;
    }
    if (IsModifier(vk)) {
        BOOL& flag = vk == VK_SHIFT ? m_shift : vk == VK_CONTROL ? m_ctrl : m_alt;
        if (!flag && !m_full)
            flag = TRUE;
    }
    if (vk == VK_BACK && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_SHIFT) & 0x8000) == 0 &&
        (::GetKeyState(VK_MENU) & 0x8000) == 0) {
        Clear();
        return;
    }
    RecordKey(vk);
    if (m_keys[0] != 0 && !CheckKey(vk))
        return;
    ShowText();
}

void WShortcutEdit::RecordKey(UINT vk)
{
    if (IsModifier(vk))
        return;
    for (int i = 0; i < kKeyRecordKeys; ++i) {
        if (m_keys[i] == 0) {
            m_keys[i] = vk;
            if (i == kKeyRecordKeys - 1)
                m_full = TRUE;
            ShowConflictHint();
            return;
        }
    }
    Beep();
    ShowConflictHint();
}

BOOL WShortcutEdit::CheckKey(UINT vk)
{
    const BOOL anyModifier = m_ctrl || m_shift || m_alt;
    if (vk >= VK_F1 && vk <= kLastFunctionKey && !anyModifier)
        return TRUE;
    const BOOL letterOrDigit = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if (letterOrDigit && m_shift && !m_ctrl && !m_alt) {
        Beep();
        Clear();
        return FALSE;
    }
    if (anyModifier)
        return TRUE;
    if (m_manager != nullptr && m_manager->IsInSecondKeySet(static_cast<KeyCode>(vk & 0xFF)))
        return TRUE;
    Beep();
    Clear();
    return FALSE;
}

void WShortcutEdit::ShowText()
{
    std::string text;
    if (m_ctrl) {
        AppendKeyName(VK_CONTROL, text);
        text += "+";
    }
    if (m_shift) {
        AppendKeyName(VK_SHIFT, text);
        text += "+";
    }
    if (m_alt) {
        AppendKeyName(VK_MENU, text);
        text += "+";
    }
    for (int i = 0; i < kKeyRecordKeys && m_keys[i] != 0; ++i) {
        if (i > 0)
            text += ",";
        AppendKeyName(m_keys[i], text);
    }
    m_text = text.c_str();
    if (m_hWnd != nullptr) {
        SetWindowText(m_text);
        SetSel(m_text.GetLength(), m_text.GetLength());
    }
}

void WShortcutEdit::ShowConflictHint()
{
    PageText(IDC_HINT, "");
    EnablePageItem(IDC_ASSIGN, TRUE);
    if (m_manager == nullptr)
        return;
    KeyRecord typed;
    GetShortcut(typed);
    const int typedCount = KeyRecordKeyCount(typed);
    for (const KeyRecord& record : m_manager->GetKeyList()) {
        if (!KeyRecordSameFlags(record, typed))
            continue;
        const int recordCount = KeyRecordKeyCount(record);
        if (!KeyRecordSameStart(record, typed, typedCount < recordCount ? typedCount : recordCount))
            continue;
        std::string command(record.command, strnlen(record.command, sizeof record.command));
        if (typedCount == recordCount) {
            PageText(IDC_HINT, command.c_str());
        } else if (typedCount < recordCount) {
            PageText(IDC_HINT, ResLoadString(IDS_BEGINS_LONGER));
            EnablePageItem(IDC_ASSIGN, FALSE);
        } else if (recordCount > 0) {
            PageText(IDC_HINT, command.c_str());
        }
    }
}

void WShortcutEdit::SetBeep(BOOL on)
{
    ::SystemParametersInfo(SPI_SETBEEP, on, nullptr, 0);
}

void WShortcutEdit::Beep()
{
    SetBeep(TRUE);
    ::MessageBeep(MB_OK);
    SetBeep(FALSE);
}

void WShortcutEdit::PageText(UINT id, LPCSTR text)
{
    CWnd* parent = m_hWnd != nullptr ? GetParent() : nullptr;
    if (CWnd* item = parent != nullptr ? parent->GetDlgItem(id) : nullptr)
        item->SetWindowText(text);
}

void WShortcutEdit::EnablePageItem(UINT id, BOOL enable)
{
    CWnd* parent = m_hWnd != nullptr ? GetParent() : nullptr;
    if (CWnd* item = parent != nullptr ? parent->GetDlgItem(id) : nullptr)
        item->EnableWindow(enable);
}

LRESULT WShortcutEdit::OnKeyMessage(WPARAM wParam, LPARAM)
{
    OnKeyDown(static_cast<UINT>(wParam));
    return 0;
}

LRESULT WShortcutEdit::OnChar(WPARAM, LPARAM)
{
    return 0;
}

LRESULT WShortcutEdit::OnGetDlgCode(WPARAM, LPARAM)
{
    return Default() | DLGC_WANTALLKEYS;
}

LRESULT WShortcutEdit::OnHelp(WPARAM, LPARAM)
{
    return TRUE;
}

void WShortcutEdit::OnSetFocus(CWnd*)
{
    Default();
    BOOL beep = TRUE;
    ::SystemParametersInfo(SPI_GETBEEP, 0, &beep, 0);
    m_savedBeep = beep;
    SetBeep(FALSE);
    EnablePageItem(IDC_ASSIGN, TRUE);
    EnablePageItem(IDC_REMOVE, FALSE);
    CWnd* parent = GetParent();
    CWnd* hint = parent != nullptr ? parent->GetDlgItem(IDC_HINT) : nullptr;
    CString hintText;
    if (hint != nullptr)
        hint->GetWindowText(hintText);
    if (hintText.IsEmpty())
        Clear();
    for (int i = 0; i < kRelabelled; ++i) {
        CWnd* item = parent != nullptr ? parent->GetDlgItem(kRelabelIds[i]) : nullptr;
        if (item == nullptr)
            continue;
        CString label;
        item->GetWindowText(label);
        m_savedLabels[i] = label.Left(49);
        item->SetWindowText(ResLoadString(kRelabelStrings[i]));
    }
}

void WShortcutEdit::OnKillFocus(CWnd*)
{
    Default();
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        EnablePageItem(IDC_ASSIGN, FALSE);
    CWnd* parent = GetParent();
    for (int i = 0; i < kRelabelled; ++i) {
        if (CWnd* item = parent != nullptr ? parent->GetDlgItem(kRelabelIds[i]) : nullptr)
            item->SetWindowText(m_savedLabels[i]);
    }
    SetBeep(m_savedBeep);
}
