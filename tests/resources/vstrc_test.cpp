// The resource compiler refuses faulty scripts with the place of the fault and leaves an
// existing library as it was.
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Compiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testing_support::TestTempDir();
    }

    void write(const std::string& name, const std::string& content)
    {
        testing_support::WriteHostFile(m_dir + "/" + name, content);
    }

    std::string read(const std::string& name) { return testing_support::ReadHostFile(m_dir + "/" + name); }

    // Runs the compiler on script.rc (no shell); returns its exit status, messages in m_errors.
    int compile()
    {
        const std::string script = m_dir + "/script.rc";
        const std::string output = m_dir + "/out.res";
        const std::string errors = m_dir + "/errors.txt";
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            execl(VSTRC_PATH, "vstrc", "-o", output.c_str(), script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        m_errors = read("errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_dir;
    std::string m_errors;
};

TEST_F(Compiler, FaultyScriptsAreRefusedWithTheirPlace)
{
    struct Case {
        const char* defect;
        const char* script;
        const char* message; // part of the message, after "script.rc:<line>: "
        int line;
    };
    const Case cases[] = {
        {"undefined symbol", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", IDX, 0, 0, 1, 1\nEND\n", "undefined symbol", 3},
        {"unterminated string", "STRINGTABLE\nBEGIN\n  1 \"abc\nEND\n", "unterminated string", 3},
        {"missing END", "STRINGTABLE\nBEGIN\n  1 \"abc\"\n", "END expected", 0},
        {"string defined twice", "STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "already defined", 4},
        {"resource defined twice", "5 RCDATA BEGIN 1 END\n5 RCDATA BEGIN 2 END\n", "already defined", 2},
        {"shift on a character key", "1 ACCELERATORS\nBEGIN\n  \"a\", 5, SHIFT\nEND\n", "virtual keys only", 3},
        {"control character as virtual key", "1 ACCELERATORS\nBEGIN\n  \"^A\", 5, VIRTKEY\nEND\n", "not a virtual key", 3},
        {"empty accelerator table", "1 ACCELERATORS\nBEGIN\nEND\n", "at least one entry", 2},
        {"empty menu", "1 MENU\nBEGIN\nEND\n", "at least one item", 2},
        {"number above 32 bits", "1 RCDATA BEGIN 4294967296 END\n", "does not fit 32 bits", 1},
        {"resource number above 16 bits", "70000 RCDATA BEGIN 1 END\n", "above 65535", 1},
        {"missing image", "1 BITMAP \"nothing.bmp\"\n", "cannot read", 1},
        {"not a bitmap", "1 BITMAP \"script.rc\"\n", "is not a bitmap file", 1},
        {"missing include", "#include \"nothing.h\"\n", "not found", 1},
        {"unclosed #ifdef", "#ifdef X\n1 RCDATA BEGIN 1 END\n", "without #endif", 0},
        {"unknown directive", "#if 1\n", "unsupported directive", 1},
        {"coordinate out of range", "1 DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n", "coordinate out of range", 1},
        {"narrow text outside Latin-1", "1 RCDATA BEGIN \"\xE2\x82\xAC\" END\n", "ASCII or Latin-1", 1},
        {"text outside code page 1252", "STRINGTABLE BEGIN 1 \"\xE4\xB8\xAD\" END\n", "outside code page 1252", 1},
        {"menu text outside code page 1252", "1 MENU BEGIN MENUITEM \"\xE4\xB8\xAD\", 1 END\n", "outside code page 1252", 1},
        {"not UTF-8", "STRINGTABLE BEGIN 1 \"\xE9t\xE9\" END\n", "not UTF-8", 1},
    };
    for (const Case& c : cases) {
        write("script.rc", c.script);
        EXPECT_EQ(compile(), 1) << c.defect;
        EXPECT_NE(m_errors.find(c.message), std::string::npos) << c.defect << ": " << m_errors;
        if (c.line > 0) {
            const std::string place = "script.rc:" + std::to_string(c.line) + ":";
            EXPECT_NE(m_errors.find(place), std::string::npos) << c.defect << ": " << m_errors;
        }
    }
}

TEST_F(Compiler, FailedRunLeavesTheLibraryAsItWas)
{
    write("ids.h", "#pragma once\n#define IDS_ONE (10 + 5) | 0x100\nint code();\n");
    write("script.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_ONE \"one\" END\n");
    ASSERT_EQ(compile(), 0) << m_errors;
    const std::string library = read("out.res");
    ASSERT_GT(library.size(), 16u);
    write("script.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_TWO \"two\" END\n");
    EXPECT_EQ(compile(), 1);
    EXPECT_EQ(read("out.res"), library);
}

} // namespace
