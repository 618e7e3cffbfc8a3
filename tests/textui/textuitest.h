// The fixture of the text dialog tests: the dialog fixture's owner window and clock, with the
// resource library loaded as the program's resource library for the test.
#pragma once

#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "tests/platform/framework/dialogfixture.h"

#include <string>

class TextUiTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        const std::string name = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
        m_library = LoadLibrary(name.c_str());
        ASSERT_NE(m_library, nullptr);
        ResSetResourceInstance(m_library);
    }
    void TearDown() override
    {
        ResSetResourceInstance(nullptr);
        if (m_library)
            FreeLibrary(m_library);
        DialogFixture::TearDown();
    }

    HINSTANCE m_library = nullptr;
};
