// CObjectAttributesPage: the object sheet's page of six on/off attributes of one selected frame
// (attribute keys 0 to 5 of the frame's attribute map). With no frame or several frames
// selected the page is disabled; a frame without an owner shows its values with the boxes
// disabled, and the box of key 5 needs a frame that holds text.
#pragma once

#include "controls/showpropertypage.h"

class CFrame;

class CObjectAttributesPage : public CShowPropertyPage {
    DECLARE_DYNCREATE(CObjectAttributesPage)
public:
    enum : UINT { IDD = 431, IDS_CAPTION = 11551 };
    // The six check boxes, in the order of the page's fields, and the key each shows.
    struct Box {
        int nId;
        DWORD dwKey;
    };
    static const Box kBoxes[6];

    CObjectAttributesPage();

    void RefreshFromSelection(BOOL bForced) override;
    void Apply() override;

    CFrame* GetObject() const { return m_pObject; }
    // The value shown for a key (0 to 5).
    BOOL GetValue(DWORD dwKey) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void loadValues();

    // Indexed by key.
    int m_values[6] = {};
    // Not a counted reference: the frame selected at the last refresh.
    CFrame* m_pObject = nullptr;
};
