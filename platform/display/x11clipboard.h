// The clipboard's exchange with the other programs of an X display, through the CLIPBOARD
// selection of the X protocol: while installed, it is the clipboard's host (ClipboardSetHost).
//
// What the program places on its clipboard is offered to the others as UTF8_STRING and the
// usual names of text, rich text ("text/rtf"), pictures ("image/png", "image/bmp") and files
// ("text/uri-list"), with TARGETS and TIMESTAMP; data larger than a request can carry goes in
// pieces (INCR). When another program takes the selection, the clipboard hears of it and takes
// that program's data in those forms when it is next opened or asked about.
//
// It keeps a connection of its own to the display, so it works under any backend; the backend
// (or a test) pumps it.
#pragma once

namespace platform {

// Connects to the display (null: the one DISPLAY names) and installs the bridge as the
// clipboard's host. FALSE, with nothing installed, when the display cannot be opened or lacks
// the XFIXES extension (which tells of a new selection owner).
bool X11ClipboardStart(const char* displayName = nullptr);
// Uninstalls the host and closes the connection; what the program offered is no longer offered.
void X11ClipboardStop();
bool X11ClipboardActive();
// Serves the other programs' requests and notices a new owner, without waiting.
void X11ClipboardPump();
// TRUE while other programs may be waiting on it (it owns the selection or a transfer is under
// way), so that it must be pumped soon.
bool X11ClipboardBusy();

} // namespace platform
