// The small file helpers and the file message that the ink library and the palette files share.
#include "colour/colour_internal.h"
#include "colour/colorfile.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/window/winuser.h"

#include <cstring>
#include <string>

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
    clrMessageBox(clrFormatText(state.messages[MsgFormat], {prefix, platform::PathForUser(fileName ? fileName : "")}), state.messages[MsgError],
                  MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

BOOL ClrWriteWholeFile(const char* path, const void* head, size_t headSize, const void* body, size_t bodySize)
{
    if (path == nullptr)
        return FALSE;
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = ClrOpenColorFile(temporary.c_str(), CLR_FILE_WRITE);
    bool written = file != nullptr && std::fwrite(head, 1, headSize, file) == headSize &&
                   (bodySize == 0 || std::fwrite(body, 1, bodySize, file) == bodySize);
    written = ClrCloseColorFile(file) && written;
    if (!written || !MoveFileEx(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        if (file != nullptr)
            DeleteFile(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}
