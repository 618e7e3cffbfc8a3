// The frame of a build-time tool that writes a file of the custom folder with the program's own
// code over the program directory's resource library: a private configuration (whose custom
// folder is a private folder), the resource library and the memory manager while the tool
// works, and the made file copied to the output at the end.
#pragma once

#include "data/privateconfig.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/system/modules.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

class CustomFileTool {
public:
    // The name prefixes the tool's messages and its private folder.
    explicit CustomFileTool(const char* name) : m_name(name), m_folder(name) {}
    CustomFileTool(const CustomFileTool&) = delete;
    CustomFileTool& operator=(const CustomFileTool&) = delete;

    // Loads the resource library of the program directory and starts the configuration and the
    // memory manager; false, after saying so, when any of them fails.
    bool Start(const char* programDirectory)
    {
        m_resources = ::LoadLibrary(platform::PathFromHost(std::string(programDirectory) + "/VistIntl").c_str());
        if (!m_resources || !PrivateConfigurationStart(m_folder) || !MemInit()) {
            std::fprintf(stderr, "%s: no resource library or configuration\n", m_name);
            return false;
        }
        ResSetResourceInstance(m_resources);
        m_bStarted = true;
        return true;
    }
    // Ends the memory manager and lets the library go, then copies the file the tool made in
    // the private custom folder under the name to the output. False, after saying so, when the
    // tool's work failed (bMade false) or the copy did.
    bool Finish(const std::string& made, const char* output, bool bMade)
    {
        const std::string path = m_folder.Path() + "/custom/" + made;
        if (m_bStarted)
            MemTerm();
        ResSetResourceInstance(nullptr);
        if (m_resources)
            ::FreeLibrary(m_resources);
        m_resources = nullptr;
        m_bStarted = false;
        std::error_code error;
        std::filesystem::copy_file(path, output, std::filesystem::copy_options::overwrite_existing, error);
        // Shipped like the program directory's other data files, readable by every user of it:
        // a list written through the list manager's safe save comes from a private temporary
        // file, readable by its writer alone.
        if (!error)
            std::filesystem::permissions(output,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                             | std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                         std::filesystem::perm_options::replace, error);
        if (!bMade || error) {
            std::fprintf(stderr, "%s: %s could not be written\n", m_name, made.c_str());
            return false;
        }
        return true;
    }

private:
    const char* m_name;
    PrivateFolder m_folder;
    HMODULE m_resources = nullptr;
    bool m_bStarted = false;
};
