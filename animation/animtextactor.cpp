#include "animation/animtextactor.h"

IMPLEMENT_DYNAMIC(WAnimTextActor, WAnimActor)

WAnimTextActor::WAnimTextActor(const WAnimObject* pOther)
{
    if (pOther && pOther->IsKindOf(RUNTIME_CLASS(WAnimTextActor))) {
        const auto* pText = static_cast<const WAnimTextActor*>(pOther);
        SetSetting(kSettingCount - 1, pText->GetSetting(kSettingCount - 1));
        SetSetting(kSettingCount, pText->GetSetting(kSettingCount));
    }
}

WAnimTextActor::WAnimTextActor(const WAnimTextActor& other)
    : WAnimActor(), m_firstDuration(other.m_firstDuration), m_secondDuration(other.m_secondDuration)
{
    CopyFrom(&other);
    for (int i = 0; i < kSettingCount; ++i)
        m_settings[i] = other.m_settings[i];
}

void WAnimTextActor::SetSetting(int n, LONG nValue)
{
    if (n >= 1 && n <= kSettingCount)
        m_settings[n - 1] = nValue;
}

LONG WAnimTextActor::GetSetting(int n) const
{
    return n >= 1 && n <= kSettingCount ? m_settings[n - 1] : 0;
}
