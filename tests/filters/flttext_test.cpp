// The plain text module: each line of a text file is a paragraph of one text definition drawn
// into the drawing table, whatever its line end; tabs stay, page ends go, and a file with other
// control codes is refused.
#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "filters/fltservices.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// What the text definitions drawn into the table held.
struct TextCatcher {
    int definitions = 0;
    int open = 0;
    std::vector<std::string> paragraphs;
    std::string current;
};

TextCatcher* catcherOf(void* r) { return static_cast<TextCatcher*>(r); }

class TextModuleTest : public FilterTest {
protected:
    void SetUp() override
    {
        startWith({FilterSection{"Text Import", "flttext.so", "ORVEXFILTER - A", "0", "2048", "*.TXT", "69632", ""}});
    }

    // Imports the bytes as the import command does; the conversion's result.
    LONG importText(const std::string& text, TextCatcher& catcher)
    {
        FilterDrawingTable table{};
        table.receiver = &catcher;
        table.BeginTextDefinition = [](void* r, const void*) -> LONG {
            ++catcherOf(r)->definitions;
            ++catcherOf(r)->open;
            return 0;
        };
        table.EndTextDefinition = [](void* r) -> LONG {
            --catcherOf(r)->open;
            return 0;
        };
        table.BeginParagraph = [](void* r, const void*) -> LONG {
            catcherOf(r)->current.clear();
            return 0;
        };
        table.AddCharacters = [](void* r, int count, const WORD* characters, const void*) -> LONG {
            for (int i = 0; i < count; ++i) catcherOf(r)->current.push_back(static_cast<char>(characters[i]));
            return 0;
        };
        table.EndParagraph = [](void* r) -> LONG {
            catcherOf(r)->paragraphs.push_back(catcherOf(r)->current);
            return 0;
        };
        const std::string path = writeFile("notes.txt", Bytes(text.begin(), text.end()));
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        request.drawTarget = &catcher;
        request.drawTable = &table;
        LONG result = FltMgrOpenSource(&request);
        m_typeId = request.typeId;
        if (result) result = FltMgrPrepare(&request);
        if (result) result = FltMgrConvert(&request);
        m_errorCode = request.errorCode;
        (void)FltMgrCloseSource(&request);
        FltMgrFreeErrorText(&request);
        return result;
    }

    LONG m_typeId = 0, m_errorCode = 0;
};

TEST_F(TextModuleTest, EachLineIsAParagraphOfOneDefinition)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"lines ended by CR LF", "First line\r\nSecond\r\n", {"First line", "Second"}},
        {"lone line feeds, the last line without its end", "one\ntwo\nthree", {"one", "two", "three"}},
        {"lone returns and an empty line", "a\r\rb\r", {"a", "", "b"}},
        {"tabs stay, page ends and the end mark go", "x\ty\fz\x1a!\n", {"x\tyz!"}},
        {"8-bit characters stay", "caf\xe9 au lait\r\n", {"caf\xe9 au lait"}},
    };
    for (const auto& c : cases) {
        TextCatcher catcher;
        EXPECT_EQ(importText(c.text, catcher), 1) << c.name << std::hex << " " << m_errorCode;
        EXPECT_EQ(m_typeId, FLT_TYPE_TEXT) << c.name;
        EXPECT_EQ(catcher.definitions, 1) << c.name;
        EXPECT_EQ(catcher.open, 0) << c.name;
        EXPECT_EQ(catcher.paragraphs, c.paragraphs) << c.name;
    }
}

// Bytes that are no text are refused: mostly 8-bit bytes fail the type's test, and the module
// refuses the short binary runs the test lets through (zeros, control codes).
TEST_F(TextModuleTest, BinaryBytesUnderATextNameAreRefused)
{
    const std::string cases[] = {std::string(700, '\xff'), std::string("BM\0\0\0\0\x28\0", 8),
                                 std::string("text\x01\x02\x03")};
    for (const std::string& binary : cases) {
        TextCatcher catcher;
        EXPECT_EQ(importText(binary, catcher), 0) << binary.size();
        EXPECT_EQ(m_errorCode, FLT_ERR_UNKNOWN_TYPE) << binary.size();
        EXPECT_EQ(catcher.definitions, 0) << binary.size();
    }
}

} // namespace
