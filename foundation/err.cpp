// Error report of the shared modules.
#include "foundation/err.h"

#include "foundation/fndhooks.h"
#include "foundation/foundation_internal.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

struct ErrTexts {
    char caption[80] = "";
    char bodyFlagged[80] = "";
    char body[80] = "";
    char defaultText[32] = "";
};

ErrTexts& errTexts()
{
    static ErrTexts texts;
    return texts;
}

// The module name: the file name up to its first dot, upper-cased, at most 15 characters.
void errModuleName(LPCSTR file, char (&name)[16])
{
    size_t length = 0;
    for (; file && file[length] && file[length] != '.' && length < sizeof(name) - 1; ++length)
        name[length] = static_cast<char>(std::toupper(static_cast<unsigned char>(file[length])));
    name[length] = '\0';
}

void errFormatCaption(char (&caption)[80], int number, LPCSTR file, int line, LPCSTR text)
{
    char module[16];
    errModuleName(file, module);
    const ErrTexts& texts = errTexts();
    // The format is our own resource text and takes the text, number, module name and line.
    std::snprintf(caption, sizeof(caption), texts.caption, text ? text : texts.defaultText, number,
                  module, line);
}

} // namespace

void ErrLoadTexts()
{
    ErrTexts& texts = errTexts();
    fndLoadString(IDS_ERR_CAPTION, texts.caption, sizeof(texts.caption));
    fndLoadString(IDS_ERR_BODY_FLAGGED, texts.bodyFlagged, sizeof(texts.bodyFlagged));
    fndLoadString(IDS_ERR_BODY, texts.body, sizeof(texts.body));
    fndLoadString(IDS_ERR_DEFAULT_TEXT, texts.defaultText, sizeof(texts.defaultText));
}

int ErrReport(int number, LPCSTR file, int line, LPCSTR text, int flag)
{
    char caption[80];
    errFormatCaption(caption, number, file, line, text);
    fndMessageBeep(kFndBoxIconHand);
    const ErrTexts& texts = errTexts();
    return fndMessageBox(flag ? texts.bodyFlagged : texts.body, caption,
                         kFndBoxIconHand | kFndBoxSystemModal);
}
