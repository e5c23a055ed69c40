// The process-wide registrar of interface kinds: what unregistering does with records it does not
// hold. Refused twins and the reuse of freed IDs are CKVType_test's.
#include "virizorave/core/CKeltorInterface.h"

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/testing/PoolFixture.h"

namespace zt::test {
namespace {

using CRegistrar = CKeltorInterface::CRegistrar;
using CRegData = CKeltorInterface::CRegData;

class InterfaceRegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value kinds hold IDs 0 to 28 once registered; registering through the pool fixture's
    // once-only step lets the pools of later tests in the same process start.
    ASSERT_TRUE(RegisterInterfaceKindsOnce());
  }
};

TEST_F(InterfaceRegistrarTest, UnregisteringAKindNeverRegisteredLogsBothLookupsAndSucceeds) {
  CRegData never("testRegistrarNever");
  LogCapture capture;
  EXPECT_TRUE(CRegistrar::UnregisterInterface(&never));
  EXPECT_EQ(never.m_nID, -1);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Had no reg data for name 'testRegistrarNever'.",
                                                       "Had no reg data for ID -1 with name'testRegistrarNever'."}));
  EXPECT_FALSE(CRegistrar::RegisterInterface(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjData"));
}

// A refused twin going away must not take the registered kind's name with it.
TEST_F(InterfaceRegistrarTest, UnregisteringARefusedTwinLeavesTheRegisteredKind) {
  CRegData& rRandom = CKeltorRandomInterface::GetStaticRegData();
  const int32_t nRandomID = rRandom.m_nID;
  {
    CRegData twin("Random");
    LogCapture capture;
    EXPECT_FALSE(CRegistrar::RegisterInterface(&twin));
    EXPECT_TRUE(CRegistrar::UnregisterInterface(&twin));
  }
  EXPECT_EQ(CRegistrar::FindByName("Random"), &rRandom);
  EXPECT_EQ(CRegistrar::GetRegData(nRandomID), &rRandom);
}

}  // namespace
}  // namespace zt::test
