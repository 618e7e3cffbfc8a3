#include "testclasses.h"

#include "platform/framework/exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RuntimeClassTest, RecordsNameSchemaAndBaseChain)
{
    const CRuntimeClass* pClass = RUNTIME_CLASS(CPageFormat);
    EXPECT_STREQ(pClass->m_lpszClassName, "CPageFormat");
    EXPECT_EQ(pClass->m_wSchema, 0x80000001u);
    EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CPageFormat)));
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(WInnerPageFormat)->m_wSchema, 1u);

    CArchiveException e;
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS(CFileException)));
    EXPECT_STREQ(e.GetRuntimeClass()->m_lpszClassName, "CArchiveException");
    EXPECT_FALSE(e.IsSerializable());
}

TEST(RuntimeClassTest, OnlySerialisableClassesAreFoundByName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestNode"), RUNTIME_CLASS(CTestNode));
    EXPECT_EQ(CRuntimeClass::FromName("ctestnode"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTestDynamicOnly"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    std::unique_ptr<CObject> pOb(RUNTIME_CLASS(CTestDynamicOnly)->CreateObject());
    ASSERT_NE(pOb, nullptr);
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CTestDynamicOnly)));
    EXPECT_EQ(RUNTIME_CLASS(CException)->CreateObject(), nullptr);
}

TEST(ExceptionTest, FrameworkExceptionsAreCaughtThroughTheirBase)
{
    try {
        AfxThrowArchiveException(CArchiveException::badClass, "C:\\SHOW.VST");
    } catch (CException& e) {
        ASSERT_TRUE(e.IsKindOf(RUNTIME_CLASS(CArchiveException)));
        auto& archiveError = static_cast<CArchiveException&>(e);
        EXPECT_EQ(archiveError.m_cause, CArchiveException::badClass);
        EXPECT_TRUE(archiveError.m_strFileName == "C:\\SHOW.VST");
    }
    EXPECT_THROW(AfxThrowUserException(), CUserException);
    EXPECT_THROW(AfxThrowMemoryException(), CMemoryException);
    try {
        CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, "x");
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        EXPECT_EQ(e.m_lOsError, ERROR_SHARING_VIOLATION);
    }
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_DISK_FULL), CFileException::diskFull);
    EXPECT_EQ(CFileException::OsErrorToException(NO_ERROR), CFileException::none);
    EXPECT_EQ(CFileException::OsErrorToException(99999), CFileException::generic);
}

} // namespace
