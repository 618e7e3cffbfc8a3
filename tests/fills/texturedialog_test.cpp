// The texture dialog over the shipped styles file: what it shows of a texture, choosing another
// texture, a typed value taken on OK, Preview's variation, Cancel, and a missing styles file.
#include "fills/texturedialog.h"

#include "colourui/colourui.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "fills/fillmodule.h"
#include "fills/fillui.h"
#include "customdialogtest.h"
#include "platform/window/dialog.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/fills/filldialogtemplates.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>
#include <string>

namespace {

constexpr UnitType kPlain = 21;

class TextureDialogTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        hooks.strings[22536] = "Texture Fill";
        hooks.strings[22546] = "no styles";
        testing_support::WriteHostFile(
            host("app/custom/orvextsl.txr"),
            testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) + "/../data/custom/orvextsl.txr"));
        ASSERT_EQ(TxrStartup(), 1);
        std::memset(&m_context, 0, sizeof m_context);
        ASSERT_TRUE(TxrChooseLibrary(&m_record, ""));
    }
    void TearDown() override
    {
        TxrReset();
        FillDlgSupportStop();
        CustomFolderDialogTest::TearDown();
    }
    static bool visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
    static std::string text(HWND dialog, int id)
    {
        char buffer[64] = "";
        ::GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    int run() { return TxrTextureDialog(m_owner.m_hWnd, &m_context, &m_record); }
    // A user library "Mine" listed after the styles library, holding one texture of Clouds.
    void writeUserLibrary()
    {
        ::WritePrivateProfileString("Header", "L1", " \"Mine\"", TxrStylesFile().c_str());
        testing_support::WriteHostFile(host("app/custom/library.txr"),
                                       "[Mine]\r\nT0= \"Kept\"\r\nLastUsedName= \"Kept\"\r\n"
                                       "[Mine.Kept]\r\nS='Clouds'\r\nP0= 7, 1\r\n");
    }

    FillAttrContext m_context;
    TextureRecord m_record = {};
};

TEST_F(TextureDialogTest, ShowsTheTexturesParametersInTheGrid)
{
    ASSERT_STREQ(m_record.texture, "Clouds");
    std::string style, library, firstLabel;
    bool numberShown = false, colourShown = false, unusedHidden = false;
    int listed = 0;
    m_owner.m_steps.push_back([&](HWND dialog) {
        style = text(dialog, IDC_TXR_STYLE);
        char name[32] = "";
        ::SendDlgItemMessage(dialog, IDC_TXR_LIBRARY, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(name));
        library = name;
        listed = static_cast<int>(::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_GETCOUNT, 0, 0));
        firstLabel = text(dialog, IDC_TXR_NUMBER_LABEL);
        // Clouds: numbers at columns 0 to 2 of row 0, colours at columns 0 and 1 of row 1.
        numberShown = visible(dialog, IDC_TXR_NUMBER + 2) && !visible(dialog, IDC_TXR_COLOR + 2);
        colourShown = visible(dialog, IDC_TXR_COLOR + 6) && !visible(dialog, IDC_TXR_NUMBER + 6);
        unusedHidden = !visible(dialog, IDC_TXR_NUMBER + 5) && !visible(dialog, IDC_TXR_COLOR + 5) &&
                       !visible(dialog, IDC_TXR_VARY + 5);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(style, "Style Name: Clouds");
    EXPECT_EQ(library, "Styles");
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(firstLabel, "Texture #");
    EXPECT_TRUE(numberShown);
    EXPECT_TRUE(colourShown);
    EXPECT_TRUE(unusedHidden);
}

// With the module's colour context the colour parameters' buttons show their colours: Sky is
// RGB 20, 45, 85 percent.
TEST_F(TextureDialogTest, ColourButtonsShowTheParametersColours)
{
    ASSERT_EQ(FillStartup(), 1);
    m_context.colorContext = FillGetColorContext();
    bool shown = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        HWND button = ::GetDlgItem(dialog, IDC_TXR_COLOR + 6);
        ::UpdateWindow(button);
        RECT client = {};
        ::GetClientRect(button, &client);
        HDC dc = ::GetDC(button);
        for (int y = 0; y < client.bottom && !shown; ++y)
            for (int x = 0; x < client.right && !shown; ++x)
                shown = ::GetPixel(dc, x, y) == RGB(51, 115, 217);
        ::ReleaseDC(button, dc);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown);
    m_context.colorContext = nullptr;
    FillShutdown();
}

// A colour button's own colour (the custom cell its parameter's colour selects) opens the
// colour dialog with help id 270480.
DWORD g_colourDialogHelp = 0;
BOOL NoteColourDialogHelp(ColorContext*, HWND, LPCSTR, ColorValue*, BYTE*, DWORD help)
{
    g_colourDialogHelp = help;
    return FALSE;
}

TEST_F(TextureDialogTest, ColourButtonsAskForTheirHelp)
{
    ASSERT_EQ(FillStartup(), 1);
    m_context.colorContext = FillGetColorContext();
    ClrColorDialogProc before = ClrGetColorDialogProc();
    ClrSetColorDialogProc(&NoteColourDialogHelp);
    g_colourDialogHelp = 0;
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_TXR_COLOR + 6, CLR_BUTTON_CUSTOM);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(g_colourDialogHelp, 270480u);
    ClrSetColorDialogProc(before);
    m_context.colorContext = nullptr;
    FillShutdown();
}

// The owner hears of the texture dialog's help (270502) while it is open, of Save As's (8431)
// while that is open and of the texture dialog's again after it, and of 0 when OK or Cancel
// closes the dialog.
TEST_F(TextureDialogTest, TheOwnerHearsWhichHelpIsShown)
{
    for (int closing : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(closing);
        HelpNoteListener help(m_owner.m_hWnd);
        HWND texture = nullptr;
        HWND saveAs = nullptr;
        std::vector<HelpNoteListener::Note> whileOpen;
        m_owner.m_steps.push_back([&](HWND dialog) {
            texture = dialog;
            whileOpen = help.notes();
            command(dialog, IDC_TXR_SAVE_AS);
            command(dialog, closing);
        });
        m_owner.m_steps.push_back([&](HWND dialog) {
            saveAs = dialog;
            command(dialog, IDCANCEL);
        });
        run();
        EXPECT_EQ(whileOpen, (std::vector<HelpNoteListener::Note>{{WPARAM(texture), 270502}}));
        const std::vector<HelpNoteListener::Note> expected = {{WPARAM(texture), 270502},
                                                              {WPARAM(saveAs), 8431},
                                                              {WPARAM(texture), 270502},
                                                              {WPARAM(texture), 0}};
        EXPECT_EQ(help.notes(), expected);
    }
}

TEST_F(TextureDialogTest, AnotherTextureAndATypedValueOnOk)
{
    ASSERT_EQ(FillStartup(), 1);
    m_context.colorContext = FillGetColorContext(); // for the colour parameters' buttons
    m_owner.m_steps.push_back([&](HWND dialog) {
        // Bricks, then its mortar (column 2) typed above the maximum of 50.
        ::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, 1, 0);
        command(dialog, IDC_TXR_TEXTURES, LBN_SELCHANGE);
        NbxSetValue(dialog, IDC_TXR_NUMBER + 2, 80, kPlain);
        command(dialog, IDC_TXR_NUMBER + 2, NBXN_COMMIT);
        // The preview area is a hidden window the dialog paints over.
        ExpectDrawnAsTemplate(dialog, "bricks", {{IDC_TXR_LIBRARY, {7, 17, 110, 80}, true},
                                                 {IDC_TXR_SAVE_AS, {95, 34, 9, 9}},
                                                 {IDC_TXR_DELETE, {107, 34, 9, 9}},
                                                 {IDC_TXR_TEXTURES, {7, 45, 110, 60}, true},
                                                 {IDC_TXR_PREVIEW_AREA, {124, 7, 90, 90}},
                                                 {IDC_TXR_STYLE, {222, 7, 101, 18}},
                                                 {IDC_TXR_PREVIEW, {222, 30, 60, 14}},
                                                 {IDC_TXR_OPTIONS, {222, 48, 60, 14}},
                                                 {IDOK, {222, 66, 60, 14}},
                                                 {IDCANCEL, {222, 84, 60, 14}},
                                                 {IDC_TXR_HELP, {263, 174, 60, 14}},
                                                 {IDC_TXR_NUMBER_LABEL, {7, 112, 50, 8}},
                                                 {IDC_TXR_NUMBER, {7, 122, 34, 13}},
                                                 {IDC_TXR_VARY, {43, 123, 10, 10}},
                                                 {IDC_TXR_NUMBER + 2, {113, 122, 34, 13}},
                                                 {IDC_TXR_VARY + 2, {149, 123, 10, 10}}});
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    m_context.colorContext = nullptr;
    FillShutdown();
    EXPECT_STREQ(m_record.library, "");
    EXPECT_STREQ(m_record.texture, "Bricks");
    EXPECT_STREQ(m_record.style, "Bricks");
    EXPECT_EQ(m_record.paramCount, 7);
    EXPECT_EQ(m_record.params[0][0], 25) << "the style's default width";
    EXPECT_EQ(m_record.params[2][0], 50) << "a value above the maximum is kept at the maximum";
    EXPECT_EQ(std::vector<SHORT>(m_record.params[5], m_record.params[5] + 3), (std::vector<SHORT>{70, 30, 20}));
}

TEST_F(TextureDialogTest, PreviewVariesOnlyTheParametersMarkedToVary)
{
    const TextureRecord before = m_record;
    m_owner.m_steps.push_back([&](HWND dialog) {
        // Clouds varies its texture number only; the detail's vary button is pressed too.
        command(dialog, IDC_TXR_VARY + 2);
        command(dialog, IDC_TXR_PREVIEW);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(std::memcmp(m_record.params[1], before.params[1], sizeof before.params[1]), 0) << "softness stays";
    EXPECT_EQ(std::memcmp(m_record.params[3], before.params[3], sizeof before.params[3]), 0) << "colours stay";
    EXPECT_GE(m_record.params[2][0], 1);
    EXPECT_LE(m_record.params[2][0], 6);
    EXPECT_GE(m_record.params[0][0], 0);
}

TEST_F(TextureDialogTest, CancelKeepsTheRecordAndAMissingStylesFileRefuses)
{
    const TextureRecord before = m_record;
    m_owner.m_steps.push_back([&](HWND dialog) {
        ::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, 3, 0);
        command(dialog, IDC_TXR_TEXTURES, LBN_SELCHANGE);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof before), 0);

    std::filesystem::remove(host("app/custom/orvextsl.txr"));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    EXPECT_EQ(run(), 0);
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(platform::WinTestMessageBoxes().back().text, "no styles");
}

// ---- Save As, Delete and Options ----

class TextureLibraryDialogTest : public TextureDialogTest {
protected:
    void SetUp() override
    {
        TextureDialogTest::SetUp();
        hooks.strings[22538] = "replace?";
        hooks.strings[22540] = "delete %s?";
        hooks.strings[22547] = "not saved";
        hooks.strings[22549] = "not the styles library";
        hooks.strings[22551] = "%s bytes";
        hooks.strings[22537] = "Save Texture As";
        hooks.strings[22550] = "Texture Options";
    }
    static std::string caption(HWND dialog)
    {
        char title[64] = "";
        ::GetWindowText(dialog, title, sizeof title);
        return title;
    }
    std::string userFile() { return testing_support::ReadHostFile(host("app/custom/library.txr")); }
    std::string stylesFile() { return testing_support::ReadHostFile(host("app/custom/orvextsl.txr")); }
    // Steps on the texture dialog: Save As, and in the save-as dialog the names and OK.
    void saveAs(const char* library, const char* texture, std::function<void(HWND)> after)
    {
        m_owner.m_steps.push_back([this, after](HWND dialog) {
            command(dialog, IDC_TXR_SAVE_AS);
            after(dialog);
        });
        m_owner.m_steps.push_back([library, texture](HWND saveAs) {
            ::SetDlgItemText(saveAs, IDC_TXR_SAVE_LIBRARY, library);
            ::SetDlgItemText(saveAs, IDC_TXR_SAVE_NAME, texture);
            command(saveAs, IDOK);
        });
    }
    static std::vector<std::string> listed(HWND dialog, int id, UINT countMessage, UINT textMessage)
    {
        std::vector<std::string> names;
        const int count = static_cast<int>(::SendDlgItemMessage(dialog, id, countMessage, 0, 0));
        for (int i = 0; i < count; ++i) {
            char name[64] = "";
            ::SendDlgItemMessage(dialog, id, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            names.emplace_back(name);
        }
        return names;
    }
};

// A texture saved into a new library: the library is listed in the styles file and the combo,
// the texture in the list and in the user file with its style and values, and OK hands back a
// record that names it and reads back the same values.
TEST_F(TextureLibraryDialogTest, SaveAsIntoANewLibrary)
{
    std::vector<std::string> libraries, textures;
    bool deleteEnabled = false;
    saveAs("Mine", "Storm", [&](HWND dialog) {
        libraries = listed(dialog, IDC_TXR_LIBRARY, CB_GETCOUNT, CB_GETLBTEXT);
        textures = listed(dialog, IDC_TXR_TEXTURES, LB_GETCOUNT, LB_GETTEXT);
        deleteEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_TXR_DELETE)) != FALSE;
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(libraries, (std::vector<std::string>{"Styles", "Mine"}));
    EXPECT_EQ(textures, (std::vector<std::string>{"Storm"}));
    EXPECT_TRUE(deleteEnabled);
    EXPECT_NE(stylesFile().find("L1= \"Mine\""), std::string::npos);
    const std::string user = userFile();
    EXPECT_NE(user.find("[Mine.Storm]"), std::string::npos);
    EXPECT_NE(user.find("S='Clouds'"), std::string::npos);
    EXPECT_NE(user.find("T0= \"Storm\""), std::string::npos);
    EXPECT_STREQ(m_record.library, "Mine");
    EXPECT_STREQ(m_record.texture, "Storm");
    TextureRecord reread = m_record;
    std::memset(reread.params, 0, sizeof reread.params);
    ASSERT_TRUE(TxrLoadParams(&reread, FALSE));
    EXPECT_EQ(std::memcmp(reread.params, m_record.params, sizeof reread.params), 0);
}

// The styles library is refused and the dialog stays; a name the library holds asks first, and
// Cancel of that question keeps the dialog open, so Cancel there leaves the file as it was.
TEST_F(TextureLibraryDialogTest, SaveAsRefusesTheStylesLibraryAndAsksBeforeReplacing)
{
    writeUserLibrary();
    const std::string before = userFile();
    bool stillOpen = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_TXR_SAVE_AS);
        command(dialog, IDCANCEL);
    });
    m_owner.m_steps.push_back([&](HWND saveAs) {
        ::SetDlgItemText(saveAs, IDC_TXR_SAVE_LIBRARY, "Styles");
        ::SetDlgItemText(saveAs, IDC_TXR_SAVE_NAME, "Kept");
        EXPECT_EQ(caption(saveAs), "Save Texture As");
        ExpectDrawnAsTemplate(saveAs, "save-as", kTextureSaveAsTemplate);
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        command(saveAs, IDOK);
        ::SetDlgItemText(saveAs, IDC_TXR_SAVE_LIBRARY, "Mine");
        platform::WinTestAnswerMessageBox(nullptr, IDCANCEL);
        command(saveAs, IDOK);
        stillOpen = ::IsWindow(saveAs) && ::IsWindowVisible(saveAs);
        command(saveAs, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(stillOpen);
    std::vector<std::string> texts;
    for (const auto& box : platform::WinTestMessageBoxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"not the styles library", "replace?"}));
    EXPECT_EQ(userFile(), before);
}

// Deleting the only texture of a user library takes the library out of the combo and of the
// styles file's list; the dialog then shows a texture of the styles library.
TEST_F(TextureLibraryDialogTest, DeletingTheOnlyTextureRemovesItsLibrary)
{
    writeUserLibrary();
    ASSERT_TRUE(TxrChooseLibrary(&m_record, "Mine"));
    ASSERT_STREQ(m_record.texture, "Kept");
    std::vector<std::string> libraries;
    bool deleteEnabled = true;
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_TXR_DELETE);
        libraries = listed(dialog, IDC_TXR_LIBRARY, CB_GETCOUNT, CB_GETLBTEXT);
        deleteEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_TXR_DELETE)) != FALSE;
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(platform::WinTestMessageBoxes().front().text, "delete Kept?");
    EXPECT_EQ(libraries, (std::vector<std::string>{"Styles"}));
    EXPECT_FALSE(deleteEnabled);
    EXPECT_EQ(stylesFile().find("Mine"), std::string::npos);
    EXPECT_EQ(userFile().find("Kept"), std::string::npos);
    EXPECT_STREQ(m_record.library, "");
    EXPECT_STREQ(m_record.texture, "Clouds");
}

// A delete leaves the library's "T" keys sorted; OK writes them in the order the list shows.
TEST_F(TextureLibraryDialogTest, OkWritesTheUserLibraryInTheListsOrder)
{
    ::WritePrivateProfileString("Header", "L1", " \"Mine\"", TxrStylesFile().c_str());
    testing_support::WriteHostFile(host("app/custom/library.txr"),
                                   "[Mine]\r\nT0= \"Zed\"\r\nT1= \"Alpha\"\r\nT2= \"Kept\"\r\n"
                                   "LastUsedName= \"Kept\"\r\n"
                                   "[Mine.Zed]\r\nS='Clouds'\r\nP0= 7, 1\r\n"
                                   "[Mine.Alpha]\r\nS='Clouds'\r\nP0= 7, 1\r\n"
                                   "[Mine.Kept]\r\nS='Clouds'\r\nP0= 7, 1\r\n");
    ASSERT_TRUE(TxrChooseLibrary(&m_record, "Mine"));
    ASSERT_STREQ(m_record.texture, "Kept");
    std::vector<std::string> afterDelete;
    std::vector<std::string> shown;
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_TXR_DELETE);
        afterDelete = TxrTextureNames("Mine");
        shown = listed(dialog, IDC_TXR_TEXTURES, LB_GETCOUNT, LB_GETTEXT);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"Alpha", "Zed"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Zed", "Alpha"}));
    EXPECT_EQ(TxrTextureNames("Mine"), (std::vector<std::string>{"Zed", "Alpha"}));
}

// The options: OK only while both numbers are in range, Reset gives the defaults back, the
// label tells a tile's memory, and OK stores both; Cancel of the texture dialog afterwards
// still leaves the record as it was.
TEST_F(TextureLibraryDialogTest, OptionsCheckTheirNumbersAndCancelKeepsTheRecord)
{
    const TextureRecord before = m_record;
    std::vector<bool> okEnabled;
    std::string memory;
    WORD resolution = 0, width = 0;
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        m_owner.m_steps.push_back([&, cancel](HWND dialog) {
            command(dialog, IDC_TXR_OPTIONS);
            command(dialog, cancel ? IDCANCEL : IDOK);
        });
        m_owner.m_steps.push_back([&](HWND options) {
            auto set = [&](int id, const char* text) {
                ::SetDlgItemText(options, id, text);
                command(options, id, CBN_EDITCHANGE);
                okEnabled.push_back(::IsWindowEnabled(::GetDlgItem(options, IDOK)) != FALSE);
            };
            set(IDC_TXR_OPT_WIDTH, "32");
            set(IDC_TXR_OPT_WIDTH, "129");
            set(IDC_TXR_OPT_RESOLUTION, "0");
            command(options, IDC_TXR_OPT_RESET);
            set(IDC_TXR_OPT_RESOLUTION, "300");
            set(IDC_TXR_OPT_WIDTH, "1025");
            memory = text(options, IDC_TXR_OPT_MEMORY);
            EXPECT_EQ(caption(options), "Texture Options");
            ExpectDrawnAsTemplate(options, "options", {{IDC_TXR_OPT_RESOLUTION, {110, 7, 48, 80}, true},
                                                       {IDC_TXR_OPT_WIDTH, {110, 27, 48, 80}, true},
                                                       {IDC_TXR_OPT_MEMORY, {7, 49, 151, 18}},
                                                       {IDC_TXR_OPT_RESET, {7, 67, 50, 14}},
                                                       {IDOK, {173, 7, 50, 14}},
                                                       {IDCANCEL, {173, 24, 50, 14}},
                                                       {IDHELP, {173, 67, 50, 14}}});
            command(options, IDOK);
        });
        const int result = run();
        if (!cancel) {
            EXPECT_EQ(result, 1);
            resolution = m_record.resolution;
            width = m_record.maxTileWidth;
            m_record = before;
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(std::memcmp(&before, &m_record, sizeof before), 0);
        }
    }
    EXPECT_EQ(okEnabled, (std::vector<bool>{false, true, false, true, true, false, true, false, true, true}));
    std::string digits;
    for (char c : memory)
        if (c >= '0' && c <= '9')
            digits += c;
    EXPECT_EQ(digits, "3151875") << "1025 x 1025 x 3";
    EXPECT_EQ(resolution, 300);
    EXPECT_EQ(width, 1025);
    EXPECT_EQ(memory.substr(memory.size() - 6), " bytes");
}

} // namespace

namespace {

// The library choice lists every library with the record's selected; OK makes the chosen
// library's last used texture the record's, Cancel keeps the record.
TEST_F(TextureLibraryDialogTest, TheLibraryChoiceTakesTheChosenLibrarysLastTexture)
{
    writeUserLibrary();
    const TextureRecord before = m_record;
    std::vector<std::string> libraries;
    int selectedAtStart = -2;
    m_owner.m_steps.push_back([&](HWND dialog) {
        libraries = listed(dialog, IDC_TXR_LIBRARY_LIST, LB_GETCOUNT, LB_GETTEXT);
        selectedAtStart = static_cast<int>(::SendDlgItemMessage(dialog, IDC_TXR_LIBRARY_LIST, LB_GETCURSEL, 0, 0));
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(TxrLibraryChoiceDialog(m_owner.m_hWnd, &m_record), 0);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof before), 0);
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_EQ(libraries[0], TxrStylesLibraryName());
    EXPECT_EQ(libraries[1], "Mine");
    EXPECT_EQ(selectedAtStart, 0) << "the styles library, the record's";

    m_owner.m_steps.push_back([](HWND dialog) {
        ::SendDlgItemMessage(dialog, IDC_TXR_LIBRARY_LIST, LB_SETCURSEL, 1, 0);
        ExpectDrawnAsTemplate(dialog, "mine", {{IDC_TXR_LIBRARY_LIST, {7, 7, 100, 86}, true},
                                               {IDOK, {113, 7, 50, 14}},
                                               {IDCANCEL, {113, 24, 50, 14}},
                                               {IDHELP, {113, 79, 50, 14}}});
        command(dialog, IDOK);
    });
    EXPECT_EQ(TxrLibraryChoiceDialog(m_owner.m_hWnd, &m_record), 1);
    EXPECT_STREQ(m_record.library, "Mine");
    EXPECT_STREQ(m_record.texture, "Kept");
    EXPECT_STREQ(m_record.style, "Clouds");
}

} // namespace
