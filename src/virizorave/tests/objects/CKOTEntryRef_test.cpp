// References to keyed-object-table entries: key values made in the key property's type, keys set
// only when every check holds, and the key property found through a native class or by name.
#include "virizorave/objects/CKOTEntryRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVVec3D.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

class TSpecFactory final : public CObjectFactory {
 public:
  TSpecFactory(const char* szClassName, CClassSpecification* pSpec, bool bDefault = false)
      : CObjectFactory(szClassName), m_pSpec(pSpec), m_bDefault(bDefault) {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool*, CKVObjectDef*) override { return nullptr; }
  CClassSpecification* GetClassSpecification(CKVString*) override { return m_pSpec; }
  bool IsDefaultFactory() const override { return m_bDefault; }

 private:
  CClassSpecification* m_pSpec;
  bool m_bDefault;
};

// "Unit" implements CUnit, whose key (expected property 0) is "id", an int; "tag" has no type and
// "callsign" is an alias of "tag".
class KOTEntryRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_pool.Start());
    m_pPool = m_pool.Get();
    m_pOM = m_pPool->GetObjectManager();
    ASSERT_TRUE(m_spec.AddExpectedProperty(0, "id", PT_INT));
    for (TSpecFactory* pFactory : {&m_default, &m_factory}) {
      pFactory->AddRef();  // the test owns them; the manager adds its own count
      m_vecClassIDs.push_back(m_pOM->AddClass(pFactory));
    }
    KeltorPtr<CKVString> lvSource = Str("units.kvx");
    auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), Str("Unit").get(), nullptr, Str("CUnit").get(),
                                                   false, nullptr);
    spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), Str("id").get(), Str("int").get(),
                                                              nullptr, false, false, nullptr, nullptr));
    spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), Str("tag").get(), nullptr, nullptr,
                                                              false, false, nullptr, nullptr));
    spBlueprint->AddPropertyAlias(
        std::make_shared<CBlueprintPropertyAlias>(lvSource.get(), Str("callsign").get(), Str("tag").get()));
    m_lvUnit = m_pOM->AddObjectDef();
    m_lvUnit->SetHost(m_pOM, 0);
    m_lvUnit->SetBlueprint(spBlueprint);
    ASSERT_TRUE(m_lvUnit->ProcessBasics());
    ASSERT_TRUE(m_lvUnit->ProcessProperties());
    ASSERT_TRUE(m_lvUnit->ProcessClassExpectations());
    m_lvId = m_lvUnit->GetPropDef(0);
    m_lvTag = m_lvUnit->GetPropDef(1);
  }
  void TearDown() override {
    m_lvId = m_lvTag = nullptr;
    m_lvUnit->CleanupProperties();
    m_lvUnit->CleanupBasics();
    m_pOM->RemoveObjectDef(m_lvUnit.get());
    m_lvUnit = nullptr;
    for (int32_t nClassID : m_vecClassIDs) m_pOM->RemoveClass(nClassID);
  }
  KeltorPtr<CKVString> Str(const char* sz) { return m_pPool->GetString(sz); }

  PoolFixture m_pool;
  CKeltorPool* m_pPool = nullptr;
  CObjectManager* m_pOM = nullptr;
  CClassSpecification m_spec{1, "CUnit", "Unit"};
  TSpecFactory m_default{"CDefault", nullptr, true};
  TSpecFactory m_factory{"CUnit", &m_spec};
  std::vector<int32_t> m_vecClassIDs;
  KeltorPtr<CKVObjectDef> m_lvUnit;
  KeltorPtr<CKVPropDef> m_lvId;
  KeltorPtr<CKVPropDef> m_lvTag;
};

TEST_F(KOTEntryRefTest, KeyValuesTakeTheKeyTypeWhereAConversionExists) {
  KeltorPtr<CKVInt> lvSeven = CKVInt::Create(m_pPool, 7);
  KeltorPtr<CKVString> lvText = Str("7");
  KeltorPtr<CKVVec3D> lvVector = CKVVec3D::Create(m_pPool);
  struct Case {
    const char* szLabel;
    CKVPropDef* lvKeyDef;
    CKeltorValue* lvInput;
    CKeltorValue* lvExpectedSame;  // null: a converted int 7
  };
  const Case cases[] = {
      {"already an int", m_lvId.get(), lvSeven.get(), lvSeven.get()},
      {"text of an int", m_lvId.get(), lvText.get(), nullptr},
      {"no conversion to int", m_lvId.get(), lvVector.get(), lvVector.get()},
      {"untyped key", m_lvTag.get(), lvText.get(), lvText.get()},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    KeltorValuePtr lvKey = CKOTEntryRef::CreateKeyValue(c.lvKeyDef, c.lvInput);
    ASSERT_NE(lvKey, nullptr) << c.szLabel;
    if (c.lvExpectedSame) {
      EXPECT_EQ(lvKey.get(), c.lvExpectedSame) << c.szLabel;
    } else {
      CKVInt* lvInt = KeltorCast<CKVInt>(lvKey.get());
      ASSERT_NE(lvInt, nullptr) << c.szLabel;
      EXPECT_EQ(lvInt->GetValue(), 7) << c.szLabel;
    }
    EXPECT_EQ(capture.Texts(), Lines{}) << c.szLabel;
  }
}

TEST_F(KOTEntryRefTest, SetKeyValueStoresConvertedKeysAndARefusalChangesNothing) {
  CKOTEntryRefOneKey ref;
  EXPECT_EQ(ref.GetKeyCount(), 1);
  KeltorPtr<CKVString> lvText = Str("12");
  ASSERT_TRUE(ref.SetKeyValue(0, m_lvId.get(), lvText.get()));
  EXPECT_EQ(ref.GetKeyPropDefs()[0].get(), m_lvId.get());
  CKeltorValue* lvStored = ref.GetKeyValues()[0].get();
  ASSERT_NE(KeltorCast<CKVInt>(lvStored), nullptr);
  EXPECT_EQ(KeltorCast<CKVInt>(lvStored)->GetValue(), 12);

  struct Case {
    int32_t nKeyIndex;
    CKVPropDef* lvKeyDef;
    CKeltorValue* lvInput;
    const char* szMessage;
  };
  KeltorPtr<CKVString> lvOther = Str("99");
  const Case cases[] = {
      {1, m_lvTag.get(), lvOther.get(), "nKeyIndex < nKeyCount is false"},
      {-1, m_lvTag.get(), lvOther.get(), "nKeyIndex >= 0 is false"},
      {0, nullptr, lvOther.get(), "Handed in NULL lvKeyPropDef"},
      {0, m_lvTag.get(), nullptr, "Handed in NULL lvInputValue"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_FALSE(ref.SetKeyValue(c.nKeyIndex, c.lvKeyDef, c.lvInput)) << c.szMessage;
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 1u) << c.szMessage;
    EXPECT_EQ(records[0].strText, c.szMessage);
    EXPECT_EQ(records[0].strSource, "Verification");
    EXPECT_EQ(records[0].strFunction, "CKOTEntryRef::SetKeyValue");
    EXPECT_EQ(ref.GetKeyPropDefs()[0].get(), m_lvId.get()) << c.szMessage;
    EXPECT_EQ(ref.GetKeyValues()[0].get(), lvStored) << c.szMessage;
  }

  // Replacing a key gives the old value's reference back.
  KeltorPtr<CKVInt> lvOld(KeltorCast<CKVInt>(lvStored));
  const int32_t nHeld = lvOld->DataGetRefCount();
  ASSERT_TRUE(ref.SetKeyValue(0, m_lvTag.get(), lvOther.get()));
  EXPECT_EQ(lvOld->DataGetRefCount(), nHeld - 1);
  EXPECT_EQ(ref.GetKeyValues()[0].get(), lvOther.get());

  CKOTEntryRefTmpl<2> twoKeys;
  EXPECT_EQ(twoKeys.GetKeyCount(), 2);
  EXPECT_TRUE(twoKeys.SetKeyValue(1, m_lvTag.get(), lvOther.get()));
  EXPECT_EQ(twoKeys.GetKeyValues()[0].get(), nullptr);
  EXPECT_EQ(twoKeys.GetKeyValues()[1].get(), lvOther.get());
}

TEST_F(KOTEntryRefTest, KeyPropertyIsFoundThroughTheNativeClassOrByName) {
  LogCapture capture;
  EXPECT_EQ(CKOTEntryRef::GetPropDef(m_pPool, &m_spec).get(), m_lvId.get());
  EXPECT_EQ(CKOTEntryRef::GetPropDef(m_pPool, &m_spec, "tag").get(), m_lvTag.get());
  EXPECT_EQ(CKOTEntryRef::GetPropDef(m_lvUnit.get(), "callsign").get(), m_lvTag.get());
  EXPECT_EQ(CKOTEntryRef::GetPropDef(m_lvUnit.get(), "nothing"), nullptr);
  EXPECT_EQ(CKOTEntryRef::GetPropDef(m_lvUnit.get(), nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), Lines{});

  // A class no definition of the pool implements.
  CClassSpecification unbound(1, "CLoose", "Loose");
  ASSERT_TRUE(unbound.AddExpectedProperty(0, "id", PT_INT));
  struct Case {
    const char* szLabel;
    KeltorPtr<CKVPropDef> (*pfGet)(CKeltorPool*, const CClassSpecification*, CKVObjectDef*);
    CKeltorPool* pPool;
    const CClassSpecification* pSpec;
    CKVObjectDef* lvDef;
    const char* szMessage;
  };
  auto ByClass = [](CKeltorPool* pPool, const CClassSpecification* pSpec, CKVObjectDef*) {
    return CKOTEntryRef::GetPropDef(pPool, pSpec);
  };
  auto ByClassAndName = [](CKeltorPool* pPool, const CClassSpecification* pSpec, CKVObjectDef*) {
    return CKOTEntryRef::GetPropDef(pPool, pSpec, "id");
  };
  auto ByDefAndName = [](CKeltorPool*, const CClassSpecification*, CKVObjectDef* lvDef) {
    return CKOTEntryRef::GetPropDef(lvDef, "id");
  };
  const Case cases[] = {
      {"no pool", ByClass, nullptr, &m_spec, nullptr, "Handed in NULL pPool"},
      {"no class", ByClass, m_pPool, nullptr, nullptr, "Handed in NULL pKeyedObjectSpec"},
      {"unbound class", ByClass, m_pPool, &unbound, nullptr, "lvKeyedObjectDef is NULL"},
      {"by name, no class", ByClassAndName, m_pPool, nullptr, nullptr, "Handed in NULL pKeyedObjectSpec"},
      {"by name, unbound class", ByClassAndName, m_pPool, &unbound, nullptr, "lvKeyedObjectDef is NULL"},
      {"by name, no definition", ByDefAndName, m_pPool, nullptr, nullptr, "Handed in NULL lvKeyedObjectDef"},
  };
  for (const Case& c : cases) {
    capture.Clear();
    EXPECT_EQ(c.pfGet(c.pPool, c.pSpec, c.lvDef), nullptr) << c.szLabel;
    const Lines texts = capture.Texts();
    ASSERT_FALSE(texts.empty()) << c.szLabel;
    EXPECT_EQ(texts.back(), c.szMessage) << c.szLabel;
    EXPECT_EQ(capture.Records().back().strFunction, "CKOTEntryRef::GetPropDef") << c.szLabel;
  }
}

}  // namespace
}  // namespace zt::test
