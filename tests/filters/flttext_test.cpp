// The text module. Plain text: each line of a text file is a paragraph of one text definition
// drawn into the drawing table, whatever its line end; tabs stay, page ends go, and a file with
// other control codes is refused. Rich text is handed back whole for the program's reader.
#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "filters/fltservices.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <fstream>
#include <iterator>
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

// The rich text filter of the same module hands a rich text file back whole, as the
// intermediate rich text that the import command replays and then deletes.
class RichTextModuleTest : public FilterTest {
protected:
    void SetUp() override
    {
        startWith({FilterSection{"Text Import", "flttext.so", "ORVEXFILTER - A", "0", "2048", "*.TXT", "69632", ""},
                   FilterSection{"Rich Text Import", "flttext.so", "ORVEXFILTER - A", "1", "2058", "*.RTF", "69632", ""}});
    }
};

TEST_F(RichTextModuleTest, ARichTextFileIsHandedBackWholeInAFileOfItsOwn)
{
    const std::string rtf = "{\\rtf1\\ansi{\\b bold}\\par\r\n}";
    const std::string path = writeFile("letter.rtf", Bytes(rtf.begin(), rtf.end()));
    FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
    ASSERT_TRUE(FltMgrOpenSource(&request));
    EXPECT_EQ(request.typeId, 2058);
    ASSERT_TRUE(FltMgrPrepare(&request));
    ASSERT_TRUE(FltMgrConvert(&request)) << std::hex << request.errorCode;
    EXPECT_TRUE(request.flags & FLT_REQ_RICH_TEXT_OUTPUT);
    ASSERT_NE(request.tempFileName, nullptr);
    const std::string copy = request.tempFileName;
    EXPECT_EQ(copy.substr(copy.size() - 4), ".RTF");
    std::ifstream in(platform::PathToHost(copy.c_str()), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), rtf);
    (void)FltMgrCloseSource(&request);
    EXPECT_EQ(request.tempFileName, nullptr) << "the module frees the name it made";
    // The caller disposes of the file.
    EXPECT_TRUE(DeleteFile(copy.c_str()));
}

// The extension, or the type the caller names, says rich text, but the content decides: plain
// text under a .rtf name is read as plain text.
TEST_F(RichTextModuleTest, PlainTextUnderARtfNameIsPlainText)
{
    const std::string text = "Dear reader,\r\nhello.\r\n";
    const std::string path = writeFile("plain.rtf", Bytes(text.begin(), text.end()));
    for (LONG named : {0, 2058}) {
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        request.typeId = named;
        EXPECT_TRUE(FltMgrOpenSource(&request)) << named << std::hex << " " << request.errorCode;
        EXPECT_EQ(request.typeId, FLT_TYPE_TEXT) << named;
        (void)FltMgrCloseSource(&request);
        FltMgrFreeErrorText(&request);
    }
}

} // namespace
