// COleClientItem: an object of another program embedded in or linked into a compound-file
// document. An item keeps its item number, its drawing aspect and a private copy of its
// storage, which the document writes as "Embedding <n>" beside its "Contents". The object of a
// registered class (embedding.h) runs over that storage: an item is made as a new object of a
// class, from a file or as a link to a file, or loaded from a file's storage and run when a
// verb needs it. While it runs the object draws itself and tells the item of its changes
// (OnChange); it may be activated in place in a view, where the item answers its position
// (OnGetItemPosition, OnChangeItemPosition) and the view's frame shares its menu and border
// space with it. While it does not run the item draws the picture cached in its presentation
// stream ("\2OlePres000": a Windows metafile picture, a DIB or an enhanced metafile); an item
// drawn as an icon draws the icon picture kept beside it ("\2OlePres001", SetIcon).
//
// An item whose object never ran writes its storage back unchanged; one that ran is saved
// into its storage first, with a new cached picture.
//
// Everything read is untrusted: the presentation stream's lengths are checked against the
// stream, storages nest at most kMaxStorageDepth deep, and a file whose item lacks its
// storage is refused. A document lists its items (GetDocumentItems); an item enters the list
// when it is made for the document or loaded into it and leaves it when destroyed.
#pragma once

#include "platform/framework/geometry.h"
#include "platform/framework/object.h"
#include "platform/ole/embedding.h"

#include <vector>

class CArchive;
class CDC;
class CFrameWnd;
class CDocument;
class COleDocument;
class CView;

// What an item's OnChange hears.
enum OLE_NOTIFICATION {
    OLE_CHANGED = 0,        // the object's data or picture changed
    OLE_SAVED = 1,          // the object saved itself into the item's storage
    OLE_CLOSED = 2,         // the object stopped running
    OLE_RENAMED = 3,        // a link's source moved
    OLE_CHANGED_STATE = 4,  // the item's state changed (dwParam: the new state)
    OLE_CHANGED_ASPECT = 5, // the drawing aspect changed (dwParam: the new aspect)
};

class COleClientItem : public CObject {
    DECLARE_SERIAL(COleClientItem)
public:
    // Item states.
    enum ItemState : UINT { emptyState = 0, loadedState = 1, openState = 2, activeState = 3, activeUIState = 4 };
    // The nesting limit of storages inside an item's storage.
    static constexpr int kMaxStorageDepth = 32;

    // An empty item of the document (joins its list); null for one that a load will place.
    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
    // Leaves the document's list and releases the storage.
    ~COleClientItem() override;
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    COleDocument* GetDocument() const { return m_pDocument; }
    DWORD GetItemNumber() const { return m_dwItemNumber; }
    DVASPECT GetDrawAspect() const { return m_nDrawAspect; }
    // emptyState without a storage; loadedState while the object does not run or runs
    // unseen; openState while it shows in a window of its own; activeState in place in a
    // view and activeUIState while its menus and tools are there too.
    UINT GetItemState() const;
    // The item's own storage (no new reference), null while empty.
    IStorage* GetStorage() const { return m_lpStorage; }

    // Makes the item hold a copy of the storage (as a file's item holds it) and reads its
    // cached picture. FALSE, the item unchanged, when it cannot be copied.
    BOOL CreateFromStorage(IStorage* pSource);
    // The new item takes a copy of the other's storage; FALSE when it cannot.
    BOOL CreateCloneFrom(const COleClientItem* pSrcItem);

    // Stored: the item number and the drawing aspect, 32 bits each; the storage goes into the
    // root storage of the archive's document as "Embedding <n>". Loading reads both values and
    // copies that storage; without a compound file, without the storage or with a storage
    // that cannot be copied the load fails (CArchiveException::generic), and the item is
    // placed in the archive's document.
    void Serialize(CArchive& ar) override;

    // The extent in hundredths of a millimetre: the running object's, else its cached
    // picture's; an item drawn as an icon has its icon picture's. FALSE without a picture.
    BOOL GetExtent(LPSIZE lpSize) const;
    // Draws the item into the rectangle (logical units of the DC): a running object draws
    // itself, else the cached picture is played; an item drawn as an icon plays its icon
    // picture. FALSE without a picture or when it cannot be played.
    BOOL Draw(CDC* pDC, LPCRECT lpBounds);
    // The picture Draw plays as stored (the icon picture for an item drawn as an icon): its
    // format (CF_METAFILEPICT, CF_DIB or CF_ENHMETAFILE; 0 without a picture) and its bytes (a
    // metafile's records, a packed DIB or an enhanced metafile's bits), owned by the item.
    UINT GetPresentationFormat() const { return shownPicture().nFormat; }
    const std::vector<BYTE>& GetPresentationBytes() const { return shownPicture().bytes; }
    // Stops the object (without saving), leaves the document and deletes the item.
    void Delete();

    // Creation: a new object of the class; an object of the class registered for the file's
    // extension with the file's data; the same kept as a link to the file. Each makes the
    // item's storage and runs the object; FALSE, the item empty, when it cannot.
    BOOL CreateNewItem(REFCLSID clsid);
    BOOL CreateFromFile(LPCSTR lpszFileName);
    BOOL CreateLinkFromFile(LPCSTR lpszFileName);

    BOOL IsRunning() const { return m_lpObject != nullptr; }
    // Starts the object from the item's storage; TRUE when it runs.
    BOOL Run();
    BOOL IsLinked() const;
    // A link takes its file's data again and draws it; an embedded object is up to date.
    BOOL UpdateLink();
    // The object's class (from the storage when it does not run); FALSE without one.
    BOOL GetClassID(CLSID* pClsid) const;
    // Runs the verb in the view (running the object first). FALSE, and (with bReport) the user
    // told why, when the object cannot run or refuses the verb.
    virtual BOOL DoVerb(LONG nVerb, CView* pView, BOOL bReport = TRUE);
    void Activate(LONG nVerb, CView* pView) { DoVerb(nVerb, pView); }
    // Stops the object: saved into the storage first unless OLECLOSE_NOSAVE.
    void Close(DWORD dwCloseOption = OLECLOSE_SAVEIFDIRTY);
    // Leaves the in-place state (the object keeps running); DeactivateUI only takes its menus
    // and tools away.
    void Deactivate();
    void DeactivateUI();
    BOOL IsInPlaceActive() const { return m_nItemState >= activeState; }
    // The view the item is active in (null when none).
    CView* GetActiveView() const { return m_pView; }
    // Tells the object active in place its position and clip rectangles in the view (null:
    // OnGetItemPosition and the view's client area). FALSE when it is not in place.
    BOOL SetItemRects(LPCRECT lpPosRect = nullptr, LPCRECT lpClipRect = nullptr);
    // Asks the running object to take the extent (hundredths of a millimetre).
    BOOL SetExtent(const SIZE& size);
    // Content (1) or icon (4); a change marks the document modified and is reported. An item
    // without an icon picture is given its class's first (SetIcon with GetIconId and
    // GetIconLabel).
    void SetDrawAspect(DVASPECT nDrawAspect);
    // The icon the item shows when drawn as an icon: a standard icon (OleStandardIcons) and a
    // label, kept in its storage with their picture ("\2OlePres001"). Without one set, the
    // first standard icon and the short user type of the item's class. SetIcon reports
    // OLE_CHANGED; FALSE, nothing changed, for an icon not among the standard ones or an
    // empty item.
    WORD GetIconId() const;
    std::string GetIconLabel() const;
    BOOL SetIcon(WORD nIcon, LPCSTR lpszLabel);
    // An interface of the running object with a reference added, else null.
    void* GetObjectInterface(REFIID riid) const;
    // Saves the running object into the item's storage with a new cached picture.
    BOOL SaveObject();
    // TRUE when the running object changed since it was last saved into the storage.
    BOOL IsModified() const;

    // The item of the document that is active in place in the view, or null.
    static COleClientItem* GetInPlaceActiveItem(const CView* pView);

    // The items of the document, in the order they joined it.
    static std::vector<COleClientItem*> GetDocumentItems(const CDocument* pDoc);

protected:
    // The object changed, saved, closed, changed state or aspect. The base marks the document
    // modified for OLE_CHANGED and OLE_CHANGED_ASPECT.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);
    // The item's rectangle in the client coordinates of the active view (the base: empty).
    virtual void OnGetItemPosition(CRect& rPosition);
    // The object asks for a new position while in place: the base tells it the rectangle
    // (SetItemRects); TRUE when it took it.
    virtual BOOL OnChangeItemPosition(const CRect& rectPos);
    // The object took its menus and tools away (the base does nothing more).
    virtual void OnDeactivateUI(BOOL bUndoable);
    // The frame's bars that stand aside for an object's tools (CBRS_HIDE_INPLACE) are hidden
    // when the object brings its menus and tools and shown again when it takes them away
    // (oleframe.cpp).
    virtual void OnShowControlBars(CFrameWnd* pFrameWnd, BOOL bShow);

private:
    class Site;
    friend class Site;
    enum class Creation { NewItem, FromFile, LinkToFile };
    // Makes a new storage and the object over it, running; FALSE, the item empty, when not.
    BOOL create(Creation how, const CLSID* pClsid, LPCSTR lpszFileName);
    static void* queryInterface(IUnknown* pUnknown, REFIID riid);
    // Makes an empty storage in memory for a new object.
    bool makeStorage();
    // Takes a new running object (one reference) and listens to it.
    void attachObject(IOleObject* pObject);
    // Forgets the running object (its sinks, site and reference).
    void releaseObject();
    void setState(UINT nState);

    // The cached picture of the presentation stream.
    struct Picture {
        UINT nFormat = 0; // CF_METAFILEPICT, CF_DIB or CF_ENHMETAFILE
        SIZE extent = {0, 0};
        std::vector<BYTE> bytes;
    };
    void setDocument(COleDocument* pDoc);
    // Reads both cached pictures.
    void readPicture();
    // The picture of a presentation stream of the storage (empty when it has none or a broken
    // one).
    Picture readPresentation(LPCSTR lpszStream) const;
    bool showsIcon() const;
    const Picture& shownPicture() const
    {
        return m_nDrawAspect == DVASPECT_ICON && m_icon.nFormat ? m_icon : m_picture;
    }

    COleDocument* m_pDocument = nullptr;
    DWORD m_dwItemNumber = 0;
    DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
    IStorage* m_lpStorage = nullptr;
    Picture m_picture;
    Picture m_icon;
    IOleObject* m_lpObject = nullptr;
    DWORD m_dwConnection = 0;
    Site* m_pSite = nullptr;
    UINT m_nItemState = loadedState;
    CView* m_pView = nullptr;
    // The object told of a change (its picture or aspect) not yet saved.
    BOOL m_bChanged = FALSE;
};
