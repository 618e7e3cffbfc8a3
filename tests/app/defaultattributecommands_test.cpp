#include "app/defaultattributecommands.h"

#include "app/colorpref.h"
#include "colour/colour.h"
#include "document/preferences.h"
#include "fills/fillhandle.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

ColorValue Grey(BYTE level) { return ColorValue{ClrModelRGB, 5, 0, {level, level, level, 0}}; }
ColorValue Rgb(BYTE c0, BYTE c1, BYTE c2) { return ColorValue{ClrModelRGB, 5, 0, {c0, c1, c2, 0}}; }
bool SameColor(const ColorValue* p, const ColorValue& c) { return p != nullptr && std::memcmp(p, &c, sizeof(c)) == 0; }

ColorPrefChoice Kinds(int graphicText, int shapes, int textFrames)
{
    ColorPrefChoice choice;
    choice.m_bGraphicText = graphicText;
    choice.m_bShapes = shapes;
    choice.m_bTextFrames = textFrames;
    return choice;
}

std::unique_ptr<WFillHandle> UniformFill(const ColorValue& color)
{
    return std::unique_ptr<WFillHandle>(WFillHandle::WFillHandleFromColor(&color));
}

std::unique_ptr<WOutlineHandle> SolidOutline(const ColorValue& color, LONG nWidth)
{
    auto p = std::make_unique<WOutlineHandle>(TRUE);
    p->SetColor(&color);
    p->SetWidth(nWidth);
    return p;
}

// Answers the kinds question and plays the editors: records what they were started with and,
// when confirming, leaves the result it was told to.
class CFakeEditor : public CDefaultAttributeEditor {
public:
    BOOL m_bConfirmKinds = TRUE;
    ColorPrefChoice m_answer;
    std::vector<ColorPrefChoice> m_asked;

    BOOL m_bConfirmEdit = TRUE;
    int m_nEdits = 0;
    const void* m_pStartAttribute = nullptr;
    const ColorValue* m_pStartColor = nullptr;
    ColorValue m_startColor{};
    int m_nFillType = -1;
    SIZE m_tile{-1, -1};
    ColorValue m_result = Rgb(10, 20, 30);
    LONG m_nResultWidth = 4242;

    BOOL ChooseKinds(ColorPrefChoice& choice, CWnd*) override
    {
        m_asked.push_back(choice);
        if (!m_bConfirmKinds)
            return FALSE;
        choice = m_answer;
        return TRUE;
    }
    BOOL EditOutlinePen(WOutlineHandle& outline, CWnd*) override
    {
        ++m_nEdits;
        m_pStartAttribute = outline.GetAttribute();
        if (m_bConfirmEdit)
            outline.SetWidth(m_nResultWidth);
        return m_bConfirmEdit;
    }
    BOOL EditOutlineColor(WOutlineHandle& outline, CWnd*) override
    {
        ++m_nEdits;
        m_pStartColor = outline.GetColor();
        if (m_pStartColor != nullptr)
            m_startColor = *m_pStartColor;
        if (m_bConfirmEdit)
            outline.SetColor(&m_result);
        return m_bConfirmEdit;
    }
    BOOL EditFill(WFillHandle& fill, int nFillType, SIZE tile, CWnd*) override
    {
        ++m_nEdits;
        m_pStartAttribute = fill.GetAttribute();
        m_nFillType = nFillType;
        m_tile = tile;
        if (m_bConfirmEdit)
            fill.SetUniformColor(&m_result);
        return m_bConfirmEdit;
    }
};

using Command = BOOL (CPreferences::*)(CWnd*, CDefaultAttributeEditor&);

// The six default handles, to see which were replaced.
struct Defaults {
    explicit Defaults(const CPreferences& p)
        : handles{p.GetGraphicTextOutline(), p.GetGraphicTextFill(), p.GetTextFrameOutline(),
                  p.GetTextFrameFill(),      p.GetShapeOutline(),    p.GetShapeFill()}
    {
    }
    bool operator==(const Defaults& other) const { return handles == other.handles; }
    std::vector<const void*> handles;
};

class DefaultAttributeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { m_remembered = CColorPref::Remembered(); }
    void TearDown() override { CColorPref::Remembered() = m_remembered; }

    CPreferences m_prefs;
    CFakeEditor m_editor;
    ColorPrefChoice m_remembered;
};

// Editors that are never reached: the question is the real dialog.
class CDialogQuestionOnly : public CAttributeDialogEditor {
public:
    BOOL EditOutlinePen(WOutlineHandle&, CWnd*) override { return FALSE; }
    BOOL EditOutlineColor(WOutlineHandle&, CWnd*) override { return FALSE; }
    BOOL EditFill(WFillHandle&, int, SIZE, CWnd*) override { return FALSE; }
};

} // namespace

TEST_F(DefaultAttributeCommandsTest, TheQuestionIsTheColorPrefDialogByDefault)
{
    // The dialog answered without a window: its boxes keep the remembered choice.
    CColorPref::Remembered() = Kinds(0, 0, 1);
    CDialogQuestionOnly editor;
    WFillHandle* pShapeFill = m_prefs.GetShapeFill();
    const void* pTextFrameAttribute = m_prefs.GetTextFrameFill()->GetAttribute();
    platform::WinTestAnswerDialog(CColorPref::IDD, IDCANCEL);
    EXPECT_FALSE(m_prefs.SetDefaultFillWhite(nullptr, editor));
    EXPECT_EQ(m_prefs.GetTextFrameFill()->GetAttribute(), pTextFrameAttribute);

    platform::WinTestAnswerDialog(CColorPref::IDD, IDOK);
    EXPECT_TRUE(m_prefs.SetDefaultFillWhite(nullptr, editor));
    platform::WinTestClearAnswers();
    EXPECT_TRUE(SameColor(m_prefs.GetTextFrameFill()->GetUniformColor(), Grey(255)));
    EXPECT_EQ(m_prefs.GetShapeFill(), pShapeFill);
}

TEST_F(DefaultAttributeCommandsTest, CancellingTheQuestionChangesNothing)
{
    CColorPref::Remembered() = Kinds(1, 1, 1);
    const struct {
        const char* name;
        std::function<BOOL(CPreferences&, CDefaultAttributeEditor&)> run;
    } commands[] = {
        {"32899", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultOutlinePen(nullptr, e); }},
        {"33049", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultOutlineColor(nullptr, e); }},
        {"33050", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultOutlineWhite(nullptr, e); }},
        {"33051", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultOutlineBlack(nullptr, e); }},
        {"32908", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultNoOutline(nullptr, e); }},
        {"33044", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultOutlineWidth(nullptr, 762, e); }},
        {"32901", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultUniformFill(nullptr, e); }},
        {"32900", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultFountainFill(nullptr, e); }},
        {"33121", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultFillType7(nullptr, e); }},
        {"33122", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultFillType9(nullptr, e); }},
        {"33123", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultFillType11(nullptr, e); }},
        {"33124", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.EditDefaultFillType10(nullptr, e); }},
        {"33062", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultFillWhite(nullptr, e); }},
        {"33063", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultFillBlack(nullptr, e); }},
        {"33066", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultFillGrey(nullptr, e); }},
        {"32932", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultNoFill(nullptr, e); }},
    };
    m_editor.m_bConfirmKinds = FALSE;
    m_editor.m_answer = Kinds(0, 1, 0);
    for (const auto& command : commands) {
        const Defaults before(m_prefs);
        EXPECT_FALSE(command.run(m_prefs, m_editor)) << command.name;
        EXPECT_TRUE(Defaults(m_prefs) == before) << command.name;
        EXPECT_EQ(m_editor.m_nEdits, 0) << command.name;
        // The question showed the remembered choice, which stays.
        ASSERT_FALSE(m_editor.m_asked.empty());
        EXPECT_EQ(m_editor.m_asked.back().m_bTextFrames, 1) << command.name;
        EXPECT_EQ(CColorPref::Remembered().m_bGraphicText, 1) << command.name;
    }
}

TEST_F(DefaultAttributeCommandsTest, TheAnswerIsRememberedForTheNextQuestion)
{
    m_editor.m_answer = Kinds(1, 0, 1);
    EXPECT_TRUE(m_prefs.SetDefaultFillWhite(nullptr, m_editor));
    m_editor.m_bConfirmKinds = FALSE;
    EXPECT_FALSE(m_prefs.SetDefaultFillBlack(nullptr, m_editor));
    ASSERT_EQ(m_editor.m_asked.size(), 2u);
    EXPECT_EQ(m_editor.m_asked[1].m_bGraphicText, 1);
    EXPECT_EQ(m_editor.m_asked[1].m_bShapes, 0);
    EXPECT_EQ(m_editor.m_asked[1].m_bTextFrames, 1);
}

TEST_F(DefaultAttributeCommandsTest, AFillEditorStartsFromGraphicTextAndStoresOwnCopies)
{
    // Graphic text and text frames chosen, both fills present and different.
    m_prefs.SetGraphicTextFill(UniformFill(Rgb(1, 1, 1)).get());
    m_prefs.SetTextFrameFill(UniformFill(Rgb(2, 2, 2)).get());
    WFillHandle* pShapeFill = m_prefs.GetShapeFill();
    const void* pGraphicTextAttribute = m_prefs.GetGraphicTextFill()->GetAttribute();
    m_editor.m_answer = Kinds(1, 0, 1);

    EXPECT_TRUE(m_prefs.EditDefaultUniformFill(nullptr, m_editor));
    EXPECT_EQ(m_editor.m_pStartAttribute, pGraphicTextAttribute);
    EXPECT_TRUE(SameColor(m_prefs.GetGraphicTextFill()->GetUniformColor(), m_editor.m_result));
    EXPECT_TRUE(SameColor(m_prefs.GetTextFrameFill()->GetUniformColor(), m_editor.m_result));
    // Each default holds a handle of its own on the one result.
    EXPECT_NE(m_prefs.GetGraphicTextFill(), m_prefs.GetTextFrameFill());
    EXPECT_TRUE(m_prefs.GetGraphicTextFill()->SameAs(*m_prefs.GetTextFrameFill()));
    EXPECT_EQ(m_prefs.GetShapeFill(), pShapeFill);
}

TEST_F(DefaultAttributeCommandsTest, AnEditorStartsFromTheFirstChosenDefaultThatExists)
{
    const struct {
        ColorPrefChoice kinds;
        bool graphicTextNull;
        int expected; // 0 graphic text, 1 text frame, 2 shape, -1 a fresh handle
    } rows[] = {
        {Kinds(1, 1, 1), false, 0},
        {Kinds(0, 1, 1), false, 1},
        {Kinds(0, 1, 0), false, 2},
        {Kinds(1, 1, 0), true, 2},
        {Kinds(1, 0, 1), true, 1},
        {Kinds(1, 0, 0), true, -1},
    };
    for (const auto& row : rows) {
        CPreferences prefs;
        prefs.SetGraphicTextFill(UniformFill(Rgb(1, 1, 1)).get());
        prefs.SetTextFrameFill(UniformFill(Rgb(2, 2, 2)).get());
        if (row.graphicTextNull) {
            prefs.FreeDefaultAttributes();
            prefs.SetTextFrameFill(UniformFill(Rgb(2, 2, 2)).get());
            prefs.SetShapeFill(UniformFill(Rgb(3, 3, 3)).get());
        }
        const void* starts[] = {prefs.GetGraphicTextFill() ? prefs.GetGraphicTextFill()->GetAttribute() : nullptr,
                                prefs.GetTextFrameFill()->GetAttribute(), prefs.GetShapeFill()->GetAttribute()};
        CFakeEditor editor;
        editor.m_answer = row.kinds;
        BOOL bChanged = prefs.EditDefaultFillType9(nullptr, editor);
        EXPECT_EQ(editor.m_nEdits, 1);
        if (row.expected >= 0) {
            EXPECT_EQ(editor.m_pStartAttribute, starts[row.expected]) << row.expected;
            EXPECT_TRUE(bChanged);
        } else {
            // Nothing to start from, and nothing to store into: the null default stays null.
            for (const void* pStart : starts) {
                if (pStart != nullptr) {
                    EXPECT_NE(editor.m_pStartAttribute, pStart);
                }
            }
            EXPECT_FALSE(bChanged);
            EXPECT_EQ(prefs.GetGraphicTextFill(), nullptr);
        }
    }
}

TEST_F(DefaultAttributeCommandsTest, EachFillEditorCommandRunsItsFillType)
{
    const struct {
        Command command;
        int nFillType;
        SIZE tile;
    } rows[] = {
        {&CPreferences::EditDefaultUniformFill, 1, {0, 0}}, {&CPreferences::EditDefaultFountainFill, 2, {0, 0}},
        {&CPreferences::EditDefaultFillType7, 7, {0, 0}},   {&CPreferences::EditDefaultFillType9, 9, {0, 0}},
        {&CPreferences::EditDefaultFillType10, 10, {0, 0}}, {&CPreferences::EditDefaultFillType11, 11, {256, 256}},
    };
    for (const auto& row : rows) {
        CFakeEditor editor;
        EXPECT_TRUE((m_prefs.*row.command)(nullptr, editor));
        EXPECT_EQ(editor.m_nFillType, row.nFillType);
        if (row.nFillType == 11) {
            EXPECT_EQ(editor.m_tile.cx, 256);
            EXPECT_EQ(editor.m_tile.cy, 256);
        }
    }
}

TEST_F(DefaultAttributeCommandsTest, ACancelledEditorChangesNothing)
{
    m_editor.m_answer = Kinds(1, 1, 1);
    m_editor.m_bConfirmEdit = FALSE;
    for (Command command : {&CPreferences::EditDefaultOutlinePen, &CPreferences::EditDefaultOutlineColor,
                            &CPreferences::EditDefaultUniformFill, &CPreferences::EditDefaultFillType7}) {
        const Defaults before(m_prefs);
        EXPECT_FALSE((m_prefs.*command)(nullptr, m_editor));
        EXPECT_TRUE(Defaults(m_prefs) == before);
    }
    EXPECT_EQ(m_editor.m_nEdits, 4);
}

TEST_F(DefaultAttributeCommandsTest, ThePenDialogsResultReplacesEachChosenOutline)
{
    m_prefs.SetShapeOutline(SolidOutline(Grey(9), 500).get());
    m_editor.m_answer = Kinds(0, 1, 1);
    const void* pShapeAttribute = m_prefs.GetShapeOutline()->GetAttribute();
    const void* pTextFrameAttribute = m_prefs.GetTextFrameOutline()->GetAttribute();
    WOutlineHandle* pGraphicText = m_prefs.GetGraphicTextOutline();

    EXPECT_TRUE(m_prefs.EditDefaultOutlinePen(nullptr, m_editor));
    // Text frame before shape among the starting values.
    EXPECT_EQ(m_editor.m_pStartAttribute, pTextFrameAttribute);
    EXPECT_NE(m_editor.m_pStartAttribute, pShapeAttribute);
    EXPECT_EQ(m_prefs.GetShapeOutline()->GetWidth(), 4242);
    EXPECT_EQ(m_prefs.GetTextFrameOutline()->GetWidth(), 4242);
    EXPECT_EQ(m_prefs.GetGraphicTextOutline(), pGraphicText);
}

TEST_F(DefaultAttributeCommandsTest, TheColourDialogStartsFromTheShapeFirstAndSetsEveryChosenKind)
{
    const ColorValue chosen = Rgb(10, 20, 30);
    m_prefs.SetShapeOutline(SolidOutline(Rgb(7, 7, 7), 500).get());
    m_prefs.SetGraphicTextOutline(SolidOutline(chosen, 600).get());
    m_prefs.SetTextFrameOutline(SolidOutline(Rgb(8, 8, 8), 700).get());
    WOutlineHandle* pShape = m_prefs.GetShapeOutline();
    m_editor.m_answer = Kinds(1, 1, 1);
    m_editor.m_result = chosen;

    EXPECT_TRUE(m_prefs.EditDefaultOutlineColor(nullptr, m_editor));
    ASSERT_NE(m_editor.m_pStartColor, nullptr);
    EXPECT_TRUE(SameColor(&m_editor.m_startColor, Rgb(7, 7, 7)));
    // Graphic text had the colour already; the text frame after it still gets it.
    EXPECT_TRUE(SameColor(m_prefs.GetShapeOutline()->GetColor(), chosen));
    EXPECT_TRUE(SameColor(m_prefs.GetTextFrameOutline()->GetColor(), chosen));
    EXPECT_EQ(m_prefs.GetTextFrameOutline()->GetWidth(), 700);
    // Set on the defaults' own handles.
    EXPECT_EQ(m_prefs.GetShapeOutline(), pShape);

    // A first outline without colour (kind none) gives the dialog no colour.
    CFakeEditor editor;
    editor.m_answer = Kinds(1, 0, 1);
    EXPECT_TRUE(CPreferences().EditDefaultOutlineColor(nullptr, editor));
    EXPECT_EQ(editor.m_pStartColor, nullptr);
}

TEST_F(DefaultAttributeCommandsTest, WhiteOutlineLeavesAnAlreadyWhiteDefaultUntouched)
{
    m_prefs.SetShapeOutline(SolidOutline(Grey(255), 500).get());
    WOutlineHandle* pShape = m_prefs.GetShapeOutline();
    const void* pShapeAttribute = pShape->GetAttribute();
    m_editor.m_answer = Kinds(1, 1, 0);

    EXPECT_TRUE(m_prefs.SetDefaultOutlineWhite(nullptr, m_editor));
    EXPECT_EQ(m_prefs.GetShapeOutline(), pShape);
    EXPECT_EQ(m_prefs.GetShapeOutline()->GetAttribute(), pShapeAttribute);
    EXPECT_TRUE(SameColor(m_prefs.GetGraphicTextOutline()->GetColor(), Grey(255)));

    // Nothing to change at all.
    m_editor.m_answer = Kinds(0, 1, 0);
    EXPECT_FALSE(m_prefs.SetDefaultOutlineWhite(nullptr, m_editor));
    EXPECT_EQ(m_prefs.GetShapeOutline(), pShape);
    // Black changes it.
    EXPECT_TRUE(m_prefs.SetDefaultOutlineBlack(nullptr, m_editor));
    EXPECT_TRUE(SameColor(m_prefs.GetShapeOutline()->GetColor(), Grey(0)));
}

TEST_F(DefaultAttributeCommandsTest, NoOutlineAndWidthStopAtTheFirstKindLeftAsItWas)
{
    const LONG nWidth = kDefaultOutlineWidths[2];
    const struct {
        const char* name;
        std::function<BOOL(CPreferences&, CDefaultAttributeEditor&)> run;
        // Shape, graphic text and text frame before; graphic text is the one already as asked.
        std::function<void(CPreferences&)> prepare;
        std::function<bool(const WOutlineHandle&)> done;
    } rows[] = {
        {"no outline", [](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultNoOutline(nullptr, e); },
         [](CPreferences& p) {
             p.SetShapeOutline(SolidOutline(Grey(0), 500).get());
             p.SetTextFrameOutline(SolidOutline(Grey(0), 500).get());
         },
         [](const WOutlineHandle& h) { return h.GetColor() == nullptr; }},
        {"width", [&](CPreferences& p, CDefaultAttributeEditor& e) { return p.SetDefaultOutlineWidth(nullptr, nWidth, e); },
         [&](CPreferences& p) {
             p.SetShapeOutline(SolidOutline(Grey(0), 500).get());
             p.SetGraphicTextOutline(SolidOutline(Grey(0), nWidth).get());
             p.SetTextFrameOutline(SolidOutline(Grey(0), 500).get());
         },
         [&](const WOutlineHandle& h) { return h.GetWidth() == nWidth; }},
    };
    for (const auto& row : rows) {
        CPreferences prefs;
        row.prepare(prefs);
        CFakeEditor editor;
        editor.m_answer = Kinds(1, 1, 1);
        EXPECT_TRUE(row.run(prefs, editor)) << row.name;
        EXPECT_TRUE(row.done(*prefs.GetShapeOutline())) << row.name;
        EXPECT_TRUE(row.done(*prefs.GetGraphicTextOutline())) << row.name;
        EXPECT_FALSE(row.done(*prefs.GetTextFrameOutline())) << row.name;

        // A kind already as asked first: nothing changes.
        EXPECT_FALSE(row.run(prefs, editor)) << row.name;
    }
}

TEST_F(DefaultAttributeCommandsTest, NullDefaultsAreSkipped)
{
    m_prefs.FreeDefaultAttributes();
    m_prefs.SetTextFrameFill(UniformFill(Grey(0)).get());
    m_prefs.SetTextFrameOutline(SolidOutline(Grey(0), 500).get());
    m_editor.m_answer = Kinds(1, 1, 1);

    EXPECT_TRUE(m_prefs.SetDefaultFillWhite(nullptr, m_editor));
    EXPECT_TRUE(m_prefs.SetDefaultNoOutline(nullptr, m_editor));
    EXPECT_TRUE(m_prefs.EditDefaultOutlineColor(nullptr, m_editor));
    EXPECT_TRUE(SameColor(m_prefs.GetTextFrameFill()->GetUniformColor(), Grey(255)));
    EXPECT_TRUE(SameColor(m_prefs.GetTextFrameOutline()->GetColor(), m_editor.m_result));
    for (const void* p : {static_cast<const void*>(m_prefs.GetShapeFill()), static_cast<const void*>(m_prefs.GetShapeOutline()),
                          static_cast<const void*>(m_prefs.GetGraphicTextFill()),
                          static_cast<const void*>(m_prefs.GetGraphicTextOutline())})
        EXPECT_EQ(p, nullptr);
}

TEST_F(DefaultAttributeCommandsTest, FillCommandsReplaceEachChosenFill)
{
    const struct {
        Command command;
        int level; // -1: no fill
    } rows[] = {
        {&CPreferences::SetDefaultFillWhite, 255},
        {&CPreferences::SetDefaultFillBlack, 0},
        {&CPreferences::SetDefaultFillGrey, 127},
        {&CPreferences::SetDefaultNoFill, -1},
    };
    for (const auto& row : rows) {
        CPreferences prefs;
        CFakeEditor editor;
        editor.m_answer = Kinds(0, 1, 1);
        WFillHandle* pGraphicText = prefs.GetGraphicTextFill();
        EXPECT_TRUE((prefs.*row.command)(nullptr, editor));
        for (const WFillHandle* pFill : {prefs.GetShapeFill(), prefs.GetTextFrameFill()}) {
            if (row.level < 0) {
                EXPECT_EQ(pFill->GetType(), 0);
            } else {
                EXPECT_TRUE(SameColor(pFill->GetUniformColor(), Grey(static_cast<BYTE>(row.level)))) << row.level;
            }
        }
        EXPECT_EQ(prefs.GetGraphicTextFill(), pGraphicText);
        EXPECT_NE(prefs.GetShapeFill(), prefs.GetTextFrameFill());
    }
}
