#include "bars/keyboardmanager.h"

#include <cstring>

#include "bars/aclfile.h"
#include "bars/commandregistry.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

namespace {

const char kAccelSection[] = "ACCELERATORS";
const char kDefaultFileKey[] = "DEFAULT FILE";
const char kActiveFileKey[] = "ACTIVE FILE";
constexpr size_t kMaxPathChars = 99;

// Keystrokes that may not be assigned and that the key translator lets pass.
const KeyCode kReservedKeys[] = {
    0x101B, 0x1073, 0x106D, 0x102C, 0x1020, 0x1009, 0x081B, 0x0873, 0x0070, 0x002C, 0x1409,
    0x0020, 0x001B, 0x0010, 0x1075, 0x0409, 0x0475, 0x041B, 0x0470, 0x0479, 0x0008, 0x0004,
};

struct KeyNameString {
    UINT firstKey;
    UINT lastKey;
    UINT firstString;
};

// Keys named by strings of the resource library; a range maps key i to firstString + i.
const KeyNameString kKeyNames[] = {
    {0x11, 0x11, 21599}, {0x10, 0x10, 21600}, {0x12, 0x12, 21601}, {0x08, 0x08, 21602},
    {0x09, 0x09, 21603}, {0x0D, 0x0D, 21604}, {0x13, 0x13, 21605}, {0x14, 0x14, 21606},
    {0x1B, 0x1B, 21607}, {0x20, 0x20, 21608}, {0x21, 0x21, 21609}, {0x22, 0x22, 21610},
    {0x23, 0x23, 21611}, {0x24, 0x24, 21612}, {0x25, 0x25, 21613}, {0x27, 0x27, 21614},
    {0x26, 0x26, 21615}, {0x28, 0x28, 21616}, {0x2D, 0x2D, 21617}, {0x2E, 0x2E, 21618},
    {0x70, 0x7B, 21619}, {0x7C, 0x87, 21718}, {0x6A, 0x6A, 21730}, {0x6B, 0x6B, 21731},
    {0x6C, 0x6C, 21732}, {0x6D, 0x6D, 21733}, {0x6E, 0x6E, 21734}, {0x6F, 0x6F, 21735},
    {0x60, 0x69, 21736}, {0x0C, 0x0C, 21746}, {0x2C, 0x2C, 21747}, {0x90, 0x90, 21748},
    {0x91, 0x91, 21749},
};

// The menu text up to the first tab without "&"; `flag` tells whether the part after the tab
// holds an upper-case "C".
std::string stripMenuText(const char* text, uint32_t& flag)
{
    std::string out;
    flag = 0;
    const char* p = text;
    for (; *p && *p != '\t'; ++p) {
        if (*p != '&')
            out += *p;
    }
    if (*p == '\t' && std::strchr(p + 1, 'C'))
        flag = 1;
    return out;
}

std::string menuLabel(HMENU menu, int position)
{
    char label[kKeyRecordTextSize] = {};
    GetMenuString(menu, static_cast<UINT>(position), label, sizeof label, MF_BYPOSITION);
    return label;
}

void showKeyMessage(const std::string& text) { MessageBox(nullptr, text.c_str(), nullptr, MB_OK); }

bool fileHasContent(const std::string& path)
{
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    CloseHandle(file);
    return high != 0 || (size != 0 && size != INVALID_FILE_SIZE);
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isAbsolutePath(const std::string& path)
{
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '\\');
}

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::vector<ACCEL> loadAccelEntries(UINT resourceId)
{
    std::vector<ACCEL> entries;
    HACCEL table = LoadAccelerators(ResGetResourceInstance(), MAKEINTRESOURCE(resourceId));
    if (!table)
        return entries;
    int count = CopyAcceleratorTable(table, nullptr, 0);
    if (count > static_cast<int>(WKeyboardManager::kMaxAccelEntries))
        count = static_cast<int>(WKeyboardManager::kMaxAccelEntries);
    if (count > 0) {
        entries.resize(static_cast<size_t>(count));
        entries.resize(static_cast<size_t>(CopyAcceleratorTable(table, entries.data(), count)));
    }
    DestroyAcceleratorTable(table);
    return entries;
}

}  // namespace

void AppendKeyName(UINT virtualKey, std::string& text)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        text += static_cast<char>(virtualKey);
        return;
    }
    for (const KeyNameString& name : kKeyNames) {
        if (virtualKey >= name.firstKey && virtualKey <= name.lastKey) {
            text += ResLoadString(name.firstString + (virtualKey - name.firstKey));
            return;
        }
    }
}

WKeyboardManager::WKeyboardManager(WCommandRegistry* registry) : m_registry(registry)
{
    if (const UiAppInfoRecord* info = UiGetAppInfo()) {
        m_profileFile = info->profileFile;
        // Key files are written as the user saves them: in the user's own folder.
        m_programDir = info->userDir.empty() ? info->programDir : info->userDir;
    }
}

int WKeyboardManager::Initialise(HACCEL* target, UINT accelResourceId, UINT reservedResourceId,
                                 UINT secondSetResourceId)
{
    if (accelResourceId == 0)
        return 0;
    if (const UiAppInfoRecord* info = UiGetAppInfo())
        m_menuResourceId = info->menuResourceId & 0xFFFF;
    m_target = target;
    m_accelResourceId = accelResourceId;
    m_reservedResourceId = reservedResourceId;
    m_secondSetResourceId = secondSetResourceId;
    fillReservedKeys(reservedResourceId, secondSetResourceId);
    if (GetFileAttributes(m_profileFile.c_str()) == INVALID_FILE_ATTRIBUTES)
        writeDefaultProfile();
    readProfile();
    loadActiveFile();
    return 1;
}

void WKeyboardManager::fillReservedKeys(UINT reservedResourceId, UINT secondSetResourceId)
{
    m_reservedKeySet.clear();
    if (reservedResourceId == 0) {
        m_reservedKeySet.insert(std::begin(kReservedKeys), std::end(kReservedKeys));
    } else {
        for (const ACCEL& entry : loadAccelEntries(reservedResourceId))
            m_reservedKeySet.insert(KeyCodeOfAccel(entry));
    }
    m_secondKeySet.clear();
    if (secondSetResourceId != 0) {
        for (const ACCEL& entry : loadAccelEntries(secondSetResourceId))
            m_secondKeySet.insert(KeyCodeOfAccel(entry));
    }
}

void WKeyboardManager::writeProfilePath(const char* key, const std::string& path) const
{
    // Paths below the profile's own folder are kept relative to it.
    std::string folder = folderOf(m_profileFile);
    std::string stored = startsWithNoCase(path, folder) ? path.substr(folder.size()) : path;
    WritePrivateProfileString(kAccelSection, key, stored.c_str(), m_profileFile.c_str());
}

bool WKeyboardManager::readProfilePath(const char* key, std::string& path) const
{
    char buffer[260] = {};
    DWORD length = GetPrivateProfileString(kAccelSection, key, "", buffer, sizeof buffer, m_profileFile.c_str());
    if (length == 0 || length > kMaxPathChars)
        return false;
    std::string value(buffer, length);
    path = isAbsolutePath(value) ? value : folderOf(m_profileFile) + value;
    return path.size() <= kMaxPathChars;
}

void WKeyboardManager::writeDefaultProfile()
{
    // The key files are written as the user changes the keys: the default is the user's own.
    std::string path = UiConfigFilePath("def.acl", UiConfigUse::Write);
    writeProfilePath(kDefaultFileKey, path);
    writeProfilePath(kActiveFileKey, path);
    m_defaultFile = path;
    m_activeFile = path;
}

void WKeyboardManager::readProfile()
{
    if (!readProfilePath(kDefaultFileKey, m_defaultFile))
        writeDefaultProfile();
    if (!readProfilePath(kActiveFileKey, m_activeFile))
        writeDefaultProfile();
}

void WKeyboardManager::SaveActiveFileName() { writeProfilePath(kActiveFileKey, m_activeFile); }

void WKeyboardManager::LoadFile(const char* fileName)
{
    if (fileName && *fileName)
        m_activeFile = fileName;
    loadActiveFile();
}

void WKeyboardManager::RevertToDefault()
{
    m_activeFile = m_defaultFile;
    loadActiveFile();
}

BOOL WKeyboardManager::SaveToFile(const char* fileName)
{
    if (fileName && *fileName)
        m_activeFile = fileName;
    m_openFile = m_activeFile;
    AclResult result = AclWriteFile(m_activeFile.c_str(), m_keyList);
    if (result == kAclAccessDenied)
        showKeyMessage(ResLoadString(kIdsAclAccessDenied));
    return result == kAclOk;
}

bool WKeyboardManager::loadChecked(const std::string& path)
{
    m_openFile = path;
    KeyList loaded;
    const AclResult result = AclReadFile(path.c_str(), loaded);
    if (result == kAclDamaged)
        showKeyMessage(AclFileTitle(path) + ResLoadString(kIdsAclBadMark));
    if (result != kAclOk)
        return false;
    releaseRuntimeIds();
    m_keyList = std::move(loaded);
    acquireRuntimeIds();
    const UiAppInfoRecord* info = UiGetAppInfo();
    UINT failure = AclCheckHeader(m_keyList, info ? info->title.c_str() : "", info ? info->version.c_str() : "");
    if (failure != 0) {
        showKeyMessage(AclFileTitle(path) + ResLoadString(failure));
        releaseRuntimeIds();
        m_keyList.clear();
        return false;
    }
    return true;
}

void WKeyboardManager::loadActiveFile()
{
    if (!loadChecked(m_activeFile)) {
        loadDefaultFile();
        return;
    }
    RebuildAcceleratorTable();
}

void WKeyboardManager::loadDefaultFile()
{
    // The same name has just failed as the active file.
    bool distinct = m_defaultFile != m_activeFile;
    if (!distinct || !loadChecked(m_defaultFile)) {
        createDefaultFile();
        return;
    }
    RebuildAcceleratorTable();
}

void WKeyboardManager::createDefaultFile()
{
    std::string path = m_defaultFile;
    releaseRuntimeIds();
    m_keyList.clear();
    buildDefaultRecords();
    writeDefaultProfile();
    m_openFile = path;
    // A file that is there but could not be used stays as it was, for the user to mend or
    // replace; the built-in set is then used from memory.
    if (!fileHasContent(path) && AclWriteFile(path.c_str(), m_keyList) == kAclDiskFull)
        showKeyMessage(ResLoadString(kIdsAclDiskFull));
    acquireRuntimeIds();
    RebuildAcceleratorTable();
}

void WKeyboardManager::addHeaderRecord()
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    m_keyList.push_back(KeyRecordMakeHeader(info ? info->title.c_str() : "", info ? info->version.c_str() : ""));
}

void WKeyboardManager::buildDefaultRecords()
{
    HMENU menu = LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(m_menuResourceId));
    if (!menu) {
        m_keyList.clear();
        addHeaderRecord();
        return;
    }
    BuildDefaultRecordsFrom(menu, loadAccelEntries(m_accelResourceId));
    DestroyMenu(menu);
}

void WKeyboardManager::BuildDefaultRecordsFrom(HMENU menu, const std::vector<ACCEL>& accels)
{
    std::unordered_set<KeyCode> taken;
    m_keyList.clear();
    addHeaderRecord();
    size_t usable = accels.size() < kMaxAccelEntries ? accels.size() : kMaxAccelEntries;
    int topCount = GetMenuItemCount(menu);
    for (int top = 0; top < topCount; ++top) {
        HMENU popup = GetSubMenu(menu, top);
        if (!popup)
            continue;
        uint32_t unusedFlag = 0;
        std::string category = stripMenuText(menuLabel(menu, top).c_str(), unusedFlag);
        int itemCount = GetMenuItemCount(popup);
        for (int item = 0; item < itemCount; ++item) {
            UINT id = GetMenuItemID(popup, item);
            // Separators (0) and deeper pop-ups (-1) carry no command.
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            KeyRecord record;
            KeyRecordSetText(record.category, category.c_str());
            std::string command = stripMenuText(menuLabel(popup, item).c_str(), record.menuTextFlag);
            KeyRecordSetText(record.command, command.c_str());
            record.commandId = static_cast<uint16_t>(id);
            for (size_t i = 0; i < usable; ++i) {
                if (accels[i].cmd != record.commandId)
                    continue;
                ACCEL entry = AccelNormalise(accels[i]);
                record.keys[0] = entry.key;
                record.ctrl = (entry.fVirt & FCONTROL) ? 1 : 0;
                record.shift = (entry.fVirt & FSHIFT) ? 1 : 0;
                record.alt = (entry.fVirt & FALT) ? 1 : 0;
                if (taken.insert(KeyCodeOfRecord(record)).second)
                    m_keyList.push_back(record);
            }
        }
    }
}

void WKeyboardManager::releaseRuntimeIds()
{
    if (!m_registry)
        return;
    for (const KeyRecord& record : m_keyList) {
        if (record.commandId != 0 && m_registry->HasCategory(record.category))
            m_registry->ReleaseCommandId(record.commandId);
    }
}

void WKeyboardManager::acquireRuntimeIds()
{
    if (!m_registry)
        return;
    for (KeyRecord& record : m_keyList) {
        if ((record.ctrl || record.shift || record.alt) && m_registry->HasCategory(record.category))
            record.commandId = static_cast<uint16_t>(m_registry->AcquireCommandId(record.category, record.command));
    }
}

void WKeyboardManager::RebuildAcceleratorTable()
{
    if (m_keyList.empty())
        return;
    m_accelEntries.clear();
    for (const KeyRecord& record : m_keyList) {
        if (m_accelEntries.size() >= kMaxAccelEntries)
            break;
        if (record.keys[1] != 0 || record.keys[2] != 0 || record.keys[3] != 0 || record.keys[0] == 0 ||
            record.commandId == 0)
            continue;
        BYTE flags = FVIRTKEY | FNOINVERT;
        if (record.ctrl)
            flags |= FCONTROL;
        if (record.shift)
            flags |= FSHIFT;
        if (record.alt)
            flags |= FALT;
        m_accelEntries.push_back(ACCEL{flags, record.keys[0], record.commandId});
    }
    // A set without single keys leaves the target null (no table can be empty); the next
    // rebuild must still install its table there.
    if (m_target && (*m_target || m_targetEmptied)) {
        if (*m_target)
            DestroyAcceleratorTable(*m_target);
        *m_target = CreateAcceleratorTable(m_accelEntries.data(), static_cast<int>(m_accelEntries.size()));
        m_targetEmptied = *m_target == nullptr;
    }
}

bool WKeyboardManager::IsReserved(const KeyRecord& record) const
{
    return m_reservedKeySet.count(KeyCodeOfRecord(record)) != 0;
}

void WKeyboardManager::RebuildCommandMap()
{
    m_commandMap.clear();
    for (size_t i = 1; i < m_keyList.size(); ++i) {
        const KeyRecord& record = m_keyList[i];
        if (record.keys[0] != 0)
            m_commandMap.emplace(record.commandId, record);
    }
}

BOOL WKeyboardManager::GetShortcutText(UINT commandId, std::string& text) const
{
    if (commandId == 0)
        return FALSE;
    text.clear();
    auto found = m_commandMap.find(static_cast<uint16_t>(commandId));
    if (found != m_commandMap.end()) {
        std::string keys;
        FormatKeyText(found->second, keys);
        if (!keys.empty())
            text = "\t" + keys;
    }
    return !text.empty();
}

void WKeyboardManager::FormatKeyText(const KeyRecord& record, std::string& text) const
{
    if (record.ctrl) {
        AppendKeyName(0x11, text);
        text += '+';
    }
    if (record.shift) {
        AppendKeyName(0x10, text);
        text += '+';
    }
    if (record.alt) {
        AppendKeyName(0x12, text);
        text += '+';
    }
    AppendKeyName(record.keys[0], text);
    for (int i = 1; i < kKeyRecordKeys; ++i) {
        if (record.keys[i] != 0) {
            text += ',';
            AppendKeyName(record.keys[i], text);
        }
    }
}

std::string WKeyboardManager::GetOpenFileTitle() const { return AclFileTitle(m_openFile); }

std::string WKeyboardManager::GetDefaultFileTitle() const { return AclFileTitle(m_defaultFile); }
