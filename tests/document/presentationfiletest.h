// The base of tests that save and open presentations holding text: the font manager runs on a
// list of faces of the test's own, the text services start afresh, message boxes are answered
// (so that a failed save or open fails the test rather than waits) and the files go to a folder
// of the test's own, removed afterwards.
#pragma once

#include "platform/framework/cstring.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CDrawObject;
class CSlideFrame;

class PresentationFileTest : public ::testing::Test {
protected:
    explicit PresentationFileTest(std::vector<texttest::Face> faces) : m_fonts(std::move(faces)) {}
    void SetUp() override;
    void TearDown() override;
    // The program's path of a file in the test's folder.
    CString DocPath(const char* name) const;
    // Puts the content on the slide in a frame of its own, which the slide holds.
    static void AddFrame(CSlideFrame* pSlide, CDrawObject* pContent);
    // Puts a title "Ag" on the slide, set in the face (one of the test's list) and style word.
    static void AddTitle(CSlideFrame* pSlide, const char* face, DWORD style);

    texttest::FontListScope m_fonts;
    std::string m_hostDir;
};
