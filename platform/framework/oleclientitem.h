// COleClientItem: an object of another program embedded in or linked into a compound-file
// document. Other programs' objects cannot run here, so an item is what a stored file holds:
// its item number, its drawing aspect and its storage "Embedding <n>" beside the document's
// "Contents", with the object's own streams. The item keeps a private copy of that storage,
// draws the picture cached in its presentation stream ("\2OlePres000": a Windows metafile
// picture, a DIB or an enhanced metafile) and writes the storage back unchanged whenever its
// document is saved. Verbs, activation and updates from a server never happen.
//
// Everything read is untrusted: the presentation stream's lengths are checked against the
// stream, storages nest at most kMaxStorageDepth deep, and a file whose item lacks its
// storage is refused. A document lists its items (GetDocumentItems); an item enters the list
// when it is made for the document or loaded into it and leaves it when destroyed.
#pragma once

#include "platform/framework/object.h"
#include "platform/ole/storage.h"

#include <vector>

class CArchive;
class CDC;
class CDocument;
class COleDocument;

// Drawing aspects.
typedef DWORD DVASPECT;
#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8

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
    // loadedState once the item holds a storage, else emptyState.
    UINT GetItemState() const { return m_lpStorage ? loadedState : emptyState; }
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

    // The cached picture's extent in hundredths of a millimetre; FALSE without a picture.
    BOOL GetExtent(LPSIZE lpSize) const;
    // Plays the cached picture into the rectangle (logical units of the DC). FALSE without
    // a picture or when it cannot be played.
    BOOL Draw(CDC* pDC, LPCRECT lpBounds);
    // The cached picture as stored: its format (CF_METAFILEPICT, CF_DIB or CF_ENHMETAFILE; 0
    // without a picture) and its bytes (a metafile's records, a packed DIB or an enhanced
    // metafile's bits), owned by the item.
    UINT GetPresentationFormat() const { return m_picture.nFormat; }
    const std::vector<BYTE>& GetPresentationBytes() const { return m_picture.bytes; }
    // Leaves the document and deletes the item.
    void Delete();

    // The items of the document, in the order they joined it.
    static std::vector<COleClientItem*> GetDocumentItems(const CDocument* pDoc);

private:
    // The cached picture of the presentation stream.
    struct Picture {
        UINT nFormat = 0; // CF_METAFILEPICT, CF_DIB or CF_ENHMETAFILE
        SIZE extent = {0, 0};
        std::vector<BYTE> bytes;
    };
    void setDocument(COleDocument* pDoc);
    void readPicture();

    COleDocument* m_pDocument = nullptr;
    DWORD m_dwItemNumber = 0;
    DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
    IStorage* m_lpStorage = nullptr;
    Picture m_picture;
};
