#include "virizorave/core/CKVType.h"

#include <gtest/gtest.h>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"

namespace zt::test {
namespace {

// An interface object whose kind record carries a chosen ID (or none at all).
class TFakeInterface : public CKeltorInterface {
 public:
  explicit TFakeInterface(CRegData* pRegData) : m_pRegData(pRegData) {}
  const CRegData* GetRegData() const override { return m_pRegData; }
  CRegData* m_pRegData;
};

class CKVTypeTest : public PoolTest {
 protected:
  KeltorPtr<CKVType> NewType() { return CKVType::Create(m_pPool, TPlain::GetStaticTypeData()); }
};

TEST_F(CKVTypeTest, InterfaceTableGrowsToTheId) {
  static CKeltorInterface::CRegData s_regData40("Forty");
  s_regData40.m_nID = 40;
  KeltorPtr<CKVType> lvType = NewType();
  ASSERT_TRUE(lvType->AddInterface(new TFakeInterface(&s_regData40)));
  EXPECT_EQ(lvType->GetInterfaceTable().GetCapacity(), 64);
  EXPECT_EQ(lvType->GetInterfaceTable().GetCount(), 1);
  for (int32_t nID : {16, 39, 41, 63}) EXPECT_EQ(lvType->FindInterface(nID), nullptr);

  auto* pSecond = new TFakeInterface(&s_regData40);
  ASSERT_TRUE(lvType->AddInterface(pSecond));
  EXPECT_EQ(lvType->GetInterfaceTable().GetCount(), 1);
  EXPECT_EQ(lvType->FindInterface(40), pSecond);
}

TEST_F(CKVTypeTest, InterfacesWithoutAnIdAreRefusedButOwned) {
  static CKeltorInterface::CRegData s_regUnregistered("Unregistered");
  KeltorPtr<CKVType> lvType = NewType();
  LogCapture capture;
  EXPECT_FALSE(lvType->AddInterface(new TFakeInterface(&s_regUnregistered)));
  EXPECT_FALSE(lvType->AddInterface(new TFakeInterface(nullptr)));
  EXPECT_FALSE(lvType->AddInterface(nullptr));
  const auto vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 3u);
  EXPECT_EQ(vecTexts[0].rfind("Got invalid interface ID -1 for interface named 'Unregistered' for keltor type [Type ", 0), 0u);
  EXPECT_EQ(vecTexts[1].rfind("Got invalid interface ID -1 for interface named '' for keltor type ", 0), 0u);
  EXPECT_EQ(vecTexts[2].rfind("Handed in NULL interface to type [Type ", 0), 0u);
  EXPECT_EQ(lvType->GetInterfaceTable().GetCount(), 0);
}

// "Type" itself needs all five of its kinds: with one kind unregistered its creation fails after
// naming the step, rather than giving a type value that fails later far from the cause.
TEST_F(CKVTypeTest, TheTypeOfTypesIsNotMadeWithoutOneOfItsKinds) {
  CKeltorInterface::CRegData& rRegData = CKeltorAsymmetricStreamingInterface::GetStaticRegData();
  const int32_t nOldID = rRegData.m_nID;
  ASSERT_TRUE(CKeltorInterface::CRegistrar::UnregisterInterface(&rRegData));
  struct Reregister {
    CKeltorInterface::CRegData& rRegData;
    ~Reregister() {
      if (rRegData.m_nID < 0) CKeltorInterface::CRegistrar::RegisterInterface(&rRegData);
    }
  } reregister{rRegData};
  const int32_t nTypesBefore = m_pPool->GetCounters().nNumValuesDestroyed;
  {
    LogCapture capture;
    EXPECT_EQ(CKVType::CreateType(m_pPool, CKVType::GetStaticTypeData()), nullptr);
    const auto vecTexts = capture.Texts();
    ASSERT_EQ(vecTexts.size(), 2u);
    EXPECT_EQ(vecTexts[0].rfind("Got invalid interface ID -1 for interface named 'AsymmetricStreaming'", 0), 0u);
    EXPECT_EQ(vecTexts[1], "Call lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVType> >() failed");
    EXPECT_EQ(capture.Records()[1].strFunction, "CKVType::CreateType");
  }
  EXPECT_GT(m_pPool->GetCounters().nNumValuesDestroyed, nTypesBefore);  // the half-made type went
  // Freed IDs are handed out oldest first, so the kind may come back under an ID another test freed;
  // going round the free IDs gives it its own again, which tests of the kinds' numbering expect.
  ASSERT_TRUE(CKeltorInterface::CRegistrar::RegisterInterface(&rRegData));
  EXPECT_GE(rRegData.m_nID, 0);
  for (int32_t nTurn = 0; rRegData.m_nID != nOldID && nTurn < 64; ++nTurn) {
    CKeltorInterface::CRegistrar::UnregisterInterface(&rRegData);
    CKeltorInterface::CRegistrar::RegisterInterface(&rRegData);
  }
  EXPECT_EQ(rRegData.m_nID, nOldID);
  EXPECT_TRUE(CKVType::CreateType(m_pPool, CKVType::GetStaticTypeData()));
}

TEST_F(CKVTypeTest, ModuleAndTypeIdAreSetOnce) {
  KeltorPtr<CKVType> lvType = NewType();
  EXPECT_NE(std::string(lvType->ToSafeDebugCStr()).find(" testPlain  -1]"), std::string::npos);
  ASSERT_TRUE(lvType->SetModuleAndNameSpaceTypeID(CModuleID(), 7));
  LogCapture capture;
  EXPECT_FALSE(lvType->SetModuleAndNameSpaceTypeID(CModuleID(), 8));
  EXPECT_EQ(lvType->GetNameSpaceTypeID(), 7);
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0].rfind("m_nNameSpaceTypeID < 0 is false in [Type ", 0), 0u);
  EXPECT_FALSE(NewType()->SetModuleAndNameSpaceTypeID(CModuleID(), -1));
  EXPECT_FALSE(lvType->SetSuperType(nullptr));
}

TEST_F(CKVTypeTest, UniversalsReachOnlyTypesMadeAfterThem) {
  KeltorPtr<CKVType> lvBefore = NewType();
  KeltorPtr<CKVString> lvName = m_pPool->GetString("answer");
  KeltorPtr<TInt> lvValue = TInt::Make(m_pPool, 42);
  ASSERT_TRUE(m_pPool->AddUniversal(lvName.get(), lvValue.get()));
  KeltorPtr<CKVType> lvAfter = NewType();
  EXPECT_EQ(lvAfter->GetBuiltinPropValue(lvName.get()), lvValue.get());
  EXPECT_EQ(lvBefore->GetBuiltinPropValue(lvName.get()), nullptr);
  ASSERT_TRUE(m_pPool->ClearUniversals());
}

TEST_F(CKVTypeTest, MissingKindsAndNullReceiversAreLogged) {
  KeltorPtr<CKeltorValue> lvPlain = m_pPool->CreateValue<TPlain>();
  LogCapture capture;
  EXPECT_EQ(keltor::GetSize(lvPlain.get()), 0);
  EXPECT_EQ(keltor::GetIndex(lvPlain.get(), lvPlain.get(), 0, 5), -1);
  EXPECT_EQ(keltor::AddIndexedValue(lvPlain.get(), lvPlain.get()), -1);
  EXPECT_FALSE(keltor::Clear(lvPlain.get()));
  const auto vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 4u);
  EXPECT_EQ(vecTexts[0].rfind("Container interface is not implemented by [testPlain @ 0x", 0), 0u);
  EXPECT_EQ(vecTexts[1].rfind("IndexedContainer interface is not implemented by ", 0), 0u);
  EXPECT_EQ(vecTexts[2].rfind("IndexedSet interface is not implemented by ", 0), 0u);
  // A hash falls back to the address without a message.
  capture.Clear();
  EXPECT_EQ(lvPlain->GetHashCode(), static_cast<int32_t>(reinterpret_cast<uintptr_t>(lvPlain.get())));
  EXPECT_TRUE(capture.Texts().empty());

  CKeltorComparableImpl<TInt> comparable;
  EXPECT_EQ(comparable.Equals(nullptr, lvPlain.get()), nullptr);
  EXPECT_TRUE(capture.Contains("Called on value (null) of invalid type."));
}

TEST(CKeltorInterfaceTest, KindsHaveFixedIdsAndFreedIdsAreReusedOldestFirst) {
  EnsureInterfaceKinds();
  EXPECT_EQ(CKeltorScriptInterface::GetStaticRegData().m_nID, 0);
  EXPECT_EQ(CKeltorComparableInterface::GetStaticRegData().m_nID, 1);
  EXPECT_EQ(CKeltorPropListInterface::GetStaticRegData().m_nID, 15);
  EXPECT_EQ(CKeltorDefaultInterface::GetStaticRegData().m_nID, 28);

  static CKeltorInterface::CRegData s_regA("TestKindA"), s_regB("TestKindB"), s_regC("TestKindC");
  ASSERT_TRUE(CKeltorInterface::CRegistrar::RegisterInterface(&s_regA));
  ASSERT_TRUE(CKeltorInterface::CRegistrar::RegisterInterface(&s_regB));
  const int32_t nA = s_regA.m_nID, nB = s_regB.m_nID;
  EXPECT_EQ(nB, nA + 1);
  LogCapture capture;
  CKeltorInterface::CRegData regDuplicate("TestKindA");
  EXPECT_FALSE(CKeltorInterface::CRegistrar::RegisterInterface(&regDuplicate));
  EXPECT_EQ(regDuplicate.m_nID, -1);
  EXPECT_TRUE(capture.Contains("Already had interface named 'TestKindA'."));
  ASSERT_TRUE(CKeltorInterface::CRegistrar::UnregisterInterface(&s_regA));
  ASSERT_TRUE(CKeltorInterface::CRegistrar::UnregisterInterface(&s_regB));
  EXPECT_EQ(s_regA.m_nID, -1);
  ASSERT_TRUE(CKeltorInterface::CRegistrar::RegisterInterface(&s_regC));
  EXPECT_EQ(s_regC.m_nID, nA);
  ASSERT_TRUE(CKeltorInterface::CRegistrar::UnregisterInterface(&s_regC));
}

}  // namespace
}  // namespace zt::test
