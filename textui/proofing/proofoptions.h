// CDlgProofOptions: the proofing options dialog. Language and dialect changes and personal
// dictionaries reach the engine at once, whichever button closes the dialog; the two suggestion
// settings and the check parameter only on OK.
#pragma once

#include "textui/textdialog.h"

#include "textui/proofing/prlib.h"

#include <memory>
#include <string>
#include <vector>

class CProofEngine;
class WGraphicListBox;

class CDlgProofOptions : public CTextDialog {
public:
    enum : UINT {
        IDC_RULES_BUTTON = 5,
        IDC_NEW_DICTIONARY = 10,
        IDC_LANGUAGE = 283,
        IDC_SUGGEST_ALWAYS = 285,
        IDC_ALL_SUGGESTIONS = 286,
        IDC_CHECK_PARAMETER = 287,
        IDC_HELP_BUTTON = 412,
        IDC_DIALECT2 = 440,
        IDC_DIALECT1 = 441,
        IDC_DICTIONARIES = 442,
        IDC_OPEN_COLUMN = 443,
    };

    CDlgProofOptions(CProofEngine* engine, CWnd* pParent);
    ~CDlgProofOptions() override;

    BOOL AllSuggestions() const { return m_bAllSuggestions; }
    BOOL SuggestAlways() const { return m_bSuggestAlways; }
    LONG CheckParameter() const { return m_nCheckParameter; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void fillDialects();
    void fillDictionaries();
    void onLanguage();
    void onDialect(UINT id);
    void onNewDictionary();

    CProofEngine* m_pEngine;
    BOOL m_bAllSuggestions = FALSE;
    BOOL m_bSuggestAlways = FALSE;
    LONG m_nCheckParameter = 50;
    int m_nLanguage = 0;
    int m_nDialect1 = 0;
    int m_nDialect2 = 0;
    std::unique_ptr<WGraphicListBox> m_pDictionaries;
};

// Runs the options dialog on the engine (opening its connection when none is active); on OK
// the engine takes the suggestion settings and the check parameter.
void RunOptionsDialog(CProofEngine* engine);

// CDlgProofRules: the rules dialog: rule level, kind of check, user file and the grammar rules
// with their two flags. Level and user file changes reach the library at once; the flags on OK
// (after confirmation) or when the level changes.
class CDlgProofRules : public CTextDialog {
public:
    enum : UINT {
        IDC_DEFAULTS = 41,
        IDC_USER_FILE = 42,
        IDC_KIND = 43,
        IDC_LEVEL = 44,
        IDC_EXPLANATION = 45,
        IDC_FIRST_FLAG = 46,
        IDC_SECOND_FLAG = 47,
        IDC_RULES = 48,
        IDC_NEW_USER_FILE = 50,
        IDC_HELP_BUTTON = 405,
    };

    CDlgProofRules(CProofEngine* engine, CWnd* pParent);
    ~CDlgProofRules() override;
    // The rule list the dialog edits (the engine's record); read back from the grid on OK.
    PRAppRecord& Rules() { return m_rules; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void fillRows();
    void readBack();
    void showExplanation(int row);
    void onLevel();
    void onKind();
    void onUserFile();
    void onNewUserFile();
    void onDefaults();

    CProofEngine* m_pEngine;
    PRAppRecord m_rules{};
    LONG m_nLevel = 0;
    LONG m_nKind = 0;
    LONG m_nLimit = 0;
    std::unique_ptr<WGraphicListBox> m_pGrid;
};

// Runs the rules dialog on the engine; on OK the changed flags are set (after the question);
// the rule list is released in every case.
void RunRulesDialog(CProofEngine* engine);
