// The framework's data source and data object over the clipboard.
#include "platform/framework/oledata.h"

#include "platform/framework/file.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL blockOf(const std::string& text)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, text.size());
    std::memcpy(GlobalLock(hBlock), text.data(), text.size());
    GlobalUnlock(hBlock);
    return hBlock;
}

std::string textOf(HGLOBAL hBlock)
{
    std::string text(static_cast<const char*>(GlobalLock(hBlock)), GlobalSize(hBlock));
    GlobalUnlock(hBlock);
    return text;
}

class OleDataTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
};

TEST_F(OleDataTest, TheSourcesFormatsReachTheClipboardInTheirOrder)
{
    const UINT nFirst = RegisterClipboardFormat("Ole Data Test First");
    const UINT nSecond = RegisterClipboardFormat("Ole Data Test Second");
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(nSecond), blockOf("two"));
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(nFirst), blockOf("one"));
    // A second block under a format replaces the first.
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(nSecond), blockOf("TWO"));
    EXPECT_EQ(pSource->GetFormatCount(), 2);
    ASSERT_TRUE(pSource->SetClipboard());
    EXPECT_EQ(pSource->GetFormatCount(), 0);
    delete pSource;

    COleDataObject data;
    EXPECT_FALSE(data.IsDataAvailable(static_cast<CLIPFORMAT>(nFirst)));
    data.AttachClipboard();
    EXPECT_TRUE(data.IsDataAvailable(static_cast<CLIPFORMAT>(nFirst)));
    data.BeginEnumFormats();
    std::vector<CLIPFORMAT> formats;
    for (CLIPFORMAT n = 0; data.GetNextFormat(&n);)
        formats.push_back(n);
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0], nSecond);
    EXPECT_EQ(formats[1], nFirst);
    // Each read is a copy of its own.
    HGLOBAL hCopy = data.GetGlobalData(static_cast<CLIPFORMAT>(nSecond));
    ASSERT_NE(hCopy, nullptr);
    EXPECT_EQ(textOf(hCopy), "TWO");
    GlobalFree(hCopy);
    hCopy = data.GetGlobalData(static_cast<CLIPFORMAT>(nSecond));
    ASSERT_NE(hCopy, nullptr);
    EXPECT_EQ(textOf(hCopy), "TWO");
    GlobalFree(hCopy);
    EXPECT_EQ(data.GetGlobalData(CF_DIB), nullptr);
}

TEST_F(OleDataTest, AClipboardHeldByAnotherWindowRefusesTheSource)
{
    HWND hOther = CreateWindowEx(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hOther, nullptr);
    ASSERT_TRUE(OpenClipboard(hOther));
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, blockOf("text"));
    EXPECT_FALSE(source.SetClipboard());
    CloseClipboard();
    DestroyWindow(hOther);
    COleDataObject data;
    data.AttachClipboard();
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
}

} // namespace

namespace {

// Renders "late" for the format it was made with and refuses every other.
class CLateSource : public COleDataSource {
public:
    explicit CLateSource(CLIPFORMAT cfRendered) : m_cfRendered(cfRendered) {}

protected:
    BOOL OnRenderFileData(CLIPFORMAT cfFormat, CFile* pFile) override
    {
        if (cfFormat != m_cfRendered)
            return FALSE;
        pFile->Write("late", 4);
        return TRUE;
    }

private:
    CLIPFORMAT m_cfRendered;
};

} // namespace

TEST_F(OleDataTest, DelayedFormatsAreRenderedForTheClipboardAndARefusedOneIsLeftOut)
{
    const auto nRendered = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Ole Data Test Late"));
    const auto nRefused = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Ole Data Test Refused"));
    CLateSource source(nRendered);
    source.DelayRenderFileData(nRendered);
    source.DelayRenderFileData(nRefused);
    EXPECT_EQ(source.GetFormatCount(), 2);
    EXPECT_FALSE(source.SetClipboard()) << "one format could not be rendered";

    COleDataObject data;
    data.AttachClipboard();
    EXPECT_FALSE(data.IsDataAvailable(nRefused));
    HGLOBAL hCopy = data.GetGlobalData(nRendered);
    ASSERT_NE(hCopy, nullptr);
    EXPECT_EQ(textOf(hCopy), "late") << "exactly the bytes written";
    GlobalFree(hCopy);
}
