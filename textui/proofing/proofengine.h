// CProofEngine: the program's road to the spelling and grammar library. One engine belongs to
// each text environment; it loads the library on first use, opens a connection, finds the
// language data files of the data folder, opens the main database of the chosen language with
// a user file, the hyphenation database and the active personal dictionaries, checks texts one
// paragraph at a time, walks their errors in the proofreading dialog and carries out the user's
// decisions on its copy of the text.
//
// Conventions: operations answer 0 for success and 3 for failure; CheckText answers 3, 5 (no
// error to show) or 6 (an error is shown and the engine waits for the user). Failures of the
// library are reported in a message box with a text of the resource library and the library's
// status. Everything runs on the user-interface thread.
#pragma once

#include "platform/system/types.h"
#include "text/textenv.h"
#include "textui/proofing/prlib.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDlgProofRdr;
class CWnd;

// Results of the engine.
constexpr LONG kProofOk = 0;
constexpr LONG kProofFailed = 3;
constexpr LONG kProofDone = 4;
constexpr LONG kProofNothing = 5;
constexpr LONG kProofShown = 6;

// Action codes of the proofreading dialog, handed to the host procedure as the code of
// kProofNotice.
enum ProofAction : LONG {
    ProofActivated = 0,
    ProofClosed = 1,
    ProofChangeContext = 2,
    ProofNextStep = 3,
    ProofChange = 4,
    ProofChangeAll = 5,
    ProofDelete = 6,
    ProofDeleteAll = 7,
    ProofIgnore = 8,
    ProofIgnoreAll = 9,
    ProofScope = 10,
    ProofRules = 12,
    ProofNewDictionary = 13,
    ProofAddWord = 14,
    ProofToggleDictionary = 15,
    ProofRuleLevel = 16,
    ProofDeactivated = 17,
    ProofOptions = 18,
    ProofContextUndone = 19,
};

// The message of the dialog's and the engine's notices to the host procedure.
constexpr UINT kProofNotice = 0x5204;

// Languages 0 to 20; 20 is no particular language.
constexpr LONG kProofLanguageCount = 21;
constexpr LONG kProofNoLanguage = 20;

// A scope offered to the proofreading dialog: its key and its name.
struct ProofScopeChoice {
    LONG key;
    std::string name;
};

// A decision that applies to later errors of the same word.
struct ProofRemembered {
    LONG type; // ProofChange, ProofDelete or ProofIgnore
    BYTE errorClass;
    BYTE subClass;
    std::string word;
    std::string replacement;
};

class CProofEngine {
public:
    CProofEngine();
    ~CProofEngine();
    CProofEngine(const CProofEngine&) = delete;
    CProofEngine& operator=(const CProofEngine&) = delete;

    // ---- Library, connection, languages and dictionaries (proofengine.cpp).

    LONG SetHostProc(TextHostProc proc, BOOL useHyphenation);
    // TRUE when a connection is active afterwards.
    BOOL OpenConnection();
    // The result of the last database close; 3 when no connection was open.
    LONG CloseConnection();
    BOOL IsConnected() const { return m_bConnectionActive; }
    BOOL IsHyphenationOpen() const { return m_bHyphenationOpen; }
    void SetCheckKind(LONG kind) { m_nCheckKind = kind; }
    LONG GetCheckKind() const { return m_nCheckKind; }
    void SetScopeChoices(const std::vector<ProofScopeChoice>& choices, LONG currentKey);
    // 1 when the new language opened, 0 when the previous one was restored or nothing opened.
    LONG ChangeLanguage(const std::string& name);
    void SelectDialect(const std::string& name);
    LONG SwitchUserFile(const std::string& name, BOOL restore);
    // 0, 1, 2, or 3 on failure.
    LONG GetRuleLevel();
    void SetRuleLevel(LONG level);
    LONG GetRuleList(PRAppRecord& record);
    LONG ReleaseRuleList(PRAppRecord& record);
    LONG SetRules(PRAppRecord& record);
    LONG GetRuleExplanation(BYTE ruleId, std::string& text);
    LONG ResetRules();
    static LONG RuleLimitOfKind(LONG kind);
    void GetLanguageNames(std::vector<std::string>& names, std::string& current) const;
    void GetDialectNames(std::vector<std::string>& names, std::string& current) const;
    static void LoadCheckKindNames(std::vector<std::string>& names);
    void TogglePersonalDictionary(LONG index);
    void AddPersonalDictionary(const std::string& name);
    BOOL AskQuestion(UINT stringId);

    static LONG LanguageFromCode(LONG code, LONG dialectChar);
    LONG DialectIndexOf(LONG dialectWord) const;
    // TRUE when the status counts as success; the text of the status becomes the last status
    // text.
    BOOL MapStatus(DWORD status, DWORD d1, DWORD d2, DWORD d3);

    // ---- Checking a text and walking its errors (proofcheck.cpp).

    LONG CheckText(HWND window, const char* text);
    LONG EndCheck(BOOL showMessage);
    LONG ApplyAction();
    void GetErrorRange(LONG* start, LONG* end) const;
    void GetDeleteRange(LONG* start, LONG* end) const;
    void GetReplacement(std::string& text) const;
    void GetEditedText(std::string& text) const;
    LONG FindHyphenPoint(const WORD* text, LONG count, LONG limit);
    void AddWordToDictionary(LONG index);

    // What the dialogs read.
    const std::vector<std::string>& LevelNames() const { return m_levelNames; }
    const std::vector<std::string>& DictionaryNames() const { return m_dictionaryNames; }
    const std::vector<BYTE>& DictionaryOpen() const { return m_dictionaryOpen; }
    const std::vector<std::string>& UserFiles() const { return m_userFiles; }
    const std::string& UserFileName() const { return m_userFileName; }
    BOOL AllSuggestions() const { return m_bAllSuggestions; }
    BOOL SuggestAlways() const { return m_bSuggestAlways; }
    LONG CheckParameter() const { return m_nCheckParameter; }
    void SetSuggestionOptions(BOOL all, BOOL always, LONG parameter);
    LONG Language() const { return m_nLanguage; }
    CDlgProofRdr* Dialog() const { return m_bDialogExists ? m_pDialog : nullptr; }
    const std::string& TextCopy() const { return m_text; }
    const std::string& LastStatusText() const { return m_lastStatus; }
    BOOL Failed() const { return m_bFailed; }

    // Called by the dialog when its window is destroyed.
    void DialogGone(CDlgProofRdr* dialog);

private:
    // proofengine.cpp
    BOOL LoadProofLibrary();
    DWORD Call(const char* entry, void* record, DWORD code, DWORD flags, PRStatusWords& words);
    BOOL ScanLanguageFiles();
    LONG OpenMainDatabase(BOOL withUserFile, const std::string& userFileName);
    LONG CloseMainDatabase();
    LONG OpenHyphenation();
    LONG CloseHyphenation();
    LONG OpenPersonalDictionary(size_t index);
    LONG ClosePersonalDictionary(size_t index, BOOL save);
    void CloseAllPersonalDictionaries(BOOL save);
    void ReportFailure(UINT stringId);
    void ShowInfo(UINT stringId);
    void ShowFile(const std::string& name, const std::string& directory);
    BOOL FillFileName(PRFileName& record, std::vector<char>& name, const std::string& file,
                      const std::string& directory);

    // proofcheck.cpp
    LONG ShowFirstError();
    LONG ShowError();
    LONG NextError();
    LONG Recheck();
    LONG SendText(BOOL recheck);
    LONG GetErrorInfo();
    LONG ReleaseErrorInfo();
    LONG GetSuggestions();
    LONG ReleaseSuggestions();
    void FillSuggestionList();
    std::string GetErrorWord() const;
    LONG ReplaceErrorText();
    LONG DeleteErrorText();
    LONG ReplaceWholeText();
    LONG RememberAction(LONG type);
    const ProofRemembered* FindRememberedAction() const;
    void ForgetActions() { m_remembered.clear(); }
    LONG ReleaseCurrentError();
    BOOL CreateDialog();
    void Mark(BYTE mark);

    BYTE m_connection = 0;
    LONG m_nConnectionCount = 0;
    BYTE m_mainDatabase = 0;
    BOOL m_bMainOpen = FALSE;
    BOOL m_bHyphenationOpen = FALSE;
    BOOL m_bUseHyphenation = FALSE;
    BOOL m_bReserved = FALSE;
    std::string m_defaultDictionary;
    std::vector<std::string> m_dictionaryNames;
    std::vector<BYTE> m_dictionaryOpen;
    std::vector<BYTE> m_dictionaryHandles;
    BOOL m_bAllSuggestions = TRUE;
    BOOL m_bSuggestAlways = TRUE;
    BOOL m_bUserFileOpen = FALSE;
    std::string m_userFileName;
    std::vector<std::string> m_userFiles;
    LONG m_nCheckKind = 2;
    LONG m_nRuleLevel = 3;
    std::vector<std::string> m_levelNames;
    LONG m_nLanguage = kProofNoLanguage;
    LONG m_nDialect1 = kProofNoLanguage;
    LONG m_nDialect2 = kProofNoLanguage;
    // Language names, files and dialect names by language number, each with its keys in the
    // order they were added (the walk order of the maps follows from it).
    std::map<LONG, std::string> m_languageNames;
    std::vector<LONG> m_languageOrder;
    std::map<LONG, std::string> m_languageFiles;
    std::map<LONG, std::string> m_dialectNames;
    std::vector<LONG> m_dialectOrder;
    LONG m_nDialectIndex = 6;
    CDlgProofRdr* m_pDialog = nullptr;
    BOOL m_bDialogExists = FALSE;
    PRErrInfoRecord m_errorInfo{};
    PRErrorRecord* m_pCurrentError = nullptr;
    PRSuggestionList* m_pSuggestions = nullptr;
    PRCheckRecord m_check{};
    PRWordRecord m_wordRequest{};
    HMODULE m_hLibrary = nullptr;
    BOOL m_bLibraryLoaded = FALSE;
    BOOL m_bConnectionActive = FALSE;
    HWND m_hParent = nullptr;
    TextHostProc m_pHostProc = nullptr;
    std::string m_text;
    std::vector<ProofRemembered> m_remembered;
    BOOL m_bAutoHandled = FALSE;
    const ProofRemembered* m_pFound = nullptr;
    BOOL m_bFailed = FALSE;
    std::vector<ProofScopeChoice> m_scopes;
    LONG m_nScopeKey = 0;
    std::string m_lastStatus;
    LONG m_nCheckParameter = 50;
    LONG m_nNesting = 0;
};

// ---- The engine of a text environment (proofenv.cpp).

// The environment's engine, made on first use with the environment's host procedure; null when
// it cannot be made.
CProofEngine* TxtGetProofEngine(CTextEnv* env);
// Gives the environment's line breaking the hyphenation of its engine (made here when there is
// none); the engine's module is loaded when a paragraph that asks for hyphenation is first
// broken. FALSE when the engine cannot be made.
BOOL TxtAttachHyphenator(CTextEnv* env);

// ---- Proofing settings (proofsettings.cpp).

// The settings file: the configuration folder followed by string 23739; computed once.
const std::string& PrfSettingsPath();
// Forgets the computed path (tests).
void PrfResetSettingsPath();
LONG PrfReadLanguage();
BOOL PrfWriteLanguage(LONG language);
BOOL PrfWriteUserFile(const std::string& name);
BOOL PrfReadSuggestAlways();
BOOL PrfWriteSuggestAlways(BOOL flag);
BOOL PrfReadAllSuggestions();
BOOL PrfWriteAllSuggestions(BOOL flag);
BOOL PrfReadDictionaryActive(const std::string& name);
BOOL PrfWriteDictionaryActive(const std::string& name, BOOL flag);
// TRUE when the name can be a personal dictionary or user file: a plain file name of at most 49
// characters without folder separators, "..", control characters or the profile's own marks.
BOOL PrfIsPlainName(const std::string& name);
