// The embedding layer: objects of registered classes that a container document holds in
// storages of its own, draws, activates with verbs and edits in place.
//
// Classes. A class is registered under HKEY_CLASSES_ROOT\CLSID\{class id}: its default value is
// the user type ("Picture Object"); "InprocServer32" names the module that serves it (loaded by
// name as the program's own modules are, modules.h); "ProgID" its program identifier, which
// maps back under HKEY_CLASSES_ROOT\<ProgID>\CLSID; an "Insertable" subkey puts it in the
// insert-object dialog; "Verb\<n>" values "name,menu flags,verb flags" list its verbs; and
// "DefaultExtension" the file extension whose files it opens (".ext" maps under
// HKEY_CLASSES_ROOT\.ext to the ProgID, as for documents of the shell).
//
// Servers. A server module exports `DllGetClassObject` (CLSID, IID, void**) answering a class
// factory for its classes, and `DllRegisterServer` / `DllUnregisterServer` that write and
// remove its registry keys. The objects it makes have IOleObject, IPersistStorage,
// IViewObject, IOleInPlaceObject, and may have IPersistFile, IDataObject and IDispatch.
// A module's code runs in the program, so it calls the platform of the program that loads it.
//
// Items. OleCreate, OleCreateFromFile, OleCreateLinkToFile and OleLoad make a running object
// over the item's storage; OleSave writes it back; OleWritePresentation caches a picture of
// the object in the storage ("\2OlePres000", a metafile picture) for drawing while the object
// does not run. A link keeps the path of its file in the stream "\1OleLink" of its storage
// and loads the object from that file each time.
//
// Everything runs on the user-interface thread; calls are synchronous.
#pragma once

#include "platform/gdi/metafile.h"
#include "platform/ole/storage.h"
#include "platform/system/types.h"

#include <string>
#include <vector>

typedef WORD CLIPFORMAT;
typedef LONG DISPID;

// Verbs.
#define OLEIVERB_PRIMARY 0L
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)
#define OLEIVERB_UIACTIVATE (-4L)
#define OLEIVERB_INPLACEACTIVATE (-5L)

// Close options.
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2

// User type forms.
#define USERCLASSTYPE_FULL 1
#define USERCLASSTYPE_SHORT 2

// Results of the object interfaces.
#define OLE_E_NOTRUNNING static_cast<HRESULT>(0x80040005UL)
#define OLE_E_CANT_BINDTOSOURCE static_cast<HRESULT>(0x8004000AUL)
#define OLEOBJ_S_INVALIDVERB static_cast<HRESULT>(0x00040180L)
#define OLEOBJ_E_NOVERBS static_cast<HRESULT>(0x80040180UL)
#define OLEOBJ_E_INVALIDVERB static_cast<HRESULT>(0x80040181UL)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154UL)
#define REGDB_E_READREGDB static_cast<HRESULT>(0x80040150UL)
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3UL)
#define CO_E_DLLNOTFOUND static_cast<HRESULT>(0x800401F8UL)
#define CO_E_ERRORINDLL static_cast<HRESULT>(0x800401F9UL)
#define MK_E_INVALIDEXTENSION static_cast<HRESULT>(0x800401E6UL)
#define CLASS_E_CLASSNOTAVAILABLE static_cast<HRESULT>(0x80040111UL)
#define DISP_E_MEMBERNOTFOUND static_cast<HRESULT>(0x80020003UL)
#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005UL)
#define DV_E_FORMATETC static_cast<HRESULT>(0x80040064UL)

// Class contexts.
#define CLSCTX_INPROC_SERVER 0x1

constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IAdviseSink = {0x0000010F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IPersistStorage = {0x0000010A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IViewObject = {0x0000010D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleInPlaceFrame = {0x00000116, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A value passed to or answered by an automation method. Strings are borrowed: an argument's
// text lives as long as the call, a result's is owned by the variant (std::string).
enum VARENUM : WORD { VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_BSTR = 8, VT_BOOL = 11 };
struct VARIANT {
    VARENUM vt = VT_EMPTY;
    LONG lVal = 0; // VT_I2, VT_I4 and VT_BOOL (0 or -1)
    std::string bstrVal;
};

class IAdviseSink : public IUnknown {
public:
    // The object's data or its picture changed (aspect), it was saved, or it closed.
    virtual void OnDataChange() = 0;
    virtual void OnViewChange(DWORD dwAspect) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;
};

class IOleClientSite : public IUnknown {
public:
    // The object asks its container to save it (into the storage it was given).
    virtual HRESULT SaveObject() = 0;
    // The object asks to be scrolled into view; it shows or hides a window of its own.
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL fShow) = 0;
    // The object's extent changed: the container may lay it out anew.
    virtual HRESULT RequestNewObjectLayout() = 0;
};

// The menu groups of a shared in-place menu: the container's File, Window and Help groups
// (widths[0], [2], [4]), the object's Edit, Object and Help groups ([1], [3], [5]).
struct OLEMENUGROUPWIDTHS {
    LONG width[6];
};
typedef OLEMENUGROUPWIDTHS* LPOLEMENUGROUPWIDTHS;

// The container's frame window while an object is active in place.
class IOleInPlaceFrame : public IUnknown {
public:
    virtual HRESULT GetWindow(HWND* phwnd) = 0;
    // Puts the container's menus (File, Window and Help groups) into the shared menu and
    // answers their widths.
    virtual HRESULT InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpWidths) = 0;
    // Shows the shared menu on the frame (null: the frame's own menu again). hwndActiveObject
    // receives the commands of the object's groups.
    virtual HRESULT SetMenu(HMENU hmenuShared, HWND hwndActiveObject) = 0;
    // Takes the container's menus out of the shared menu again.
    virtual HRESULT RemoveMenus(HMENU hmenuShared) = 0;
    virtual HRESULT SetStatusText(LPCOLESTR pszStatusText) = 0;
    // Tool-bar negotiation: the frame's client rectangle available for tools; whether the
    // widths (left, top, right, bottom) can be had; and taking them (null: none needed).
    virtual HRESULT GetBorder(LPRECT lprectBorder) = 0;
    virtual HRESULT RequestBorderSpace(LPCRECT pborderwidths) = 0;
    virtual HRESULT SetBorderSpace(LPCRECT pborderwidths) = 0;
};

// The container's side of an object active in place.
class IOleInPlaceSite : public IUnknown {
public:
    // The window the object's in-place window goes into.
    virtual HRESULT GetWindow(HWND* phwnd) = 0;
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    // The frame (one added reference) and the object's position and clip rectangles in the
    // site window's client coordinates.
    virtual HRESULT GetWindowContext(IOleInPlaceFrame** ppFrame, LPRECT lprcPosRect, LPRECT lprcClipRect) = 0;
    // The object asks for a new position (its extent changed while active).
    virtual HRESULT OnPosRectChange(LPCRECT lprcPosRect) = 0;
    virtual HRESULT OnUIDeactivate(BOOL fUndoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
};

class IOleInPlaceObject : public IUnknown {
public:
    // Leaves the in-place state: the object's window goes, the object stays running.
    virtual HRESULT InPlaceDeactivate() = 0;
    // Takes down the object's menus and tools; it stays active in place.
    virtual HRESULT UIDeactivate() = 0;
    // The container moved or sized the object (site window client coordinates).
    virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
};

class IOleObject : public IUnknown {
public:
    virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
    // The sink is told of changes and closing; *pdwConnection names the connection.
    virtual HRESULT Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
    virtual HRESULT Unadvise(DWORD dwConnection) = 0;
    // Runs a verb: hwndParent is the container's window and lprcPosRect the object's place in
    // it (client coordinates); in-place verbs go through pActiveSite's IOleInPlaceSite.
    virtual HRESULT DoVerb(LONG iVerb, IOleClientSite* pActiveSite, HWND hwndParent, LPCRECT lprcPosRect) = 0;
    virtual HRESULT GetUserClassID(CLSID* pClsid) = 0;
    // Extents in hundredths of a millimetre.
    virtual HRESULT SetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    virtual HRESULT GetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    // Leaves the running state (saving first unless OLECLOSE_NOSAVE); the sinks hear OnClose.
    virtual HRESULT Close(DWORD dwSaveOption) = 0;
};

class IPersistStorage : public IUnknown {
public:
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage* pStg) = 0;
    virtual HRESULT Load(IStorage* pStg) = 0;
    virtual HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) = 0;
    virtual HRESULT SaveCompleted(IStorage* pStgNew) = 0;
};

class IPersistFile : public IUnknown {
public:
    // Takes the object's data from a file (a host path).
    virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
};

class IViewObject : public IUnknown {
public:
    // Draws the object into the bounds (logical units of the device context).
    virtual HRESULT Draw(DWORD dwDrawAspect, HDC hdcDraw, LPCRECT lprcBounds) = 0;
};

// Drawing aspects.
typedef DWORD DVASPECT;
#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8

// Storage media of data asked for and given (TYMED_*).
#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_ENHMF 64

// Directions of a format enumeration.
#define DATADIR_GET 1
#define DATADIR_SET 2

#define DV_E_TYMED static_cast<HRESULT>(0x80040069UL)

// A target device a format is rendered for: a block that starts with its own size.
struct DVTARGETDEVICE {
    DWORD tdSize;
    BYTE data[1];
};

// Data asked for: its format, the device it is rendered for (null: none), the aspect, the
// index (-1: all) and the media accepted (TYMED_* bits).
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    DWORD dwAspect = 1;
    LONG lindex = -1;
    DWORD tymed = TYMED_HGLOBAL;
};

// Data given: a block of global memory (TYMED_HGLOBAL, and TYMED_MFPICT holding a
// METAFILEPICT), an enhanced metafile (TYMED_ENHMF) or a bitmap (TYMED_GDI). With
// pUnkForRelease set the data stays the giver's: releasing the medium releases that interface
// instead of freeing the data.
struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    HANDLE hData = nullptr;
    IUnknown* pUnkForRelease = nullptr;
};
// Frees the medium's data (or releases its giver) and empties it.
void ReleaseStgMedium(STGMEDIUM* pMedium);

class IEnumFORMATETC : public IUnknown {
public:
    // Copies up to celt formats from the current one on; *pceltFetched (when given) the number
    // copied. S_FALSE when fewer than celt were left, E_INVALIDARG for a null destination.
    virtual HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** ppEnum) = 0;
};
constexpr IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IDataObject : public IUnknown {
public:
    // The data in the format asked for, in a medium the request accepts; DV_E_FORMATETC when
    // the object has no such data.
    virtual HRESULT GetData(const FORMATETC* pFormatetc, STGMEDIUM* pMedium) = 0;
    // S_OK when GetData would give the format, else DV_E_FORMATETC.
    virtual HRESULT QueryGetData(const FORMATETC* pFormatetc) = 0;
    // Hands a global memory block over in a format; with fRelease the object frees it.
    virtual HRESULT SetData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, BOOL fRelease) = 0;
    // The formats of a direction (DATADIR_GET or DATADIR_SET), or E_NOTIMPL.
    virtual HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) = 0;
};

class IDispatch : public IUnknown {
public:
    // Calls automation method dispIdMember with the arguments in order.
    virtual HRESULT Invoke(DISPID dispIdMember, const VARIANT* pArgs, UINT cArgs, VARIANT* pVarResult) = 0;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;
};

// The entries a server module exports.
typedef HRESULT (*LPFNGETCLASSOBJECT)(REFCLSID, REFIID, void**);
typedef HRESULT (*LPFNREGISTERSERVER)();
#define OLE_GETCLASSOBJECT_ENTRY "DllGetClassObject"
#define OLE_REGISTERSERVER_ENTRY "DllRegisterServer"
#define OLE_UNREGISTERSERVER_ENTRY "DllUnregisterServer"

// ---- Class ids and the registry ------------------------------------------------------------

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal digits in either case) to a class id;
// CO_E_CLASSSTRING for anything else.
HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
// The braced form in upper case; the characters written with the NUL (39), or 0 when cchMax is
// too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// The class registered under the program identifier (or a braced class id itself);
// CO_E_CLASSSTRING when neither.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* pclsid);
// The class's user type; REGDB_E_CLASSNOTREG when the class is not registered.
HRESULT OleRegGetUserType(REFCLSID clsid, DWORD dwFormOfType, std::string* pUserType);

struct OLEVERB {
    LONG lVerb;
    std::string name; // with its '&' mnemonic
};
// The class's verbs in the order of their numbers; empty when none are registered.
std::vector<OLEVERB> OleRegEnumVerbs(REFCLSID clsid);
// The registered classes that may be inserted (an "Insertable" subkey and a server), in the
// order of their user types.
std::vector<CLSID> OleRegEnumInsertable();
// The class that opens the file, by the file's extension (".ext" -> ProgID -> class id);
// MK_E_INVALIDEXTENSION when no class is registered for it.
HRESULT GetClassFile(LPCOLESTR szFilename, CLSID* pclsid);

// ---- Servers and objects --------------------------------------------------------------------

// Loads the class's server module and asks it for the class factory (or another interface).
// REGDB_E_CLASSNOTREG when the class or its server is not registered, CO_E_DLLNOTFOUND when
// the module cannot be loaded, CO_E_ERRORINDLL when it lacks the entry.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved, REFIID riid, void** ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);

// A new object of the class over the (empty) storage: made, given the site, initialised new,
// its class written into the storage.
HRESULT OleCreate(REFCLSID rclsid, REFIID riid, IOleClientSite* pClientSite, IStorage* pStg, void** ppvObj);
// A new object of the class that opens the file, its data taken from the file.
HRESULT OleCreateFromFile(LPCOLESTR lpszFileName, REFIID riid, IOleClientSite* pClientSite, IStorage* pStg,
                          void** ppvObj);
// As OleCreateFromFile, and the storage keeps the file's path as a link.
HRESULT OleCreateLinkToFile(LPCOLESTR lpszFileName, REFIID riid, IOleClientSite* pClientSite, IStorage* pStg,
                            void** ppvObj);
// The object stored in the storage (by the class written there), running; a link's object is
// loaded from its file (OLE_E_CANT_BINDTOSOURCE when the file is gone).
HRESULT OleLoad(IStorage* pStg, REFIID riid, IOleClientSite* pClientSite, void** ppvObj);
// Writes the object into the storage (its class, then its own streams); a link writes nothing
// of the object, only its picture is kept.
HRESULT OleSave(IPersistStorage* pPS, IStorage* pStg, BOOL fSameAsLoad);
// The path of a link's file, or false for an embedded object's storage.
bool OleGetLinkSource(IStorage* pStg, std::string* pPath);

// Draws the object (IViewObject) at its extent into a metafile picture and keeps it in the
// storage as the cached presentation of the aspect.
HRESULT OleWritePresentation(IStorage* pStg, IUnknown* pObject, DWORD dwAspect);
// Keeps the Windows metafile (its records) of the extent (hundredths of a millimetre) as the
// cached presentation of the aspect: "\2OlePres000" for the content, "\2OlePres001" for the
// icon (aspect 4).
HRESULT OleWritePresentationBits(IStorage* pStg, DWORD dwAspect, SIZEL extent, const std::vector<BYTE>& metafile);
// The name of the presentation stream of the aspect.
LPCSTR OlePresentationStreamName(DWORD dwAspect);

// ---- Icons (embedicon.cpp) --------------------------------------------------------------------

// The icons an object may be shown by: the standard icons (IDI_...), in the order the
// change-icon dialog lists them.
const std::vector<WORD>& OleStandardIcons();
// The picture of an object shown as an icon: the icon, centred above its label, in a Windows
// metafile (its records) whose extent (hundredths of a millimetre) is the pixels' at 96 to the
// inch. E_INVALIDARG for an icon that is not one of OleStandardIcons.
HRESULT OleMakeIconPicture(WORD nIcon, LPCSTR lpszLabel, std::vector<BYTE>* pMetafile, SIZEL* pExtent);
// What an icon picture shows, kept beside it in the storage ("\3IconSource": the icon's
// number, 32 bits, then the label's length, 32 bits, and its bytes), so that it can be chosen
// again. Reading answers FALSE when the storage holds none or a broken one.
HRESULT OleWriteIconSource(IStorage* pStg, WORD nIcon, const std::string& label);
BOOL OleReadIconSource(IStorage* pStg, WORD* pIcon, std::string* pLabel);
