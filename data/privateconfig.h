// The private configuration of a build-time tool that writes a file of the custom folder with
// the program's own code: a configuration folder whose "orvexapp.ini" names the private folder's
// "custom" folder, found through a registry store and a per-user folder of the private folder's
// own, so nothing of the user's or the build's configuration is read or written.
#pragma once

#include "data/privatefolder.h"
#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// Sets the configuration up in the folder; false when a file or the configuration could not
// be made. The custom folder is Path() + "/custom".
inline bool PrivateConfigurationStart(const PrivateFolder& folder)
{
    const std::string& root = folder.Path();
    if (root.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(root + "/config", error);
    std::filesystem::create_directories(root + "/custom", error);
    {
        std::ofstream ini(root + "/config/orvexapp.ini");
        ini << "[Config]\r\nCustomDir=" << platform::PathFromHost(root + "/custom") << "\r\n";
        if (!ini)
            return false;
    }
    ::setenv("VISTELLE_CONFIG_HOME", (root + "/home").c_str(), 1);
    ::setenv("VISTELLE_REGISTRY", (root + "/registry.txt").c_str(), 1);
    platform::RegistryReload();
    return CfgSeedConfigDir(platform::PathFromHost(root + "/config").c_str()) == 1;
}
