// The picture edit: mask parsing, the character classes, typing, deleting, inserting, the
// clipboard and undo, each against the exact text the edit shows.
#include "controls/picedit.h"
#include "controls_fixture.h"

#include "platform/window/clipboard.h"
#include "platform/system/globalmem.h"

#include <cstring>
#include <string>

namespace {

constexpr int IDC_PIC = 530;

class PicEditTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{200, 10, 320, 32},
                                  CWnd::FromHandle(m_hDialog), IDC_PIC));
    }
    void TearDown() override
    {
        m_edit.DestroyWindow();
        ControlsFixture::TearDown();
    }
    // A mask with the prompt, focused, the caret at a position.
    void start(const char* mask, int prompt = ' ', int caret = 0)
    {
        m_edit.m_nPrompt = prompt;
        m_edit.SetMask(mask);
        m_edit.SetFocus();
        Pump();
        m_edit.SetSel(caret, caret);
    }
    std::string shown() const
    {
        CString text;
        m_edit.GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    static size_t beeps() { return platform::WinTestBeeps().size(); }

    CPicEdit m_edit;
};

// The picture written readably: a placeholder as "#" and its class, a fixed character as is.
std::string readable(const CString& picture)
{
    std::string out;
    for (int i = 0; i < picture.GetLength(); ++i) {
        const int ch = static_cast<unsigned char>(picture.GetAt(i));
        if (ch & CPicEdit::kPlaceholderBit)
            out += std::string("#") + static_cast<char>(ch & ~CPicEdit::kPlaceholderBit);
        else
            out += static_cast<char>(ch);
    }
    return out;
}

TEST_F(PicEditTest, MasksParseIntoPlaceholdersAndFixedCharacters)
{
    struct Case {
        const char* mask;
        const char* picture;
        const char* text;
    } const cases[] = {
        {"99/9:99", "#9#99:#9#9", "  9:  "},
        {"AULNX", "#A#U#L#N#X", "     "},
        {"//-Q", "/-Q", "/-Q"},
        {"9/", "#9/", " /"},
    };
    for (const Case& c : cases) {
        m_edit.SetMask(c.mask);
        EXPECT_EQ(readable(m_edit.GetPicture()), c.picture) << c.mask;
        EXPECT_EQ(shown(), c.text) << c.mask;
        EXPECT_FALSE(m_edit.GetModify()) << c.mask;
    }
}

TEST_F(PicEditTest, EachClassTakesItsCharacters)
{
    m_edit.SetMask("9ALUNX-");
    struct Case {
        int pos;
        int ch;
        bool accepted;
        int stored;
    } const cases[] = {
        {0, '5', true, '5'}, {0, 'a', false, 0},  {1, 'q', true, 'q'},   {1, '1', false, 0},
        {2, 'Q', true, 'q'}, {3, 'q', true, 'Q'}, {3, '%', false, 0},    {4, 'z', true, 'z'},
        {4, '7', true, '7'}, {4, '_', false, 0},  {5, '%', true, '%'},   {6, '-', false, 0},
        {7, 'a', false, 0},  {0, 0, false, 0},    {-1, '1', false, 0},
    };
    for (const Case& c : cases) {
        int ch = c.ch;
        EXPECT_EQ(m_edit.IsValidChar(c.pos, ch, m_edit.GetPicture()) != FALSE, c.accepted) << c.pos << " " << c.ch;
        if (c.accepted) {
            EXPECT_EQ(ch, c.stored) << c.pos;
        }
    }
}

TEST_F(PicEditTest, TypingFillsThePlaceholdersAndBeepsWhenFull)
{
    start("99/9:99");
    Type("1234");
    Pump();
    EXPECT_EQ(shown(), "129:34");
    const size_t nBefore = beeps();
    Type("5");
    Pump();
    EXPECT_EQ(shown(), "129:34");
    EXPECT_EQ(beeps(), nBefore + 1);
    Type("x");
    Pump();
    EXPECT_EQ(beeps(), nBefore + 2) << "a letter is refused too";
}

TEST_F(PicEditTest, TextWithPromptsReadsBackTrimmedOrNot)
{
    start("99:99", '_');
    EXPECT_TRUE(m_edit.SetText("1_3_", 0, FALSE, FALSE));
    EXPECT_EQ(shown(), "1_:3_");
    CString text;
    m_edit.GetText(text, TRUE);
    EXPECT_STREQ(text, "1 3");
    m_edit.GetText(text, FALSE);
    EXPECT_STREQ(text, "1 3 ");
}

TEST_F(PicEditTest, SetTextRefusesWhatHasNoPlace)
{
    EXPECT_FALSE(m_edit.SetText("1", 0, FALSE, TRUE)) << "no picture";
    m_edit.SetMask("99::");
    EXPECT_FALSE(m_edit.SetText("1", 5, FALSE, TRUE)) << "start outside";
    EXPECT_FALSE(m_edit.SetText("1", 2, FALSE, TRUE)) << "no editable position after the start";
    EXPECT_FALSE(m_edit.SetText(static_cast<LPCSTR>(nullptr), 0, FALSE, TRUE));
}

TEST_F(PicEditTest, BackspaceAndDeleteShiftTheDigits)
{
    struct Case {
        const char* name;
        int caret;
        int key;
        const char* expected;
        int caretAfter;
    } const cases[] = {
        {"backspace at the first position", 0, VK_BACK, "12:34", 0},
        {"delete on the first digit", 0, VK_DELETE, "23:4_", 0},
        {"backspace after the colon", 3, VK_BACK, "13:4_", 1},
        {"delete on the colon", 2, VK_DELETE, "12:4_", 2},
        {"delete beyond the picture", 5, VK_DELETE, "12:34", 5},
    };
    for (const Case& c : cases) {
        start("99:99", '_', c.caret);
        m_edit.SetText("1234", 0, FALSE, TRUE);
        m_edit.SetSel(c.caret, c.caret);
        Key(c.key);
        Pump();
        EXPECT_EQ(shown(), c.expected) << c.name;
        int nStart = 0;
        int nEnd = 0;
        m_edit.GetSel(nStart, nEnd);
        EXPECT_EQ(nStart, c.caretAfter) << c.name;
    }
}

TEST_F(PicEditTest, DeletingASelectionShiftsWhatFollows)
{
    start("99:99", '_');
    m_edit.SetText("1234", 0, FALSE, TRUE);
    m_edit.SetSel(1, 4);
    Key(VK_DELETE);
    Pump();
    EXPECT_EQ(shown(), "14:__");
}

TEST_F(PicEditTest, InsertModeShiftsRightAndRefusesWhenFull)
{
    start("9999", '_');
    m_edit.m_bInsert = TRUE;
    m_edit.SetText("12", 0, FALSE, TRUE);
    m_edit.SetSel(0, 0);
    Type("9");
    Pump();
    EXPECT_EQ(shown(), "912_");
    Type("8");
    Pump();
    EXPECT_EQ(shown(), "9812");
    const size_t nBefore = beeps();
    m_edit.SetSel(0, 0);
    Type("7");
    Pump();
    EXPECT_EQ(shown(), "9812");
    EXPECT_EQ(beeps(), nBefore + 1);
}

TEST_F(PicEditTest, PasteResetsAtTheStartDropsWhatDoesNotFitAndUndoes)
{
    start("99999", '_');
    m_edit.SetText("555", 0, FALSE, TRUE);
    ASSERT_TRUE(::OpenClipboard(m_hDialog));
    ::EmptyClipboard();
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(hText), "1a2", 4);
    ::GlobalUnlock(hText);
    ::SetClipboardData(CF_TEXT, hText);
    ::CloseClipboard();

    m_edit.SetSel(0, 0);
    m_edit.SendMessage(WM_PASTE);
    EXPECT_EQ(shown(), "12___");
    EXPECT_TRUE(m_edit.SendMessage(EM_CANUNDO));
    m_edit.SendMessage(EM_UNDO);
    EXPECT_EQ(shown(), "555__");
    m_edit.SendMessage(EM_UNDO);
    EXPECT_EQ(shown(), "12___");
}

TEST_F(PicEditTest, CopyGivesTheEditableCharactersOfTheSelection)
{
    start("99:99", '_');
    m_edit.SetText("12_4", 0, FALSE, FALSE);
    m_edit.SetSel(0, 5);
    m_edit.SendMessage(WM_COPY);
    ASSERT_TRUE(::OpenClipboard(m_hDialog));
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(hData, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(hData)), "12 4") << "a prompt copies as a blank";
    ::GlobalUnlock(hData);
    ::CloseClipboard();
}

TEST_F(PicEditTest, ReadOnlyRefusesEditingAndUndo)
{
    start("999", '_');
    m_edit.SetText("123", 0, FALSE, TRUE);
    m_edit.m_bReadOnly = TRUE;
    m_edit.SetSel(0, 0);
    Key(VK_DELETE);
    Type("9");
    Pump();
    EXPECT_EQ(shown(), "123");
    EXPECT_FALSE(m_edit.SendMessage(EM_CANUNDO));
}

} // namespace
