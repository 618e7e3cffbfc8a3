// A fixture for tests of graphic text: the font manager on one face and fresh text services,
// whose environment the graphic texts share.
#pragma once

#include "objects/geotext.h"
#include "objects/textservices.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

class GraphicTextFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        WGeoText::DoneTextEnv();
        ASSERT_TRUE(TextServicesShutdown());
        ASSERT_TRUE(TextServicesStartup());
        WGeoText::InitTextEnv(nullptr);
    }
    void TearDown() override
    {
        WGeoText::DoneTextEnv();
        EXPECT_TRUE(TextServicesShutdown());
    }

    UdxTestLibrary m_output;
    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
};
