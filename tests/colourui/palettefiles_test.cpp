// The palette file messages of the colour dialogs.
#include "colourui/palettefiles.h"

#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/colourui/colourui_fixture.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using colouruitest::ColourUiTest;

// Whatever went wrong with a palette file, the message names the file as the host system names
// it, not in the program's own drive form.
TEST_F(ColourUiTest, PaletteFileMessagesNameTheFileAsTheHostDoes)
{
    const std::string file = testing_support::FreshTempDir("palette-file-messages") + "/sky.cpl";
    const std::string programPath = platform::PathFromHost(file);
    ASSERT_NE(programPath, file);
    const int codes[] = {CLR_FILE_ERROR_NOT_FOUND, CLR_FILE_ERROR_WRITE, CLR_FILE_ERROR_OPEN, CLR_FILE_ERROR_READ,
                         CLR_FILE_ERROR_KIND};
    for (int code : codes) {
        SCOPED_TRACE(code);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        ClrFileErrorMessage(nullptr, programPath.c_str(), code);
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
        const std::string& text = platform::WinTestMessageBoxes().back().text;
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_EQ(text.find(programPath), std::string::npos) << text;
    }
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    EXPECT_FALSE(ClrAskSaveChanges(nullptr, programPath.c_str(), TRUE));
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_NE(platform::WinTestMessageBoxes().back().text.find(file), std::string::npos)
        << platform::WinTestMessageBoxes().back().text;
    platform::WinTestClearAnswers();
}

// Saving a user palette whose path has no extension first warns that the name is not a palette
// file's (string 14434 with the name), then asks for a name; cancelling that saves nothing.
TEST_F(ColourUiTest, SavingAPalettePathWithoutAnExtensionWarnsBeforeAskingForAName)
{
    const std::string folder = testing_support::FreshTempDir("palette-no-extension");
    const std::string path = platform::PathFromHost(folder + "/mine");
    lstrcpyn(m_context.userPalette.path, path.c_str(), sizeof m_context.userPalette.path);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    size_t messagesBeforeTheNameDialog = 0;
    m_parent.m_steps.push_back([&](HWND dialog) {
        messagesBeforeTheNameDialog = platform::WinTestMessageBoxes().size();
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(ClrSavePalette(&m_context, m_parent.m_hWnd, FALSE));
    EXPECT_TRUE(m_parent.m_steps.empty()) << "the name dialog was asked";
    EXPECT_EQ(messagesBeforeTheNameDialog, 1u);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    const std::string& text = platform::WinTestMessageBoxes().front().text;
    EXPECT_NE(text.find("mine is not a color palette file"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(folder + "/mine"));
    platform::WinTestClearAnswers();
}

} // namespace
