// Module references: the forms a reference string may take, the refused ones, the full name built
// from a type and a name, and the round trip through the value byte stream.
#include "virizorave/modules/CModuleRef.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/LogCapture.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

std::string Text(const char* sz) { return sz ? std::string(sz) : std::string("<null>"); }

class ModuleRefTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }
};

TEST_F(ModuleRefTest, ReferenceStringsGiveTheirTypeNameAndFullName) {
  struct Case {
    const char* szRef;
    const char* szFull;
    const char* szPlain;
    const char* szType;
    const char* szName;
  };
  const Case cases[] = {
      {"Units:Infantry", "Units:Infantry", "<null>", "Units", "Infantry"},
      {"core", "core", "core", "<null>", "<null>"},
      {"A:B:C:D", "B:C", "<null>", "B", "C"},  // the outer parts are dropped
      {":", ":", "<null>", "", ""},
      {"", "", "", "<null>", "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szRef);
    CModuleRef objRef;
    ASSERT_TRUE(CModuleRef::FromString(m_pPool, c.szRef, objRef));
    EXPECT_EQ(Text(objRef.GetFullNameCStr()), c.szFull);
    EXPECT_EQ(Text(objRef.GetPlainNameCStr()), c.szPlain);
    EXPECT_EQ(Text(objRef.GetTypeCStr()), c.szType);
    EXPECT_EQ(Text(objRef.GetNameCStr()), c.szName);
  }
}

TEST_F(ModuleRefTest, ThreePartsOrFiveAreRefusedAndLeaveTheReferenceAsItWas) {
  CModuleRef objRef;
  ASSERT_TRUE(CModuleRef::FromString(m_pPool, "t:n", objRef));
  for (const char* szBad : {"A:B:C", "A::B", "a:b:c:d:e"}) {
    SCOPED_TRACE(szBad);
    LogCapture capture;
    EXPECT_FALSE(CModuleRef::FromString(m_pPool, szBad, objRef));
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strText, "Invalid module ref string '" + std::string(szBad) + "'");
    EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
    EXPECT_EQ(capture.Records()[0].nLevel, 1);
    EXPECT_EQ(capture.Records()[0].strFunction, "CModuleRef::FromString");
    EXPECT_EQ(Text(objRef.GetFullNameCStr()), "t:n");
  }
}

TEST_F(ModuleRefTest, MissingArgumentsAreReportedAndRefused) {
  LogCapture capture;
  CModuleRef objRef;
  EXPECT_FALSE(CModuleRef::FromString(nullptr, "t:n", objRef));
  EXPECT_FALSE(CModuleRef::FromString(static_cast<CKVString*>(nullptr), objRef));
  EXPECT_EQ(CModuleRef::CreateFullyQualifiedName(m_pPool->GetString("t").get(), nullptr), nullptr);
  EXPECT_EQ(objRef.GetCurModuleID(nullptr), -1);
  EXPECT_FALSE(objRef.ApplyStream(nullptr));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Handed in NULL pPool", "Handed in NULL lvStrModuleName",
                                      "Handed in NULL lvStrName", "Handed in NULL pPool", "Handed in NULL pStream"}));
  EXPECT_TRUE(objRef.IsEmpty());
}

TEST_F(ModuleRefTest, TheFullNameOfATypeAndNameIsInternedInTheirPool) {
  CModuleRef objRef(m_pPool->GetString("Units"), m_pPool->GetString("Infantry"));
  EXPECT_EQ(objRef.GetFullName(), m_pPool->GetString("Units:Infantry").get());
  CModuleRef objParsed;
  ASSERT_TRUE(CModuleRef::FromString(m_pPool->GetString("Units:Infantry").get(), objParsed));
  EXPECT_TRUE(objParsed == objRef);
  EXPECT_FALSE(objRef.IsBaseModuleRef());
  EXPECT_TRUE(CModuleRef(m_pPool->GetString("core")).IsBaseModuleRef());
}

TEST_F(ModuleRefTest, AReferenceTravelsAsItsFullNameAndIsRebuiltOnArrival) {
  CModuleRef objRef;
  ASSERT_TRUE(CModuleRef::FromString(m_pPool, "Units:Infantry", objRef));
  CKeltorStream_Write writer(m_pPool);
  ASSERT_TRUE(objRef.ApplyStream(&writer));
  CKeltorStream_Write nameOnly(m_pPool);
  KeltorPtr<CKVString> lvName = m_pPool->GetString("Units:Infantry");
  ASSERT_TRUE(nameOnly.ApplyStream(lvName));
  EXPECT_EQ(writer.GetBytes(), nameOnly.GetBytes());

  CKeltorStream_Read reader(m_pPool, writer.GetBytes());
  CModuleRef objRead;
  ASSERT_TRUE(objRead.ApplyStream(&reader));
  EXPECT_EQ(Text(objRead.GetTypeCStr()), "Units");
  EXPECT_EQ(Text(objRead.GetNameCStr()), "Infantry");
  EXPECT_TRUE(objRead == objRef);
}

TEST_F(ModuleRefTest, AStreamedNameThatIsNoReferenceFailsTheRead) {
  CKeltorStream_Write writer(m_pPool);
  KeltorPtr<CKVString> lvBad = m_pPool->GetString("a:b:c");
  ASSERT_TRUE(writer.ApplyStream(lvBad));
  CKeltorStream_Read reader(m_pPool, writer.GetBytes());
  CModuleRef objRead;
  LogCapture capture;
  EXPECT_FALSE(objRead.ApplyStream(&reader));
  EXPECT_TRUE(capture.Contains("Call FromString(m_lvStrFullName.get(), *this) failed"));
}

TEST_F(ModuleRefTest, AModuleThatIsNotLoadedHasNoId) {
  CModuleRef objRef;
  ASSERT_TRUE(CModuleRef::FromString(m_pPool, "t:n", objRef));
  EXPECT_EQ(objRef.GetCurModuleID(m_pPool), -1);
}

}  // namespace
}  // namespace zt::test
