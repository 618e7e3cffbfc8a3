#include "udx/prnglue/imageprogress.h"

#include <algorithm>
#include <climits>

bool UdxImageProgress::Step()
{
    if (!m_client || !m_client->printHook)
        return false;
    const long long target = MulDiv(50, static_cast<int>(std::min<long long>(m_part, INT_MAX)),
                                    static_cast<int>(std::min<long long>(m_parts, INT_MAX)));
    ++m_part;
    int answer = 0;
    for (; m_reported < target; ++m_reported)
        answer |= m_client->printHook(m_client->printHookData);
    return answer != 0;
}
