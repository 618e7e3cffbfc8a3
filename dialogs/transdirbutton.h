// CTransDirButton: the bitmap button of the transition page that shows the direction of an
// entry or exit transition. A click opens the direction menu of the current transition type;
// a chosen direction is shown and told to the parent (DBN_DIRECTIONCHOSEN). A selection whose
// frames disagree shows the mixed look, and a mixed button opens no menu.
#pragma once

#include "dialogs/directionbuttonbase.h"
#include "dialogs/directionmenu.h"

#include <memory>

class CTransDirButton : public CDirectionButtonBase {
    DECLARE_DYNAMIC(CTransDirButton)
public:
    // The default direction until one is set.
    CTransDirButton();
    ~CTransDirButton() override;

    // The direction the menu shows checked, -1 for none.
    int GetChosen() const { return m_nChosen; }
    int GetTransitionType() const { return m_nTransitionType; }

    // Shows the direction, which also becomes the chosen one, and ends the mixed look; the
    // parent is not told.
    void SetDirection(int nDirection);
    // The menu offers the type's direction set. With a set, the button shows its first
    // direction and stays enabled only when its direction before belonged to the set; without
    // one it shows the default direction and is disabled.
    void SetTransitionType(int nType);

    // The direction menu while it is tracked (tests look at it), else null.
    CDirectionMenu* GetTrackedMenu() const { return m_pMenu.get(); }

protected:
    UINT PictureOf(int nDirection) const override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void onClicked();

    int m_nChosen = -1;
    int m_nTransitionType = 0;
    std::unique_ptr<CDirectionMenu> m_pMenu;
};
