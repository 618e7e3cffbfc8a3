// The keyboard manager: the customisable shortcut set (key list), its accelerator files and
// profile entries, the accelerator table built from its single-key shortcuts, and the key
// texts that menus show.
#pragma once

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "bars/keyrecord.h"
#include "platform/system/types.h"

class WCommandRegistry;

class WKeyboardManager {
public:
    static constexpr size_t kMaxAccelEntries = 500;

    explicit WKeyboardManager(WCommandRegistry* registry);
    WKeyboardManager(const WKeyboardManager&) = delete;
    WKeyboardManager& operator=(const WKeyboardManager&) = delete;

    // Called once the main frame exists. 0 (nothing done) when accelResourceId is 0; otherwise
    // fills the reserved keys, reads or writes the profile entries, loads the active file
    // (falling back to the default file, then to the built-in set) and returns 1.
    int Initialise(HACCEL* target, UINT accelResourceId, UINT reservedResourceId, UINT secondSetResourceId);
    // A non-empty name becomes the active file; then the active file is loaded.
    void LoadFile(const char* fileName);
    void RevertToDefault();
    // A non-empty name becomes the active file; writes the key list to it. FALSE on failure
    // (access denied is reported).
    BOOL SaveToFile(const char* fileName);
    void SaveActiveFileName();

    void RebuildAcceleratorTable();
    bool IsReserved(const KeyRecord& record) const;
    bool IsInSecondKeySet(KeyCode code) const { return m_secondKeySet.count(code) != 0; }

    void RebuildCommandMap();
    void ClearCommandMap() { m_commandMap.clear(); }
    // A tab and the key text of the command's first shortcut, or empty; FALSE for command 0
    // (text untouched) and for a command without a shortcut.
    BOOL GetShortcutText(UINT commandId, std::string& text) const;
    // Appends "Ctrl+Shift+Alt+" as set, the first key and ",key" for each further key.
    void FormatKeyText(const KeyRecord& record, std::string& text) const;

    // The shortcuts, header record first. The keyboard page edits it directly.
    KeyList& GetKeyList() { return m_keyList; }
    const KeyList& GetKeyList() const { return m_keyList; }
    // The accelerator entries of the last rebuild (at most 500).
    const std::vector<ACCEL>& GetAccelEntries() const { return m_accelEntries; }

    UINT GetMenuResourceId() const { return m_menuResourceId; }
    // Where the user's key files are kept and looked for: the user's own folder of the layer's
    // files, or the program directory when there is none.
    const std::string& GetProgramDir() const { return m_programDir; }
    const std::string& GetActiveFile() const { return m_activeFile; }
    const std::string& GetDefaultFile() const { return m_defaultFile; }
    std::string GetOpenFileTitle() const;
    std::string GetDefaultFileTitle() const;

    // Builds the built-in set from a menu and accelerator entries: the header, then for every
    // command of every top-level pop-up, in menu order, one record per accelerator naming it
    // whose keystroke is not taken yet. Used when no accelerator file is usable.
    void BuildDefaultRecordsFrom(HMENU menu, const std::vector<ACCEL>& accels);

private:
    void fillReservedKeys(UINT reservedResourceId, UINT secondSetResourceId);
    void writeDefaultProfile();
    void readProfile();
    bool readProfilePath(const char* key, std::string& path) const;
    void writeProfilePath(const char* key, const std::string& path) const;
    void loadActiveFile();
    void loadDefaultFile();
    void createDefaultFile();
    void buildDefaultRecords();
    void releaseRuntimeIds();
    void acquireRuntimeIds();
    void addHeaderRecord();
    // Loads the key list from `path` and checks its header (reporting a bad one).
    bool loadChecked(const std::string& path);

    std::unordered_set<KeyCode> m_secondKeySet;
    KeyList m_keyList;
    std::map<uint16_t, KeyRecord> m_commandMap;
    std::unordered_set<KeyCode> m_reservedKeySet;
    std::vector<ACCEL> m_accelEntries;
    HACCEL* m_target = nullptr;
    bool m_targetEmptied = false;
    WCommandRegistry* m_registry = nullptr;
    UINT m_accelResourceId = 0;
    UINT m_reservedResourceId = 0;
    UINT m_secondSetResourceId = 0;
    UINT m_menuResourceId = 0;
    std::string m_activeFile;
    std::string m_defaultFile;
    std::string m_profileFile;
    std::string m_programDir;
    std::string m_openFile;
};

// The name of a virtual key appended to `text`: letters and digits as themselves, the other
// named keys from the resource library; nothing for a key without a name.
void AppendKeyName(UINT virtualKey, std::string& text);
