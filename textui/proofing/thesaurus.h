// The thesaurus: CThesaurusEngine loads the thesaurus module, opens the thesaurus file of the
// proofing language from the data folder and walks the module's meanings and synonyms into the
// two lists of CThesaurusDlg, the modal dialog in which the user looks words up and picks the
// replacement of the word handed in.
//
// The engine answers TRUE or FALSE; the module's failures are reported in message boxes with
// texts of the resource library. Everything runs on the user-interface thread.
#pragma once

#include "platform/framework/cdialog.h"
#include "textui/proofing/relib.h"

#include <string>
#include <vector>

class CListBox;

class CThesaurusEngine {
public:
    CThesaurusEngine(CWnd* pDialog, HWND hMeanings, HWND hSynonyms);
    ~CThesaurusEngine();
    CThesaurusEngine(const CThesaurusEngine&) = delete;
    CThesaurusEngine& operator=(const CThesaurusEngine&) = delete;

    BOOL Open();
    BOOL Start();
    BOOL LookUp(const std::string& word);
    BOOL ReadMeaning(int index);
    void Close();
    BOOL IsCompleteEntryDatabase() const;
    // The meaning list of the last look-up, or none.
    const REMeaningList* Meanings() const;
    // The synonyms of meaning index shown in the synonyms list; the first selected.
    void FillSynonyms(int index);

private:
    BOOL SelectFile();
    BOOL StartApp();
    BOOL OpenDatabase();
    BOOL FindEntries(const std::string& word);
    BOOL ReadAllMeanings();
    BOOL ReadMeaningList();
    void FillAndSelect();
    // TRUE when the status counts as fine or handled.
    BOOL ReportStatus(const REStatus* status);
    void Report(UINT stringId, const std::string& insert = std::string());
    LONG Allocate(void** block, void* parent, LONG kind);

    void* m_app = nullptr;
    void* m_database = nullptr;
    void* m_entry = nullptr;
    void* m_entryList = nullptr;
    void* m_parameter = nullptr;
    const char* m_files[2] = {m_dataDir, m_fileName};
    char m_fileName[80] = {};
    char m_dataDir[kReHostPathChars] = {};
    REMemoryProc m_memory = nullptr;
    REBlockProc m_procs[6] = {};
    SHORT m_nCurrentMeaning = -1;
    BOOL m_bStarted = FALSE;
    BOOL m_bLoaded = FALSE;
    HMODULE m_hLibrary = nullptr;
    CWnd* m_pDialog;
    HWND m_hMeanings;
    HWND m_hSynonyms;
};

class CThesaurusDlg : public CDialog {
public:
    enum : UINT {
        IDC_REPLACE = 393,
        IDC_PREVIOUS = 394,
        IDC_LOOK_UP = 395,
        IDC_HISTORY = 396,
        IDC_REPLACEMENT = 397,
        IDC_SYNONYMS = 398,
        IDC_MEANINGS = 399,
        IDC_MEANING_TEXT = 400,
        IDC_HELP_BUTTON = 401,
    };
    static constexpr int kHistoryLimit = 20;
    static constexpr size_t kWordLimit = 100;

    explicit CThesaurusDlg(CWnd* pParent);
    ~CThesaurusDlg() override;

    // The word to look up (the first 100 bytes); empty: no word.
    void SetWord(const std::string& word);
    const std::string& Result() const { return m_result; }
    BOOL HasWord() const { return m_bHasWord; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMeaningChange();
    void OnSynonymChange();
    void OnSynonymDoubleClick();
    void OnLookUp();
    void OnHistoryChange();
    void OnHistoryEdit();
    void OnPrevious();
    void OnReplace();
    void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void lookUpWord();
    void addToHistory(const std::string& word);
    void updateButtons();
    std::string itemText(UINT id) const;

    BOOL m_bReplaceAllowed = FALSE;
    BOOL m_bHasWord = FALSE;
    BOOL m_bLookUpAllowed = FALSE;
    CThesaurusEngine* m_pEngine = nullptr;
    int m_nHistoryCount = 0;
    int m_nHistoryPosition = 0;
    std::string m_word;
    std::string m_result;
    char m_szHelpFile[260] = {};
};

// Runs the thesaurus on the word (bytes; empty: none) for the view; on OK, when a word was
// handed in, the word becomes the chosen replacement. TRUE on OK.
BOOL PrfRunThesaurusDialog(std::vector<BYTE>& word, CWnd* pParent);

// Adds a line to a list box unless an equal line (ignoring case) is there already.
void ThsAddUniqueLine(HWND hList, const std::string& line);
