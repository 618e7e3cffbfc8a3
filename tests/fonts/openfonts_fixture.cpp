#include "tests/fonts/openfonts_fixture.h"

#include "platform/gdi/gdi.h"

namespace fonttest {

namespace {

// A memory context with a face at a pixel height selected, for direct measurements.
class Reference {
public:
    Reference(const char* face, int height)
        : m_dc(CreateCompatibleDC(nullptr)),
          m_font(CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, face)),
          m_old(SelectObject(m_dc, m_font))
    {
    }
    ~Reference()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

} // namespace

void OpenFontTest::SetUp()
{
    FontTest::SetUp();
    ASSERT_EQ(start({FakeFace{"Liberation Sans", 0x30C0}, FakeFace{"DejaVu Sans", 0x30C0},
                     FakeFace{"Liberation Serif", 0x30C0}}),
              1);
    m_sdc = SdcCreateCompatibleDC(nullptr);
    ASSERT_NE(m_sdc, nullptr);
}

void OpenFontTest::TearDown()
{
    FontTest::TearDown();
    if (m_sdc)
        SdcDeleteDC(m_sdc);
}

FMFontInstance& OpenFontTest::slot(FontHandle handle)
{
    return fmState().slots[handle - 1];
}

int OpenFontTest::slotsInUse()
{
    int count = 0;
    for (const FMFontInstance& each : fmState().slots)
        count += (each.flags & kFMInstInUse) ? 1 : 0;
    return count;
}

FontHandle OpenFontTest::open(FontNumber font, uint32_t style, int32_t size, const AffineMatrix* matrix)
{
    return FMOpenFont(m_sdc, font, style, size, matrix, 0, 0);
}

std::vector<INT> OpenFontTest::referenceWidths(const char* face, int height, UINT first, UINT last)
{
    Reference reference(face, height);
    std::vector<INT> widths(last - first + 1);
    EXPECT_TRUE(GetCharWidth(reference.dc(), first, last, widths.data()));
    return widths;
}

TEXTMETRIC OpenFontTest::referenceMetrics(const char* face, int height)
{
    Reference reference(face, height);
    TEXTMETRIC metrics = {};
    EXPECT_TRUE(GetTextMetrics(reference.dc(), &metrics));
    return metrics;
}

std::vector<KERNINGPAIR> OpenFontTest::referencePairs(const char* face, int height)
{
    Reference reference(face, height);
    std::vector<KERNINGPAIR> pairs(GetKerningPairs(reference.dc(), 0, nullptr));
    pairs.resize(GetKerningPairs(reference.dc(), static_cast<DWORD>(pairs.size()), pairs.data()));
    return pairs;
}

} // namespace fonttest
