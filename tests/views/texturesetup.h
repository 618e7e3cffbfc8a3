// What the view tests of textures need: a configuration of their own whose custom folder holds
// the shipped styles file, and temporary storage (which the application starts) over a private
// temporary folder, where rendered tiles are kept. The history holding textures is cleared
// before the storage stops.
#pragma once

#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "fills/texture.h"
#include "foundation/tmp.h"
#include "tests/support/tempdir.h"
#include "tests/textui/proofsetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace viewtest {

class TextureSetup {
public:
    explicit TextureSetup(CShowDoc* pDoc) : m_pDoc(pDoc)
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
        m_pDoc->GetTransactionManager()->ClearAll();
        if (m_bStarted)
            TmpShutdown();
        testing_support::SetEnv("VISTELLE_TEMP", m_bHadTemp ? m_previousTemp.c_str() : nullptr);
    }
    TextureSetup(const TextureSetup&) = delete;
    TextureSetup& operator=(const TextureSetup&) = delete;

    // The host path of a file or folder of the configuration's drive C:.
    std::string host(const std::string& relative) const { return m_configuration.host(relative); }

private:
    ProofSetup m_configuration{false};
    CShowDoc* m_pDoc;
    bool m_bHadTemp = false;
    bool m_bStarted = false;
    std::string m_previousTemp;
};

} // namespace viewtest
