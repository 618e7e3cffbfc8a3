// Text attributes that slides take from their master: the title and a plain text follow the
// master's level formats, the body each level's, until the user formats the text; a header
// applied from the header and footer settings keeps the font it was given. Drawing brings a
// slide up to date, undo of the user's formatting lets the master's formats reach it again, and
// the inheritance keys are stored with the texts.
#include "document/drawobjectframe.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "objects/drawenv.h"
#include "tests/document/largepresentation.h"
#include "tests/document/presentationfiletest.h"
#include "tests/document/transactiontest.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textstory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LONG kUndoName = 207;

CTextObject* TextOf(CDrawObjectFrame* pFrame)
{
    return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
}

// Size (points), bold and italic of the characters of one paragraph (after its bullet).
struct Face {
    LONG size;
    LONG bold;
    LONG italic;
    bool operator==(const Face& o) const { return size == o.size && bold == o.bold && italic == o.italic; }
};

std::ostream& operator<<(std::ostream& os, const Face& f)
{
    return os << "{" << f.size << " pt" << (f.bold ? ", bold" : "") << (f.italic ? ", italic" : "") << "}";
}

Face FaceOf(const CTextAttributes& attrs)
{
    return Face{attrs.m_nSize, attrs.m_bBold, attrs.m_bItalic};
}

Face ParagraphFace(const CTextObject* pText, LONG nPara)
{
    CTextStory* story = pText->GetStory();
    LONG nStart = 0, nEnd = 0;
    EXPECT_TRUE(pText->StoryToPlain(nPara, 0, &nStart));
    EXPECT_TRUE(pText->StoryToPlain(nPara, story->Paragraph(nPara)->length(), &nEnd));
    TextAttrSet set{};
    EXPECT_TRUE(pText->GetRangeAttrSet(&set, nStart, nEnd));
    return FaceOf(CTextAttributes(set));
}

// A set that changes only the marked members.
CTextAttributes Change(DWORD dwMarks, LONG nSize, LONG bBold, LONG bItalic)
{
    CTextAttributes attrs;
    attrs.m_dwMarks = dwMarks;
    attrs.m_nSize = nSize;
    attrs.m_bBold = bBold;
    attrs.m_bItalic = bItalic;
    return attrs;
}

// A new presentation whose slide has a title and a body from its layout.
class TextInheritanceTest : public PresentationFileTest {
protected:
    // A face with bold, italic and bold italic styles.
    TextInheritanceTest()
        : PresentationFileTest({{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic | kTxtFaceBoldItalic}})
    {
    }
    void SetUp() override
    {
        PresentationFileTest::SetUp();
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_pSlide = m_doc.GetSlide(0);
        ASSERT_NE(m_pSlide, nullptr);
        // The slide on the gallery's first layout with a title and a body, which the next
        // drawing places.
        CGroupPageFrame* pGallery = m_doc.GetSlideLayoutGallery();
        ASSERT_NE(pGallery, nullptr);
        CPageFrame* pModel = nullptr;
        for (int i = 0; i < pGallery->GetChildCount() && !pModel; ++i) {
            auto* pPage = dynamic_cast<CPageFrame*>(pGallery->GetChildAt(i));
            if (pPage && pPage->GetTitleFrame() && pPage->GetBodyFrame())
                pModel = pPage;
        }
        ASSERT_NE(pModel, nullptr);
        CImportCollectionTransaction import(pModel, m_doc.GetSlideLayoutGroup(), &m_doc);
        ASSERT_TRUE(import.Do(nullptr));
        auto* pLayout = dynamic_cast<CLayoutPageFrame*>(import.GetFirstImported());
        ASSERT_NE(pLayout, nullptr);
        m_pSlide->ChangeLayout(pLayout, 1);
        Draw();
        m_pMaster = m_pSlide->GetMaster();
        ASSERT_NE(m_pMaster, nullptr);
        m_doc.ClearUndo();
    }
    void TearDown() override
    {
        m_doc.DeleteContents();
        PresentationFileTest::TearDown();
    }

    void Draw()
    {
        CDrawEnv env;
        m_pSlide->Draw(&env);
    }
    CTextObject* SlideTitle() const { return TextOf(m_pSlide->GetTitleFrame()); }
    CTextObject* MasterTitle() const { return TextOf(m_pMaster->GetTitleFrame()); }
    // A user's formatting of a whole text as one undo step.
    void Format(CTextObject* pText, const CTextAttributes& attrs)
    {
        m_doc.BeginUndoStep(kUndoName);
        pText->ApplyCharAttributes(attrs, 1);
    }

    ResourceLibraryScope m_resources;
    // Object numbers given from here on are masked when stored bytes are compared.
    const LONG m_nLow = doctest::ObjectNumberNow();
    CShowDoc m_doc;
    CPageFrame* m_pSlide = nullptr;
    CMasterPageFrame* m_pMaster = nullptr;
};

TEST_F(TextInheritanceTest, TheMastersTitleFormatReachesTheSlidesTitleAtItsNextDrawing)
{
    CTextObject* pTitle = SlideTitle();
    CTextObject* pMasterTitle = MasterTitle();
    ASSERT_NE(pTitle, nullptr);
    ASSERT_NE(pMasterTitle, nullptr);
    ASSERT_TRUE(pMasterTitle->IsOutlineMode());
    EXPECT_EQ(pTitle->GetOwner(), pMasterTitle);
    EXPECT_EQ(pTitle->FindAttribute(CTextObject::KeyTextAttributes), 1u);
    pTitle->SetText("Quarterly results");
    const Face before = ParagraphFace(pTitle, 0);
    EXPECT_EQ(before, FaceOf(*pMasterTitle->GetLevelTextAttributes(0)));

    const Face changed{before.size + 12, !before.bold, 1};
    Format(pMasterTitle, Change(CTextAttributes::MarkSize | CTextAttributes::MarkBold | CTextAttributes::MarkItalic,
                                changed.size, changed.bold, changed.italic));
    EXPECT_EQ(ParagraphFace(pTitle, 0), before) << "not before the slide is drawn";
    Draw();
    EXPECT_EQ(ParagraphFace(pTitle, 0), changed);
    EXPECT_EQ(FaceOf(*pTitle->GetTextAttributes()), changed);
    EXPECT_EQ(pTitle->FindAttribute(CTextObject::KeyTextAttributes), 1u) << "taking the owner's is no formatting";

    // Undoing the master's change reaches the slide again.
    ASSERT_TRUE(m_doc.Undo(nullptr));
    Draw();
    EXPECT_EQ(ParagraphFace(pTitle, 0), before);
}

TEST_F(TextInheritanceTest, ATitleFormattedByTheUserKeepsItsFormatUntilTheFormattingIsUndone)
{
    CTextObject* pTitle = SlideTitle();
    CTextObject* pMasterTitle = MasterTitle();
    ASSERT_NE(pTitle, nullptr);
    ASSERT_NE(pMasterTitle, nullptr);
    pTitle->SetText("Plan");
    const Face inherited = ParagraphFace(pTitle, 0);
    Format(pTitle, Change(CTextAttributes::MarkItalic, 0, 0, 1));
    const Face own = ParagraphFace(pTitle, 0);
    EXPECT_EQ(own.italic, 1);
    EXPECT_EQ(pTitle->FindAttribute(CTextObject::KeyTextAttributes), 0u);
    // Fill and outline still follow the master.
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeyFill), 1u);
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeyOutline), 1u);

    Format(pMasterTitle, Change(CTextAttributes::MarkSize, inherited.size + 20, 0, 0));
    Draw();
    EXPECT_EQ(ParagraphFace(pTitle, 0), own) << "the user's title keeps its format";

    // Undo of the master's change, then of the user's: inheritance is on again and the next
    // change of the master reaches the title.
    ASSERT_TRUE(m_doc.Undo(nullptr));
    ASSERT_TRUE(m_doc.Undo(nullptr));
    EXPECT_EQ(pTitle->FindAttribute(CTextObject::KeyTextAttributes), 1u);
    EXPECT_EQ(ParagraphFace(pTitle, 0), inherited);
    Format(pMasterTitle, Change(CTextAttributes::MarkSize, inherited.size + 8, 0, 0));
    Draw();
    EXPECT_EQ(ParagraphFace(pTitle, 0).size, inherited.size + 8);
}

TEST_F(TextInheritanceTest, TheBodyTakesEachLevelsFormatFromTheMastersBody)
{
    auto* pBody = dynamic_cast<CBodyTextObject*>(TextOf(m_pSlide->GetBodyFrame()));
    auto* pMasterBody = TextOf(m_pMaster->GetBodyFrame());
    ASSERT_NE(pBody, nullptr);
    ASSERT_NE(pMasterBody, nullptr);
    ASSERT_EQ(pMasterBody->GetLevelCount(), CBodyTextObject::LevelCount);
    EXPECT_EQ(pBody->GetOwner(), pMasterBody);
    // Three paragraphs on levels 0, 1 and 2.
    pBody->SetText("First\rSecond\rThird");
    CTextStory* story = pBody->GetStory();
    for (LONG nPara = 0; nPara < 3; ++nPara) {
        ASSERT_TRUE(TxtBeginEdit(story, 1, 0, nullptr, FALSE, FALSE, 0));
        story->state()->selection = TextRange{nPara, 0, nPara, story->Paragraph(nPara)->length()};
        TextAttrSet indent{};
        indent.marks = kTxtMarkBulletIndent;
        indent.bulletIndent = (nPara + 1) * CBodyTextObject::LevelIndent;
        EXPECT_TRUE(TxtSetRangeAttrs(story, indent, 0, -1, -1));
        (void)TxtEndEdit(story, nullptr, nullptr);
    }

    // The master's body in italic: every level of it, and every paragraph of the slide's body
    // at the size of its own level.
    Format(pMasterBody, Change(CTextAttributes::MarkItalic, 0, 0, 1));
    Draw();
    std::vector<LONG> sizes;
    for (LONG nPara = 0; nPara < 3; ++nPara) {
        const Face level = FaceOf(*pMasterBody->GetLevelTextAttributes(nPara));
        EXPECT_EQ(level.italic, 1) << nPara;
        EXPECT_EQ(ParagraphFace(pBody, nPara), level) << nPara;
        sizes.push_back(level.size);
    }
    EXPECT_NE(sizes[0], sizes[1]) << "the levels have formats of their own";
    EXPECT_EQ(pBody->FindAttribute(CTextObject::KeyTextAttributes), 1u);
}

TEST_F(TextInheritanceTest, AHeaderAppliedToThePagesKeepsItsFontWhenDrawn)
{
    CDrawObjectFrame* pMasterHeader = m_pMaster->GetPrimaryHFFrame();
    ASSERT_NE(pMasterHeader, nullptr);
    ASSERT_TRUE(TextOf(pMasterHeader)->IsOutlineMode()) << "the master's header has formats to give";
    CHFTextObject header(1);
    header.SetTemplate("Draft;;{page}");
    LOGFONT font{};
    int32_t nFont = 0;
    header.GetFontDescription(&font, &nFont);
    font.lfHeight = 31;
    font.lfWeight = 800;
    font.lfItalic = 1;
    header.ApplyFontDescription(font, nFont);
    m_doc.BeginUndoStep(kUndoName);
    ASSERT_TRUE(m_pSlide->ApplyPrimaryHFText(&header));

    auto* pApplied = dynamic_cast<CHFTextObject*>(m_pSlide->GetPrimaryHFFrame()->GetContent());
    ASSERT_NE(pApplied, nullptr);
    EXPECT_EQ(pApplied->GetOwner(), pMasterHeader->GetContent());
    EXPECT_EQ(pApplied->FindAttribute(CTextObject::KeyTextAttributes), 0u);
    for (int nDrawing = 0; nDrawing < 2; ++nDrawing) {
        Draw();
        LOGFONT drawn{};
        pApplied->GetFontDescription(&drawn, &nFont);
        EXPECT_EQ(drawn.lfHeight, 31) << nDrawing;
        EXPECT_EQ(drawn.lfWeight, 800) << nDrawing;
        EXPECT_EQ(drawn.lfItalic, 1) << nDrawing;
    }
}

TEST_F(TextInheritanceTest, InheritanceKeysAreStoredAndTheFileSavesAgainToTheSameBytes)
{
    CTextObject* pTitle = SlideTitle();
    ASSERT_NE(pTitle, nullptr);
    pTitle->SetText("Own title");
    Format(pTitle, Change(CTextAttributes::MarkBold, 0, 1, 0));
    auto* pBody = TextOf(m_pSlide->GetBodyFrame());
    ASSERT_NE(pBody, nullptr);
    pBody->SetText("Inherited body\rSecond point");
    // Brought up to date with the master's body, as after a change of it.
    pBody->SetOwnerChanged(1);
    Draw();
    EXPECT_TRUE(pBody->HasBulletAt(0));
    ASSERT_TRUE(m_doc.OnSaveDocument(DocPath("saved.vst")));
    // Each presentation is opened alone, as in a program started for it: the text records that
    // a presentation stores follow those the text services already hold.
    m_doc.DeleteContents();

    // Opened, shown (loading marks every follower out of date, so the slide takes its master's
    // formats again, which are already there) and saved, twice: the same bytes.
    const char* files[] = {"saved.vst", "first.vst", "second.vst"};
    for (int i = 0; i < 2; ++i) {
        CShowDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(DocPath(files[i])));
        CPageFrame* pSlide = loaded.GetSlide(0);
        ASSERT_NE(pSlide, nullptr);
        CTextObject* pLoadedTitle = TextOf(pSlide->GetTitleFrame());
        CTextObject* pLoadedBody = TextOf(pSlide->GetBodyFrame());
        ASSERT_NE(pLoadedTitle, nullptr);
        ASSERT_NE(pLoadedBody, nullptr);
        EXPECT_EQ(pLoadedTitle->GetOwner(), TextOf(pSlide->GetMaster()->GetTitleFrame()));
        EXPECT_EQ(pLoadedTitle->FindAttribute(CTextObject::KeyTextAttributes), 0u);
        EXPECT_EQ(pLoadedBody->FindAttribute(CTextObject::KeyTextAttributes), 1u);
        EXPECT_EQ(pLoadedTitle->GetOwnerChanged(), 1);
        CDrawEnv env;
        pSlide->Draw(&env);
        EXPECT_EQ(pLoadedTitle->GetOwnerChanged(), 0);
        EXPECT_EQ(ParagraphFace(pLoadedTitle, 0).bold, 1);
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath(files[i + 1])));
        loaded.DeleteContents();
    }
    // The save of the new presentation itself is not compared: it holds two font records of the
    // one face that stands in for the templates' fonts, of which loading keeps one.
    const LONG nHigh = doctest::ObjectNumberNow();
    const auto first = doctest::MaskNumbers(doctest::ReadStreamBytes(DocPath("first.vst"), "Contents"), m_nLow, nHigh);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(doctest::MaskNumbers(doctest::ReadStreamBytes(DocPath("second.vst"), "Contents"), m_nLow, nHigh), first);
}

} // namespace
