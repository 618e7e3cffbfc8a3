#include "objects/sound/sounddoc.h"

#include "objects/sound/soundobject.h"
#include "objects/sound/waveeditwnd.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/app.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_DYNCREATE(WSndDocument, CDocument)
IMPLEMENT_DYNCREATE(WWaveDoc, WSndDocument)

void WSndDocument::Notify(int code)
{
    if (m_pEditWindow)
        m_pEditWindow->OnSoundNotify(code);
}

void WSndDocument::SetSound(WWaveObject* sound)
{
    m_pSound = sound;
    Notify(SND_NOTIFY_CHANGED);
}

int WSndDocument::Play(DWORD startMs)
{
    const int result = m_pSound ? m_pSound->Play(startMs) : 0;
    Notify(SND_NOTIFY_PLAYING);
    return result;
}

int WSndDocument::Pause()
{
    const int result = m_pSound ? m_pSound->Pause() : 0;
    Notify(SND_NOTIFY_PAUSED);
    return result;
}

int WSndDocument::Stop()
{
    const int result = m_pSound ? m_pSound->Stop() : 0;
    Notify(SND_NOTIFY_STOPPED);
    return result;
}

int WSndDocument::Record()
{
    return m_pSound ? m_pSound->Record() : 0;
}

BOOL WSndDocument::IsModified()
{
    return m_pSound && m_pSound->IsModified();
}

void WSndDocument::SetSelectionBytes(DWORD start, DWORD end)
{
    if (m_pSound)
        m_pSound->SetSelectionBytes(start, end);
}

void WSndDocument::SelectAll()
{
    if (m_pSound)
        m_pSound->SelectAll();
    Notify(SND_NOTIFY_SELECTION);
}

void WSndDocument::NotifyPosition()
{
    Notify(SND_NOTIFY_POSITION);
}

void WSndDocument::OnEditorClosing()
{
    if (m_pSound)
        m_pSound->EditorClosed();
    if (CWnd* main = AfxGetMainWnd())
        main->SetFocus();
}

void WWaveDoc::SetSound(WWaveObject* sound)
{
    WSndDocument::SetSound(sound);
}

DWORD WWaveDoc::BytesPerPoint() const
{
    const LONG bits = m_pSound && m_pSound->GetFile() ? m_pSound->GetFile()->GetFormat().bits : 8;
    return static_cast<DWORD>(std::max<LONG>(1, bits / 8)) * m_nDecimation;
}

SIZE WWaveDoc::GetDisplayExtent()
{
    if (!m_pSound || !m_pSound->GetFile())
        return SIZE{0, 0};
    const WaveFormatInfo& format = m_pSound->GetFile()->GetFormat();
    const LONG sampleBytes = std::max<LONG>(1, format.bits / 8);
    const DWORD n = m_pSound->GetDataBytes() / static_cast<DWORD>(sampleBytes);
    m_nDecimation = std::max<DWORD>(1, static_cast<DWORD>(n * 3.0518509475997192e-05));
    const LONG range = format.bits >= 31 ? 0x7FFFFFFF : 1L << format.bits;
    return SIZE{static_cast<LONG>(n / m_nDecimation), range};
}

DWORD WWaveDoc::ReadDisplayPoints(void* buffer, DWORD first, DWORD last)
{
    if (!m_pSound || !m_pSound->GetFile() || last <= first)
        return 0;
    WWaveFileObject& file = *m_pSound->GetFile();
    const LONG bits = file.GetFormat().bits;
    if (bits != 8 && bits != 16)
        return 0;
    const DWORD perPoint = BytesPerPoint();
    const DWORD dataBytes = m_pSound->GetDataBytes();
    const DWORD from = std::min(dataBytes, first * perPoint);
    const DWORD to = std::min(dataBytes, last * perPoint);
    if (to <= from)
        return 0;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[to - from]);
    if (!bytes)
        return 0;
    const DWORD selStart = file.GetSelectionStart(), selEnd = file.GetSelectionEnd();
    const DWORD cursor = file.GetPosition() - selStart;
    m_pSound->SetSelectionBytes(from, to);
    file.SetPosition(0);
    DWORD written = 0;
    m_pSound->ReadConverted(bytes.get(), to - from, &written, nullptr, nullptr, nullptr);
    file.RestoreSelection(selStart, selEnd);
    file.SetPosition(cursor);
    const DWORD sampleBytes = static_cast<DWORD>(bits / 8);
    DWORD points = 0;
    for (DWORD at = 0; at + sampleBytes <= written; at += perPoint, ++points)
        std::memcpy(static_cast<BYTE*>(buffer) + points * sampleBytes, bytes.get() + at, sampleBytes);
    return points;
}

void WWaveDoc::SetDisplaySelection(DWORD first, DWORD last)
{
    SetSelectionBytes(first * BytesPerPoint(), last * BytesPerPoint());
    Notify(SND_NOTIFY_SELECTION);
}

void WWaveDoc::GetDisplaySelection(DWORD& first, DWORD& last)
{
    first = last = 0;
    if (!m_pSound)
        return;
    first = m_pSound->GetSelectionStartBytes() / BytesPerPoint();
    last = m_pSound->GetSelectionEndBytes() / BytesPerPoint();
}

void WWaveDoc::SetVolumeBoth(DWORD percent)
{
    if (m_pSound) {
        m_pSound->SetVolume(1, percent);
        m_pSound->SetVolume(2, percent);
    }
    Notify(SND_NOTIFY_VOLUME);
}
