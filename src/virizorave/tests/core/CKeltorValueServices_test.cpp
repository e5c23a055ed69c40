// Services of the value base that later subsystems call: the number conversions, integers and
// error values in the value's pool, property set by C string, all query arguments at once and the
// script type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"

namespace zt::test {
namespace {

// A query whose arguments start and stop in order; the one at m_nRefuseAt refuses.
class TArgsQuery : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TArgsQuery> s_typeData("testArgsQuery", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryArgsImpl<TArgsQuery>>();
    return lvType;
  }
  int32_t GetNumQueryArgsImpl() { return m_nNumArgs; }
  bool StartUpdatingQueryArgImpl(int32_t nArg, CKeltorValue*) { return Note("start", nArg); }
  bool StopUpdatingQueryArgImpl(int32_t nArg, CKeltorValue*) { return Note("stop", nArg); }
  bool Note(const char* szWhat, int32_t nArg) {
    if (nArg == m_nRefuseAt) return false;
    m_vecCalls.push_back(std::string(szWhat) + " " + std::to_string(nArg));
    return true;
  }
  int32_t m_nNumArgs = 0;
  int32_t m_nRefuseAt = -1;
  std::vector<std::string> m_vecCalls;
};

// A script value; the script type is the name its type gives.
class TScriptValue : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TScriptValue> s_typeData("testScriptValue", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorScriptImpl<TScriptValue>>();
    return lvType;
  }
  static KeltorPtr<CKVString> GetScriptTypeImpl(CKeltorPool* pPool) { return pPool->GetString("testScriptKind"); }
  static KeltorValuePtr ParseScriptImpl(const CParseContext&, CKeltorValue*) { return nullptr; }
  const CParseContext& GetScriptParseContextImpl() { return KeltorDefaultParseContext(); }
  KeltorValuePtr GetScriptSourceListImpl() { return nullptr; }
  KeltorValuePtr IterScriptPropNamesImpl() { return nullptr; }
  KeltorValuePtr IterScriptPropertiesImpl() { return nullptr; }
};

// Keeps the last property set on it.
class TPropBag : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TPropBag> s_typeData("testPropBag", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorPropListImpl<TPropBag>>();
    return lvType;
  }
  void DestroyValue() override { m_lvName = nullptr, m_lvValue = nullptr; }
  bool MayPropDispatchImpl(CKVString*) { return false; }
  CDispatcher* GetPropDispatcherImpl(CKVString*, void*) { return nullptr; }
  bool HasPropValueImpl(CKVString*) { return false; }
  KeltorValuePtr GetPropValueImpl(CKVString*) { return nullptr; }
  bool SetPropValueImpl(CKVString* lvName, CKeltorValue* lvValue) {
    m_lvName = lvName;
    m_lvValue = lvValue;
    return true;
  }
  bool AddPropValueImpl(CKVString*, CKeltorValue*) { return false; }
  bool RemovePropValueImpl(CKVString*) { return false; }
  KeltorValuePtr IterPropNamesImpl() { return nullptr; }
  KeltorValuePtr IterPropValuesImpl() { return nullptr; }
  KeltorValuePtr IterPropItemsImpl() { return nullptr; }
  KeltorPtr<CKVString> m_lvName;
  KeltorValuePtr m_lvValue;
};

class ValueServicesTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TArgsQuery, TScriptValue, TPropBag>();
  }
  // "int:7", "int64:5000000000", "float:2.75", "bool:true", "string:12"
  KeltorValuePtr Make(const std::string& strSpec) {
    const std::string strKind = strSpec.substr(0, strSpec.find(':'));
    const std::string strArg = strSpec.substr(strSpec.find(':') + 1);
    if (strKind == "int") return CKVInt::Create(m_pPool, std::stoi(strArg));
    if (strKind == "int64") return CKVInt64::Create(m_pPool, std::stoll(strArg));
    if (strKind == "float") return CKVFloat::Create(m_pPool, std::stof(strArg));
    if (strKind == "bool") return KeltorValuePtr(m_pPool->GetBool(strArg == "true"));
    return m_pPool->GetString(strArg.c_str());
  }
};

// Results as text, "null" for a refusal; the log lines a refusal leaves, by their start.
TEST_F(ValueServicesTest, NumberConversionsTable) {
  struct Row {
    const char* szInput;
    const char* szInt;
    const char* szInt64;
    const char* szFloat;
    std::vector<std::string> vecLogStarts;  // over the three conversions
  };
  const Row arrRows[] = {
      {"int:7", "7", "7", "7", {}},
      {"int:-3", "-3", "-3", "-3", {}},
      {"int64:5000000000", "705032704", "5000000000", "5e+09", {}},
      {"float:2.75", "2", "2", "2.75", {}},
      {"float:-2.75", "-2", "-2", "-2.75", {}},
      {"bool:true", "null", "null", "null", {}},
      {"string:12", "12", "12", "12", {}},
      {"string:abc",
       "null",
       "null",
       "0",
       {"Couldn't cast 'abc' to an int", "Call CInt::FromString(lvString->CStr(), nValue) failed",
        "Couldn't cast 'abc' to an int64",
        "Call CInt64::FromString(KeltorCast<CKVString>(lvValue)->CStr(), nValue) failed in ",
        "Failed to convert to type [Type ", "'abc' is not a number; read as 0.0."}},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szInput);
    KeltorValuePtr lvInput = Make(row.szInput);
    LogCapture capture;
    KeltorPtr<CKVInt> lvInt = lvInput->ToIntValue();
    KeltorPtr<CKVInt64> lvInt64 = lvInput->ToInt64Value();
    KeltorPtr<CKVFloat> lvFloat = lvInput->ToFloatValue();
    EXPECT_EQ(lvInt ? std::to_string(lvInt->GetValue()) : "null", row.szInt);
    EXPECT_EQ(lvInt64 ? std::to_string(lvInt64->GetValue()) : "null", row.szInt64);
    char szFloat[32];
    if (lvFloat) std::snprintf(szFloat, sizeof(szFloat), "%g", static_cast<double>(lvFloat->GetValue()));
    EXPECT_EQ(lvFloat ? std::string(szFloat) : "null", row.szFloat);
    const auto vecTexts = capture.Texts();
    ASSERT_EQ(vecTexts.size(), row.vecLogStarts.size());
    for (std::size_t i = 0; i < vecTexts.size(); ++i)
      EXPECT_EQ(vecTexts[i].rfind(row.vecLogStarts[i], 0), 0u) << vecTexts[i];
  }
}

TEST_F(ValueServicesTest, IntegersAndErrorsAreMadeInTheValuesPool) {
  KeltorPtr<CKeltorValue> lvPlain = m_pPool->CreateValue<TPlain>();
  KeltorPtr<CKVInt> lvFive = lvPlain->WrapInt(5);
  ASSERT_TRUE(lvFive);
  EXPECT_EQ(lvFive->GetValue(), 5);
  EXPECT_EQ(lvFive->GetPool(), m_pPool);
  EXPECT_EQ(CKeltorValue::WrapInt(m_pPool, 1 << 30)->GetValue(), 1 << 30);
  LogCapture capture;
  EXPECT_EQ(CKeltorValue::WrapInt(nullptr, 5), nullptr);
  EXPECT_TRUE(capture.Texts().empty());

  KeltorPtr<CKVError> lvError = lvPlain->CreateErrorF("Got %d args when expecting %s", 3, "two");
  ASSERT_TRUE(lvError);
  EXPECT_STREQ(CKVString::CStr(lvError->GetMessage()), "Got 3 args when expecting two");
  EXPECT_EQ(lvError->GetPool(), m_pPool);
  EXPECT_TRUE(KeltorIsFailure(lvError));
}

TEST_F(ValueServicesTest, SetPropValueByCStringUsesTheInternedName) {
  KeltorPtr<TPropBag> lvBag = m_pPool->CreateValue<TPropBag>();
  EXPECT_TRUE(lvBag->SetPropValue("colour", TInt::Make(m_pPool, 3).get()));
  EXPECT_EQ(lvBag->m_lvName.get(), m_pPool->GetString("colour").get());

  LogCapture capture;
  EXPECT_FALSE(lvBag->SetPropValue(static_cast<const char*>(nullptr), TInt::Make(m_pPool, 3).get()));
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"lvPropName is NULL in " + std::string(lvBag->ToSafeDebugCStr())});
}

TEST_F(ValueServicesTest, AllQueryArgumentsStartInOrderUntilOneRefuses) {
  KeltorPtr<TArgsQuery> lvQuery = m_pPool->CreateValue<TArgsQuery>();
  KeltorPtr<CKeltorValue> lvInst = m_pPool->CreateValue<TPlain>();
  lvQuery->m_nNumArgs = 4;
  EXPECT_TRUE(lvQuery->StartUpdatingAllQueryArgs(lvInst.get()));
  EXPECT_TRUE(lvQuery->StopUpdatingAllQueryArgs(lvInst.get()));
  EXPECT_EQ(lvQuery->m_vecCalls, std::vector<std::string>({"start 0", "start 1", "start 2", "start 3", "stop 0",
                                                          "stop 1", "stop 2", "stop 3"}));

  // The third refuses: the first two stay started and the fourth is never asked.
  lvQuery->m_vecCalls.clear();
  lvQuery->m_nRefuseAt = 2;
  const std::string strQuery = lvQuery->ToSafeDebugCStr();
  LogCapture capture;
  EXPECT_FALSE(lvQuery->StartUpdatingAllQueryArgs(lvInst.get()));
  EXPECT_EQ(lvQuery->m_vecCalls, std::vector<std::string>({"start 0", "start 1"}));
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Call StartUpdatingQueryArg(nArg, lvQueryInst) failed in " + strQuery});
  EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorValue::StartUpdatingAllQueryArgs");
}

TEST_F(ValueServicesTest, QueryArgumentRefusals) {
  KeltorPtr<TArgsQuery> lvQuery = m_pPool->CreateValue<TArgsQuery>();
  KeltorPtr<CKeltorValue> lvPlain = m_pPool->CreateValue<TPlain>();
  const std::string strQuery = lvQuery->ToSafeDebugCStr();
  const std::string strPlain = lvPlain->ToSafeDebugCStr();
  {
    LogCapture capture;
    EXPECT_FALSE(lvQuery->StopUpdatingAllQueryArgs(nullptr));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL lvQueryInst to " + strQuery});
    EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorValue::StopUpdatingAllQueryArgs");
  }
  {
    // No QueryArgs kind: the count is -1, which the loop refuses.
    LogCapture capture;
    EXPECT_FALSE(lvPlain->StartUpdatingAllQueryArgs(lvQuery.get()));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>({"QueryArgs interface is not implemented by " + strPlain,
                                                         "nNumArgs >= 0 is false in " + strPlain}));
  }
  {
    // The template reached without a value counts no arguments, like its other counts.
    LogCapture capture;
    CKeltorQueryArgsImpl<TArgsQuery> objQueryArgs;
    EXPECT_EQ(objQueryArgs.GetNumQueryArgs(nullptr), 0);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Called on value (null) of invalid type."});
  }
}

TEST_F(ValueServicesTest, ScriptTypeComesFromTheValuesType) {
  KeltorPtr<CKVString> lvKind = m_pPool->GetString("testScriptKind");
  EXPECT_EQ(m_pPool->CreateValue<TScriptValue>()->GetTypeOfScript(), lvKind);
  LogCapture capture;
  EXPECT_EQ(m_pPool->CreateValue<TPlain>()->GetTypeOfScript(), nullptr);
  EXPECT_TRUE(capture.Texts().empty());
}

}  // namespace
}  // namespace zt::test
