// A stand-in for the colour dialog that the colour buttons of the fill and outline dialogs open:
// it keeps what it was opened with and answers OK with a colour of its own.
#pragma once

#include "colourui/colourui.h"

#include <string>

struct ColourDialogCall {
    int runs = 0;
    std::string title;
    DWORD helpId = 0;
};

// The colour the stand-in answers with.
inline const ColorValue kPickedColour = {ClrModelRGB, ClrPaletteUser, 0, {30, 20, 10, 0}};

// The last calls, cleared by the test.
inline ColourDialogCall& ColourDialogCalls()
{
    static ColourDialogCall calls;
    return calls;
}

inline BOOL RecordColourDialog(ColorContext*, HWND, LPCSTR title, ColorValue* colour, BYTE*, DWORD helpId)
{
    ColourDialogCall& calls = ColourDialogCalls();
    ++calls.runs;
    calls.title = title ? title : "";
    calls.helpId = helpId;
    *colour = kPickedColour;
    return TRUE;
}

// Puts the stand-in in place of the installed colour dialog for the life of the object.
class ColourDialogStandIn {
public:
    ColourDialogStandIn() : m_before(ClrGetColorDialogProc())
    {
        ColourDialogCalls() = ColourDialogCall{};
        ClrSetColorDialogProc(RecordColourDialog);
    }
    ~ColourDialogStandIn() { ClrSetColorDialogProc(m_before); }
    ColourDialogStandIn(const ColourDialogStandIn&) = delete;
    ColourDialogStandIn& operator=(const ColourDialogStandIn&) = delete;

private:
    ClrColorDialogProc m_before;
};
