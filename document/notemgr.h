// CNoteMgr: the note commands of a presentation on its embedded note objects (the objects of
// one class, told apart by its class id). Each document owns one manager; the views pass the
// note commands to it (OnNoteCommand), which acts on one selected note or on every note of the
// document through the note's automation interface and the document's frame flags.
//
// A note that was not running before a command is started hidden (verb -3) for it and closed
// again afterwards; one that was running stays running.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/ole/embedding.h"

#include <vector>

class CFrame;
class COleClientItem;
class CShowDoc;

class CNoteMgr : public CCmdTarget {
    DECLARE_DYNCREATE(CNoteMgr)
public:
    // The document's routines that set and read a note frame's flags: which 0 the visible
    // flag, which 1 the option flag.
    using SetFlagFn = int (*)(COleClientItem* pItem, int nWhich, int nValue);
    using GetFlagFn = int (*)(COleClientItem* pItem, int nWhich);
    struct InitRecord {
        CShowDoc* pDocument;
        SetFlagFn pSetFlag;
        GetFlagFn pGetFlag;
        LONG nReserved;
        const UINT* pCommandIds;
        int nCommandCount;
    };
    // What the caller refreshes after a command.
    enum : UINT { FlagUpdateViews = 1, FlagAllNotes = 2, FlagRefreshExtents = 4 };

    static void GetNoteClassID(CLSID* pClsid);
    // TRUE for an item whose object is loaded and of the note class.
    static BOOL IsNoteItem(COleClientItem* pItem);
    // TRUE for a draw-object frame whose content's item is a note.
    static BOOL IsNoteFrame(CFrame* pFrame);

    void Init(const InitRecord& record);
    // Runs the command's action; 0 with no flags for a command that is not a note command.
    int OnNoteCommand(UINT nCommand, COleClientItem* pItem, UINT* pFlags);

    virtual int Verb1(COleClientItem* pItem);
    virtual int Verb2(COleClientItem* pItem);
    virtual int SetNoteVisible(COleClientItem* pItem, int nValue);
    virtual int SetNoteOption(COleClientItem* pItem, int nValue);
    virtual int IsNoteVisible(COleClientItem* pItem);
    virtual int GetNoteOption(COleClientItem* pItem);
    // Tells a running note drawn as content its new size; the note's answer, else -1.
    int ResizeNote(COleClientItem* pItem, LONG nWidth, LONG nHeight);
    // The document's notes in order; null past the last.
    COleClientItem* GetFirstNote();
    COleClientItem* GetNextNote();

private:
    // The note's automation interface with the note started hidden when it did not run.
    struct NoteDispatch {
        IDispatch* pDispatch = nullptr;
        BOOL bWasRunning = FALSE;
    };
    static bool obtain(COleClientItem* pItem, NoteDispatch* pOut);
    static void release(COleClientItem* pItem, NoteDispatch& note);
    int sendVerb(COleClientItem* pItem, LONG nVerb);
    // The action of a position on one item, with its flags.
    int runAction(int nPosition, COleClientItem* pItem, UINT* pFlags);
    // The action on every note: 1 when all succeeded.
    int runOnAll(int nPosition, UINT* pFlags);
    // The change-icon dialog for the note; on OK its icon and label go to the note and, with
    // bAllNotes, to every other note of the document. 1 when every note took them.
    int changeIcon(COleClientItem* pItem, bool bAllNotes, UINT* pFlags);

    std::vector<UINT> m_commandIds;
    SetFlagFn m_pSetFlag = nullptr;
    GetFlagFn m_pGetFlag = nullptr;
    CShowDoc* m_pDocument = nullptr;
    size_t m_nPosition = 0;
};
