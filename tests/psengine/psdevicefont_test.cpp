// Described fonts on a printer: the printer's resident fonts, which its queue's PPD lists, print
// them by name; the first entry of a face and style re-encodes the device font in the prolog and
// later ones reuse its name; a printer without resident fonts leaves them to outlines.
#include "platform/gdi/gdi.h"
#include "platform/gdi/print.h"
#include "psengine/psengine_internal.h"
#include "tests/psengine/pstestjob.h"
#include "tests/support/cupsserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testing_support::CupsTestQueue;

class PSDeviceFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateCupsServer::Installed())
            GTEST_SKIP() << "the CUPS scheduler is not installed";
        CupsTestQueue fonts;
        fonts.name = "Fonts";
        fonts.isDefault = true;
        fonts.ppd = testing_support::TestPpd({"Times-Roman", "Times-Bold", "Symbol", "ZapfDingbats"});
        CupsTestQueue plain;
        plain.name = "Plain";
        std::string error;
        ASSERT_TRUE(m_server.Start("PSDeviceFontTest", {fonts, plain}, &error)) << error;
        m_fonts = CreateIC(PRINTER_DRIVER_NAME, "Fonts", nullptr, nullptr);
        m_plain = CreateIC(PRINTER_DRIVER_NAME, "Plain", nullptr, nullptr);
        ASSERT_TRUE(m_fonts && m_plain);
        m_job.job.Flags = (m_job.job.Flags & ~PrnRouteMask) | PrnRoutePrinter;
        m_job.state.FontResources = &m_job.fonts;
    }
    void TearDown() override
    {
        if (m_fonts)
            DeleteDC(m_fonts);
        if (m_plain)
            DeleteDC(m_plain);
    }
    // Appends a described entry of the face.
    PSFontResource& addEntry(const char* face, LONG size, DWORD style)
    {
        PSFontResource& entry = m_job.fonts.entries[m_job.fonts.count++];
        std::memset(&entry, 0, sizeof entry);
        entry.fontNumber = PSDescribedFontKey(face);
        entry.size = size;
        entry.style = style;
        entry.describedFont = 1;
        entry.flags = PSFontUsed | PSFontPrintable;
        entry.resourceKind = PSResourceNeither;
        std::strcpy(entry.firstName, face);
        return entry;
    }

    testing_support::PrivateCupsServer m_server;
    PSTestJob m_job;
    HDC m_fonts = nullptr;
    HDC m_plain = nullptr;
};

TEST_F(PSDeviceFontTest, TheDriverNamesOnlyResidentFontsOfTheStyleAsked)
{
    struct Case {
        const char* printer;
        const char* face;
        BOOL bold;
        BOOL italic;
        const char* name; // null: the query fails
    };
    const Case cases[] = {
        {"Fonts", "Times", FALSE, FALSE, "Times-Roman"},
        {"Fonts", "Times", TRUE, FALSE, "Times-Bold"},
        {"Fonts", "Times", FALSE, TRUE, nullptr}, // no resident italic
        {"Fonts", "Arial", FALSE, FALSE, nullptr},
        {"Fonts", "Symbol", FALSE, FALSE, "Symbol"},
        {"Plain", "Times", FALSE, FALSE, nullptr}, // no PPD: no font escapes
        {nullptr, "Times", FALSE, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer ? c.printer : "no printer") + " " + c.face);
        HDC dc = !c.printer ? nullptr : std::strcmp(c.printer, "Fonts") == 0 ? m_fonts : m_plain;
        char name[PSFontNameLength] = "unchanged";
        LONG kind = -1;
        const BOOL found = PSQueryDeviceFont(dc, c.face, c.bold, c.italic, name, &kind);
        EXPECT_EQ(found != FALSE, c.name != nullptr);
        if (c.name) {
            EXPECT_STREQ(name, c.name);
            EXPECT_EQ(kind, PSResourceNeeded);
        } else {
            EXPECT_STREQ(name, "unchanged");
            EXPECT_EQ(kind, -1);
        }
    }
}

TEST_F(PSDeviceFontTest, DescribedFontsAreReencodedOnceAndPicturesFontsNever)
{
    m_job.job.PrinterDC = m_fonts;
    PSFontResource& bold = addEntry("Times", 100, 4096);
    PSFontResource& italic = addEntry("Times", 100, 128);
    PSFontResource& symbol = addEntry("Symbol", 100, 64);
    PSFontResource& larger = addEntry("Times", 200, 4096);
    PSWriteFontResources(&m_job.job, TRUE);
    const std::string boldName = "R" + std::to_string(PSDescribedFontKey("Times")) + "-Times-Bold";
    EXPECT_EQ(m_job.text, "[] TessalineReencodeVect /" + boldName + " /Times-Bold Z\r\n");

    struct Expected {
        const PSFontResource* entry;
        DWORD kind;
        const char* firstName;
        std::string psName;
        LONG resourceKind;
    };
    const Expected expected[] = {
        {&bold, PSFontKindByName, "Times", boldName, PSResourceNeeded},
        {&italic, PSFontKindOutlines, "Times", "", PSResourceNeither}, // not resident: outlines
        {&symbol, PSFontKindByName, "Symbol", "Symbol", PSResourceNeeded},
        {&larger, PSFontKindByName, "Times", boldName, PSResourceNeeded},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.psName);
        EXPECT_EQ(e.entry->flags & 0xFF, e.kind);
        EXPECT_STREQ(e.entry->firstName, e.firstName);
        EXPECT_EQ(e.entry->psName, e.psName);
        EXPECT_EQ(e.entry->resourceKind, e.resourceKind);
    }
}

TEST_F(PSDeviceFontTest, WithoutResidentFontsOrOnTheFileRouteDescribedFontsAreOutlines)
{
    struct Case {
        const char* name;
        bool plainPrinter;
        bool fileRoute;
    };
    const Case cases[] = {
        {"a printer without font escapes", true, false},
        {"a file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job.text.clear();
        m_job.fonts.count = 0;
        m_job.job.PrinterDC = c.plainPrinter ? m_plain : m_fonts;
        m_job.job.Flags = (m_job.job.Flags & ~PrnRouteMask) | (c.fileRoute ? PrnRouteFile : PrnRoutePrinter);
        PSFontResource& entry = addEntry("Times", 100, 64);
        PSWriteFontResources(&m_job.job, TRUE);
        EXPECT_EQ(m_job.text, "");
        EXPECT_EQ(entry.flags & 0xFF, PSFontKindOutlines);
        EXPECT_STREQ(entry.psName, "");
    }
}

} // namespace
