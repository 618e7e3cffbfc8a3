// The proofing engine's library, connection, languages, dictionaries and rules.
#include "textui/proofing/proofengine.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/files.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/window.h"
#include "textui/proofing/proofdialogs.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofrdr.h"
#include "textui/proofing/proofres.h"

#include <algorithm>
#include <cstring>

namespace {

// Language number to the library's code and dialect word.
struct LanguageCode {
    BYTE code;
    WORD dialect;
};
constexpr LanguageCode kLanguages[kProofLanguageCount] = {
    {3, 128},  {1, 128},  {10, 128}, {11, 128}, {11, 64},  {16, 128}, {16, 64},
    {16, 32},  {14, 128}, {5, 128},  {6, 128},  {6, 64},   {9, 128},  {13, 128},
    {13, 64},  {12, 128}, {12, 64},  {2, 128},  {8, 128},  {7, 128},  {0, 128},
};
constexpr WORD kDialectWords[7] = {16, 32, 128, 64, 128, 64, 128};

const LanguageCode& codeOf(LONG language)
{
    return kLanguages[language >= 0 && language < kProofLanguageCount ? language : kProofNoLanguage];
}

std::string resString(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}


// The names of the files of the folder that match the pattern, in the folder's order, without
// their extension.
std::vector<std::string> listFiles(const std::string& folder, const char* pattern, bool cutExtension)
{
    std::vector<std::string> names;
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = data.cFileName;
        if (cutExtension) {
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos)
                name.erase(dot);
        }
        names.push_back(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
    return names;
}

std::string folderOf(int (*get)(LPSTR, int))
{
    char buffer[260] = {};
    get(buffer, sizeof(buffer));
    return buffer;
}

// Adds a key to a map in the order the engine's word-keyed maps walk: keys 0 to 15 before
// 16 to 20, the most recently added first within each group.
void addKey(std::vector<LONG>& order, LONG key)
{
    if (std::find(order.begin(), order.end(), key) != order.end())
        return;
    const auto groupStart =
        key < 16 ? order.begin() : std::find_if(order.begin(), order.end(), [](LONG k) { return k >= 16; });
    order.insert(groupStart, key);
}

} // namespace

// ---- Construction.

CProofEngine::CProofEngine() = default;

CProofEngine::~CProofEngine()
{
    if (m_bDialogExists && m_pDialog)
        m_pDialog->DestroyWindow();
}

LONG CProofEngine::SetHostProc(TextHostProc proc, BOOL useHyphenation)
{
    m_pHostProc = proc;
    m_bUseHyphenation = useHyphenation;
    return kProofOk;
}

void CProofEngine::SetScopeChoices(const std::vector<ProofScopeChoice>& choices, LONG currentKey)
{
    m_scopes = choices;
    m_nScopeKey = currentKey;
    if (Dialog())
        m_pDialog->SetScopeChoices(m_scopes, m_nScopeKey);
}

void CProofEngine::SetSuggestionOptions(BOOL all, BOOL always, LONG parameter)
{
    m_bAllSuggestions = all;
    m_bSuggestAlways = always;
    m_nCheckParameter = std::clamp<LONG>(parameter, 1, 255);
}

void CProofEngine::DialogGone(CDlgProofRdr* dialog)
{
    if (dialog == m_pDialog) {
        m_pDialog = nullptr;
        m_bDialogExists = FALSE;
    }
}

// ---- The library.

BOOL CProofEngine::LoadProofLibrary()
{
    if (m_bLibraryLoaded)
        return TRUE;
    // The module is looked for only in the program's own folders (see LoadLibrary).
    m_hLibrary = LoadLibrary(PR_LIBRARY_NAME);
    if (!m_hLibrary) {
        ShowInfo(IDS_PRF_LOAD_FAILED);
        return FALSE;
    }
    m_bLibraryLoaded = TRUE;
    return TRUE;
}

DWORD CProofEngine::Call(const char* entry, void* record, DWORD code, DWORD flags, PRStatusWords& words)
{
    if (!LoadProofLibrary())
        return PrNotReady;
    auto proc = reinterpret_cast<PREntryProc>(GetProcAddress(m_hLibrary, entry));
    if (!proc) {
        words = PRStatusWords{PrNotReady, 0, 0};
        return PrNotReady;
    }
    const DWORD status = proc(record, code & 0xFFFF, flags & 0xFFFF);
    if (words.status == 0)
        words.status = status;
    return status;
}

BOOL CProofEngine::MapStatus(DWORD status, DWORD d1, DWORD /*d2*/, DWORD /*d3*/)
{
    m_lastStatus.clear();
    ProofResourceScope scope;
    const LONG detail = static_cast<LONG>(d1);
    switch (status) {
    case PrOk:
        return TRUE;
    case PrWarning: {
        m_lastStatus = resString(IDS_PRF_STATUS_WARNING);
        if (detail >= 501 && detail <= 508)
            m_lastStatus += resString(static_cast<UINT>(23779 + (detail - 501)));
        else
            m_lastStatus += resString(23787);
        return !(detail >= 505 && detail <= 507);
    }
    case PrNoMemory:
        m_lastStatus = resString(IDS_PRF_STATUS_200);
        return FALSE;
    case PrNotReady:
        m_lastStatus = resString(IDS_PRF_STATUS_210);
        return FALSE;
    case PrBadRequest: {
        struct Pair {
            LONG code;
            UINT id;
        };
        static constexpr Pair k220[] = {{101, 23812}, {102, 23813}, {103, 23814}, {104, 23815}, {105, 23816},
                                        {106, 23817}, {107, 23818}, {108, 23819}, {110, 23820}, {111, 23834},
                                        {112, 23835}, {113, 23836}, {114, 23821}, {115, 23822}, {116, 23823},
                                        {117, 23824}, {120, 23825}, {121, 23826}, {123, 23827}, {130, 23828},
                                        {140, 23829}, {150, 23830}, {160, 23837}, {170, 23831}};
        UINT id = IDS_PRF_STATUS_OTHER;
        for (const Pair& p : k220)
            if (p.code == detail)
                id = p.id;
        m_lastStatus = resString(IDS_PRF_STATUS_220) + resString(id);
        return FALSE;
    }
    case PrFileError: {
        // -100 .. -125 map in order, -104 and -117 excepted.
        UINT id = IDS_PRF_STATUS_OTHER;
        if (detail == -117)
            id = 23832;
        else if (detail <= -100 && detail >= -103)
            id = static_cast<UINT>(23788 + (-100 - detail));
        else if (detail <= -105 && detail >= -116)
            id = static_cast<UINT>(23792 + (-105 - detail));
        else if (detail <= -118 && detail >= -125)
            id = static_cast<UINT>(23804 + (-118 - detail));
        m_lastStatus = resString(IDS_PRF_STATUS_230) + resString(id);
        return FALSE;
    }
    case PrRetry:
        return FALSE;
    default:
        m_lastStatus = resString(IDS_PRF_STATUS_OTHER);
        return TRUE;
    }
}

void CProofEngine::ReportFailure(UINT stringId)
{
    std::string text;
    {
        ProofResourceScope scope;
        text = resString(stringId) + m_lastStatus;
    }
    MessageBox(m_hParent, text.c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CProofEngine::ShowInfo(UINT stringId)
{
    MessageBox(m_hParent, resString(stringId).c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(),
               MB_OK | MB_ICONINFORMATION);
}

void CProofEngine::ShowFile(const std::string& name, const std::string& directory)
{
    const std::string args[2] = {name, platform::PathForUser(directory)};
    std::string text;
    if (!ResFormatStrings(ResLoadString(IDS_PRF_FILE), args, 2, &text))
        text = args[1] + name;
    MessageBox(m_hParent, text.c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
}

BOOL CProofEngine::FillFileName(PRFileName& record, std::vector<char>& name, const std::string& file,
                                const std::string& directory)
{
    // The module works with host paths: the folder is handed over translated. A name or folder
    // that does not fit the record is refused rather than cut into another path.
    std::string folder = platform::PathToHost(directory.c_str());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (file.size() > 49 || folder.size() >= sizeof(record.directory))
        return FALSE;
    name.assign(file.begin(), file.end());
    name.push_back('\0');
    record.name = name.data();
    std::memset(record.directory, 0, sizeof(record.directory));
    std::memcpy(record.directory, folder.data(), folder.size());
    return TRUE;
}

// ---- Languages.

LONG CProofEngine::LanguageFromCode(LONG code, LONG dialectChar)
{
    const LONG c = code & 0xFF;
    const LONG d = dialectChar & 0xFF;
    switch (c) {
    case 1:
        return 1;
    case 2:
        return 17;
    case 3:
        return 0;
    case 5:
        return 9;
    case 6:
        return d == 64 ? 11 : 10;
    case 7:
        return 19;
    case 8:
        return 18;
    case 9:
        return 12;
    case 10:
        return 2;
    case 11:
        return d == 64 ? 4 : 3;
    case 12:
        return d == 64 ? 16 : 15;
    case 13:
        return d == 64 ? 14 : 13;
    case 14:
        return 8;
    case 16:
        return d == 32 ? 7 : d == 64 ? 6 : 5;
    default:
        return kProofNoLanguage;
    }
}

LONG CProofEngine::DialectIndexOf(LONG word) const
{
    switch (m_nLanguage) {
    case 9:
        return word == 16 ? 0 : word == 32 ? 1 : word == 64 ? 3 : word == 128 ? 2 : 6;
    case 17:
        return word == 64 ? 5 : word == 128 ? 4 : 6;
    case 18:
        return word == 64 ? 3 : word == 128 ? 2 : 6;
    default:
        return 6;
    }
}

BOOL CProofEngine::ScanLanguageFiles()
{
    const std::string dataDir = folderOf(CfgGetDataDir);
    BOOL read = FALSE;
    for (const std::string& file : listFiles(dataDir, "p*.dat", false)) {
        PRDbRecord record{};
        PRFileName fileRecord{};
        std::vector<char> name;
        if (!FillFileName(fileRecord, name, file, dataDir))
            continue;
        record.connection = m_connection;
        record.constants[1] = 17;
        record.constants[2] = 16;
        record.constants[3] = 19;
        record.constants[5] = 1;
        record.value8 = 50;
        record.dialectOfIndex = kDialectWords[m_nDialectIndex];
        record.languageCode = codeOf(kProofNoLanguage).code;
        record.dialect = codeOf(kProofNoLanguage).dialect;
        record.mainFile = &fileRecord;
        if (Call("PRdb", &record, PrDbOpen, 0, record.words) != PrOk)
            continue;
        const LONG language = LanguageFromCode(record.languageCode, record.dialect);
        std::vector<LONG> served;
        const BYTE code = record.languageCode;
        const BYTE flags = record.dialectFlags;
        if (language == 3 || language == 4 || language == 10 || language == 11 || language == 13 ||
            language == 14 || language == 15 || language == 16) {
            if (flags & 0x80)
                served.push_back(LanguageFromCode(code, 128));
            if (flags & 0x40)
                served.push_back(LanguageFromCode(code, 64));
        } else if (language == 5 || language == 6 || language == 7) {
            if (flags & 0x80)
                served.push_back(LanguageFromCode(code, 128));
            if (flags & 0x40)
                served.push_back(LanguageFromCode(code, 64));
            if (flags & 0x20)
                served.push_back(LanguageFromCode(code, 32));
        } else {
            served.push_back(language);
        }
        for (LONG l : served) {
            if (!m_languageNames.count(l)) {
                m_languageNames[l] = resString(IDS_PRF_LANGUAGE_NAME + static_cast<UINT>(l));
                addKey(m_languageOrder, l);
            }
            if (!m_languageFiles.count(l))
                m_languageFiles[l] = file;
        }
        PRDbRecord close{};
        close.connection = m_connection;
        close.database = record.database;
        (void)Call("PRdb", &close, PrDbClose, 0, close.words);
        read = TRUE;
    }
    return read;
}

LONG CProofEngine::OpenMainDatabase(BOOL withUserFile, const std::string& userFileName)
{
    m_nDialectIndex = 6;
    if (m_nLanguage == kProofNoLanguage)
        m_nLanguage = PrfReadLanguage();
    const auto file = m_languageFiles.find(m_nLanguage);
    if (file == m_languageFiles.end())
        return kProofFailed;
    const std::string dataDir = folderOf(CfgGetDataDir);
    const std::string customDir = folderOf(CfgGetCustomDir);
    const std::string mainName = file->second.empty() ? resString(IDS_PRF_DEFAULT_MAIN_FILE) : file->second;
    std::string userName;
    if (withUserFile) {
        userName = userFileName;
        if (userName.empty())
            userName = resString(IDS_PRF_USER_FILE_BASE) + std::to_string(m_nLanguage);
        if (userName.empty())
            userName = resString(IDS_PRF_USER_FILE_BASE);
    }
    PRDbRecord record{};
    PRFileName mainRecord{}, userRecord{};
    std::vector<char> mainBuffer, userBuffer;
    if (!FillFileName(mainRecord, mainBuffer, mainName, dataDir) ||
        (withUserFile && (!PrfIsPlainName(userName) ||
                          !FillFileName(userRecord, userBuffer, userName + ".PF", customDir)))) {
        m_bFailed = TRUE;
        return kProofFailed;
    }
    record.connection = m_connection;
    record.userFile = withUserFile ? 1 : 0;
    record.languageCode = codeOf(m_nLanguage).code;
    record.dialect = codeOf(m_nLanguage).dialect;
    record.dialectOfIndex = kDialectWords[m_nDialectIndex];
    record.value30 = 10240;
    record.mainFile = &mainRecord;
    record.userFileName = withUserFile ? &userRecord : nullptr;
    record.constants[1] = 17;
    record.constants[2] = 16;
    record.constants[3] = 19;
    record.constants[5] = 1;
    record.value8 = 50;
    DWORD status = Call("PRdb", &record, PrDbOpen, 0, record.words);
    if (!MapStatus(status, record.words.d1, record.words.d2, 0)) {
        record.words = PRStatusWords{};
        record.languageCode = 0;
        status = Call("PRdb", &record, PrDbOpen, 0, record.words);
    }
    if (!MapStatus(status, record.words.d1, record.words.d2, 0)) {
        m_bFailed = TRUE;
        ReportFailure(IDS_PRF_MAIN_OPEN);
        ShowFile(mainName, dataDir);
        if (withUserFile)
            ShowFile(userName + ".PF", customDir);
        return kProofFailed;
    }
    m_bMainOpen = TRUE;
    m_mainDatabase = record.database;
    m_nLanguage = LanguageFromCode(record.languageCode, record.dialect);
    const PRLanguageEntry* first = record.languages ? record.languages->first : nullptr;
    if (first) {
        m_nDialect1 = m_nDialect2 = LanguageFromCode(first->code, static_cast<BYTE>(first->dialects[0]));
    }
    m_nDialectIndex = DialectIndexOf(record.dialectOfIndex);
    m_dialectNames.clear();
    m_dialectOrder.clear();
    // The list is walked with a bound, as it comes from the library.
    int entries = 0;
    for (const PRLanguageEntry* e = first; e && entries < 64; e = e->next, ++entries) {
        std::vector<LONG> languages;
        if (e->dialects[0] == '\0')
            languages.push_back(LanguageFromCode(e->code, 0));
        for (int i = 0; i < 8 && e->dialects[i]; ++i)
            languages.push_back(LanguageFromCode(e->code, static_cast<BYTE>(e->dialects[i])));
        for (LONG l : languages) {
            m_dialectNames[l] = resString(IDS_PRF_LANGUAGE_NAME + static_cast<UINT>(l));
            addKey(m_dialectOrder, l);
        }
    }
    if (withUserFile) {
        m_bUserFileOpen = TRUE;
        m_userFileName = userName;
        PrfWriteUserFile(userName);
    }
    PrfWriteLanguage(m_nLanguage);
    return kProofOk;
}

LONG CProofEngine::CloseMainDatabase()
{
    PRDbRecord record{};
    PRFileName userRecord{};
    std::vector<char> userBuffer;
    record.connection = m_connection;
    record.database = m_mainDatabase;
    record.userFile = m_bUserFileOpen ? 1 : 0;
    record.languageCode = codeOf(m_nLanguage).code;
    record.dialect = codeOf(m_nLanguage).dialect;
    record.dialectOfIndex = kDialectWords[m_nDialectIndex];
    if (m_bUserFileOpen && FillFileName(userRecord, userBuffer, m_userFileName + ".PF", folderOf(CfgGetCustomDir)))
        record.userFileName = &userRecord;
    const DWORD status = Call("PRdb", &record, PrDbClose, 0, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0)) {
        m_bMainOpen = FALSE;
        return kProofOk;
    }
    ReportFailure(IDS_PRF_MAIN_CLOSE);
    return kProofFailed;
}

LONG CProofEngine::OpenHyphenation()
{
    const std::string dataDir = folderOf(CfgGetDataDir);
    const LONG code = codeOf(m_nLanguage).code;
    char digits[3];
    std::snprintf(digits, sizeof(digits), "%02d", static_cast<int>(code % 100));
    for (const std::string& file : listFiles(dataDir, "h*.dat", false)) {
        if (file.size() < 8 || file.compare(6, 2, digits) != 0)
            continue;
        PRDbRecord record{};
        PRFileName hyphenRecord{};
        std::vector<char> name;
        if (!FillFileName(hyphenRecord, name, file, dataDir))
            continue;
        record.connection = m_connection;
        record.database = m_mainDatabase;
        record.languageCode = static_cast<BYTE>(code);
        record.userFile = 2;
        record.hyphenFile = &hyphenRecord;
        const DWORD status = Call("PRdb", &record, PrDbHyphenation, PrDbHyphenOpenFlag, record.words);
        if (MapStatus(status, record.words.d1, record.words.d2, 0)) {
            m_bHyphenationOpen = TRUE;
            return kProofOk;
        }
        ReportFailure(IDS_PRF_HYPHEN_OPEN);
        ShowFile(file, dataDir);
        return kProofFailed;
    }
    ShowFile(std::string("H?????") + digits + ".dat", dataDir);
    return kProofFailed;
}

LONG CProofEngine::CloseHyphenation()
{
    PRDbRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    record.languageCode = codeOf(m_nLanguage).code;
    const DWORD status = Call("PRdb", &record, PrDbHyphenation, PrDbHyphenCloseFlag, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0)) {
        m_bHyphenationOpen = FALSE;
        return kProofOk;
    }
    ReportFailure(IDS_PRF_HYPHEN_CLOSE);
    return kProofFailed;
}

// ---- The connection.

BOOL CProofEngine::OpenConnection()
{
    m_bConnectionActive = m_bDialogExists = m_bFailed = m_bUserFileOpen = m_bReserved = FALSE;
    m_bHyphenationOpen = m_bMainOpen = FALSE;
    m_nNesting = 0;
    m_nLanguage = PrfReadLanguage();
    if (!LoadProofLibrary())
        return FALSE;
    PRAppRecord app{};
    const DWORD status = Call("PRapp", &app, PrAppOpen, 0, app.words);
    if (!MapStatus(status, app.words.d1, app.words.d2, 0)) {
        m_bFailed = TRUE;
        ReportFailure(IDS_PRF_CONNECT_OPEN);
        return FALSE;
    }
    m_nConnectionCount = 1;
    m_connection = app.connection;
    // A connection that cannot be completed is closed again, so that each retry does not leave
    // one more open in the library.
    auto abandon = [&](UINT message) {
        MessageBox(m_hParent, resString(message).c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(), MB_OK);
        PRAppRecord close{};
        close.connection = m_connection;
        if (Call("PRapp", &close, PrAppClose, 0, close.words) == PrOk)
            m_nConnectionCount = 0;
        return FALSE;
    };
    if (!ScanLanguageFiles())
        return abandon(IDS_PRF_NO_LANGUAGE_FILE);
    if (OpenMainDatabase(TRUE, std::string()) == kProofFailed)
        return abandon(IDS_PRF_MAIN_FAILED);
    m_bConnectionActive = TRUE;
    if (m_bUseHyphenation)
        (void)OpenHyphenation();
    m_check = PRCheckRecord{};
    m_levelNames.clear();
    for (UINT id = IDS_PRF_LEVEL_NAME; id < IDS_PRF_LEVEL_NAME + 3; ++id)
        m_levelNames.push_back(resString(id));
    m_bSuggestAlways = PrfReadSuggestAlways();
    m_bAllSuggestions = PrfReadAllSuggestions();
    const std::string customDir = folderOf(CfgGetCustomDir);
    m_userFiles = listFiles(customDir, "*.pf", true);
    if (!m_userFileName.empty() &&
        std::find(m_userFiles.begin(), m_userFiles.end(), m_userFileName) == m_userFiles.end())
        m_userFiles.push_back(m_userFileName);
    m_dictionaryNames = listFiles(customDir, "*.pd", true);
    m_dictionaryOpen.assign(m_dictionaryNames.size(), 0);
    m_dictionaryHandles.assign(m_dictionaryNames.size(), 0);
    BOOL anyActive = FALSE;
    for (size_t i = 0; i < m_dictionaryNames.size(); ++i)
        if (PrfReadDictionaryActive(m_dictionaryNames[i])) {
            anyActive = TRUE;
            (void)OpenPersonalDictionary(i);
        }
    if (!anyActive) {
        m_defaultDictionary = resString(IDS_PRF_DEFAULT_DICTIONARY);
        PrfWriteDictionaryActive(m_defaultDictionary, FALSE);
        m_dictionaryNames.push_back(m_defaultDictionary);
        m_dictionaryOpen.push_back(0);
        m_dictionaryHandles.push_back(0);
        m_bAllSuggestions = FALSE;
    }
    return m_bConnectionActive;
}

LONG CProofEngine::CloseConnection()
{
    if (m_nConnectionCount == 0)
        return kProofFailed;
    (void)EndCheck(FALSE);
    PrfWriteUserFile(m_userFileName);
    PrfWriteLanguage(m_nLanguage);
    PrfWriteSuggestAlways(m_bSuggestAlways);
    PrfWriteAllSuggestions(m_bAllSuggestions);
    CloseAllPersonalDictionaries(TRUE);
    LONG result = kProofOk;
    if (m_bHyphenationOpen)
        result = CloseHyphenation();
    if (m_bMainOpen)
        result = CloseMainDatabase();
    if (m_nConnectionCount) {
        PRAppRecord app{};
        app.connection = m_connection;
        const DWORD status = Call("PRapp", &app, PrAppClose, 0, app.words);
        if (MapStatus(status, app.words.d1, app.words.d2, 0))
            m_nConnectionCount = 0;
        else
            ReportFailure(IDS_PRF_CONNECT_CLOSE);
    }
    m_bConnectionActive = FALSE;
    m_languageNames.clear();
    m_languageOrder.clear();
    m_languageFiles.clear();
    if (m_bLibraryLoaded) {
        FreeLibrary(m_hLibrary);
        m_hLibrary = nullptr;
        m_bLibraryLoaded = FALSE;
    }
    return result;
}

LONG CProofEngine::ChangeLanguage(const std::string& name)
{
    if (!m_bConnectionActive && !OpenConnection())
        return 0;
    LONG language = kProofNoLanguage;
    for (LONG key : m_languageOrder)
        if (m_languageNames[key] == name) {
            language = key;
            break;
        }
    if (m_bHyphenationOpen)
        (void)CloseHyphenation();
    if (m_bMainOpen)
        (void)CloseMainDatabase();
    const LONG previous = m_nLanguage;
    const std::string previousUser = m_userFileName;
    m_nLanguage = language;
    LONG answer = 1;
    m_bFailed = FALSE;
    if (OpenMainDatabase(TRUE, std::string()) == kProofFailed) {
        m_nLanguage = previous;
        m_bFailed = FALSE;
        if (OpenMainDatabase(TRUE, previousUser) == kProofFailed)
            return 0;
        answer = 0;
    }
    if (m_bUseHyphenation)
        (void)OpenHyphenation();
    return answer;
}

void CProofEngine::SelectDialect(const std::string& name)
{
    if (!m_bConnectionActive && !OpenConnection())
        return;
    for (LONG key : m_dialectOrder)
        if (m_dialectNames[key] == name) {
            m_nDialect1 = key;
            return;
        }
}

LONG CProofEngine::SwitchUserFile(const std::string& name, BOOL restore)
{
    if (!m_bConnectionActive && !OpenConnection())
        return kProofFailed;
    if (!name.empty() && !PrfIsPlainName(name))
        return 0;
    if (m_bHyphenationOpen)
        (void)CloseHyphenation();
    LONG closed = kProofOk;
    if (m_bMainOpen)
        closed = CloseMainDatabase();
    if (!restore) {
        if (closed != kProofOk || OpenMainDatabase(TRUE, name) != kProofOk)
            return 0;
    } else {
        (void)OpenMainDatabase(TRUE, name);
    }
    if (OpenHyphenation() != kProofOk)
        return 0;
    m_userFileName = name;
    if (!name.empty() && std::find(m_userFiles.begin(), m_userFiles.end(), name) == m_userFiles.end())
        m_userFiles.push_back(name);
    return 1;
}

void CProofEngine::GetLanguageNames(std::vector<std::string>& names, std::string& current) const
{
    names.clear();
    current.clear();
    for (LONG key : m_languageOrder) {
        names.push_back(m_languageNames.at(key));
        if (key == m_nLanguage)
            current = m_languageNames.at(key);
    }
}

void CProofEngine::GetDialectNames(std::vector<std::string>& names, std::string& current) const
{
    names.clear();
    current.clear();
    for (LONG key : m_dialectOrder) {
        names.push_back(m_dialectNames.at(key));
        if (key == m_nDialect1)
            current = m_dialectNames.at(key);
    }
}

void CProofEngine::LoadCheckKindNames(std::vector<std::string>& names)
{
    names.clear();
    for (UINT id = IDS_PRF_CHECK_KIND_NAME; id < IDS_PRF_CHECK_KIND_NAME + 3; ++id)
        names.push_back(resString(id));
}

// ---- Personal dictionaries.

LONG CProofEngine::OpenPersonalDictionary(size_t index)
{
    if (!m_bConnectionActive && !OpenConnection())
        return kProofFailed;
    if (index >= m_dictionaryNames.size())
        return kProofFailed;
    PRPdRecord record{};
    PRFileName file{};
    std::vector<char> name;
    if (!PrfIsPlainName(m_dictionaryNames[index]) ||
        !FillFileName(file, name, m_dictionaryNames[index] + ".PD", folderOf(CfgGetCustomDir))) {
        m_dictionaryOpen[index] = 0;
        return kProofFailed;
    }
    record.connection = m_connection;
    record.mode8 = record.mode9 = 1;
    record.languageCode = codeOf(m_nLanguage).code;
    record.file = &file;
    DWORD status = Call("PRpd", &record, PrPdOpen, PrPdOpenCreate, record.words);
    if (!MapStatus(status, record.words.d1, record.words.d2, 0)) {
        record.words = PRStatusWords{};
        record.mode8 = 2;
        record.mode9 = 4;
        record.languageCode = 0;
        status = Call("PRpd", &record, PrPdOpen, 0, record.words);
    }
    if (MapStatus(status, record.words.d1, record.words.d2, 0)) {
        m_dictionaryHandles[index] = record.dictionary;
        m_dictionaryOpen[index] = 1;
        return kProofOk;
    }
    m_dictionaryOpen[index] = 0;
    ReportFailure(IDS_PRF_DICTIONARY_OPEN);
    return kProofFailed;
}

LONG CProofEngine::ClosePersonalDictionary(size_t index, BOOL save)
{
    PRPdRecord record{};
    record.connection = m_connection;
    record.dictionary = m_dictionaryHandles[index];
    record.mode8 = record.mode9 = 1;
    record.languageCode = codeOf(m_nLanguage).code;
    const DWORD status = Call("PRpd", &record, PrPdClose, save ? PrPdCloseSave : 0, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0))
        return kProofOk;
    ReportFailure(IDS_PRF_DICTIONARY_CLOSE);
    return kProofFailed;
}

void CProofEngine::CloseAllPersonalDictionaries(BOOL save)
{
    for (size_t i = 0; i < m_dictionaryNames.size(); ++i) {
        PrfWriteDictionaryActive(m_dictionaryNames[i], m_dictionaryOpen[i]);
        if (m_dictionaryOpen[i]) {
            (void)ClosePersonalDictionary(i, save);
            m_dictionaryOpen[i] = 0;
        }
    }
}

void CProofEngine::TogglePersonalDictionary(LONG index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_dictionaryNames.size())
        return;
    const auto i = static_cast<size_t>(index);
    m_dictionaryOpen[i] = m_dictionaryOpen[i] ? 0 : 1;
    if (m_dictionaryOpen[i])
        (void)OpenPersonalDictionary(i);
    else
        (void)ClosePersonalDictionary(i, TRUE);
}

void CProofEngine::AddPersonalDictionary(const std::string& name)
{
    // The name becomes a file name and a key of the settings file: only a plain name is taken.
    if (!PrfIsPlainName(name))
        return;
    if (std::find(m_dictionaryNames.begin(), m_dictionaryNames.end(), name) != m_dictionaryNames.end())
        return;
    m_dictionaryNames.push_back(name);
    m_dictionaryOpen.push_back(0);
    m_dictionaryHandles.push_back(0);
    (void)OpenPersonalDictionary(m_dictionaryNames.size() - 1);
}

BOOL CProofEngine::AskQuestion(UINT stringId)
{
    ProofResourceScope scope;
    CDlgProofQuestion question(resString(stringId), m_hParent ? CWnd::FromHandle(m_hParent) : nullptr);
    return question.DoModal() == IDOK;
}

// ---- Rules.

LONG CProofEngine::GetRuleLevel()
{
    if (!LoadProofLibrary())
        return kProofFailed;
    PRAppRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    const DWORD status = Call("PRrule", &record, PrRuleGetLevel, 0, record.words);
    if (!MapStatus(status, record.words.d1, record.words.d2, 0)) {
        ReportFailure(IDS_PRF_RULE_LEVEL_READ);
        return kProofFailed;
    }
    return record.ruleLevel >= 3 && record.ruleLevel <= 5 ? record.ruleLevel - 3 : kProofFailed;
}

void CProofEngine::SetRuleLevel(LONG level)
{
    if (!m_bConnectionActive && !OpenConnection())
        return;
    PRAppRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    const DWORD flags = level == 0 ? 3 : level == 2 ? 5 : 4;
    const DWORD status = Call("PRrule", &record, PrRuleSetLevel, flags, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0))
        m_nRuleLevel = level;
    else
        ReportFailure(IDS_PRF_RULE_LEVEL_SET);
    if (Dialog())
        m_pDialog->SetLevel(GetRuleLevel());
}

LONG CProofEngine::GetRuleList(PRAppRecord& record)
{
    if (!m_bConnectionActive && !OpenConnection())
        return kProofFailed;
    record = PRAppRecord{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    record.languageCode = codeOf(m_nLanguage).code;
    record.anyLanguage = 0xFF;
    const DWORD status = Call("PRrule", &record, PrRuleList, 1, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0))
        return kProofOk;
    ReportFailure(IDS_PRF_RULE_LIST);
    return kProofFailed;
}

LONG CProofEngine::ReleaseRuleList(PRAppRecord& record)
{
    record.words = PRStatusWords{};
    const DWORD status = Call("PRrule", &record, PrRuleRelease, 0, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0))
        return kProofOk;
    ReportFailure(IDS_PRF_RULE_RELEASE);
    return kProofFailed;
}

LONG CProofEngine::SetRules(PRAppRecord& record)
{
    PRAppRecord current{};
    if (GetRuleList(current) != kProofOk)
        return kProofFailed;
    bool changed = false;
    int guard = 0;
    for (auto *a = static_cast<PRRuleNode*>(record.result), *b = static_cast<PRRuleNode*>(current.result);
         a && b && guard < 256; a = a->next, b = b->next, ++guard)
        if (a->id == b->id && a->state != b->state)
            changed = true;
    (void)ReleaseRuleList(current);
    if (!changed || !AskQuestion(IDS_PRF_RULES_CHANGED))
        return kProofOk;
    guard = 0;
    for (auto* node = static_cast<PRRuleNode*>(record.result); node && guard < 256; node = node->next, ++guard) {
        PRAppRecord set{};
        set.connection = m_connection;
        set.database = m_mainDatabase;
        set.ruleId = node->id;
        set.ruleState = node->state;
        const DWORD status = Call("PRrule", &set, PrRuleSet, 1, set.words);
        if (!MapStatus(status, set.words.d1, set.words.d2, 0)) {
            ReportFailure(IDS_PRF_RULE_SET);
            return kProofFailed;
        }
    }
    return kProofOk;
}

LONG CProofEngine::GetRuleExplanation(BYTE ruleId, std::string& text)
{
    PRAppRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    record.ruleId = ruleId;
    record.languageCode = codeOf(m_nLanguage).code;
    record.anyLanguage = 0xFF;
    const DWORD status = Call("PRrule", &record, PrRuleExplain, 0, record.words);
    if (MapStatus(status, record.words.d1, record.words.d2, 0)) {
        const auto* explanation = static_cast<const PRRuleExplanation*>(record.result);
        text = explanation && explanation->text ? explanation->text : "";
        return kProofOk;
    }
    ReportFailure(IDS_PRF_RULE_EXPLAIN);
    return kProofFailed;
}

LONG CProofEngine::ResetRules()
{
    PRAppRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    const DWORD status = Call("PRrule", &record, PrRuleDefaults, 0, record.words);
    if (!MapStatus(status, record.words.d1, record.words.d2, 0))
        ReportFailure(IDS_PRF_RULE_DEFAULTS);
    return kProofOk;
}

LONG CProofEngine::RuleLimitOfKind(LONG kind)
{
    return kind == 0 ? 50 : kind == 1 ? 150 : kind == 2 ? 255 : 0;
}
