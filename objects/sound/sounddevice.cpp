#include "objects/sound/sounddevice.h"

#include "foundation/tmp.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

constexpr char NOTIFY_CLASS[] = "OMSound50";

struct RegistryState {
    std::vector<std::unique_ptr<SoundDevice>> devices;
    HWND window = nullptr;
    WWaveEditWindow* editor = nullptr;
    // The registry holds one start of temporary storage while it has entries.
    bool tmpStarted = false;
};

RegistryState& registry()
{
    static RegistryState s;
    return s;
}

template <typename List, typename Less>
int insertOrdered(List& list, typename List::value_type item, Less lower)
{
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return lower(entry, item); });
    const int index = static_cast<int>(at - list.begin());
    list.insert(at, std::move(item));
    return index;
}

void setAllKeepOpen(int flag)
{
    for (auto& d : registry().devices)
        for (WWaveObject* sound : d->sounds)
            sound->SetFilesKeepOpen(flag);
}

void createNotifyWindow()
{
    RegistryState& r = registry();
    WNDCLASS wc{};
    wc.lpfnWndProc = SndNotifyWndProc;
    wc.lpszClassName = NOTIFY_CLASS;
    // A failure leaves no window; sounds then cannot play, which Play reports.
    if (!RegisterClass(&wc))
        return;
    r.window = CreateWindow(NOTIFY_CLASS, NOTIFY_CLASS, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

void destroyNotifyWindow()
{
    RegistryState& r = registry();
    if (r.window)
        DestroyWindow(r.window);
    r.window = nullptr;
    UnregisterClass(NOTIFY_CLASS, nullptr);
}

} // namespace

void SoundDevice::AddSound(WWaveObject* sound)
{
    sounds.push_back(sound);
}

int SoundDevice::AddPlaying(WWaveObject* sound)
{
    return insertOrdered(playing, sound,
        [](WWaveObject* entry, WWaveObject* added) { return entry->GetPriority() < added->GetPriority(); });
}

void SoundDevice::RemoveSound(WWaveObject* sound)
{
    RemovePlaying(sound);
    sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
}

void SoundDevice::RemovePlaying(WWaveObject* sound)
{
    playing.erase(std::remove(playing.begin(), playing.end(), sound), playing.end());
}

std::vector<std::unique_ptr<SoundDevice>>& SndDevices()
{
    return registry().devices;
}

SoundDevice* SndFindDevice(LONG number)
{
    for (auto& d : registry().devices)
        if (d->number == number)
            return d.get();
    return nullptr;
}

int SndInsertDevice(std::unique_ptr<SoundDevice> device)
{
    auto& list = registry().devices;
    insertOrdered(list, std::move(device), [](const std::unique_ptr<SoundDevice>& entry, const auto& added) {
        return entry->priority < added->priority;
    });
    return static_cast<int>(list.size());
}

int SndTouchDevice(LONG number)
{
    auto& list = registry().devices;
    if (list.empty() || list.front()->number == number)
        return 0;
    auto it = std::find_if(list.begin(), list.end(), [number](const auto& d) { return d->number == number; });
    if (it == list.end())
        return 0;
    std::unique_ptr<SoundDevice> entry = std::move(*it);
    list.erase(it);
    SoundDevice* moved = entry.get();
    SndInsertDevice(std::move(entry));
    return list.front().get() == moved ? 1 : 0;
}

void SndHoldTempStorage()
{
    RegistryState& r = registry();
    if (!r.tmpStarted)
        r.tmpStarted = TmpStartup() != 0;
}

void SndJoinDevice(WWaveObject* sound)
{
    RegistryState& r = registry();
    SndHoldTempStorage();
    SoundDevice* device = SndFindDevice(sound->GetDeviceNumber());
    if (!device) {
        auto made = std::make_unique<SoundDevice>(sound->GetDeviceNumber());
        device = made.get();
        const int count = SndInsertDevice(std::move(made));
        if (count == 2)
            setAllKeepOpen(0);
        else if (count == 1)
            setAllKeepOpen(1);
    }
    device->AddSound(sound);
    sound->SetFilesKeepOpen(r.devices.size() <= 1 ? 1 : 0);
    if (!r.window)
        createNotifyWindow();
}

void SndLeaveDevice(WWaveObject* sound)
{
    RegistryState& r = registry();
    SoundDevice* device = SndFindDevice(sound->GetDeviceNumber());
    if (!device)
        return;
    device->RemoveSound(sound);
    if (!device->IsUnused())
        return;
    r.devices.erase(std::find_if(r.devices.begin(), r.devices.end(), [device](const auto& d) { return d.get() == device; }));
    if (r.devices.size() == 1)
        setAllKeepOpen(1);
    if (!r.devices.empty())
        return;
    destroyNotifyWindow();
    if (r.tmpStarted)
        TmpShutdown();
    r.tmpStarted = false;
}

WWaveEditWindow* SndEditorWindow()
{
    return registry().editor;
}

void SndSetEditorWindow(WWaveEditWindow* window)
{
    registry().editor = window;
}

HWND SndNotifyWindow()
{
    return registry().window;
}

LRESULT CALLBACK SndNotifyWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != MM_WOM_DONE)
        return DefWindowProc(window, message, wParam, lParam);
    // A buffer returned by a device closed since (a reset posts every queued buffer) must not
    // refill the ring of the device open now.
    if (reinterpret_cast<HWAVEOUT>(wParam) == SndOutputPlayer().GetDevice())
        SndFillBuffers();
    return 0;
}
