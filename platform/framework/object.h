// The root of the framework's class tree and the run-time class records that give each class its
// name, its base class, its schema and (for creatable classes) its creation function.
#pragma once

#include "platform/framework/forward.h"
#include "platform/system/types.h"

// A versionable class accepts any stored schema and reads it with CArchive::GetObjectSchema;
// the flag itself is never written to an archive.
#define VERSIONABLE_SCHEMA 0x80000000u

// The schema of classes that are not serialisable.
#define NON_SERIAL_SCHEMA 0xFFFFu

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    // Link of the list of registered serialisable classes.
    CRuntimeClass* m_pNextClass;

    // A new object of this class, or NULL when the class has no creation function.
    CObject* CreateObject() const;
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered serialisable class of that name (exact, case-sensitive), or NULL. Only
    // these classes can be created from an archive.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    // Adds a class to the registry; IMPLEMENT_SERIAL does this at start-up.
    static void Register(CRuntimeClass* pClass);
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Tells the archives loading on this thread, so that a freed object is never handed out
    // by a back-reference.
    virtual ~CObject();
    // Writes or reads the object's own data; the base writes nothing.
    virtual void Serialize(CArchive& ar);
    // Deletes the object unless holders share it by counted references (the last of them
    // frees it); TRUE when it was deleted. A failed load frees with it what it made and no
    // owner took.
    virtual BOOL DeleteUnheld();

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    // Copying is for derived classes that define their own copy semantics.
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, static_cast<int>(sizeof(class_name)), (wSchema), (pfnNew), \
        RUNTIME_CLASS(base_class_name), nullptr}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, NON_SERIAL_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, NON_SERIAL_SCHEMA, \
                            class_name::CreateObject)

// Registers the class by name so that an archive may create it, and gives it the typed
// extraction operator that requires the class when reading (the source file must include
// platform/framework/archive.h).
// NOTE: registration runs in the static initialiser of the class's object file. A linker drops
// an object file of a static library that nothing refers to, so a class that is only ever
// created from a stream needs a reference from the code that loads it (for instance its
// RUNTIME_CLASS as the required class), or it is not registered.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, class_name::CreateObject) \
    [[maybe_unused]] static const bool s_registered##class_name = \
        (CRuntimeClass::Register(RUNTIME_CLASS(class_name)), true); \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) \
    { \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name))); \
        return ar; \
    }
