// What the view tests of textures and full-colour patterns need: a configuration of their own
// whose custom folder holds the shipped styles file (and a tile list when asked), and temporary
// storage (which the application starts) over a private temporary folder, where tile images are
// kept. As in the application, the storage stops only after the document, its history and the
// property pages have given their fills back: a fill let go later could no longer find its tile
// image, and the image would be lost. A fixture therefore keeps the set-up until its document
// is deleted, and the stop checks that no tile image is left.
#pragma once

#include "fills/texture.h"
#include "fills/tileimage.h"
#include "fills/tiles.h"
#include "filters/fltmanager.h"
#include "foundation/cfg.h"
#include "foundation/foundation_internal.h"
#include "foundation/tmp.h"
#include "platform/system/paths.h"
#include "tests/filters/testmetafiles.h"
#include "tests/fills/tilefiles.h"
#include "tests/support/tempdir.h"
#include "tests/textui/proofsetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace viewtest {

class TextureSetup {
public:
    TextureSetup()
    {
        testing_support::WriteHostFile(m_configuration.host("app/custom/orvextsl.txr"),
                                       testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) +
                                                                     "/../data/custom/orvextsl.txr"));
        const char* pPrevious = std::getenv("VISTELLE_TEMP");
        m_bHadTemp = pPrevious != nullptr;
        m_previousTemp = pPrevious ? pPrevious : "";
        testing_support::SetEnv("VISTELLE_TEMP", m_configuration.host("private-tmp").c_str());
        m_bStarted = TmpStartup() == 1;
        EXPECT_TRUE(m_bStarted);
    }
    ~TextureSetup()
    {
        TxrReset();
        if (m_bStarted) {
            EXPECT_EQ(LiveTileImages(), 0) << "every tile image was given back before the storage stops";
            TmpShutdown();
        }
        testing_support::SetEnv("VISTELLE_TEMP", m_bHadTemp ? m_previousTemp.c_str() : nullptr);
    }
    TextureSetup(const TextureSetup&) = delete;
    TextureSetup& operator=(const TextureSetup&) = delete;

    // The tile images registered in temporary storage now.
    static int LiveTileImages()
    {
        int count = 0;
        for (int id = 1; id < 65535; ++id)
            count += FillTileImageGet(static_cast<DWORD>(id)) != nullptr ? 1 : 0;
        return count;
    }

    // The host path of a file or folder of the configuration's drive C:.
    std::string host(const std::string& relative) const { return m_configuration.host(relative); }

    // A tile list of the files (name and bytes) in the tiles folder of the custom folder, with
    // the configuration naming the folder of the tiles' filter settings.
    void WriteTiles(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) const
    {
        testing_support::WriteHostFile(host("app/config/orvexapp.ini"),
                                       "[Config]\r\nCustomDir=..\\custom\r\nTessalineDir=..\\\r\n");
        cfgResetState();
        EXPECT_EQ(TileInitPaths(), 1);
        std::filesystem::create_directories(host("app/custom/tiles"));
        std::string list = "[Tiles]\r\nnTiles=" + std::to_string(files.size()) + "\r\n";
        for (size_t i = 0; i < files.size(); ++i) {
            tilefiles::Write(host("app/custom/tiles/" + files[i].first), files[i].second);
            list += std::to_string(i) + "=" + files[i].first + "\r\n";
        }
        testing_support::WriteHostFile(host("app/custom/tiles/tiles.ini"), list);
    }

    // The program's filters (configuration and modules on drive B:) and a red and blue metafile
    // as the one file of the vector pattern folder (PATTERNS in the custom folder), whose DOS
    // name is answered.
    std::string WriteVectorPatternFile() const
    {
        EXPECT_TRUE(platform::PathSetDriveRoot('B', VISTELLE_BIN_DIR));
        FltMgrSetFolders("B:\\config\\", "B:\\modules\\");
        char custom[MAX_PATH] = {};
        EXPECT_GT(CfgGetCustomDir(custom, MAX_PATH), 0);
        const std::string folder = platform::PathToHost((std::string(custom) + "PATTERNS").c_str());
        const testmeta::Bytes wmf = testmeta::RedBlueWmf(true);
        std::filesystem::create_directories(folder);
        testing_support::WriteHostFile(folder + "/redblue.wmf", std::string(wmf.begin(), wmf.end()));
        return std::string(custom) + "PATTERNS\\redblue.wmf";
    }

private:
    ProofSetup m_configuration{false};
    bool m_bHadTemp = false;
    bool m_bStarted = false;
    std::string m_previousTemp;
};

} // namespace viewtest
