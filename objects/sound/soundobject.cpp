#include "objects/sound/soundobject.h"

#include "foundation/res.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/wavedialogs.h"
#include "objects/sound/waveeditwnd.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/waveplayer.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(WSoundObject, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WWaveObject, WSoundObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The default name of a sound.
constexpr UINT IDS_SOUND_DEFAULT_NAME = 3160;
// What a copy's name adds to its source's.
constexpr UINT IDS_SOUND_COPY_SUFFIX = 3161;
// The parts of the format text and the time format.
constexpr UINT IDS_FORMAT_BITS = 3150;
constexpr UINT IDS_FORMAT_MONO = 3151;
constexpr UINT IDS_FORMAT_STEREO = 3152;
constexpr UINT IDS_FORMAT_RATE = 3155;
constexpr UINT IDS_TIME_FORMAT = 3163;

// The time, and its text when one is asked for.
DWORD timeWithText(DWORD ms, CString* text, int digits)
{
    if (text)
        WSoundObject::FormatTime(ms, *text, digits);
    return ms;
}

} // namespace

WSoundObject::WSoundObject() : name(ResLoadString(IDS_SOUND_DEFAULT_NAME))
{
    // The sound's files live in temporary storage, which must run before the first is made.
    SndHoldTempStorage();
}

WSoundObject::~WSoundObject()
{
    CloseSound();
}

void WSoundObject::CloseSound()
{
    // An editor showing the sound goes with it, without asking: there is nothing left to keep.
    WWaveEditWindow* editor = SndEditorWindow();
    if (editor && editor->GetWaveDoc() && editor->GetWaveDoc()->GetSound() == this) {
        editor->GetWaveDoc()->SetSound(nullptr);
        SndSetEditorWindow(nullptr);
        editor->DestroyWindow();
    }
    if (!registered)
        return;
    Stop();
    registered = false;
    SndLeaveDevice(static_cast<WWaveObject*>(this));
    previous.reset();
    current.reset();
    saved.reset();
}

void WSoundObject::RegisterWithDevice()
{
    state = SND_STATE_STOPPED;
    // Only wave sounds play through the devices.
    if (registered || !IsKindOf(RUNTIME_CLASS(WWaveObject)))
        return;
    registered = true;
    SndJoinDevice(static_cast<WWaveObject*>(this));
}

void WSoundObject::FinishFile()
{
    if (!current)
        return;
    if (current->GetFormat().channels == 1)
        right.channel = 1;
    if (current->GetHandle() && !current->IsFormatSupported()) {
        std::unique_ptr<WWaveFileObject> converted = current->ConvertToSupported();
        if (converted) {
            previous = std::move(current);
            current = std::move(converted);
        }
    }
}

int WSoundObject::ReplaceSelection(const void* bytes, DWORD length)
{
    if (!current)
        return 0;
    std::unique_ptr<WWaveFileObject> replaced = current->ReplaceSelection(bytes, length);
    // A copy that holds no byte failed to be written: the sound keeps its file.
    if (!replaced || replaced->GetDataEnd() == 0)
        return 0;
    previous = std::move(current);
    current = std::move(replaced);
    NotifyEditor();
    return 1;
}

int WSoundObject::SwapUndo()
{
    if (!previous)
        return 0;
    std::swap(previous, current);
    NotifyEditor();
    return 1;
}

void WSoundObject::NotifyEditor()
{
    WWaveEditWindow* editor = SndEditorWindow();
    if (editor && editor->GetWaveDoc() && editor->GetWaveDoc()->GetSound() == this)
        editor->OnSoundNotify(SND_NOTIFY_CHANGED);
}

DWORD WSoundObject::GetSelectionStartBytes() const
{
    return current ? current->GetSelectionStart() - current->GetDataStart() - current->GetHeaderSize() : 0;
}

DWORD WSoundObject::GetSelectionEndBytes() const
{
    return current ? current->GetSelectionEnd() - current->GetDataStart() - current->GetHeaderSize() : 0;
}

void WSoundObject::SetSelectionBytes(DWORD start, DWORD end)
{
    if (!current)
        return;
    // An empty range stays empty: SetSelection would take a length of 0 as "to the end".
    if (end <= start) {
        const DWORD at = current->GetDataStart() + current->GetHeaderSize() + std::min(start, GetDataBytes());
        current->RestoreSelection(at, at);
        return;
    }
    current->SetSelection(start, end - start);
}

void WSoundObject::SelectAll()
{
    if (current)
        current->SetSelection(0, current->GetDataSize());
}

DWORD WSoundObject::GetDataBytes() const
{
    return current ? current->GetDataSize() : 0;
}

int WSoundObject::IsLoopingForever() const
{
    SndTouchDevice(deviceNumber);
    if (!current || current->GetPassesLeft() != 0)
        return 0;
    return current->IsCursorLooping(0);
}

DWORD WSoundObject::GetSelStartTime(CString* text, int digits) const
{
    return timeWithText(current ? current->GetSelectionStartTime() : 0, text, digits);
}

DWORD WSoundObject::GetSelEndTime(CString* text, int digits) const
{
    return timeWithText(current ? current->GetSelectionEndTime() : 0, text, digits);
}

DWORD WSoundObject::GetTotalTimeText(CString* text, int digits) const
{
    return timeWithText(current ? current->GetTotalTime() : 0, text, digits);
}

DWORD WSoundObject::GetSpanTimeText(CString* text, int digits) const
{
    return timeWithText(current ? current->GetSpanTime(0) : 0, text, digits);
}

DWORD WSoundObject::GetPlayedTimeText(CString* text, int digits) const
{
    return timeWithText(current ? current->GetPlayedTime(0) : 0, text, digits);
}

DWORD WSoundObject::GetCursorTimeText(CString* text, int digits) const
{
    return timeWithText(current ? current->GetCursorTime(0) : 0, text, digits);
}

void WSoundObject::CopyFrom(const WSoundObject& source, DWORD newTag)
{
    if (&source == this)
        return;
    // The device lists the sound under its number and plays its file: it leaves with them.
    if (registered)
        CloseSound();
    tag = newTag;
    current.reset();
    previous.reset();
    saved.reset();
    sampleBuffer.reset();
    bufferSize = 0;
    name = source.name + ResLoadString(IDS_SOUND_COPY_SUFFIX);
    deviceNumber = source.deviceNumber;
    state = source.state;
    priority = source.priority;
    left = source.left;
    right = source.right;
}

void WSoundObject::GetFormatText(CString& out) const
{
    out.Empty();
    if (!current)
        return;
    const WaveFormatInfo& f = current->GetFormat();
    CString bits, rate;
    bits.Format(ResLoadString(IDS_FORMAT_BITS), static_cast<int>(f.bits));
    CString channels = ResLoadString(f.channels == 1 ? IDS_FORMAT_MONO : IDS_FORMAT_STEREO);
    rate.Format(ResLoadString(IDS_FORMAT_RATE), static_cast<int>(f.rate / 1000));
    out = bits + channels + rate;
}

void WSoundObject::FormatTime(DWORD ms, CString& out, int digits)
{
    char buffer[16] = {};
    std::snprintf(buffer, sizeof buffer, ResLoadString(IDS_TIME_FORMAT), ms / 3600000, (ms / 60000) % 60,
        (ms / 1000) % 60, ms % 1000);
    for (char& c : buffer)
        if (c == ' ')
            c = '0';
    const size_t length = std::strlen(buffer);
    const size_t keep = digits == 0 ? 8 : digits <= 2 ? 9 + static_cast<size_t>(digits) : length;
    out = CString(buffer).Left(static_cast<int>(std::min(keep, length)));
}

int WSoundObject::CommitEdits(const CString& newName)
{
    saved.reset();
    previous.reset();
    if (!newName.IsEmpty())
        SetName(newName);
    saved = current ? current->Duplicate() : nullptr;
    return 1;
}

int WSoundObject::Revert()
{
    current.reset();
    if (saved) {
        current = saved->Duplicate();
        saved.reset();
    }
    return 1;
}

int WSoundObject::IsModified() const
{
    return current && (previous || current->IsChanged()) ? 1 : 0;
}

void WSoundObject::SetName(const CString& path)
{
    SndTouchDevice(deviceNumber);
    const int slash = path.ReverseFind('\\');
    name = slash < 0 ? path : path.Mid(slash + 1);
}

int WSoundObject::SetVolume(int which, DWORD percent)
{
    const DWORD limited = std::clamp<DWORD>(percent, 1, 100);
    if (which == 1)
        left.volume = limited;
    else if (which == 2)
        right.volume = limited;
    return 1;
}

void WSoundObject::SetPlayCount(DWORD n)
{
    SndTouchDevice(deviceNumber);
    if (current)
        current->SetPlayCount(n);
}

void WSoundObject::SetLoopForever(int flag)
{
    SndTouchDevice(deviceNumber);
    if (current)
        current->SetLoopForever(flag);
}

void WSoundObject::SetFilesKeepOpen(int flag)
{
    if (previous)
        previous->SetKeepOpen(flag);
    if (current)
        current->SetKeepOpen(flag);
}

void WSoundObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name << tag;
        ar.WriteObject(current.get());
        ar << static_cast<DWORD>(deviceNumber) << left.volume << static_cast<DWORD>(left.channel) << right.volume
           << static_cast<DWORD>(right.channel) << priority << SndGetAdaptFormat() << bufferSize;
        if (bufferSize)
            ar.Write(sampleBuffer.get(), bufferSize);
        return;
    }
    CloseSound();
    DWORD device = 0, leftChannel = 0, rightChannel = 0, adapt = 0, size = 0;
    ar >> name >> tag;
    current.reset(static_cast<WWaveFileObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WWaveFileObject))));
    previous.reset();
    ar >> device >> left.volume >> leftChannel >> right.volume >> rightChannel >> priority >> adapt >> size;
    ar.EnsureAvailable(size);
    deviceNumber = static_cast<LONG>(device);
    // Volumes and source channels outside what the converter knows are brought into range.
    left.volume = std::clamp<DWORD>(left.volume, 1, 100);
    right.volume = std::clamp<DWORD>(right.volume, 1, 100);
    left.channel = leftChannel == 2 ? 2 : 1;
    right.channel = rightChannel == 1 ? 1 : 2;
    SndSetAdaptFormat(adapt);
    sampleBuffer.reset(size ? new BYTE[size]() : nullptr);
    bufferSize = size;
    if (size)
        ar.Read(sampleBuffer.get(), size);
    if (current)
        RegisterWithDevice();
}

WWaveObject::WWaveObject(LONG bits, LONG channels, LONG rate)
{
    const WaveFormatInfo format(bits, channels, rate);
    current = std::make_unique<WWaveFileObject>(&format);
    RegisterWithDevice();
    FinishFile();
}

WWaveObject::WWaveObject(const CString& fileName, int block, DWORD dataOffset, LONG device)
{
    deviceNumber = device;
    current = std::make_unique<WWaveFileObject>(std::string(static_cast<LPCSTR>(fileName)), block, dataOffset);
    RegisterWithDevice();
    FinishFile();
}

WWaveObject::WWaveObject(const WWaveObject& source, DWORD newTag)
{
    CopyWave(source, newTag);
}

void WWaveObject::CopyWave(const WWaveObject& source, DWORD newTag)
{
    if (&source == this)
        return;
    CopyFrom(source, newTag);
    queueCursor = source.queueCursor;
    playCursor = source.playCursor;
    delay = source.delay;
    if (source.current)
        current = std::make_unique<WWaveFileObject>(*source.current);
    RegisterWithDevice();
    FinishFile();
}

WWaveObject::~WWaveObject()
{
    // A recording in progress is dropped, not saved into a sound that goes away.
    if (recordDevice)
        CloseRecording();
    // Stop belongs to this class, so the sound leaves its device before this part is gone.
    CloseSound();
}

void WWaveObject::Serialize(CArchive& ar)
{
    WSoundObject::Serialize(ar);
}

DWORD WWaveObject::ReadConverted(BYTE* destination, DWORD n, DWORD* written, const WaveFormatInfo* target,
    const SoundChannelPair* leftPair, const SoundChannelPair* rightPair)
{
    *written = 0;
    if (!current || n == 0)
        return 0;
    const WaveFormatInfo& own = current->GetFormat();
    const SoundChannelPair identityLeft{100, 1};
    const SoundChannelPair identityRight{100, own.channels == 1 ? 1 : 2};
    const SoundChannelPair& l = leftPair ? *leftPair : identityLeft;
    const SoundChannelPair& r = rightPair ? *rightPair : identityRight;
    const WaveFormatInfo& to = target ? *target : own;
    const bool identity = l.volume == 100 && l.channel == 1 && r.volume == 100 && r.channel == identityRight.channel;
    if (to.SameFormat(own) && identity) {
        const DWORD got = current->ReadSamples(destination, n);
        *written = got;
        return got;
    }
    // Whole frames of the sound for the bytes asked of the target.
    DWORD sourceCount = to.SameFormat(own) ? n
                                           : static_cast<DWORD>(static_cast<unsigned long long>(n) /
                                                 std::max<LONG>(1, to.rateRatio) * std::max<LONG>(1, own.rateRatio));
    sourceCount -= sourceCount % static_cast<DWORD>(std::max<LONG>(1, own.BytesPerFrame()));
    if (sourceCount == 0)
        return 0;
    std::unique_ptr<BYTE[]> source(new (std::nothrow) BYTE[sourceCount]);
    if (!source)
        return 0;
    const DWORD got = current->ReadSamples(source.get(), sourceCount);
    *written = SndConvertSamples(source.get(), destination, got, own, to, l, r);
    return got;
}

int WWaveObject::OpenEditor(CWnd* parent)
{
    if (WWaveEditWindow* editor = SndEditorWindow()) {
        if (!editor->SetSound(this))
            return 0;
        editor->SetFocus();
        editor->OnSoundNotify(SND_NOTIFY_CHANGED);
        saved = current ? current->Duplicate() : nullptr;
        return 1;
    }
    auto* editor = new WWaveEditWindow(this);
    SndSetEditorWindow(editor);
    if (!editor->CreateEditor(parent)) {
        SndSetEditorWindow(nullptr);
        // A window that never came to be is not deleted by its own destruction.
        if (!editor->GetSafeHwnd())
            delete editor;
        return 0;
    }
    saved = current ? current->Duplicate() : nullptr;
    return 1;
}

int WWaveObject::EditorClosed()
{
    SndSetEditorWindow(nullptr);
    return 1;
}

INT_PTR WWaveObject::ShowOutputDialog(CWnd* parent)
{
    WWaveOutputDialog dialog(parent, this);
    return dialog.DoModal();
}

DWORD WWaveObject::GetSelectionTime() const
{
    return current ? current->GetSelectionEndTime() - current->GetSelectionStartTime() : 0;
}

DWORD WWaveObject::GetPlaySpanTime() const
{
    return current ? current->GetSpanTime(playCursor) : 0;
}

DWORD WWaveObject::GetPlaySpanTimeUnchecked() const
{
    return current ? current->GetSpanTimeUnchecked(playCursor) : 0;
}

DWORD WWaveObject::GetPlayPlayedTime() const
{
    return current ? current->GetPlayedTime(playCursor) : 0;
}

DWORD WWaveObject::GetPlayCursorTime() const
{
    return current ? current->GetCursorTime(playCursor) : 0;
}
