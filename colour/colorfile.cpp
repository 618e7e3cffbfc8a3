// The small file helpers and the file message that the ink library and the palette files share.
#include "colour/colour_internal.h"

#include "platform/window/winuser.h"

#include <cstring>

namespace {

// The module's state: the file messages, loaded from the resources on first use.
struct ColorFileState {
    // Caption and error text, the message format, and the three prefixes.
    char messages[5][100] = {};
    bool messagesLoaded = false;
};

ColorFileState& fileState()
{
    static ColorFileState state;
    return state;
}

enum { MsgError, MsgFormat, MsgOpen, MsgKind2, MsgOther };

} // namespace

void ClrLoadColorMessages()
{
    static const UINT ids[5] = {IDS_CLR_ERROR, IDS_CLR_FILE_FORMAT, IDS_CLR_FILE_OPEN, IDS_CLR_FILE_KIND2,
                                IDS_CLR_FILE_OTHER};
    for (int i = 0; i < 5; ++i) {
        std::string text = clrString(ids[i]);
        char* message = fileState().messages[i];
        std::snprintf(message, sizeof fileState().messages[i], "%s", text.c_str());
    }
    fileState().messagesLoaded = true;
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
    ColorFileState& state = fileState();
    if (!state.messagesLoaded)
        ClrLoadColorMessages();
    const char* prefix = kind == 1 ? state.messages[MsgOpen] : kind == 2 ? state.messages[MsgKind2] : state.messages[MsgOther];
    clrMessageBox(clrFormatText(state.messages[MsgFormat], {prefix, fileName ? fileName : ""}), state.messages[MsgError],
                  MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
