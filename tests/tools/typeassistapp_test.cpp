// Type assist in the running application: the program directory ships a type-assist list, so
// the slips it knows are corrected as they are typed into a new text frame, and the first word
// of each sentence gets its capital, with no setting made by the user.
#include "tests/tools/texttoolapptest.h"

#include <string>

namespace {

using TypeAssistAppTest = TextToolAppTest;

TEST_F(TypeAssistAppTest, TheShippedListCorrectsSlipsAndSentenceStartsAsTheyAreTyped)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "teh cat adn hte dog. i think so. "), nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(std::string(pText->GetText()), "The cat and the dog. I think so. ");
    Shoot("typed");
}

} // namespace
