#include "tests/document/transactiontest.h"

#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"

CShowDoc* TestDocument()
{
    static int s_document;
    return reinterpret_cast<CShowDoc*>(&s_document);
}

ResourceLibraryScope::ResourceLibraryScope()
{
    std::string name = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
    m_library = LoadLibrary(name.c_str());
    if (m_library)
        ResSetResourceInstance(m_library);
}

ResourceLibraryScope::~ResourceLibraryScope()
{
    ResSetResourceInstance(nullptr);
    if (m_library)
        FreeLibrary(m_library);
}
