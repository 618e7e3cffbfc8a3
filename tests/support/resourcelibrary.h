// The program directory's resource library loaded as the resource module for as long as the
// object lives, for tests of code that takes its texts from it without a running application.
#pragma once

#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"

#include <string>

namespace testing_support {

class ResourceLibrary {
public:
    ResourceLibrary()
    {
        m_library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ResSetResourceInstance(m_library);
    }
    ~ResourceLibrary()
    {
        ResSetResourceInstance(nullptr);
        if (m_library) FreeLibrary(m_library);
    }
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    bool IsLoaded() const { return m_library != nullptr; }

private:
    HINSTANCE m_library = nullptr;
};

} // namespace testing_support
