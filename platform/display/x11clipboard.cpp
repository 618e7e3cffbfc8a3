// The X selection protocol for the clipboard: an owner that answers TARGETS, TIMESTAMP and the
// data targets (in one property or in INCR pieces), and a requestor that asks the owner of the
// moment for the forms the clipboard knows. Other programs' answers are untrusted: a damaged or
// missing answer counts as none, a silent owner is given up after a while, and errors of the
// protocol on this connection (a requestor window gone meanwhile) are ignored.
#include "platform/display/x11clipboard.h"

#include "platform/window/clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// How long another program may stay silent while the clipboard waits on its answer.
constexpr std::chrono::milliseconds kAnswerTimeout(2000);
// How long a requestor may leave a piece of an INCR transfer unread before it is given up.
constexpr std::chrono::seconds kIncrTimeout(10);
// Data from other programs larger than this is refused.
constexpr size_t kMaxIncoming = size_t(256) << 20;

using Clock = std::chrono::steady_clock;

// A transfer in pieces to a requestor: the next piece goes when it deletes the property.
struct Outgoing {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::string data;
    size_t offset = 0;
    Clock::time_point last;
};

// The answer the requestor waits for.
struct Incoming {
    bool waiting = false;
    bool incr = false;
    bool done = false;
    bool ok = false;
    Atom target = 0;
    Atom type = 0;
    std::string data;
    Clock::time_point last;
};

struct Atoms {
    Atom clipboard, targets, timestamp, multiple, incr, atom, utf8, text, plainUtf8, plain, rtf, appRtf, png,
        bmp, uris, property, stamp;
};

struct Bridge {
    Display* display = nullptr;
    Window window = 0;
    Atoms a{};
    int fixesEvent = 0;
    std::vector<HostClip> offered; // what this program owns the selection with
    bool owner = false;
    Time ownedSince = CurrentTime;
    size_t pieceBytes = 0;
    std::vector<Outgoing> outgoing;
    Incoming incoming;
    int (*previousErrorHandler)(Display*, XErrorEvent*) = nullptr;
};

Bridge* g_bridge = nullptr;

int ignoreOurErrors(Display* display, XErrorEvent* error)
{
    if (g_bridge && display == g_bridge->display)
        return 0;
    return g_bridge && g_bridge->previousErrorHandler ? g_bridge->previousErrorHandler(display, error) : 0;
}

// The offered form a target asks for, or null.
const HostClip* formFor(Atom target)
{
    Bridge& b = *g_bridge;
    const char* type = nullptr;
    if (target == b.a.utf8 || target == b.a.plainUtf8 || target == b.a.text || target == b.a.plain ||
        target == XA_STRING)
        type = kHostTypeText;
    else if (target == b.a.rtf || target == b.a.appRtf)
        type = kHostTypeRtf;
    else if (target == b.a.png)
        type = kHostTypePng;
    else if (target == b.a.bmp)
        type = kHostTypeBmp;
    else if (target == b.a.uris)
        type = kHostTypeUris;
    if (!type)
        return nullptr;
    for (const HostClip& c : b.offered)
        if (c.type == type)
            return &c;
    return nullptr;
}

// UTF-8 as ISO 8859-1, for the STRING target; what it lacks becomes '?'.
std::string latin1FromUtf8(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + length > utf8.size())
            length = 1;
        if (length == 1)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        else if (length == 2 && c <= 0xC3)
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        else
            out += '?';
        i += length;
    }
    return out;
}

std::string utf8FromLatin1(const std::string& latin1)
{
    std::string out;
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void answer(const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(request.display, request.requestor, False, NoEventMask, &reply);
}

void sendPiece(Outgoing& transfer)
{
    Bridge& b = *g_bridge;
    const size_t length = std::min(b.pieceBytes, transfer.data.size() - transfer.offset);
    XChangeProperty(b.display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.data.data() + transfer.offset),
                    static_cast<int>(length));
    transfer.offset += length;
    transfer.last = Clock::now();
}

// Answers a request for the selection this program owns.
void serve(const XSelectionRequestEvent& request)
{
    Bridge& b = *g_bridge;
    // A client from before ICCCM names no property: the target serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    if (!b.owner || request.selection != b.a.clipboard ||
        (request.time != CurrentTime && b.ownedSince != CurrentTime && request.time < b.ownedSince)) {
        answer(request, None);
        return;
    }
    if (request.target == b.a.targets) {
        std::vector<Atom> targets{b.a.targets, b.a.timestamp};
        for (Atom t : {b.a.utf8, b.a.plainUtf8, b.a.text, b.a.plain, static_cast<Atom>(XA_STRING), b.a.rtf,
                       b.a.appRtf, b.a.png, b.a.bmp, b.a.uris})
            if (formFor(t))
                targets.push_back(t);
        XChangeProperty(b.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        answer(request, property);
        return;
    }
    if (request.target == b.a.timestamp) {
        const long stamp = static_cast<long>(b.ownedSince);
        XChangeProperty(b.display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&stamp), 1);
        answer(request, property);
        return;
    }
    const HostClip* form = formFor(request.target);
    if (!form) {
        answer(request, None);
        return;
    }
    std::string data = request.target == XA_STRING ? latin1FromUtf8(form->bytes) : form->bytes;
    // TEXT leaves the encoding to the owner: it is UTF-8 here.
    const Atom type = request.target == b.a.text ? b.a.utf8 : request.target;
    if (data.size() <= b.pieceBytes) {
        XChangeProperty(b.display, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        answer(request, property);
        return;
    }
    // In pieces: the requestor deletes the INCR property to ask for the first one.
    XSelectInput(b.display, request.requestor, PropertyChangeMask);
    const long size = static_cast<long>(data.size());
    XChangeProperty(b.display, request.requestor, property, b.a.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    Outgoing transfer;
    transfer.requestor = request.requestor;
    transfer.property = property;
    transfer.type = type;
    transfer.data = std::move(data);
    transfer.last = Clock::now();
    b.outgoing.push_back(std::move(transfer));
    answer(request, property);
}

// A property's whole value, deleted once read; FALSE when there is none.
bool readProperty(Atom property, Atom* type, int* format, std::string* bytes)
{
    Bridge& b = *g_bridge;
    bytes->clear();
    long offset = 0;
    for (;;) {
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(b.display, b.window, property, offset, 1 << 20, False, AnyPropertyType, &actualType,
                               &actualFormat, &items, &after, &value) != Success ||
            actualType == None) {
            if (value)
                XFree(value);
            return false;
        }
        // Items of format 32 are longs in the library's memory, whatever their size on the wire.
        const size_t itemBytes = actualFormat == 32 ? sizeof(long) : static_cast<size_t>(actualFormat / 8);
        const size_t wireBytes = static_cast<size_t>(actualFormat / 8) * items;
        if (value && items)
            bytes->append(reinterpret_cast<const char*>(value), itemBytes * items);
        if (value)
            XFree(value);
        *type = actualType;
        *format = actualFormat;
        offset += static_cast<long>(wireBytes / 4);
        if (after == 0 || bytes->size() > kMaxIncoming)
            break;
    }
    XDeleteProperty(b.display, b.window, property);
    return bytes->size() <= kMaxIncoming;
}

void finishIncoming(bool ok)
{
    Incoming& in = g_bridge->incoming;
    in.done = true;
    in.ok = ok;
    in.waiting = false;
}

void handle(XEvent& event)
{
    Bridge& b = *g_bridge;
    Incoming& in = b.incoming;
    if (event.type == b.fixesEvent + XFixesSelectionNotify) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.selection == b.a.clipboard && notify.owner != b.window)
            ClipboardHostChanged();
        return;
    }
    switch (event.type) {
    case SelectionRequest: serve(event.xselectionrequest); break;
    case SelectionClear:
        if (event.xselectionclear.selection == b.a.clipboard && event.xselectionclear.window == b.window) {
            b.owner = false;
            b.offered.clear();
        }
        break;
    case SelectionNotify:
        if (in.waiting && !in.incr && event.xselection.requestor == b.window &&
            event.xselection.target == in.target) {
            if (event.xselection.property == None) {
                finishIncoming(false);
                break;
            }
            int format = 0;
            if (!readProperty(b.a.property, &in.type, &format, &in.data)) {
                finishIncoming(false);
            } else if (in.type == b.a.incr) {
                // Reading the INCR property deleted it, which asks for the first piece.
                in.incr = true;
                in.data.clear();
                in.last = Clock::now();
            } else {
                finishIncoming(true);
            }
        }
        break;
    case PropertyNotify: {
        const XPropertyEvent& p = event.xproperty;
        if (p.window == b.window && p.atom == b.a.property && p.state == PropertyNewValue && in.waiting && in.incr) {
            std::string piece;
            int format = 0;
            Atom type = None;
            if (!readProperty(b.a.property, &type, &format, &piece)) {
                finishIncoming(false);
            } else if (piece.empty()) {
                finishIncoming(true);
            } else if (in.data.size() + piece.size() > kMaxIncoming) {
                finishIncoming(false);
            } else {
                in.data += piece;
                in.type = type;
                in.last = Clock::now();
            }
            break;
        }
        if (p.state != PropertyDelete)
            break;
        for (auto it = b.outgoing.begin(); it != b.outgoing.end(); ++it) {
            if (it->requestor != p.window || it->property != p.atom)
                continue;
            // The last piece is the empty one, after which the transfer is over.
            const bool last = it->offset == it->data.size();
            sendPiece(*it);
            if (last)
                b.outgoing.erase(it);
            break;
        }
        break;
    }
    default: break;
    }
}

void dispatchPending()
{
    Bridge& b = *g_bridge;
    while (XPending(b.display)) {
        XEvent event;
        XNextEvent(b.display, &event);
        handle(event);
    }
    const auto now = Clock::now();
    b.outgoing.erase(std::remove_if(b.outgoing.begin(), b.outgoing.end(),
                                    [now](const Outgoing& t) { return now - t.last > kIncrTimeout; }),
                     b.outgoing.end());
}

// Asks the owner for `target` and waits for its whole answer.
bool convert(Atom target, Atom* type, std::string* data)
{
    Bridge& b = *g_bridge;
    Incoming& in = b.incoming;
    in = Incoming();
    in.waiting = true;
    in.target = target;
    in.last = Clock::now();
    XDeleteProperty(b.display, b.window, b.a.property);
    XConvertSelection(b.display, b.a.clipboard, target, b.a.property, b.window, CurrentTime);
    XFlush(b.display);
    while (!in.done) {
        dispatchPending();
        if (in.done)
            break;
        const auto left = kAnswerTimeout - (Clock::now() - in.last);
        if (left <= Clock::duration::zero()) {
            finishIncoming(false);
            break;
        }
        pollfd fd{ConnectionNumber(b.display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
    }
    const bool ok = in.ok;
    *type = in.type;
    *data = std::move(in.data);
    in = Incoming();
    return ok;
}

// The targets the owner offers; empty when it does not say.
std::vector<Atom> ownerTargets()
{
    Atom type = None;
    std::string data;
    std::vector<Atom> targets;
    if (!convert(g_bridge->a.targets, &type, &data) || type != XA_ATOM)
        return targets;
    // Format 32 arrives as longs.
    const size_t count = data.size() / sizeof(long);
    for (size_t i = 0; i < count; ++i) {
        long value = 0;
        std::memcpy(&value, data.data() + i * sizeof(long), sizeof(long));
        targets.push_back(static_cast<Atom>(value));
    }
    return targets;
}

void putClips(const std::vector<HostClip>& clips)
{
    Bridge& b = *g_bridge;
    // The selection is taken at a time the server gave: an empty change of a property of ours
    // tells it.
    XChangeProperty(b.display, b.window, b.a.stamp, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XFlush(b.display);
    Time stamp = CurrentTime;
    const auto start = Clock::now();
    while (stamp == CurrentTime && Clock::now() - start < kAnswerTimeout) {
        XEvent event;
        if (XCheckTypedWindowEvent(b.display, b.window, PropertyNotify, &event)) {
            if (event.xproperty.atom == b.a.stamp)
                stamp = event.xproperty.time;
            else
                handle(event);
            continue;
        }
        pollfd fd{ConnectionNumber(b.display), POLLIN, 0};
        poll(&fd, 1, 50);
        XPending(b.display);
    }
    b.offered = clips;
    b.ownedSince = stamp;
    XSetSelectionOwner(b.display, b.a.clipboard, b.window, stamp);
    b.owner = XGetSelectionOwner(b.display, b.a.clipboard) == b.window;
    if (!b.owner)
        b.offered.clear();
    XFlush(b.display);
}

bool takeClips(std::vector<HostClip>* clips)
{
    Bridge& b = *g_bridge;
    clips->clear();
    const Window owner = XGetSelectionOwner(b.display, b.a.clipboard);
    if (owner == None || owner == b.window)
        return false;
    const std::vector<Atom> targets = ownerTargets();
    auto offers = [&targets](Atom t) { return std::find(targets.begin(), targets.end(), t) != targets.end(); };
    // Each kind in the forms the owner may have it, the best first; an owner that does not list
    // its targets is asked for text.
    struct Kind {
        const char* type;
        std::vector<Atom> targets;
    };
    const Kind kinds[] = {
        {kHostTypeText, {b.a.utf8, b.a.plainUtf8, XA_STRING, b.a.plain}},
        {kHostTypeRtf, {b.a.rtf, b.a.appRtf}},
        {kHostTypePng, {b.a.png}},
        {kHostTypeBmp, {b.a.bmp}},
        {kHostTypeUris, {b.a.uris}},
    };
    for (const Kind& kind : kinds) {
        for (Atom target : kind.targets) {
            if (targets.empty() ? kind.type != kHostTypeText : !offers(target))
                continue;
            Atom type = None;
            std::string data;
            if (!convert(target, &type, &data))
                continue;
            if (type == XA_STRING)
                data = utf8FromLatin1(data);
            clips->push_back(HostClip{kind.type, std::move(data)});
            break;
        }
    }
    return !clips->empty();
}

const ClipboardHost kX11Host{putClips, takeClips};

} // namespace

bool X11ClipboardStart(const char* displayName)
{
    if (g_bridge)
        return true;
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return false;
    int fixesEvent = 0, fixesError = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &fixesError)) {
        XCloseDisplay(display);
        return false;
    }
    auto* b = new Bridge();
    b->display = display;
    b->fixesEvent = fixesEvent;
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    b->window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                              CWEventMask, &attributes);
    const char* names[] = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "ATOM", "UTF8_STRING", "TEXT",
                           "text/plain;charset=utf-8", "text/plain", "text/rtf", "application/rtf", "image/png",
                           "image/bmp", "text/uri-list", "VISTELLE_CLIPBOARD", "VISTELLE_TIMESTAMP"};
    Atom atoms[sizeof names / sizeof names[0]];
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(sizeof names / sizeof names[0]), False, atoms);
    b->a = Atoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8],
                 atoms[9], atoms[10], atoms[11], atoms[12], atoms[13], atoms[14], atoms[15], atoms[16]};
    // A property change must fit one request, with room for the request's own fields.
    long maxRequest = XExtendedMaxRequestSize(display);
    if (maxRequest == 0)
        maxRequest = XMaxRequestSize(display);
    b->pieceBytes = std::min<size_t>(size_t(256) << 10, static_cast<size_t>(maxRequest) * 4 - 100);
    XFixesSelectSelectionInput(display, b->window, b->a.clipboard,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XFlush(display);
    g_bridge = b;
    b->previousErrorHandler = XSetErrorHandler(ignoreOurErrors);
    ClipboardSetHost(&kX11Host);
    return true;
}

void X11ClipboardStop()
{
    if (!g_bridge)
        return;
    ClipboardSetHost(nullptr);
    Bridge* b = g_bridge;
    XDestroyWindow(b->display, b->window);
    XCloseDisplay(b->display);
    XSetErrorHandler(b->previousErrorHandler);
    g_bridge = nullptr;
    delete b;
}

bool X11ClipboardActive()
{
    return g_bridge != nullptr;
}

void X11ClipboardPump()
{
    if (g_bridge)
        dispatchPending();
}

bool X11ClipboardBusy()
{
    return g_bridge && (g_bridge->owner || !g_bridge->outgoing.empty());
}

} // namespace platform
