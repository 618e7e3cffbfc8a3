#include "tests/bars/bars_test_util.h"

#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

namespace bars_test {

const char* const kTitle = "Orvex Vistelle!";
const char* const kVersion = "6.00";

void UiLayerTest::SetUp()
{
    DriveTest::SetUp();
    AppInfoBlock block;
    block.profileFile = "D:\\vistelle.ini";
    block.programDir = "D:\\";
    block.filePrefix = "vst";
    block.title = kTitle;
    block.version = kVersion;
    block.menuResourceId = 467;
    ASSERT_EQ(UiSetAppInfo(block), 1);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
}

void UiLayerTest::TearDown()
{
    platform::WinTestClearAnswers();
    UiClearAppInfo();
    DriveTest::TearDown();
}

void UiLayerResourceTest::SetUp()
{
    UiLayerTest::SetUp();
    library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ASSERT_NE(library, nullptr);
    ResSetResourceInstance(library);
}

void UiLayerResourceTest::TearDown()
{
    ResSetResourceInstance(nullptr);
    FreeLibrary(library);
    UiLayerTest::TearDown();
}

}  // namespace bars_test
