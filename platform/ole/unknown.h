// The base of every object interface: reference counting and interface queries.
//
// Interfaces are C++ abstract classes whose methods keep their customary names, argument order
// and result codes. An object starts with one reference owned by whoever created it; Release
// deletes it when the count reaches zero. Interface ids are the customary values.
#pragma once

#include "platform/ole/guid.h"
#include "platform/ole/hresult.h"

// In the program's ANSI embedding layer every interface text (element names, file names) is a
// byte string in code page 1252.
typedef char OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IUnknown {
public:
    // Answers S_OK and an added reference for the interfaces the object has, E_NOINTERFACE
    // (and *ppvObject = nullptr) otherwise; E_POINTER when ppvObject is null.
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    // Both return the new reference count.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
