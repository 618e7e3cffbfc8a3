// Objects of other programs in exchanged data: the clipboard and drags.
//
// A document's file keeps each item's storage beside its "Contents" (COleClientItem::Serialize).
// Frames put on the clipboard or dragged have no such file: while an archive of exchanged data
// is written or read, it is named here (OleSetExchangeArchive), and an item serialised into it
// carries its storage inside: its number and aspect (32 bits each) as in a file, then the
// storage's length (32 bits) and the storage as a compound file of that length. Read back, the
// item takes the next free number of the archive's document.
//
// The "Embedded Object" clipboard format holds an item's storage as a compound file in a block
// of global memory. Links are made to files: the "Link Source" format holds the path of one as
// text, and the file names of "FileName" (text) and CF_HDROP (a drop list) are linked to as
// well (olelinkdata.cpp).
//
// User-interface thread only.
#pragma once

#include "platform/system/types.h"

#include <string>

class CArchive;
class COleClientItem;
class COleDataObject;
class COleDataSource;

// Names the archive of exchanged data (null: none); answers the one named before, to be named
// again when the archive is done.
const CArchive* OleSetExchangeArchive(const CArchive* pArchive);
bool OleIsExchangeArchive(const CArchive& ar);

UINT OleEmbeddedObjectFormat();
// The item's storage (saved first when its object changed) as such a block, which the caller
// frees; null when it cannot be made.
HGLOBAL OleItemStorageImage(COleClientItem* pItem);
// Offers the item in the "Embedded Object" format on the data source.
void OleItemGetClipboardData(COleClientItem* pItem, COleDataSource* pDataSource);
// Whether the data offers an object; the item made from it, a copy of its storage, which draws
// the picture cached there. FALSE, the item unchanged, when the data holds none.
BOOL OleItemCanCreateFromData(const COleDataObject* pDataObject);
// The user type of the class of the object the data offers; false when it offers none or its
// class is not registered.
bool OleDataUserType(COleDataObject* pDataObject, std::string* pUserType);
BOOL OleItemCreateFromData(COleClientItem* pItem, COleDataObject* pDataObject);
// The item made from a storage image of that format (the block stays the caller's); FALSE, the
// item unchanged, when the block holds no readable storage.
BOOL OleItemCreateFromImage(COleClientItem* pItem, HGLOBAL hImage);

// ---- Links (olelinkdata.cpp) ----------------------------------------------------------------

UINT OleLinkSourceFormat();
// The file the data offers a link to: the path of "Link Source", else of "FileName", else the
// first file of CF_HDROP, taken from the first of those formats offered; and that format. false
// (path empty, format 0) when none is offered or no class is registered for the file's
// extension.
bool OleDataLinkSource(const COleDataObject* pDataObject, std::string* pPath, UINT* pFormat);
BOOL OleItemCanCreateLinkFromData(const COleDataObject* pDataObject);
// The item made as a link to that file (running); FALSE, the item empty, when it cannot.
BOOL OleItemCreateLinkFromData(COleClientItem* pItem, COleDataObject* pDataObject);
