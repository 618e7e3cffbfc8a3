// Progress records per thread, nested ranges and the dialog logic.
#include "foundation/prog.h"

#include "foundation/fndhooks.h"
#include "foundation/foundation_internal.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A range: span in the enclosing range's units, end and position in its own units.
struct ProgRange {
    int span;
    int end;
    int position;
};

struct ProgRecord {
    std::thread::id thread;
    bool active = true;
    bool cancelled = false;
    bool percentMode = false;
    bool confirm = false;
    bool confirmTextGiven = false;
    char confirmText[80] = "";
    int lastPosition = 0;
    int lastShown = 0;
    HWND parent = nullptr;
    HWND dialog = nullptr;
    char text[80] = "";
    ProgCallback callback = nullptr;
    LPARAM user = 0;
    std::vector<ProgRange> ranges;

    int end() const { return ranges.front().end; }
};

// The records of all threads. Each record is used only by its own thread; the lock guards the
// list against threads opening and closing at the same time.
struct ProgRegistry {
    std::mutex lock;
    std::vector<std::unique_ptr<ProgRecord>> records;
    ProgDialogOps ops = {};
    bool hasOps = false;
};

ProgRegistry& progRegistry()
{
    static ProgRegistry registry;
    return registry;
}

ProgRecord* progFind()
{
    ProgRegistry& registry = progRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const auto& record : registry.records)
        if (record->thread == std::this_thread::get_id())
            return record.get();
    return nullptr;
}

ProgRecord* progCreate()
{
    ProgRegistry& registry = progRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.records.push_back(std::make_unique<ProgRecord>());
    registry.records.back()->thread = std::this_thread::get_id();
    return registry.records.back().get();
}

void progDestroy(ProgRecord* record)
{
    ProgRegistry& registry = progRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto& records = registry.records;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [record](const auto& item) { return item.get() == record; }),
                  records.end());
}

const ProgDialogOps* progOps()
{
    return progRegistry().hasOps ? &progRegistry().ops : nullptr;
}

// The top range's position mapped onto the outermost range.
int progMappedPosition(const ProgRecord& record)
{
    double mapped = 0;
    for (size_t index = record.ranges.size() - 1; index >= 1; --index) {
        const ProgRange& range = record.ranges[index];
        mapped = range.end == 0 ? 0 : static_cast<int>((mapped + range.position) * range.span / range.end);
    }
    return static_cast<int>(mapped) + record.ranges.front().position;
}

int progPercent(int position, int end)
{
    return end == 0 ? 0 : static_cast<int>(static_cast<LONGLONG>(position) * 100 / end);
}

// Records a new mapped position: the number, the dialog and the callback follow it.
void progAdvance(ProgRecord& record)
{
    int mapped = progMappedPosition(record);
    int end = record.end();
    if (mapped <= record.lastPosition || mapped > end)
        return;
    record.lastPosition = mapped;
    int shown = record.percentMode ? progPercent(mapped, end) : mapped;
    if (shown <= record.lastShown)
        return;
    record.lastShown = shown;
    if (record.dialog) {
        const ProgDialogOps* ops = progOps();
        ops->sendCommand(record.dialog, kProgRepaintCommand);
        if (mapped == end)
            ops->updateWindow(record.dialog);
    }
    if (record.callback) {
        int value = end == 100 ? mapped : progPercent(mapped, end);
        if (!record.callback(value, record.user))
            record.cancelled = true;
    }
}

bool progConfirmCancel(const ProgRecord& record)
{
    if (!record.confirm)
        return true;
    char text[80];
    if (record.confirmTextGiven)
        fndCopyText(text, sizeof(text), record.confirmText);
    else
        fndLoadString(IDS_PROG_CONFIRM_TEXT, text, sizeof(text));
    char caption[80];
    fndLoadString(IDS_PROG_CONFIRM_CAPTION, caption, sizeof(caption));
    return fndMessageBox(text, caption, kFndBoxYesNo | kFndBoxIconExclamation) == kFndBoxIdYes;
}

} // namespace

int ProgOpen(HWND parent, LPCSTR caption, LPCSTR text, ProgCallback callback, LPARAM user, int end, BOOL show)
{
    return ProgOpenEx(parent, caption, text, callback, user, end, show, kProgDialogTemplate);
}

int ProgOpenEx(HWND parent, LPCSTR caption, LPCSTR text, ProgCallback callback, LPARAM user, int end, BOOL show,
               UINT templateId)
{
    if (progFind()) {
        ProgClose();
        return 0;
    }
    ProgRecord* record = progCreate();
    record->callback = callback;
    record->user = user;
    record->percentMode = text == nullptr;
    ProgSetText(text);
    record->ranges.push_back({100, end < 0 ? 100 : end, 0});

    const ProgDialogOps* ops = progOps();
    if (ops && parent && ops->isWindow(parent)) {
        record->dialog = ops->createDialog(parent, templateId);
        if (!record->dialog) {
            ProgClose();
            return 0;
        }
        record->parent = parent;
        ops->enableWindow(parent, FALSE);
        if (caption && *caption)
            ops->setWindowText(record->dialog, caption);
        ops->showWindow(record->dialog, show);
        ops->updateWindow(record->dialog);
    }
    if (callback)
        callback(0, user);
    return 1;
}

void ProgClose()
{
    ProgRecord* record = progFind();
    // A close from inside the closing callback finds the record inactive and leaves it be.
    if (!record || !record->active)
        return;
    if (!record->cancelled && record->ranges.size() == 1 && record->ranges.front().position != record->end()) {
        ProgSetPosition(record->end());
        // Pumping messages may have closed the progress already.
        record = progFind();
        if (!record)
            return;
    }
    record->active = false;
    if (record->callback)
        record->callback(-1, record->user);
    if (record->dialog) {
        const ProgDialogOps* ops = progOps();
        ops->enableWindow(record->parent, TRUE);
        ops->destroyWindow(record->dialog);
    }
    progDestroy(record);
}

int ProgIsCancelled()
{
    ProgRecord* record = progFind();
    return record && record->cancelled ? 1 : 0;
}

int ProgSetPosition(int position)
{
    if (!progFind())
        return 1;
    if (!ProgPumpMessages())
        return 0;
    ProgRecord* record = progFind();
    if (!record)
        return 1;
    if (record->active) {
        ProgRange& top = record->ranges.back();
        if (position >= top.position)
            top.position = std::min(top.end, position);
        progAdvance(*record);
    }
    return record->cancelled ? 0 : 1;
}

void ProgBeginSubRange(int percent)
{
    ProgRecord* record = progFind();
    if (!record)
        return;
    if (percent < 1 || percent > 100)
        percent = 100;
    const ProgRange& top = record->ranges.back();
    int span = static_cast<int>(static_cast<LONGLONG>(top.end) * percent / 100);
    if (top.position + span > top.end)
        span = top.end - top.position;
    record->ranges.push_back({span, 100, 0});
}

void ProgEndSubRange()
{
    ProgRecord* record = progFind();
    if (!record || record->ranges.size() < 2)
        return;
    int span = record->ranges.back().span;
    record->ranges.pop_back();
    ProgSetPosition(record->ranges.back().position + span);
}

int ProgSetRangeEnd(int end)
{
    ProgRecord* record = progFind();
    if (!record)
        return 0;
    record->ranges.back().end = end;
    return end;
}

int ProgPumpMessages()
{
    ProgRecord* record = progFind();
    if (!record || !record->dialog)
        return 1;
    const ProgDialogOps* ops = progOps();
    while (record->dialog && !record->cancelled && ops->pumpOneMessage(record->dialog)) {
        record = progFind();
        if (!record)
            return 1;
    }
    return record->cancelled ? 0 : 1;
}

BOOL ProgShow(BOOL show)
{
    ProgRecord* record = progFind();
    if (!record || !record->dialog)
        return FALSE;
    return progOps()->showWindow(record->dialog, show);
}

void ProgSetText(LPCSTR text)
{
    ProgRecord* record = progFind();
    if (!record)
        return;
    if (text)
        fndCopyText(record->text, sizeof(record->text), text);
    else
        fndLoadString(IDS_PROG_DEFAULT_TEXT, record->text, sizeof(record->text));
    if (record->dialog)
        progOps()->layoutText(record->dialog);
}

int ProgSetCancelConfirm(BOOL flag, LPCSTR text)
{
    ProgRecord* record = progFind();
    if (!record)
        return 0;
    record->confirm = flag != FALSE;
    record->confirmTextGiven = text != nullptr;
    fndCopyText(record->confirmText, sizeof(record->confirmText), text);
    return 1;
}

void ProgSetDialogOps(const ProgDialogOps* ops)
{
    ProgRegistry& registry = progRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.hasOps = ops != nullptr;
    registry.ops = ops ? *ops : ProgDialogOps{};
}

BOOL ProgGetDialogState(ProgDialogState* state)
{
    *state = ProgDialogState{};
    ProgRecord* record = progFind();
    if (!record)
        return FALSE;
    state->shownValue = record->lastShown;
    state->position = record->lastPosition;
    state->end = record->end();
    fndCopyText(state->text, sizeof(state->text), record->text);
    return TRUE;
}

void ProgOnCancelButton()
{
    ProgRecord* record = progFind();
    if (record && record->active && progConfirmCancel(*record)) {
        // The confirmation box pumps messages; the progress may be gone by now.
        record = progFind();
        if (record)
            record->cancelled = true;
    }
}
