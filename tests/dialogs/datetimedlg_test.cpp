#include "dialogs/datetimedlg.h"

#include "platform/system/profile.h"
#include "platform/window/controls.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/support/tempdir.h"

#include <functional>
#include <string>

namespace {

// Friday 2 January 2026 at the given time.
struct tm moment(int hour, int minute, int second = 0)
{
    struct tm t = {};
    t.tm_year = 126;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_wday = 5;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

std::string render(const struct tm& t, const char* picture, int language = 0, int length = 128)
{
    char out[128] = "untouched";
    FormatDateTime(&t, language, picture, out, length);
    return out;
}

class FormatDateTimeTest : public DialogsFixture {};

TEST_F(FormatDateTimeTest, RendersPictures)
{
    const struct {
        const char* name;
        struct tm time;
        int language;
        const char* picture;
        const char* expected;
    } cases[] = {
        {"empty picture", moment(13, 5), 0, "", ""},
        {"hour 0 in twelve-hour mode stays 0", moment(0, 5), 0, "h:mm am", "0:05 AM"},
        {"afternoon hour less twelve", moment(13, 5), 0, "h:mm am", "1:05 PM"},
        {"noon stays twelve", moment(12, 0), 0, "h:mm am", "12:00 PM"},
        {"no a means 24 hours", moment(13, 5, 9), 0, "hh:mm:ss", "13:05:09"},
        {"two-digit hour", moment(7, 5), 0, "hh", "07"},
        {"AM copies A then the month", moment(13, 5), 0, "AM", "A1"},
        {"a capital A turns twelve-hour on", moment(13, 5), 0, "h A", "1 A"},
        {"an m after a is consumed", moment(9, 5), 0, "amx", "AMx"},
        {"two quotes write nothing", moment(13, 5), 0, "''", ""},
        {"quoted letter is literal", moment(13, 5), 0, "'h'", "h"},
        {"backslash quote inside a run", moment(13, 5), 0, "'it\\'s'", "it's"},
        {"unclosed quote runs to the end", moment(13, 5), 0, "'abc", "abc"},
        {"quote in the other quote", moment(13, 5), 0, "\"a'b\"", "a'b"},
        {"quoted a is not twelve-hour", moment(13, 5), 0, "'a'h", "a13"},
        {"weekday, day, ordinal, month", moment(13, 5), 0, "dddd, dt MMMM", "Friday, 2nd January"},
        {"five M write nothing", moment(13, 5), 0, "MMMMM", ""},
        {"five d write nothing", moment(13, 5), 0, "ddddd", ""},
        {"short forms", moment(13, 5), 0, "d-MMM-yy", "2-Jan-26"},
        {"padded day and month", moment(13, 5), 0, "dd/MM/y", "02/01/26"},
        {"four-digit year", moment(13, 5), 0, "yyyyy", "2026"},
        {"minutes and seconds any length", moment(13, 5, 9), 0, "mmm sss", "05 09"},
        {"short weekday", moment(13, 5), 0, "ddd", "Fri"},
        {"other characters copied", moment(13, 5), 0, "H-x", "H-x"},
        {"French names", moment(13, 5), 1, "dddd d MMMM", "vendredi 2 janvier"},
        {"German ordinal", moment(13, 5), 2, "dt MMM", "2. Jan"},
        {"French first of the month", [] { auto t = moment(13, 5); t.tm_mday = 1; t.tm_wday = 4; return t; }(), 1, "dt",
         "1er"},
        {"unknown language is English", moment(13, 5), 42, "MMMM", "January"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c.time, c.picture, c.language), c.expected) << c.name;
}

TEST_F(FormatDateTimeTest, AmPmTextsComeFromTheLocale)
{
    ASSERT_TRUE(::WriteProfileString("intl", "s2359", "pm"));
    ASSERT_TRUE(::WriteProfileString("intl", "s1159", ""));
    EXPECT_EQ(render(moment(13, 5), "h:mm a"), "1:05 pm");
    EXPECT_EQ(render(moment(9, 5), "h:mm a"), "9:05 AM") << "an empty value gives AM";
}

TEST_F(FormatDateTimeTest, OutputStaysWithinItsLength)
{
    const struct tm t = moment(13, 5);
    // A token starts only with 16 bytes of room; one that starts is cut at the end.
    EXPECT_EQ(render(t, "x'abcdefghijklmnopqrstuvwxyz'", 0, 17), "xabcdefghijklmno");
    EXPECT_EQ(render(t, "MMMM MMMM MMMM", 0, 20), "January");
    EXPECT_EQ(render(t, "MMMM", 0, 15), "") << "less than 16 bytes: nothing starts";
    char out[4] = "abc";
    FormatDateTime(&t, 0, "MMMM", out, 1);
    EXPECT_EQ(out[0], '\0');
}

TEST(DateTimeLanguageTest, CodesMapToTheirIndex)
{
    const struct {
        const char* code;
        int index;
    } cases[] = {{"enu", 0}, {"ENG", 0}, {"fra", 1}, {"FRC", 1}, {"deu", 2}, {"ita", 3}, {"esn", 4},
                 {"Esp", 4}, {"nld", 5}, {"ptg", 6}, {"sve", 7}, {"dan", 8}, {"nor", 9}, {"xyz", 0},
                 {"", 0},    {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeLanguageIndex(c.code), c.index) << (c.code ? c.code : "(null)");
}

// The dialog over the fixture's owner, modeless so that the test can look at it, with its own
// profile file.
class DateTimeDlgTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        m_profile = testing_support::FreshTempDir("datetimedlg") + "/dates.ini";
    }
    void TearDown() override
    {
        if (m_pDlg && ::IsWindow(m_pDlg->m_hWnd))
            m_pDlg->DestroyWindow();
        delete m_pDlg;
        DialogsFixture::TearDown();
    }
    void Open()
    {
        m_pDlg = new CDateTimeDlg(CDateTimeDlg::IDD, &m_owner);
        m_pDlg->SetProfilePath(m_profile.c_str());
        m_pDlg->SetHideOption(TRUE);
        ASSERT_TRUE(m_pDlg->Create(CDateTimeDlg::IDD, &m_owner));
        Pump();
    }
    HWND item(int id) const { return ::GetDlgItem(m_pDlg->m_hWnd, id); }
    void Command(int id, WORD code) const
    {
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(item(id)));
    }
    void Select(int nIndex) const
    {
        ::SendMessage(item(CDateTimeDlg::IDC_PICTURES), LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        Command(CDateTimeDlg::IDC_PICTURES, LBN_SELCHANGE);
    }
    std::string ListText(int nIndex) const
    {
        char text[128] = {};
        ::SendMessage(item(CDateTimeDlg::IDC_PICTURES), LB_GETTEXT, static_cast<WPARAM>(nIndex),
                      reinterpret_cast<LPARAM>(text));
        return text;
    }
    int ListCount() const { return static_cast<int>(::SendMessage(item(CDateTimeDlg::IDC_PICTURES), LB_GETCOUNT, 0, 0)); }
    int ListSelection() const
    {
        return static_cast<int>(::SendMessage(item(CDateTimeDlg::IDC_PICTURES), LB_GETCURSEL, 0, 0));
    }
    void TypePicture(const char* text) const
    {
        // Setting the edit's text notifies EN_CHANGE as typing does.
        ::SetWindowText(item(CDateTimeDlg::IDC_PICTURE_EDIT), text);
    }
    std::string Profile(const char* key) const
    {
        char value[64] = {};
        ::GetPrivateProfileString("Custom Date Formats", key, "(none)", value, sizeof value, m_profile.c_str());
        return value;
    }
    void WriteUserPictures(int nCount) const
    {
        for (int i = 0; i < nCount; ++i)
            ::WritePrivateProfileString("Custom Date Formats", ("Fmt" + std::to_string(i)).c_str(),
                                        ("'p" + std::to_string(i) + "'y").c_str(), m_profile.c_str());
    }

    std::string m_profile;
    CDateTimeDlg* m_pDlg = nullptr;
};

// The fixture's virtual clock stands at Thursday 1 January 2026, 12:00:00.
TEST_F(DateTimeDlgTest, OpensCollapsedWithTheBuiltInPicturesRenderedForNow)
{
    Open();
    EXPECT_TRUE(m_pDlg->IsCollapsed());
    ASSERT_EQ(ListCount(), 13);
    const struct {
        int nIndex;
        const char* rendered;
    } rows[] = {{0, "1/1/26"},
                {1, "Thursday, January 01, 2026"},
                {2, "1 January, 2026"},
                {4, "Thursday, 1st January, 2026"},
                {5, "1-Jan-26"},
                {7, "1/1/26 12:00 PM"},
                {11, "12:00"},
                {12, "12:00:00"}};
    for (const auto& row : rows)
        EXPECT_EQ(ListText(row.nIndex), row.rendered) << row.nIndex;
    EXPECT_EQ(ListSelection(), 0);
    EXPECT_STREQ(m_pDlg->GetPicture(), "M/d/y");
    EXPECT_FALSE(::IsWindowVisible(item(CDateTimeDlg::IDC_PICTURE_EDIT)));
    EXPECT_FALSE(::IsWindowVisible(item(CDateTimeDlg::IDC_OPTION)));
    RECT rc = {};
    m_pDlg->GetWindowRect(&rc);
    const int nCollapsed = rc.right - rc.left;
    ExpectDrawnAsTemplate(m_pDlg->m_hWnd, "collapsed",
                          {{CDateTimeDlg::IDC_PICTURES, {6, 16, 138, 78}},
                           {IDOK, {6, 128, 40, 14}},
                           {IDCANCEL, {52, 128, 40, 14}},
                           {CDateTimeDlg::IDC_EXPAND, {98, 128, 46, 14}}});

    Command(CDateTimeDlg::IDC_EXPAND, BN_CLICKED);
    m_pDlg->GetWindowRect(&rc);
    EXPECT_FALSE(m_pDlg->IsCollapsed());
    EXPECT_EQ(nCollapsed, (rc.right - rc.left) / 2);
    EXPECT_TRUE(::IsWindowVisible(item(CDateTimeDlg::IDC_PICTURE_EDIT)));
    EXPECT_FALSE(::IsWindowEnabled(item(CDateTimeDlg::IDC_EXPAND)));
    ExpectDrawnAsTemplate(m_pDlg->m_hWnd, "expanded",
                          {{CDateTimeDlg::IDC_PICTURE_EDIT, {156, 16, 138, 12}},
                           {CDateTimeDlg::IDC_SAMPLE, {156, 44, 138, 20}},
                           {CDateTimeDlg::IDC_ADD, {156, 128, 40, 14}},
                           {CDateTimeDlg::IDC_DELETE, {202, 128, 40, 14}}});
}

TEST_F(DateTimeDlgTest, TheLocaleGivesTheLanguageAndTheFirstPictures)
{
    ASSERT_TRUE(::WriteProfileString("intl", "sLanguage", "DEU"));
    ASSERT_TRUE(::WriteProfileString("intl", "sShortDate", "dd.MM.yyyy"));
    ASSERT_TRUE(::WriteProfileString("intl", "sTime", "."));
    Open();
    EXPECT_EQ(m_pDlg->GetLanguage(), 2);
    EXPECT_EQ(ListText(0), "01.01.2026");
    EXPECT_EQ(ListText(1), "Donnerstag, Januar 01, 2026");
    EXPECT_EQ(ListText(7), "01.01.2026 12.00 PM");
    EXPECT_STREQ(m_pDlg->GetPictureAt(12), "h.mm.ss");
}

TEST_F(DateTimeDlgTest, ChangingTheLanguageRendersTheListAgainAndKeepsTheSelection)
{
    Open();
    Select(3);
    HWND hCombo = item(CDateTimeDlg::IDC_LANGUAGE);
    ::SendMessage(hCombo, CB_SETCURSEL, 1, 0);
    Command(CDateTimeDlg::IDC_LANGUAGE, CBN_SELCHANGE);
    EXPECT_EQ(m_pDlg->GetLanguage(), 1);
    EXPECT_EQ(ListText(3), "janvier 1, 2026");
    EXPECT_EQ(ListSelection(), 3);
    EXPECT_STREQ(m_pDlg->GetPicture(), "MMMM d, yyyy");
}

TEST_F(DateTimeDlgTest, ButtonsFollowTheSelectionAndTyping)
{
    WriteUserPictures(1);
    Open();
    Command(CDateTimeDlg::IDC_EXPAND, BN_CLICKED);
    const struct {
        const char* step;
        std::function<void()> act;
        BOOL bAdd;
        BOOL bDelete;
    } steps[] = {
        {"built-in entry chosen", [&] { Select(2); }, FALSE, FALSE},
        {"picture typed", [&] { TypePicture("yyyy"); }, TRUE, FALSE},
        {"user entry chosen", [&] { Select(13); }, FALSE, TRUE},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(::IsWindowEnabled(item(CDateTimeDlg::IDC_ADD)), s.bAdd) << s.step;
        EXPECT_EQ(::IsWindowEnabled(item(CDateTimeDlg::IDC_DELETE)), s.bDelete) << s.step;
    }
    TypePicture("'Year' yyyy");
    EXPECT_EQ(::GetWindowTextLength(item(CDateTimeDlg::IDC_SAMPLE)), 9);
}

TEST_F(DateTimeDlgTest, AddingWritesTheNextKeyAndOpeningReadsTenAtMost)
{
    WriteUserPictures(10);
    Open();
    ASSERT_EQ(m_pDlg->GetPictureCount(), 23);
    Command(CDateTimeDlg::IDC_EXPAND, BN_CLICKED);
    TypePicture("'eleventh'");
    Command(CDateTimeDlg::IDC_ADD, BN_CLICKED);
    EXPECT_EQ(m_pDlg->GetPictureCount(), 24);
    EXPECT_EQ(ListSelection(), 23);
    EXPECT_EQ(ListText(23), "eleventh");
    EXPECT_EQ(Profile("Fmt10"), "'eleventh'");
    TypePicture("'twelfth'");
    Command(CDateTimeDlg::IDC_ADD, BN_CLICKED);
    EXPECT_EQ(m_pDlg->GetPictureCount(), 24) << "the table holds 24 pictures";
    EXPECT_EQ(Profile("Fmt11"), "(none)");

    m_pDlg->DestroyWindow();
    delete m_pDlg;
    m_pDlg = nullptr;
    Open();
    EXPECT_EQ(m_pDlg->GetPictureCount(), 23) << "Fmt10 is not read";
}

// Profile values lose one pair of surrounding quotes and their outer blanks when read: a
// picture made of one quoted literal, or with blanks at its ends, must come back as added.
TEST_F(DateTimeDlgTest, AddedPicturesComeBackAsTyped)
{
    const char* pictures[] = {"'Week' d", "'Today'", "\"x\"", " d MMMM "};
    Open();
    Command(CDateTimeDlg::IDC_EXPAND, BN_CLICKED);
    for (const char* picture : pictures) {
        TypePicture(picture);
        Command(CDateTimeDlg::IDC_ADD, BN_CLICKED);
    }
    m_pDlg->DestroyWindow();
    delete m_pDlg;
    m_pDlg = nullptr;
    Open();
    ASSERT_EQ(m_pDlg->GetPictureCount(), 13 + 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(m_pDlg->GetPictureAt(13 + i), pictures[i]);
    EXPECT_EQ(ListText(14), "Today");
}

TEST_F(DateTimeDlgTest, DeletingRewritesTheUserPicturesInOrder)
{
    WriteUserPictures(3);
    Open();
    Select(14);
    Command(CDateTimeDlg::IDC_DELETE, BN_CLICKED);
    EXPECT_EQ(m_pDlg->GetPictureCount(), 15);
    EXPECT_EQ(Profile("Fmt0"), "'p0'y");
    EXPECT_EQ(Profile("Fmt1"), "'p2'y");
    EXPECT_EQ(Profile("Fmt2"), "(none)");
    EXPECT_EQ(ListSelection(), 14);
    EXPECT_EQ(ListText(14), "p226");
    EXPECT_STREQ(m_pDlg->GetPicture(), "'p2'y");

    Select(2);
    Command(CDateTimeDlg::IDC_DELETE, BN_CLICKED);
    EXPECT_EQ(m_pDlg->GetPictureCount(), 15) << "built-in pictures stay";
}

TEST_F(DateTimeDlgTest, DeletingTheOnlyUserPictureRemovesTheSectionAndSelectsTheLastBuiltIn)
{
    WriteUserPictures(1);
    Open();
    Select(13);
    Command(CDateTimeDlg::IDC_DELETE, BN_CLICKED);
    EXPECT_EQ(m_pDlg->GetPictureCount(), 13);
    EXPECT_EQ(ListSelection(), 12);
    char sections[256] = {};
    ::GetPrivateProfileString(nullptr, nullptr, "", sections, sizeof sections, m_profile.c_str());
    EXPECT_STREQ(sections, "");
}

// Modal runs: OK answers the chosen picture, a double click chooses and closes, and OK with no
// selection keeps the dialog open.
class DateTimeDlgModalTest : public DialogsFixture {};

TEST_F(DateTimeDlgModalTest, OkAndDoubleClickAnswerTheChosenPicture)
{
    const std::string profile = testing_support::FreshTempDir("datetimemodal") + "/dates.ini";
    enum Ending { PressOk, DoubleClick, PressCancel };
    const struct {
        const char* name;
        int nIndex;
        Ending ending;
        INT_PTR result;
        const char* picture;
    } cases[] = {
        {"OK", 5, PressOk, IDOK, "d-MMM-yy"},
        {"double click", 6, DoubleClick, IDOK, "MMMM, yyyy"},
        {"Cancel", 6, PressCancel, IDCANCEL, "MMMM, yyyy"},
    };
    for (const auto& c : cases) {
        CDateTimeDlg dlg(CDateTimeDlg::IDD, &m_owner);
        dlg.SetProfilePath(profile.c_str());
        m_owner.m_steps.push_back([&](HWND hDlg) {
            HWND hList = ::GetDlgItem(hDlg, CDateTimeDlg::IDC_PICTURES);
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(c.nIndex), 0);
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CDateTimeDlg::IDC_PICTURES, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(hList));
            if (c.ending == DoubleClick)
                ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CDateTimeDlg::IDC_PICTURES, LBN_DBLCLK),
                              reinterpret_cast<LPARAM>(hList));
            else
                ::SendMessage(hDlg, WM_COMMAND, c.ending == PressCancel ? IDCANCEL : IDOK, 0);
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
        EXPECT_STREQ(dlg.GetPicture(), c.picture) << c.name;
    }
}

TEST_F(DateTimeDlgModalTest, OkWithoutASelectionKeepsTheDialogOpen)
{
    CDateTimeDlg dlg(CDateTimeDlg::IDD, &m_owner);
    dlg.SetProfilePath((testing_support::FreshTempDir("datetimeok") + "/dates.ini").c_str());
    BOOL bStillOpen = FALSE;
    m_owner.m_steps.push_back([&](HWND hDlg) {
        ::SendMessage(::GetDlgItem(hDlg, CDateTimeDlg::IDC_PICTURES), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        bStillOpen = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
}

} // namespace
