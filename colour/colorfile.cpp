// The small file helpers and the file message that the ink library and the palette files share.
#include "colour/colour_internal.h"

#include "platform/window/winuser.h"

#include <cstring>

namespace {

// Caption and error text, the message format, and the three prefixes.
char g_messages[5][100];
bool g_messagesLoaded = false;

enum { MsgError, MsgFormat, MsgOpen, MsgKind2, MsgOther };

} // namespace

void ClrLoadColorMessages()
{
    static const UINT ids[5] = {IDS_CLR_ERROR, IDS_CLR_FILE_FORMAT, IDS_CLR_FILE_OPEN, IDS_CLR_FILE_KIND2,
                                IDS_CLR_FILE_OTHER};
    for (int i = 0; i < 5; ++i) {
        std::string text = clrString(ids[i]);
        std::snprintf(g_messages[i], sizeof g_messages[i], "%s", text.c_str());
    }
    g_messagesLoaded = true;
}

FILE* ClrOpenColorFile(const char* path, int mode)
{
    // Text and binary streams are the same here, so the text bit only documents the caller's
    // intent. File names need no OEM conversion on this system.
    const char* how;
    switch (mode & 0xFFF) {
    case CLR_FILE_WRITE: how = "wb"; break;
    case CLR_FILE_UPDATE: how = "r+b"; break;
    default: how = "rb"; break;
    }
    if (path == nullptr)
        return nullptr;
    return std::fopen(clrNativePath(path).c_str(), how);
}

BOOL ClrCloseColorFile(FILE* stream)
{
    return stream != nullptr && std::fclose(stream) == 0 ? TRUE : FALSE;
}

void ClrColorFileMessage(int kind, const char* fileName)
{
    if (!g_messagesLoaded)
        ClrLoadColorMessages();
    const char* prefix = kind == 1 ? g_messages[MsgOpen] : kind == 2 ? g_messages[MsgKind2] : g_messages[MsgOther];
    clrMessageBox(clrFormatText(g_messages[MsgFormat], {prefix, fileName ? fileName : ""}), g_messages[MsgError],
                  MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
