// A proofing configuration for tests: a fresh folder with the shared configuration, a data
// folder holding the language, hyphenation and thesaurus files the program ships (or none), and
// a custom folder for user files and personal dictionaries. The registry, the configuration
// home and drive C: point into it while the object lives; the proofing settings path is
// computed again for it.
#pragma once

#include "foundation/foundation_internal.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "tests/support/tempdir.h"
#include "textui/proofing/proofengine.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class ProofSetup {
public:
    // withData: copy the shipped data files into the data folder; below: folders between the
    // test's own folder and the program's, making its paths longer.
    explicit ProofSetup(bool withData = true, const std::string& below = "")
    {
        for (const char* name : {"VISTELLE_CONFIG_HOME", "VISTELLE_REGISTRY"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? value : "");
            m_had.push_back(value != nullptr);
        }
        m_root = testing_support::TestTempDir() + below;
        for (const char* folder : {"app/config", "app/data", "app/custom", "home"})
            std::filesystem::create_directories(host(folder));
        testing_support::SetEnv("VISTELLE_REGISTRY", host("registry.txt").c_str());
        testing_support::SetEnv("VISTELLE_CONFIG_HOME", host("home").c_str());
        platform::RegistryReload();
        m_savedDriveC = platform::PathDriveRoot('C');
        platform::PathSetDriveRoot('C', m_root);
        testing_support::WriteHostFile(host("app/config/orvexapp.ini"),
                                       "[Config]\r\nDataDir=..\\data\r\nCustomDir=..\\custom\r\n");
        HKEY key = nullptr;
        RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key);
        const char* folder = "C:\\APP\\CONFIG";
        RegSetValueEx(key, "ConfigDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                      static_cast<DWORD>(std::strlen(folder) + 1));
        RegCloseKey(key);
        cfgResetState();
        PrfResetSettingsPath();
        if (withData)
            for (const char* file : {"penglish.dat", "hyphen16.dat", "thesengl.dat"})
                copyData(file);
    }
    ~ProofSetup()
    {
        platform::PathSetDriveRoot('C', m_savedDriveC);
        for (size_t i = 0; i < m_saved.size(); ++i)
            testing_support::SetEnv(m_saved[i].first.c_str(), m_had[i] ? m_saved[i].second.c_str() : nullptr);
        platform::RegistryReload();
        cfgResetState();
        PrfResetSettingsPath();
    }
    ProofSetup(const ProofSetup&) = delete;
    ProofSetup& operator=(const ProofSetup&) = delete;

    std::string host(const std::string& relative) const { return m_root + "/" + relative; }
    void copyData(const char* file)
    {
        testing_support::WriteHostFile(host(std::string("app/data/") + file),
                                       testing_support::ReadHostFile(std::string(VISTELLE_BIN_DIR) + "/data/" + file));
    }

private:
    std::string m_root;
    std::string m_savedDriveC;
    std::vector<std::pair<std::string, std::string>> m_saved;
    std::vector<bool> m_had;
};
