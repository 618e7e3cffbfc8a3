// The key translator: looks at every key-down before the framework translates accelerators,
// collects sequences of up to four keys with the modifiers held at the first one, shows them
// on the status bar and sends the command of a complete shortcut to the main window.
#pragma once

#include "bars/keyrecord.h"
#include "platform/framework/wnd.h"

class WKeyboardManager;

class WKeyTranslator : public CWnd {
public:
    WKeyTranslator() = default;

    // Stores a non-null manager and returns 1; null is not stored (0).
    int SetKeyboardManager(WKeyboardManager* manager);
    // While the application is active in place inside another one, keystrokes of shortcuts
    // marked as menu-text shortcuts are left to the container.
    void SetInPlaceActive(BOOL active) { m_inPlaceActive = active; }
    // 1 when the key-down was consumed (part of a shortcut sequence); 0 lets it go on.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int GetKeyCount() const { return m_count; }

protected:
    // The Ctrl, Shift and Alt states at the first key of a sequence.
    virtual void ReadModifiers(bool& ctrl, bool& shift, bool& alt) const;
    // Messages to the main window: the command of a shortcut and the status-bar texts.
    virtual void SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

private:
    BOOL translateKey(UINT virtualKey);
    KeyRecord typedRecord() const;
    void restoreIdleMessage();
    void reset();

    bool m_ctrl = false;
    bool m_alt = false;
    bool m_shift = false;
    uint16_t m_keys[kKeyRecordKeys] = {};
    size_t m_foundIndex = 0;
    int m_count = 0;
    BOOL m_inPlaceActive = FALSE;
    WKeyboardManager* m_manager = nullptr;
};
