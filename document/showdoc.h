// CShowDoc: the document of one presentation. It owns the page formats, the page tree (its
// root group), the guidelines, the grid and snapping settings, its own settings object and the
// undo manager. Views reach the page tree through it, and every editing command opens its undo
// step here (BeginUndoStep) and hands it the transactions it performed (AddTransaction). The
// document lives in a compound file: "Contents" holds its archive, "Preferences" and
// "ThumbnailNames" follow (showdocfile.cpp).
#pragma once

#include "platform/framework/arrays.h"
#include "platform/framework/oledocument.h"

#include <memory>
#include <vector>

class CArchive;
class CBackgroundPageFrame;
class CBulletAttributes;
class CChartObjItem;
class COleClientItem;
class COleObject;
class CDrawObjectFrame;
class CMapItem;
class CNoteMgr;
class CShowCntrItem;
struct WorldRect;
class CCmdUI;
class CCompanionMerger;
class CDocGroupFrame;
class CFrame;
class CFrameClipboard;
class CFrameSelection;
class CFontsManager;
class COutlineText;
class COleDataObject;
class CView;
class CGroupFrame;
class WObject;
class CGroupPageFrame;
class CGuideline;
class CLayoutPageFrame;
class CMasterPageFrame;
class CNotesGroupPageFrame;
class CPageFormat;
class CPageFormatCollection;
class CPageFrame;
class CPreferences;
class CTextAttributes;
class CTransaction;
class CTransactionManager;
class WTransactionList;

typedef std::vector<CGuideline*> CGuidelineArray;

// Loading: reads an object reference that must be null (objects whose stored form does not
// exist yet are written as null); anything else fails with CArchiveException::badClass.
void ReadNullReference(CArchive& ar);

class CShowDoc : public COleDocument {
    DECLARE_DYNCREATE(CShowDoc)
public:
    enum : LONG { KindPresentation = 0, KindRunTimeShow = 1 };
    // Update hints the document sends besides the page tree's change codes.
    enum : LONG { HintFrameRate = 1011, HintGuideline = 1200, HintUndoRedo = 1300 };
    // Template ids of the pages a new presentation starts from.
    enum : LONG { DefaultMasterId = 9151, DefaultSpeakerNoteLayoutId = 8112, DefaultHandoutLayoutId = 8086 };

    CShowDoc();
    ~CShowDoc() override;
    CShowDoc(const CShowDoc&) = delete;
    CShowDoc& operator=(const CShowDoc&) = delete;

    // Life cycle.
    BOOL OnNewDocument() override;
    // The framework's load, then the services; background and layout pages without a page
    // format get the current one of their kind (marking the document modified).
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    void DeleteContents() override;
    // Failures on the companion presentation are the companion merger's to report.
    void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;
    // The undo manager with the settings' limit, the page tree attached to its history and
    // this document, the current formats observed by the root.
    void AttachServices();
    void CreatePageFormats();
    void CreateDefaultContent();
    // New default text attributes and default bullet attributes: the bullet in the first
    // installed font that strings 584 to 586 name (font 0 when none), 36 points, no bullet,
    // character 33.
    void SetDefaultTextFonts();
    // The next new document starts with copies of these pages as its slide background and
    // slide layout (null: none) instead of new ones; the look is used once.
    static void PrimeNewDocumentLook(const CBackgroundPageFrame* pBackground, const CLayoutPageFrame* pLayout);
    // A document without views opened from the file; null for an empty path or a failed open
    // (reported). Scratch documents run no companion merge. The caller deletes it.
    static CShowDoc* OpenWithoutViews(LPCSTR lpszPathName, int bScratch, int bLazyBitmaps);
    static CShowDoc* OpenScratchDocument(LPCSTR lpszPathName) { return OpenWithoutViews(lpszPathName, 1, 1); }

    LONG GetKind() const { return m_nKind; }
    void SetKind(LONG nKind) { m_nKind = nKind; }
    // TRUE when the archive belongs to a presentation document saved or read as a run-time
    // show: the objects inside it then store their run-time forms.
    static BOOL IsRunTimeArchive(const CArchive& ar);
    // An object written only for the run-time show being stored (not owned by anything else):
    // kept until the store ends, so that no later object written takes its address and with
    // it its place in the archive.
    void KeepUntilStored(WObject* pObject);
    int IsSerialising() const { return m_bSerialising; }
    int IsScratch() const { return m_bScratch; }
    void SetScratch(int bScratch) { m_bScratch = bScratch; }
    int GetLazyBitmaps() const { return m_bLazyBitmaps; }
    void SetLazyBitmaps(int bLazy) { m_bLazyBitmaps = bLazy; }

    // The page tree.
    CDocGroupFrame* GetRoot() const { return m_pRoot; }
    CGroupPageFrame* GetSlideGroup() const;
    CGroupFrame* GetSoundGroup() const;
    CNotesGroupPageFrame* GetSpeakerNoteGroup() const;
    CNotesGroupPageFrame* GetHandoutGroup() const;
    CGroupPageFrame* GetSlideBackgroundGroup() const;
    CGroupPageFrame* GetHandoutBackgroundGroup() const;
    CGroupPageFrame* GetSpeakerNoteBackgroundGroup() const;
    CGroupPageFrame* GetSlideLayoutGroup() const;
    CGroupPageFrame* GetSpeakerNoteLayoutGroup() const;
    CGroupPageFrame* GetHandoutLayoutGroup() const;
    CGroupPageFrame* GetMasterGroup() const;
    CGroupPageFrame* GetSlideLayoutGallery() const;
    CGroupPageFrame* GetSpeakerNoteLayoutGallery() const;
    CGroupPageFrame* GetHandoutLayoutGallery() const;
    void SetMasterGroup(CGroupPageFrame* pGroup);
    void SetSlideLayoutGallery(CGroupPageFrame* pGroup);
    void SetSpeakerNoteLayoutGallery(CGroupPageFrame* pGroup);
    void SetHandoutLayoutGallery(CGroupPageFrame* pGroup);
    void SetBackgroundGallery(CGroupPageFrame* pGroup);
    // Loads the slide backgrounds of the named presentation of the background folder as the
    // background gallery, then returns the gallery.
    CGroupPageFrame* GetBackgroundGallery(LPCSTR lpszName);

    CLayoutPageFrame* GetDefaultSlideLayout() const;
    CBackgroundPageFrame* GetDefaultSlideBackground() const;
    CBackgroundPageFrame* GetDefaultHandoutBackground() const;
    CBackgroundPageFrame* GetDefaultSpeakerNoteBackground() const;
    CLayoutPageFrame* GetDefaultSpeakerNoteLayout() const;
    CLayoutPageFrame* GetDefaultHandoutLayout() const;
    void SetDefaultSlideLayout(CLayoutPageFrame* pLayout);
    void SetDefaultSlideBackground(CBackgroundPageFrame* pBackground);
    void SetDefaultHandoutBackground(CBackgroundPageFrame* pBackground);
    void SetDefaultSpeakerNoteBackground(CBackgroundPageFrame* pBackground);
    void SetDefaultSpeakerNoteLayout(CLayoutPageFrame* pLayout);
    void SetDefaultHandoutLayout(CLayoutPageFrame* pLayout);

    // The master (layout) with that template id, or null.
    CMasterPageFrame* FindMaster(LONG nId) const;
    // The layout page with that template id in the handout (speaker-notes) layout group; one
    // found only in the gallery is imported into the group first. Null when none.
    CLayoutPageFrame* FindHandoutLayout(LONG nId);
    CLayoutPageFrame* FindSpeakerNoteLayout(LONG nId);
    // Inserts the frame into the group before pBefore (at the end for null) and releases the
    // caller's reference.
    int AddFrameToGroup(CFrame* pFrame, CGroupFrame* pGroup, CFrame* pBefore);

    // Pages by position: the first for i <= 0, the last for i >= count, null when none.
    CPageFrame* GetSlide(int i) const;
    CPageFrame* GetSpeakerNote(int i) const;
    CPageFrame* GetHandout(int i) const;
    int GetSlideCount() const;
    double GetSlideCountValue() const { return GetSlideCount(); }
    int GetSpeakerNoteCount() const;
    int GetHandoutCount() const;
    // The first selected page, or the first page when none is selected.
    CPageFrame* GetCurrentSlide() const;
    CPageFrame* GetCurrentSpeakerNote() const;
    CPageFrame* GetCurrentHandout() const;
    // The index of the first selected page; 0 when none is selected.
    int GetCurrentSlideIndex() const;
    int GetCurrentSpeakerNoteIndex() const;
    int GetCurrentHandoutIndex() const;
    // Clamps i to the pages, clears the group's selection (notifying) and selects that page.
    void SelectSlide(int i);
    void SelectSpeakerNote(int i);
    void SelectHandout(int i);
    // Deletes the first selected slide in undo step 208; the only slide is never deleted (1).
    // 0 when no slide is selected.
    int DeleteCurrentSlide();

    // The last insert-slides request (reset by AttachServices).
    void SetInsertSlideParams(LONG nFlag, LONG nPosition, double dCount);
    LONG GetInsertSlideFlag() const { return m_nInsertFlag; }
    LONG GetInsertSlidePosition() const { return m_nInsertPosition; }
    double GetInsertSlideCount() const { return m_dInsertCount; }
    // The number of text levels of a presentation.
    static int GetOutlineLevelCount() { return 6; }
    // The outline of all slide texts, made on first use and kept with the document: the outline
    // views edit it and the outline printing cuts it into pages.
    COutlineText* GetOutlineText();
    // Builds the outline again from the slides (making it first when there is none); TRUE when
    // the document has one.
    BOOL RefreshOutlineText();

    // The attributes of new text and of new bullets; every new or loaded document has both.
    CTextAttributes* GetDefaultTextAttributes() const { return m_pDefaultText; }
    CBulletAttributes* GetDefaultBulletAttributes() const { return m_pDefaultBullets; }
    // Takes the members the change marks: bold, italic, underline, font with its name, size
    // and alignment. Returns 1.
    int ApplyDefaultTextAttributes(const CTextAttributes& change);
    // Takes bold, italic, underline, font and size as marked, and the bullet value and
    // character together when the change's bullet mark is on. Returns 1.
    int ApplyDefaultBulletAttributes(const CBulletAttributes& change);

    // Undo. While steps are joined (a paste of several files, whose imports each begin a
    // step), BeginUndoStep opens a step only when none is open for the join yet.
    void BeginUndoStep(LONG nNameId);
    void AddTransaction(CTransaction* pTransaction);
    int Undo(CObject* pContext);
    int Redo(CObject* pContext);
    // The history's repeat, which does nothing; the modified mark stays. 0 without a history.
    int Repeat(CObject* pContext);
    void ResetUndo();
    void ClearUndo();
    void SetUndoLimit(int nLimit);
    WTransactionList* GetTransactionList() const;
    CTransactionManager* GetTransactionManager() const { return m_pTransactions; }

    // Moving frames through the clipboard and drops (showdocpaste.cpp). A null data object
    // stands for the clipboard. Placement codes say what a paste into a target does; 0 is
    // "not accepted".
    enum : LONG {
        PlaceText = 40,
        PlaceFramesInPage = 24,
        PlaceFramesInLayout = 25,
        PlaceFramesInMaster = 26,
        PlaceSlideMiniatures = 31,
        PlaceSlidesInGroup = 33,
    };
    // The document's frame clipboard, made on first use.
    CFrameClipboard* GetFrameClipboard();
    // Writes or reads selection data (the selection group's own form) with this document as
    // the archive's document. Archive exceptions pass to the caller. Returns 1.
    int SerializeFrames(CArchive& ar, CFrameSelection* pSelection);
    // The placement code of the first format the data offers for the target; 0 when refused.
    LONG CanPasteFrom(COleDataObject* pData, CFrame* pTarget);
    // Fills the selection from the first format the data offers; 1 when frames were read.
    int ReadFramesFromData(COleDataObject* pData, CFrameSelection* pSelection);
    // Reads exactly that format into the selection; 1 when frames were read. The graphic
    // formats (graphic objects, the exchange data) come through the graphics layer's importer.
    int ReadFramesInFormat(COleDataObject* pData, UINT nFormat, CFrameSelection* pSelection);
    // The frames a paste of the data onto the target would place: those of a drag in progress
    // from this document, else those read from the first format the data offers (nFormat 0)
    // or from exactly nFormat. Null when the target takes no such data or nothing could be
    // read, so that a caller opens its undo step only when something will be placed. The
    // caller empties and releases the selection.
    CFrameSelection* ReadFramesToPlace(COleDataObject* pData, CFrame* pTarget, UINT nFormat);
    // Whether a paste of the data goes to the dropped or named files it carries (opened,
    // imported or embedded one by one) rather than to frames: file names other than a media
    // file or a template.
    BOOL PastesFileNames(COleDataObject* pData);
    // Pastes into the target after pAfter (null: at the end) in the open undo step, or with
    // nUndoName in a step of that name opened only once there is something to place (pasted
    // files: the step their first import opens), so that a paste or drop that places nothing
    // leaves the history as it was. The frames of a drag in progress inside the program are
    // placed themselves. 1 when placed; 0 also when the placement would change nothing (frames
    // on a layout or master page), so that a drop there is refused.
    int Paste(COleDataObject* pData, CFrame* pTarget, CFrame* pAfter, LONG nUndoName = 0);
    // As Paste, reading only the given format.
    int PasteFormat(COleDataObject* pData, CFrame* pTarget, CFrame* pAfter, UINT nFormat,
                    LONG nUndoName = 0);
    // TRUE when the data carries dropped files and the first one's name ends in the
    // extension (three characters, compared without case).
    BOOL HasDroppedFileExtension(COleDataObject* pData, LPCSTR lpszExtension);
    // TRUE when the data carries dropped files or the "FileName" format.
    BOOL HasFileName(COleDataObject* pData);
    // Pastes each dropped file in order, or the one file the "FileName" format names, in one
    // undo step: the one the caller opened (nUndoName 0), else one of that name opened when
    // the first import begins, so that nothing imported leaves no step. TRUE when any was
    // pasted.
    BOOL PasteFileNames(COleDataObject* pData, LONG nUndoName = 0);
    // A first dropped file with a media clip extension becomes a media clip frame on the
    // current slide, inserted in the open undo step, or with nUndoName in a step of that name
    // opened only when the clip is placed. -1 when the data carries no such file; else 1 when
    // a clip was placed, 0 when none was (no current slide, or a refusal that the user is told
    // of: the file is already placed, or no plain existing file).
    int InsertDroppedMedia(COleDataObject* pData, LONG nUndoName = 0);
    // A presentation file is opened as a document; any other file is imported into the active
    // view through the filters. Non-zero when opened or imported; 0 without an active view.
    int PasteFile(LPCSTR lpszFileName);
    // How PasteFile imports a file into a view: the application's filter connection, installed
    // at start-up (non-zero when imported). Without one no file is imported.
    using FileImporter = int (*)(CView* pView, LPCSTR lpszFileName);
    static void SetFileImporter(FileImporter pImport);
    // Places the frames of the selection into the target in the open undo step.
    int PasteSelection(CFrameSelection* pSelection, CFrame* pTarget, CFrame* pAfter);
    int PlaceFrame(CFrame* pFrame, CFrame* pTarget, CFrame* pAfter);
    // Places by the code of the selection's first page (or frames) and the target; what the
    // placement did is one composite transaction added to the open undo step. 1 when placed.
    int PlaceFrames(CFrameSelection* pSelection, CFrame* pTarget, CFrame* pAfter);
    // The placement code of a selection format (one of the four registered selection formats,
    // or CF_TEXT) for a target.
    LONG PlacementCode(UINT nFormat, CFrame* pTarget) const;

    // The settings' frame rate, or the global one without settings.
    LONG GetFrameRate() const;
    // A new rate goes into the settings and becomes the global rate (modified, hint 1011);
    // 0 makes the stored rate global again when it differs. Returns the former rate.
    LONG SetFrameRate(LONG nRate);

    CPreferences* GetPreferences() const { return m_pPreferences; }

    // Objects of other programs (showdocinsert.cpp). The chart and map programs are found by
    // the program identifiers of strings 543 and 546. Each insertion makes a new client item,
    // places it with InsertItemFrame and deletes it again when anything fails. Rectangles are
    // world rectangles; a frame to reuse (a placeholder's) takes the object instead of a new
    // frame. The callers open the undo step.
    enum : UINT { IDS_CHART_PROGID = 543, IDS_MAP_PROGID = 546, IDS_CHART_NOT_CREATED = 547,
                  IDS_NO_CHART_SERVER = 548, IDS_NO_MAP_SERVER = 549, IDS_MAP_NOT_CREATED = 550,
                  IDS_INSERT_FAILED = 102, IDS_NOT_TAKEN = 135 };
    enum : LONG { IDS_UNDO_INSERT_OBJECT = 209, IDS_UNDO_DELETE = 208 };
    // Puts the item into a new draw-object frame in the group after pAfter (the group's last
    // child when null), or into pFrame, sized by the slide page, the rectangle and the object's
    // extent. 0 without an item.
    int InsertItemFrame(CShowCntrItem* pItem, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                        CDrawObjectFrame* pFrame);
    // A new chart: message 548 when the chart program is not registered, 547 when it made no
    // chart. The chart is told verb -3 in the view once placed.
    CChartObjItem* InsertChart(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                               CDrawObjectFrame* pFrame);
    // As InsertChart in a new frame of the rectangle made here; verb 10 once placed.
    CChartObjItem* InsertChartAt(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect);
    // A chart of the text: message 135 and no chart when the chart refuses it.
    CChartObjItem* InsertChartWithText(CView* pView, LPCSTR lpszText, CGroupFrame* pGroup, CFrame* pAfter);
    // A chart of the data block (CF_CHARTINFO); no chart when it refuses it.
    CChartObjItem* InsertChartWithData(CView* pView, HGLOBAL hData, CGroupFrame* pGroup, CFrame* pAfter,
                                       const WorldRect* pRect);
    // InsertChart when the chart program is registered (null, without a word, when not).
    CChartObjItem* InsertNewChart(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                                  CDrawObjectFrame* pFrame);
    // A new map: message 549 when the map program is not registered, 550 when it made no map;
    // verb -1 (show) once placed.
    CMapItem* InsertMap(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                        CDrawObjectFrame* pFrame);
    // A new object of the class in the view's group, shown (verb -1); message 102 on failure.
    // 1 when inserted.
    int InsertObjectFromClass(CView* pView, CGroupFrame* pGroup, REFCLSID clsid, const WorldRect* pRect,
                              CDrawObjectFrame* pFrame);
    // An object from the file, embedded or linked, as InsertObjectFromClass; the frame's
    // observers hear change 1006.
    int InsertObjectFromFile(CView* pView, CGroupFrame* pGroup, LPCSTR lpszFileName, BOOL bLink,
                             const WorldRect* pRect, CDrawObjectFrame* pFrame);
    // Objects a filter imports. A new embedded item made from an object's storage image
    // (OleItemCreateFromImage) in a new frame of the group at the rectangle, after pAfter (the
    // group's last child when null); null, the item deleted, when the image holds no object or
    // without a view.
    CShowCntrItem* CreateEmbeddedItem(CView* pView, HGLOBAL hImage, CGroupFrame* pGroup, CFrame* pAfter,
                                      const WorldRect* pRect);
    // The same for an item linked to the file; null after message 135 with the file's name
    // (as a chart refusing its text).
    CShowCntrItem* CreateLinkedItem(CView* pView, LPCSTR lpszFileName, CGroupFrame* pGroup, CFrame* pAfter,
                                    const WorldRect* pRect);
    // Fills an object, chart or map placeholder's frame in undo step 209: an object through the
    // insert-object dialog (the chart class left out). 0 for a frame without a placeholder.
    int FillPlaceholder(CView* pView, CDrawObjectFrame* pFrame);
    // The chart and map programs' classes, when they are registered.
    static BOOL GetChartClassID(CLSID* pClsid);
    static BOOL GetMapClassID(CLSID* pClsid);
    // The document's note manager, and its routines for a note frame's flags (nWhich 0 the
    // visible flag, 1 the option flag; reading answers 1 for an item without a frame).
    CNoteMgr* GetNoteMgr();
    static int SetNoteFlag(COleClientItem* pItem, int nWhich, int nValue);
    static int GetNoteFlag(COleClientItem* pItem, int nWhich);
    // Whether an animation view or the slide show is playing the document's pages; not stored.
    int IsPlaying() const { return m_bPlaying; }
    void SetPlaying(int bPlaying) { m_bPlaying = bPlaying; }
    // The fonts a loaded run-time show brought with it, installed while the document lives;
    // null when it brought none.
    const CFontsManager* GetEmbeddedFonts() const { return m_pEmbeddedFonts.get(); }
    CCompanionMerger* GetCompanionMerger() const { return m_pCompanion; }
    CPageFormatCollection* GetPageFormats() const { return m_pPageFormats; }
    CPageFormat* GetSlideFormat() const { return m_pSlideFormat; }
    CPageFormat* GetSpeakerNoteFormat() const { return m_pSpeakerNoteFormat; }
    CPageFormat* GetHandoutFormat() const { return m_pHandoutFormat; }

    // Bitmap stream numbers: freed numbers are reused first (last freed first).
    LONG AllocateBitmapNumber();
    void FreeBitmapNumber(LONG nNumber);
    LONG GetNextBitmapNumber() const { return m_nNextBitmapNumber; }
    LONG GetFreeBitmapTop() const { return m_nFreeBitmapTop; }

    // Guidelines; the document owns the objects of its three arrays.
    CGuidelineArray* GetSlideGuidelines() { return &m_slideGuidelines; }
    CGuidelineArray* GetHandoutGuidelines() { return &m_handoutGuidelines; }
    CGuidelineArray* GetSpeakerNoteGuidelines() { return &m_speakerNoteGuidelines; }
    static int AddGuideline(CGuidelineArray* pArray, LONG nOrientation, LONG nPosition);
    // The array takes over the guideline.
    static int AppendGuideline(CGuidelineArray* pArray, CGuideline* pGuideline);
    static CGuideline* FindGuideline(CGuidelineArray* pArray, LONG nOrientation, LONG nPosition);
    // Takes the first match out without deleting it; returns whether the array exists.
    static int RemoveGuideline(CGuidelineArray* pArray, LONG nOrientation, LONG nPosition);
    static CGuideline* GetGuidelineAt(CGuidelineArray* pArray, int i);
    static void DeleteGuidelineAt(CGuidelineArray* pArray, int i);
    static void DeleteAllGuidelines(CGuidelineArray* pArray);

    // The "Contents" archive; storing also writes "Preferences" and "ThumbnailNames" and
    // resets the undo history (showdocfile.cpp). Saving goes through the framework's safe
    // save: a new file beside the target replaces it only when complete.
    void Serialize(CArchive& ar) override;

    // Save As and the first Save: the application's save dialog chooses the name and the
    // format, then SaveInFormat saves. With a path the document is saved there as it is.
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
    // Formats of the save dialog.
    enum : int { FormatPresentation = 1, FormatTemplate = 2, FormatRunTimeShow = 3, FormatRunTimeWithPlayer = 4 };
    // Saves under the chosen path in a format: a run-time show with player first copies the
    // player there and saves the show beside it (the path's last three characters replaced by
    // "orp"); either run-time form asks for its options and saves a copy as a run-time show
    // (kind 1), after which the document is a presentation again under its own name. Only a
    // presentation saved with bReplace takes the new name. FALSE when cancelled or failed.
    BOOL SaveInFormat(const CString& chosenPath, int nFormat, BOOL bReplace);

    // Grid and snapping, stored with the document.
    LONG m_bShowGrid = 0;
    LONG m_bShowGuidelines = 1;
    LONG m_bViewOption = 0;
    LONG m_bSnapToGrid = 0;
    LONG m_bSnapToGuidelines = 0;
    LONG m_bSnapToObjects = 0;
    LONG m_nReserved1 = 0;
    LONG m_nReserved2 = 0;
    POINT m_gridSpacing = {63500, 63500};
    LONG m_nReserved3 = 0;
    LONG m_nReserved4 = 0;
    POINT m_gridOrigin = {0, 0};
    POINT m_reserved5 = {0, 0};
    LONG m_nSnapTolerance = 3;
    LONG m_nOutlineScale = 1016000;

protected:
    // Command state: Save while modified; Undo and Redo named after their step; Repeat off.
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateEditRepeat(CCmdUI* pCmdUI);
    // The options command with the presentation active: the options sheet over its settings;
    // on OK every text of every slide (slide texts and graphic texts, also inside groups) takes
    // 64 tab stops at the multiples of the tab spacing and the paragraph measure as the space
    // after its paragraphs.
    void ApplyTabsToAllSlides();
    DECLARE_MESSAGE_MAP()

    // Serialize's parts.
    void SerializeContents(CArchive& ar);
    void SerializeGuidelines(CArchive& ar, CGuidelineArray& guidelines);
    void SerializeBitmapNumbers(CArchive& ar);
    void SerializeCurrentFormats(CArchive& ar);
    // The default text attributes and default bullet attributes as objects.
    void SerializeDefaultAttributes(CArchive& ar);
    void SerializeSettings(CArchive& ar);
    // The fonts block of a run-time show: the embed flag of the settings, then, when it is set,
    // the fonts of the slide texts (CFontsManager).
    void SerializeEmbeddedFonts(CArchive& ar);
    void WriteSideStreams();
    // Renders the thumbnail of every slide that is out of date, in slide order.
    void UpdateSlideThumbnails();
    // Before a run-time show is stored: every slide is started for playback on a screen-sized
    // picture, so that its frames build the pictures the show stores in their place, then
    // stopped again.
    void PrepareRunTimeShow();
    CLayoutPageFrame* FindLayout(CGroupPageFrame* pGroup, CGroupPageFrame* pGallery, LONG nId);
    // Drops the three current formats and the observation of them.
    void ReleaseCurrentFormats();

private:
    // Deletes a refused chart's new frame as an undo step of its own and stops the chart (the
    // item stays with the frame the history keeps).
    void removeChartFrame(CChartObjItem* pItem);
    // The item's content in a new draw-object frame in the group after pAfter (its last child
    // when null), made by a transaction added to the open undo step.
    void placeInNewFrame(CShowCntrItem* pItem, COleObject* pContent, CGroupFrame* pGroup, CFrame* pAfter,
                         const WorldRect* pRect);
    // Releases what KeepUntilStored kept.
    void releaseStoredOnly();
    // 1 when one of the three arrays holds the guideline.
    bool isOwnedGuideline(const CGuideline* pGuideline) const;

    LONG m_nKind = KindPresentation;
    LONG m_nInsertFlag = 0;
    LONG m_nInsertPosition = 0;
    double m_dInsertCount = 0.0;
    int m_bScratch = 0;
    // The primed look this new document takes (OnNewDocument to CreateDefaultContent).
    int m_bLookPrimed = 0;
    CBackgroundPageFrame* m_pPrimedBackground = nullptr;
    CLayoutPageFrame* m_pPrimedLayout = nullptr;
    CPageFormatCollection* m_pPageFormats;
    CPageFormat* m_pSlideFormat = nullptr;
    CPageFormat* m_pSpeakerNoteFormat = nullptr;
    CPageFormat* m_pHandoutFormat = nullptr;
    CDocGroupFrame* m_pRoot = nullptr;
    CCompanionMerger* m_pCompanion;
    CGuidelineArray m_handoutGuidelines;
    CGuidelineArray m_slideGuidelines;
    CGuidelineArray m_speakerNoteGuidelines;
    CPreferences* m_pPreferences = nullptr;
    int m_bPlaying = 0;
    CTextAttributes* m_pDefaultText = nullptr;
    CBulletAttributes* m_pDefaultBullets = nullptr;
    COutlineText* m_pOutlineText = nullptr; // owned; not stored
    CTransactionManager* m_pTransactions = nullptr;
    std::unique_ptr<CFrameClipboard> m_pFrameClipboard;
    std::unique_ptr<CNoteMgr> m_pNoteMgr;
    std::unique_ptr<CFontsManager> m_pEmbeddedFonts;
    std::vector<WObject*> m_storedOnly;
    int m_nJoinedSteps = 0;      // nesting of the paste of file names (showdocpaste.cpp)
    int m_bJoinedStepOpen = 0;   // the joined paste has its step
    LONG m_nJoinedStepName = 0;  // the name of the joined paste's step (0: the first import's)
    int m_bSerialising = 0;
    LONG m_nNextBitmapNumber = 0;
    int m_bLazyBitmaps = 1;
    CDWordArray m_freeBitmapNumbers;
    LONG m_nFreeBitmapTop = -1;
};
