#include <gtest/gtest.h>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

class TBase : public TPlain {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TBase> s_typeData("testBase", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorComparableImpl<TBase>>();
    return lvType;
  }
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther) { return GetBoolValue(lvOther == this); }
};

class TDerived : public TBase {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TDerived> s_typeData("testDerived", TBase::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
};

// The same name as TBase under another record.
class TNameClash : public TPlain {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TNameClash> s_typeData("testBase", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
};

class TypeRegistryTest : public PoolTest {
 protected:
  void TearDown() override {
    for (const CKeltorTypeData* pTypeData : {TDerived::GetStaticTypeData(), TBase::GetStaticTypeData()})
      if (m_pPool->IsTypeRegistered(pTypeData)) m_pPool->UnregisterType(pTypeData, nullptr);
    PoolTest::TearDown();
  }
};

TEST_F(TypeRegistryTest, RegistersSuperTypesFirstOverSeveralPasses) {
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_DEBUG);
  LogCapture capture;
  const CKeltorTypeData* arrTypes[] = {TDerived::GetStaticTypeData(), TBase::GetStaticTypeData()};
  ASSERT_TRUE(m_pPool->RegisterTypes(arrTypes, arrTypes + 2));
  EXPECT_TRUE(capture.Texts().empty());
  CKVType* lvBase = m_pPool->GetRegisteredType<TBase>();
  CKVType* lvDerived = m_pPool->GetRegisteredType<TDerived>();
  ASSERT_NE(lvDerived, nullptr);
  EXPECT_EQ(lvDerived->GetSuperType(), lvBase);
  // Pass one registered the base, pass two the derived type: IDs follow that order.
  EXPECT_EQ(lvDerived->GetNameSpaceTypeID(), lvBase->GetNameSpaceTypeID() + 1);

  // The derived type answers through the base type's interface and is a builtin under its name.
  KeltorPtr<TDerived> lvValue = m_pPool->CreateValue<TDerived>();
  EXPECT_TRUE(lvValue->Implements<CKeltorComparableInterface>());
  EXPECT_TRUE(lvValue->InstanceOf(lvBase));
  EXPECT_EQ(m_pPool->GetBuiltin(m_pPool->GetString("testDerived").get()), lvDerived);
  EXPECT_EQ(m_pPool->GetType(m_pPool->GetString("testDerived").get()), lvDerived);
}

TEST_F(TypeRegistryTest, ListsTheTypesNoPassCanRegister) {
  LogCapture capture;
  const CKeltorTypeData* arrTypes[] = {TDerived::GetStaticTypeData()};
  EXPECT_FALSE(m_pPool->RegisterTypes(arrTypes, arrTypes + 1));
  const auto vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 2u);
  EXPECT_EQ(vecTexts[0], "Failed to register all keltor types.  Remaining types:");
  EXPECT_EQ(vecTexts[1].rfind("    0x", 0), 0u);
  EXPECT_NE(vecTexts[1].find(" testDerived"), std::string::npos);
  EXPECT_FALSE(m_pPool->IsTypeRegistered<TDerived>());
}

TEST_F(TypeRegistryTest, RefusesDuplicateRecordsAndNames) {
  ASSERT_TRUE(m_pPool->RegisterType(TBase::GetStaticTypeData(), nullptr));
  CKVType* lvFirst = m_pPool->GetRegisteredType<TBase>();
  LogCapture capture;
  EXPECT_FALSE(m_pPool->RegisterType(TBase::GetStaticTypeData(), nullptr));
  EXPECT_FALSE(m_pPool->RegisterType(TNameClash::GetStaticTypeData(), nullptr));
  const auto vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 2u);
  EXPECT_EQ(vecTexts[0].rfind("Keltor type 0x", 0), 0u);
  EXPECT_NE(vecTexts[0].find(" testBase was already registered."), std::string::npos);
  EXPECT_EQ(vecTexts[1], "A Keltor type named testBase was already registered.");
  EXPECT_EQ(m_pPool->GetRegisteredType<TBase>(), lvFirst);
  EXPECT_FALSE(m_pPool->IsTypeRegistered<TNameClash>());
}

TEST_F(TypeRegistryTest, UnregisteringFreesTheIdForReuseAndEmptiesTheCell) {
  ASSERT_TRUE(m_pPool->RegisterType(TBase::GetStaticTypeData(), nullptr));
  const int32_t nID = m_pPool->GetRegisteredType<TBase>()->GetNameSpaceTypeID();
  KeltorPtr<TBase> lvValue = m_pPool->CreateValue<TBase>();
  ASSERT_NE(lvValue->GetType(), nullptr);
  ASSERT_TRUE(m_pPool->ClearBuiltins());  // the builtin entry would keep the type alive
  ASSERT_TRUE(m_pPool->UnregisterType(TBase::GetStaticTypeData(), nullptr));
  EXPECT_EQ(lvValue->GetType(), nullptr);
  EXPECT_FALSE(lvValue->Implements<CKeltorComparableInterface>());
  EXPECT_FALSE(m_pPool->GetBuiltinTypes().IsValidIndex(nID));

  LogCapture capture;
  EXPECT_FALSE(m_pPool->UnregisterType(TBase::GetStaticTypeData(), nullptr));
  EXPECT_NE(capture.Texts().at(0).find(" testBase wasn't registered."), std::string::npos);

  ASSERT_TRUE(m_pPool->RegisterType(TBase::GetStaticTypeData(), nullptr));
  EXPECT_EQ(m_pPool->GetRegisteredType<TBase>()->GetNameSpaceTypeID(), nID);
  EXPECT_NE(lvValue->GetType(), nullptr);  // the same cell, filled again
}

TEST_F(TypeRegistryTest, CreateValueNeedsARegisteredOrBootstrapType) {
  LogCapture capture;
  EXPECT_FALSE(m_pPool->CreateValue<TBase>());
  EXPECT_TRUE(capture.Contains("Tried to create a value of type testBase that was not registered."));
  EXPECT_FALSE(CKVError::CreateF(nullptr, "x"));

  // A bootstrap class can be made first; its values see the type once it is registered.
  EXPECT_TRUE(m_pPool->CreateValue<CKVType>());
}

TEST_F(TypeRegistryTest, ErrorValuesNeedTheirTypeRegistered) {
  ASSERT_TRUE(m_pPool->IsTypeRegistered<CKVError>());
  KeltorPtr<CKVError> lvError = m_pPool->CreateError("Got %d args when expecting exactly %d", 3, 1);
  ASSERT_TRUE(lvError);
  EXPECT_STREQ(lvError->ToSafeDebugCStr(), "Got 3 args when expecting exactly 1");
  CParseContext context(m_pPool);
  EXPECT_STREQ(CKVString::CStr(keltor::ToValueString(lvError.get(), context).get()),
               "Got 3 args when expecting exactly 1");
  EXPECT_TRUE(KeltorIsFailure(lvError));

  LogCapture capture;
  KeltorPtr<CKeltorValue> lvParsed =
      CKeltorValueStringImpl<CKVError>().FromValueString(context, m_pPool->GetString("anything").get());
  EXPECT_EQ(lvParsed.get(), m_pPool->GetNotImplemented());
  EXPECT_TRUE(capture.Contains("Can't read an error from a string."));
}

TEST_F(TypeRegistryTest, ScriptTypeTableRefusesClashes) {
  KeltorPtr<CKVString> lvName = m_pPool->GetString("qscript");
  CKVType* lvInt = m_pPool->GetRegisteredType<TInt>();
  CKVType* lvFloat = m_pPool->GetRegisteredType<TFloat>();
  ASSERT_TRUE(m_pPool->RegisterScriptType(lvName.get(), lvInt));
  LogCapture capture;
  EXPECT_FALSE(m_pPool->RegisterScriptType(lvName.get(), lvFloat));
  EXPECT_FALSE(m_pPool->UnregisterScriptType(lvName.get(), lvFloat));
  const auto vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 2u);
  EXPECT_EQ(vecTexts[0].rfind("Already had a script type 'qscript' registered when trying to register [Type ", 0), 0u);
  EXPECT_EQ(vecTexts[1].rfind("Had [Type ", 0), 0u);
  EXPECT_TRUE(m_pPool->UnregisterScriptType(lvName.get(), lvInt));
}

}  // namespace
}  // namespace zt::test
