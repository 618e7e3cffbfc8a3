// Writes the type-assist list of the program directory's custom folder with the program's own
// type-assist code: the replacements typed text gets when the user has made none, with every
// automatic correction switched on. It runs at build time over a private configuration whose
// custom folder is a private folder, reads the list's file name from the program directory's
// resource library, and copies the file made there to the output:
//
//     maketypeassist <program directory> <output file>
#include "data/customfiletool.h"
#include "text/typeassist.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Common slips of typing and the words meant; the list sorts them itself.
const char* const kEntries[][2] = {
    {"teh", "the"},          {"hte", "the"},           {"adn", "and"},          {"nad", "and"},
    {"taht", "that"},        {"thta", "that"},         {"wiht", "with"},        {"wtih", "with"},
    {"whihc", "which"},      {"wich", "which"},        {"thier", "their"},      {"recieve", "receive"},
    {"beleive", "believe"},  {"becuase", "because"},   {"seperate", "separate"}, {"occured", "occurred"},
    {"untill", "until"},     {"alot", "a lot"},        {"acheive", "achieve"},  {"definately", "definitely"},
    {"goverment", "government"}, {"tommorow", "tomorrow"}, {"accross", "across"}, {"freind", "friend"},
    {"i", "I"},              {"thnak", "thank"},       {"knwo", "know"},        {"jsut", "just"},
};

std::vector<WORD> words(const char* text)
{
    std::vector<WORD> out;
    for (; *text; ++text)
        out.push_back(static_cast<BYTE>(*text));
    out.push_back(0);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: maketypeassist <program directory> <output file>\n");
        return 2;
    }
    CustomFileTool tool("maketypeassist");
    if (!tool.Start(argv[1]))
        return 1;
    const std::string name = ResLoadString(kTxtIdsTypeAssistFile);
    // No list exists yet: the object starts empty in the custom folder.
    CTypeAssist* assist = TypeAssistCreate(name.c_str());
    int nFailures = assist && assist->valid ? 0 : 1;
    if (!nFailures) {
        for (const auto& entry : kEntries)
            nFailures += TypeAssistInsert(assist->list, words(entry[0]).data(), words(entry[1]).data()) == 1 ? 0 : 1;
        TypeAssistSetOptions(assist, kTypeAssistAllOptions);
        assist->dirty = TRUE;
        nFailures += TypeAssistSave(assist) == 1 ? 0 : 1;
    }
    TypeAssistDestroy(assist);
    return tool.Finish(name, argv[2], nFailures == 0) ? 0 : 1;
}
