#include "bars/keytranslator.h"

#include <cstring>
#include <string>

#include "bars/keyboardmanager.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/window.h"

namespace {

bool sameModifiers(const KeyRecord& a, const KeyRecord& b)
{
    return a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt;
}

}  // namespace

int WKeyTranslator::SetKeyboardManager(WKeyboardManager* manager)
{
    if (!manager)
        return 0;
    m_manager = manager;
    return 1;
}

void WKeyTranslator::ReadModifiers(bool& ctrl, bool& shift, bool& alt) const
{
    ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
}

void WKeyTranslator::SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(message, wParam, lParam);
}

BOOL WKeyTranslator::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) || !m_manager)
        return 0;
    return translateKey(static_cast<UINT>(pMsg->wParam));
}

KeyRecord WKeyTranslator::typedRecord() const
{
    KeyRecord typed;
    typed.ctrl = m_ctrl;
    typed.shift = m_shift;
    typed.alt = m_alt;
    std::memcpy(typed.keys, m_keys, sizeof typed.keys);
    return typed;
}

BOOL WKeyTranslator::translateKey(UINT virtualKey)
{
    const KeyList& list = m_manager->GetKeyList();
    uint16_t key = static_cast<uint16_t>(virtualKey);
    if (m_count == 0) {
        ReadModifiers(m_ctrl, m_shift, m_alt);
        m_keys[0] = key;
        KeyRecord stroke = typedRecord();
        if (m_inPlaceActive) {
            for (const KeyRecord& record : list) {
                if (record.menuTextFlag == 1 && KeyRecordSameKeys(record, stroke)) {
                    reset();
                    return 0;
                }
            }
        }
        if (m_manager->IsReserved(stroke)) {
            reset();
            return 0;
        }
        // Plain keys other than the function keys start a sequence only when listed apart.
        if (!m_ctrl && !m_shift && !m_alt && (key < 0x70 || key > 0x87) &&
            !m_manager->IsInSecondKeySet(KeyCodeOfRecord(stroke))) {
            reset();
            return 0;
        }
        m_count = 1;
    } else if (m_count < kKeyRecordKeys) {
        m_keys[m_count++] = key;
    }

    KeyRecord typed = typedRecord();
    for (size_t i = 0; i < list.size(); ++i) {
        const KeyRecord& record = list[i];
        if (!sameModifiers(record, typed) ||
            std::memcmp(record.keys, typed.keys, sizeof(uint16_t) * static_cast<size_t>(m_count)) != 0)
            continue;
        m_foundIndex = i;
        std::string text;
        m_manager->FormatKeyText(typed, text);
        SendToMainWindow(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        for (size_t j = i; j < list.size(); ++j) {
            if (KeyRecordSameKeys(list[j], typed)) {
                // Idle again before the command runs, so keys typed inside it start afresh.
                UINT command = list[j].commandId;
                reset();
                SendToMainWindow(WM_COMMAND, command, 0);
                restoreIdleMessage();
                break;
            }
        }
        return 1;
    }
    if (m_count > 1) {
        MessageBeep(MB_OK);
        restoreIdleMessage();
    }
    reset();
    return 0;
}

void WKeyTranslator::restoreIdleMessage() { SendToMainWindow(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0); }

void WKeyTranslator::reset()
{
    m_ctrl = m_alt = m_shift = false;
    std::memset(m_keys, 0, sizeof m_keys);
    m_count = 0;
}
