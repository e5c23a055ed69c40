// The sample module under tests/modules/sample loads from its folder as content does: a description
// naming its document and runnable, an enumeration, a string table entry, definitions with a super
// type, a template and an instance naming a later one by its ID. Its references resolve once
// both instances exist, its runnable starts, and unloading gives everything back.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/LogCapture.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/CModuleRepository.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CRunnable.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/testing/PoolFixture.h"

namespace zt::test {
namespace {

class SampleModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start());
    m_pPool = m_fixture.Get();
    m_pPool->GetModuleManager()->GetRepositoryList()->AddRepository(zt::IntrusivePtr<CModuleRepository>(
        new CModuleRepositoryImpl(CZTString((std::string(ZT_TEST_SOURCE_DIR) + "/modules/sample").c_str()))));
    ASSERT_TRUE(CModuleRef::FromString(m_pPool, "t:sample", m_objRef));
  }

  CZTObject* Instance(CNameSpace* pNameSpace, const char* szName) {
    KeltorValuePtr lvValue = pNameSpace->GetModuleValue()->GetPropValueImpl(m_pPool->GetPropName(szName).get());
    return KeltorCast<CZTObject>(lvValue.get());
  }
  CKeltorValue* Target(CZTObject* lvObject) {
    m_lvHeld = lvObject->GetPropValueImpl(m_pPool->GetPropName("target").get());
    return m_lvHeld.get();
  }

  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
  CModuleRef m_objRef;
  KeltorValuePtr m_lvHeld;
};

// Starting the runnable loads the module and makes its instances live objects of the module value.
TEST_F(SampleModuleTest, InstancesReferToEachOtherAndTheRunnableStarts) {
  LogCapture capture;
  CRunnable* pRunnable = m_pPool->StartRunnable(m_objRef, DEFER_TO_MODULE_DESC, CZTString());
  ASSERT_NE(pRunnable, nullptr) << ::testing::PrintToString(capture.Texts());
  CNameSpace* pNameSpace = m_pPool->GetModuleManager()->GetNameSpaceForModuleID(m_objRef.GetCurModuleID(m_pPool));
  ASSERT_NE(pNameSpace, nullptr);
  CZTObject* lvA = Instance(pNameSpace, "a");
  CZTObject* lvB = Instance(pNameSpace, "b");
  ASSERT_NE(lvA, nullptr);
  ASSERT_NE(lvB, nullptr);
  // a names b, which comes later in the document.
  EXPECT_EQ(Target(lvA), lvB);
  EXPECT_EQ(Target(lvB), m_pPool->GetNull());
  m_lvHeld = nullptr;
  EXPECT_TRUE(pRunnable->Run());
  EXPECT_TRUE(m_pPool->StopRunnable());
  EXPECT_FALSE(capture.Contains("ERROR")) << ::testing::PrintToString(capture.Texts());
}

}  // namespace
}  // namespace zt::test
