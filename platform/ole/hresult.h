// Result codes of the object interfaces (HRESULT) and the macros that test and build them.
//
// An HRESULT is a 32-bit value: bit 31 is the severity (1 = failure), bits 16..26 the facility
// and the low 16 bits the code. The values below are the customary ones, so codes stored or
// compared by the program keep their meaning.
#pragma once

#include "platform/system/types.h"

#define SEVERITY_SUCCESS 0
#define SEVERITY_ERROR 1
#define FACILITY_NULL 0
#define FACILITY_STORAGE 3
#define FACILITY_ITF 4
#define FACILITY_WIN32 7

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define HRESULT_CODE(hr) (static_cast<HRESULT>(hr) & 0xFFFF)
#define HRESULT_FACILITY(hr) ((static_cast<HRESULT>(hr) >> 16) & 0x1FFF)
#define HRESULT_SEVERITY(hr) ((static_cast<HRESULT>(hr) >> 31) & 0x1)
#define MAKE_HRESULT(sev, fac, code) \
    static_cast<HRESULT>((static_cast<DWORD>(sev) << 31) | (static_cast<DWORD>(fac) << 16) | \
                         static_cast<DWORD>(code))
#define HRESULT_FROM_WIN32(x) \
    (static_cast<HRESULT>(x) <= 0 ? static_cast<HRESULT>(x) \
                                  : MAKE_HRESULT(SEVERITY_ERROR, FACILITY_WIN32, (x) & 0xFFFF))

#define S_OK static_cast<HRESULT>(0L)
#define S_FALSE static_cast<HRESULT>(1L)
#define NOERROR S_OK

#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFFUL)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001UL)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002UL)
#define E_POINTER static_cast<HRESULT>(0x80004003UL)
#define E_ABORT static_cast<HRESULT>(0x80004004UL)
#define E_FAIL static_cast<HRESULT>(0x80004005UL)
#define E_ACCESSDENIED static_cast<HRESULT>(0x80070005UL)
#define E_HANDLE static_cast<HRESULT>(0x80070006UL)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000EUL)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057UL)
