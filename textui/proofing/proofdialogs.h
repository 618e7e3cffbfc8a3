// The small modal dialogs of proofing: the question (a yes-or-no question), the name dialog (a
// new dictionary or user file name) and the detail dialog (a further text about an error).
// Each centres itself over its parent and gives context help for its template.
#pragma once

#include "textui/textdialog.h"

#include <string>

class CProofEngine;

class CDlgProofQuestion : public CTextDialog {
public:
    enum : UINT { IDC_TEXT = 52, IDC_HELP_BUTTON = 414 };
    CDlgProofQuestion(const std::string& text, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    std::string m_text;
};

class CDlgProofName : public CTextDialog {
public:
    enum : UINT { IDC_PROMPT = 289, IDC_NAME = 53, IDC_HELP_BUTTON = 410 };
    CDlgProofName(const std::string& caption, const std::string& prompt, CWnd* pParent);
    const std::string& Name() const { return m_name; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    std::string m_caption;
    std::string m_prompt;
    std::string m_name;
};

class CDlgProofDetail : public CTextDialog {
public:
    enum : UINT { IDC_TEXT = 40, IDC_HELP_BUTTON = 404 };
    CDlgProofDetail(const std::string& text, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    std::string m_text;
};

// Runs the name dialog with the captions of the two strings; the entered name, or empty after
// Cancel or an empty entry.
std::string ProofAskName(UINT captionId, UINT promptId, HWND hParent);
