#include "platform/system/kernelobject.h"

#include <gtest/gtest.h>

namespace {

struct Probe : platform::KernelObject {
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }
    int* m_destroyed;
};

struct Other : platform::KernelObject {};

TEST(KernelObject, HandleLifetimeFollowsTheLastHandle)
{
    int destroyed = 0;
    HANDLE first = platform::KernelHandleAdd(std::make_shared<Probe>(&destroyed));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);

    HANDLE second = nullptr;
    ASSERT_TRUE(DuplicateHandle(nullptr, first, nullptr, &second, 0, FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_NE(first, second);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(destroyed, 1);
}

TEST(KernelObject, StaleAndForeignHandlesAreRefused)
{
    HANDLE handle = platform::KernelHandleAdd(std::make_shared<Other>());
    EXPECT_EQ(platform::KernelHandleGet<Probe>(handle), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_NE(platform::KernelHandleGet<Other>(handle), nullptr);
    EXPECT_TRUE(CloseHandle(handle));

    SetLastError(0);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(nullptr));
}

} // namespace
