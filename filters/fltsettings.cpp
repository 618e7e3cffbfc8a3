// The filter manager's remembered import and export dialog settings, kept in the caller's
// profile file, and the library lists of the start-up query.
#include "filters/fltmanager_internal.h"

#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kSettingsTextMax = 260;

// Where each remembered value lives: the record's word, the key's string and how it is written.
enum class SettingForm { Hex, Decimal, Folder };
struct SettingKey {
    int word; // the folder text stands for word 1
    UINT key;
    SettingForm form;
    DWORD fallback;
};

const UINT kImportSection = 24972, kExportSection = 24973;
const SettingKey kImportKeys[] = {
    {0, 24887, SettingForm::Hex, 0},     {2, 24889, SettingForm::Hex, 0},     {1, 24890, SettingForm::Folder, 0},
    {9, 24891, SettingForm::Decimal, 0}, {10, 24892, SettingForm::Decimal, 0}, {11, 24893, SettingForm::Decimal, 6},
    {12, 24894, SettingForm::Decimal, 1}, {13, 24895, SettingForm::Decimal, 1},
};
const SettingKey kExportKeys[] = {
    {0, 24896, SettingForm::Hex, 0}, {3, 24897, SettingForm::Hex, 0}, {2, 24898, SettingForm::Hex, 0},
    {1, 24899, SettingForm::Folder, 0},
};

std::string resourceText(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}

std::string currentFolder()
{
    char folder[kSettingsTextMax] = {};
    return GetCurrentDirectory(sizeof folder, folder) ? folder : "";
}

template <size_t N>
bool readRecord(const std::string& profile, UINT sectionId, const SettingKey (&keys)[N], FilterDialogSettings& record)
{
    const std::string section = resourceText(sectionId);
    if (section.empty()) return false;
    record = FilterDialogSettings{};
    for (const SettingKey& k : keys) {
        const std::string key = resourceText(k.key);
        if (key.empty()) return false;
        char text[kSettingsTextMax] = {};
        GetPrivateProfileString(section.c_str(), key.c_str(), "", text, sizeof text, profile.c_str());
        if (k.form == SettingForm::Folder) {
            record.folder = text[0] ? text : currentFolder();
            continue;
        }
        // Numbers are read as integers whichever way they were written.
        record.words[k.word] = text[0] ? static_cast<DWORD>(strtoul(text, nullptr, 0)) : k.fallback;
    }
    record.read = true;
    return true;
}

template <size_t N>
void writeRecord(const std::string& profile, UINT sectionId, const SettingKey (&keys)[N], const FilterDialogSettings& record)
{
    const std::string section = resourceText(sectionId);
    for (const SettingKey& k : keys) {
        const std::string key = resourceText(k.key);
        if (section.empty() || key.empty()) return;
        char text[32];
        if (k.form == SettingForm::Hex) snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(record.words[k.word]));
        if (k.form == SettingForm::Decimal) snprintf(text, sizeof text, "%u", static_cast<unsigned>(record.words[k.word]));
        WritePrivateProfileString(section.c_str(), key.c_str(), k.form == SettingForm::Folder ? record.folder.c_str() : text,
                                  profile.c_str());
    }
}

// Appends a text and its NUL to a multi-string.
void appendText(std::string& list, const std::string& text)
{
    list += text;
    list.push_back('\0');
}

} // namespace

bool CFilterManager::ReadDialogSettings()
{
    return readRecord(m_profileFile, kImportSection, kImportKeys, m_settings[kImportSettings]) &&
           readRecord(m_profileFile, kExportSection, kExportKeys, m_settings[kExportSettings]);
}

void CFilterManager::WriteDialogSettings()
{
    // Only records read from the profile go back: a manager that never read them has nothing of
    // the user's to keep, and blank records would wipe what is stored.
    if (m_settings[kImportSettings].read) writeRecord(m_profileFile, kImportSection, kImportKeys, m_settings[kImportSettings]);
    if (m_settings[kExportSettings].read) writeRecord(m_profileFile, kExportSection, kExportKeys, m_settings[kExportSettings]);
    m_settings[kImportSettings] = FilterDialogSettings{};
    m_settings[kExportSettings] = FilterDialogSettings{};
}

void CFilterManager::BuildLibraryLists()
{
    m_folderList.clear();
    m_libraryList.clear();
    std::vector<std::string> folders;
    for (int list : {1, 0})
        for (const auto& filter : m_lists[list]) {
            if (std::find(folders.begin(), folders.end(), filter->folder) == folders.end()) {
                folders.push_back(filter->folder);
                appendText(m_folderList, filter->folder);
            }
            if (filter->descriptor.enabled == 1) appendText(m_libraryList, filter->path);
        }
    // Each list ends with a second NUL.
    m_folderList.push_back('\0');
    m_libraryList.push_back('\0');
}
