// The sheets and dialogs the view commands open, which are built above the views (dialogs/,
// animation/). The views declare here what they ask of each; the program's start-up registers
// the dialogs (RegisterViewDialogs, dialogs/viewdialogs.h; RegisterActorDialogs,
// animation/actordialogs.h), as do the tests that run those commands, and
// a command whose dialog is not registered opens nothing and changes nothing.
#pragma once

#include "platform/framework/cstring.h"

#include <vector>

class CBulletAttributes;
class CDrawObject;
class CGroupFrame;
class CShowView;
class CWnd;

// The list text of an object of another program whose class is not registered, and the result
// text of embedding one, in the Paste Special list.
inline constexpr UINT kPasteSpecialObjectText = 24704;
inline constexpr UINT kPasteSpecialEmbedResult = 24705;
inline constexpr UINT kPasteSpecialLinkResult = 24708;

// What choosing a Paste Special entry does: paste the data, embed the object it holds, or link
// to the file it names.
enum PasteSpecialAction : int { kPasteSpecialPaste = 0, kPasteSpecialEmbed = 1, kPasteSpecialLink = 2 };

// One entry the Paste Special dialog may list: the clipboard format, its text in the list, the
// text describing the result, and what choosing it does.
struct PasteSpecialOffer {
    UINT nFormat = 0;
    CString strList;
    CString strResult;
    PasteSpecialAction nAction = kPasteSpecialPaste;
};

// Each dialog modal over pParent; TRUE on OK with the out-parameters set, FALSE (the
// out-parameters cleared) when cancelled.
struct ViewDialogs {
    // Paste Special: lists the offers the clipboard holds, in their order; the chosen entry's
    // format and whether it embeds.
    BOOL (*pfnPasteSpecial)(CWnd* pParent, const std::vector<PasteSpecialOffer>& offers, UINT* pFormat,
                            PasteSpecialAction* pAction) = nullptr;
    // New background: the kind of fill chosen for it (an index of the dialog's choices).
    BOOL (*pfnNewBackground)(CWnd* pParent, int* pChoice) = nullptr;
    // Go to page of command nCommand over the pages of the group: the chosen page's index, -1
    // when the list was empty.
    BOOL (*pfnChoosePage)(UINT nCommand, CGroupFrame* pGroup, CWnd* pParent, int* pChosen) = nullptr;
    // Go to time: a frame from 0 to nLength frames at the frame rate, starting at nValue.
    BOOL (*pfnChooseTime)(WORD nFrameRate, int nLength, int nValue, CWnd* pParent, int* pChosen) = nullptr;
    // The bullet dialog on the change (see TextRunBulletDialog, views/textcommands.h).
    BOOL (*pfnBullet)(CWnd* pParent, CBulletAttributes& change) = nullptr;
    // The text properties sheet on the content of a text frame (null: none selected).
    void (*pfnTextProperties)(CWnd* pParent, CDrawObject* pContent) = nullptr;
    // The object sheet of the view, opened at the page of the command, and brought up to date
    // after an undo or redo.
    void (*pfnOpenObjectSheet)(CShowView* pView, UINT nCommand) = nullptr;
    void (*pfnRefreshObjectSheet)() = nullptr;
    // The actor group and cel sequence dialogs (built with the animation), each one undo step,
    // and whether each can run on the view's selection.
    BOOL (*pfnCanCreateActorGroup)(CShowView* pView) = nullptr;
    void (*pfnCreateActorGroup)(CShowView* pView) = nullptr;
    BOOL (*pfnCanEditCelSequence)(CShowView* pView) = nullptr;
    void (*pfnEditCelSequence)(CShowView* pView) = nullptr;
};

// The registered dialogs; an entry not registered is null.
const ViewDialogs& GetViewDialogs();
void SetViewDialogs(const ViewDialogs& dialogs);
