// CPasteSpecialDialog: the paste special dialog. The caller adds the formats it can paste, each
// with the text of the list, the text describing the result and what choosing it does (paste
// the data, embed the object it holds, or link to the file it names); the dialog lists those the
// clipboard offers, in the order added, and answers the one the user chose. "Paste" lists the
// entries that paste or embed, "Paste Link" those that link (greyed when there are none); the
// first entry listed is chosen until the user picks another.
#pragma once

#include "controls/wdialog.h"
#include "views/viewdialogs.h"

#include <vector>

class CPasteSpecialDialog : public WDialog {
    DECLARE_DYNAMIC(CPasteSpecialDialog)
public:
    enum : UINT {
        IDD = 24700,
        IDC_FORMAT_LIST = 24701,
        IDC_RESULT_TEXT = 24702,
        IDC_PASTE = 24706,
        IDC_PASTE_LINK = 24707
    };
    enum : int { SelectionPaste = 0, SelectionEmbed = 1, SelectionLink = 2 };
    // The list text of an object of another program whose class is not registered, and the
    // result text of embedding one.
    enum : UINT {
        IDS_OBJECT = kPasteSpecialObjectText,
        IDS_EMBED_RESULT = kPasteSpecialEmbedResult,
        IDS_LINK_RESULT = kPasteSpecialLinkResult
    };

    explicit CPasteSpecialDialog(CWnd* pParentWnd);

    // Lists the format when the clipboard offers it; a format added twice is listed once.
    void AddFormat(UINT nFormat, const CString& strListText, const CString& strResultText,
                   int nSelectionType = SelectionPaste);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    CString GetEntryText(int nIndex) const;
    // The chosen entry's format, 0 when the list is empty.
    UINT GetSelectedFormat() const;
    // What the chosen entry does: SelectionPaste, SelectionEmbed for an object embedded, or
    // SelectionLink for a file linked to.
    int GetSelectionType() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();
    void OnPasteChoice();
    DECLARE_MESSAGE_MAP()

private:
    struct Entry {
        UINT nFormat;
        CString strList;
        CString strResult;
        int nType;
    };
    void showResult();
    // Fills the list with the entries of the choice (links or not) and chooses the first.
    void fillList(bool bLinks);

    std::vector<Entry> m_entries;
    // The entries the list shows, by their index in m_entries.
    std::vector<int> m_listed;
    int m_nSelected = 0;
};
