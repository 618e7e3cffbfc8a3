// The proofing settings: a private profile file of its own in the configuration folder, with the
// language, the user file, the two suggestion settings and which personal dictionaries are
// active. Section, key and file names are strings of the resource library.
#include "textui/proofing/proofengine.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/system/profile.h"
#include "textui/proofing/proofids.h"

#include <cstring>

namespace {

struct SettingsState {
    std::string path;
    bool computed = false;
};

SettingsState& settingsState()
{
    static SettingsState state;
    return state;
}

std::string resString(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}

BOOL writeInt(UINT section, const std::string& key, LONG value)
{
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(value));
    return WritePrivateProfileString(resString(section).c_str(), key.c_str(), buffer, PrfSettingsPath().c_str());
}

LONG readInt(UINT section, const std::string& key, LONG defaultValue)
{
    return static_cast<LONG>(GetPrivateProfileInt(resString(section).c_str(), key.c_str(), defaultValue,
                                                  PrfSettingsPath().c_str()));
}

// The two-character prefix of a name, upper case; shorter names are themselves.
std::string prefixOf(const std::string& text)
{
    char buffer[3] = {};
    std::strncpy(buffer, text.c_str(), 2);
    CharUpperA(buffer);
    return buffer;
}

} // namespace

const std::string& PrfSettingsPath()
{
    SettingsState& state = settingsState();
    if (!state.computed) {
        char folder[260] = {};
        CfgGetConfigDir(folder, sizeof(folder));
        state.path = std::string(folder) + resString(IDS_PRF_SETTINGS_FILE);
        state.computed = true;
    }
    return state.path;
}

void PrfResetSettingsPath()
{
    settingsState() = SettingsState{};
}

LONG PrfReadLanguage()
{
    char stored[256] = {};
    GetPrivateProfileString(resString(IDS_PRF_SECTION).c_str(), resString(IDS_PRF_KEY_LANGUAGE).c_str(),
                            resString(IDS_PRF_LANGUAGE_NAME + kProofDefaultLanguage).c_str(), stored,
                            sizeof(stored), PrfSettingsPath().c_str());
    const std::string wanted = prefixOf(stored);
    for (LONG language = 0; language < kProofNoLanguage; ++language)
        if (prefixOf(resString(IDS_PRF_LANGUAGE_NAME + static_cast<UINT>(language))) == wanted)
            return language;
    return kProofNoLanguage;
}

BOOL PrfWriteLanguage(LONG language)
{
    if (language < 0 || language >= kProofLanguageCount)
        language = kProofNoLanguage;
    return WritePrivateProfileString(resString(IDS_PRF_SECTION).c_str(), resString(IDS_PRF_KEY_LANGUAGE).c_str(),
                                     resString(IDS_PRF_LANGUAGE_NAME + static_cast<UINT>(language)).c_str(),
                                     PrfSettingsPath().c_str());
}

BOOL PrfWriteUserFile(const std::string& name)
{
    return WritePrivateProfileString(resString(IDS_PRF_SECTION).c_str(), resString(IDS_PRF_KEY_USER_FILE).c_str(),
                                     name.c_str(), PrfSettingsPath().c_str());
}

BOOL PrfReadSuggestAlways()
{
    return readInt(IDS_PRF_SECTION, resString(IDS_PRF_KEY_SUGGEST_ALWAYS), 1) != 0;
}

BOOL PrfWriteSuggestAlways(BOOL flag)
{
    return writeInt(IDS_PRF_SECTION, resString(IDS_PRF_KEY_SUGGEST_ALWAYS), flag ? 1 : 0);
}

BOOL PrfReadAllSuggestions()
{
    return readInt(IDS_PRF_SECTION, resString(IDS_PRF_KEY_ALL_SUGGESTIONS), 1) != 0;
}

BOOL PrfWriteAllSuggestions(BOOL flag)
{
    return writeInt(IDS_PRF_SECTION, resString(IDS_PRF_KEY_ALL_SUGGESTIONS), flag ? 1 : 0);
}

BOOL PrfReadDictionaryActive(const std::string& name)
{
    return PrfIsPlainName(name) && readInt(IDS_PRF_DICTIONARY_SECTION, name, 0) != 0;
}

BOOL PrfWriteDictionaryActive(const std::string& name, BOOL flag)
{
    // A name that is not a plain file name was never listed from the folder; it is not written
    // so that it cannot add a key or section of its own to the file.
    return PrfIsPlainName(name) && writeInt(IDS_PRF_DICTIONARY_SECTION, name, flag ? 1 : 0);
}

BOOL PrfIsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 49 || name == "." || name.find("..") != std::string::npos)
        return FALSE;
    for (unsigned char c : name)
        if (c < 32 || c == 127 || std::strchr("\\/:=[];*?\"<>|", c))
            return FALSE;
    return name.front() != ' ' && name.back() != ' ';
}
