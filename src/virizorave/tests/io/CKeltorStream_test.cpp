// The value byte stream's records: whole values behind their type references, module ids and
// object-definition references, the fixed widths of the small kinds, and strings through any
// simple stream.
#include "virizorave/io/CKeltorStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/values/CKVRandomEngine.h"

namespace zt::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes LE32(int32_t n) {
  const auto u = static_cast<uint32_t>(n);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

class KeltorStreamTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  CKVType* TypeOf(const char* szName) { return m_fixture.Type(szName); }
  KeltorValuePtr Parse(const char* szType, const char* szText) {
    return TypeOf(szType)->FromValueString(CParseContext(m_pPool), m_pPool->GetString(szText).get());
  }
  // A built-in type's reference: module -1, then its type id.
  Bytes TypeRef(const char* szType) { return Concat(LE32(-1), LE32(TypeOf(szType)->GetNameSpaceTypeID())); }
  Bytes WriteValue(KeltorValuePtr lvValue) {
    CKeltorStream_Write stream(m_pPool);
    EXPECT_TRUE(stream.ApplyStream(lvValue));
    return stream.GetBytes();
  }
  KeltorValuePtr ReadValue(const Bytes& vecBytes, bool bExpectSuccess = true) {
    CKeltorStream_Read stream(m_pPool, vecBytes);
    KeltorValuePtr lvValue;
    EXPECT_EQ(stream.ApplyStream(lvValue), bExpectSuccess);
    if (bExpectSuccess) EXPECT_EQ(stream.GetPosition(), vecBytes.size());
    return lvValue;
  }
};

TEST_F(KeltorStreamTest, AValueTravelsAsItsTypeReferenceThenItsBody) {
  struct Case {
    const char* szType;
    const char* szText;
    Bytes vecBody;
  };
  const Case kCases[] = {
      {"int", "5", {0x05, 0, 0, 0}},
      {"String", "abc", {0x03, 0, 0, 0, 'a', 'b', 'c'}},
      {"String", "", {0, 0, 0, 0}},
      {"float", "1.0", {0x00, 0x00, 0x80, 0x3f}},
      {"DateTime", "1970-01-01 00:00:00", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"bool", "true", {0x01}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.szType) + " " + c.szText);
    KeltorValuePtr lvValue = Parse(c.szType, c.szText);
    ASSERT_NE(lvValue, nullptr);
    const Bytes vecExpected = Concat(TypeRef(c.szType), c.vecBody);
    EXPECT_EQ(WriteValue(lvValue), vecExpected);
    KeltorValuePtr lvRead = ReadValue(vecExpected);
    ASSERT_NE(lvRead, nullptr);
    EXPECT_TRUE(lvRead->Equals(lvValue.get()));
  }
  // Strings read back as the pool's own interned strings, the empty one included.
  EXPECT_EQ(ReadValue(Concat(TypeRef("String"), {0, 0, 0, 0})).get(), m_pPool->GetString("").get());
}

TEST_F(KeltorStreamTest, ValuesWithoutABodyAreTheirTypeReferenceAlone) {
  EXPECT_EQ(WriteValue(KeltorValuePtr(m_pPool->GetNull())), TypeRef("Null"));
  EXPECT_EQ(ReadValue(TypeRef("Null")).get(), m_pPool->GetNull());
  EXPECT_EQ(WriteValue(CKVRandomEngine::Create(m_pPool, 7)), TypeRef("Random"));
  EXPECT_EQ(ReadValue(TypeRef("Random")).get(), m_pPool->GetNull()) << "a random engine keeps nothing";
}

TEST_F(KeltorStreamTest, AnyNonZeroByteReadsAsTheSharedTrue) {
  for (uint8_t u : {uint8_t{1}, uint8_t{2}, uint8_t{0x80}, uint8_t{0xFF}})
    EXPECT_EQ(ReadValue(Concat(TypeRef("bool"), {u})).get(), m_pPool->GetTrue()) << int(u);
  EXPECT_EQ(ReadValue(Concat(TypeRef("bool"), {0})).get(), m_pPool->GetFalse());
}

TEST_F(KeltorStreamTest, AValueThatCannotStreamFailsAfterItsTypeReference) {
  KeltorValuePtr lvMap = CKVMap::Create(m_pPool);
  ASSERT_NE(lvMap, nullptr);
  CKeltorStream_Write stream(m_pPool);
  LogCapture capture;
  EXPECT_FALSE(stream.ApplyStream(lvMap));
  EXPECT_EQ(stream.GetBytes(), Concat(LE32(-1), LE32(lvMap->GetType()->GetNameSpaceTypeID())));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Didn't know how to stream value " +
                                                      std::string(lvMap->ToSafeDebugCStr())});

  // Read back, the same type has no way to make a value from bytes.
  capture.Clear();
  ReadValue(stream.GetBytes(), false);
  EXPECT_TRUE(capture.Contains("Didn't know how to stream a value of type " +
                               std::string(lvMap->GetType()->ToSafeDebugCStr())));
}

TEST_F(KeltorStreamTest, ModuleIdsOutsideAConnectionAreOnlyTheEmptyOne) {
  CModuleID objModuleID;
  {
    CKeltorStream_Write stream(m_pPool);
    ASSERT_TRUE(stream.ApplyStream(objModuleID));
    EXPECT_EQ(stream.GetBytes(), LE32(-1));
  }
  {
    CKeltorStream_Read stream(m_pPool, LE32(-1));
    EXPECT_TRUE(stream.ApplyStream(objModuleID));
    EXPECT_FALSE(objModuleID.IsValid());
  }
  // Any other number is the peer's module and needs the connection's module table.
  CKeltorStream_Read stream(m_pPool, LE32(3));
  LogCapture capture;
  EXPECT_FALSE(stream.ApplyStream(objModuleID));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"m_pReplicator is NULL"});
  CKeltorStream_Read typeStream(m_pPool, Concat(LE32(3), LE32(1)));
  KeltorPtr<CKVType> lvType;
  EXPECT_FALSE(typeStream.ApplyStream(lvType));
  EXPECT_EQ(lvType, nullptr);
}

TEST_F(KeltorStreamTest, AnObjectDefinitionWithoutAModuleIsNullOnlyWhenLoadingWasNotAsked) {
  const Bytes vecBytes = Concat(LE32(-1), LE32(4));
  KeltorPtr<CKVObjectDef> lvObjDef;
  {
    CKeltorStream_Read stream(m_pPool, vecBytes);
    EXPECT_TRUE(stream.ReadObjectDef(lvObjDef, false));
    EXPECT_EQ(lvObjDef, nullptr);
    EXPECT_EQ(stream.GetPosition(), 8u);
  }
  CKeltorStream_Read stream(m_pPool, vecBytes);
  LogCapture capture;
  EXPECT_FALSE(stream.ApplyStream(lvObjDef));
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Couldn't find or load the module for an object definition being read."});
}

TEST_F(KeltorStreamTest, SmallKindsHaveFixedLittleEndianWidths) {
  CKeltorStream_Write writer(m_pPool);
  uint8_t u8 = 0xAB;
  uint64_t u64 = 0x0102030405060708ull;
  uint32_t u32 = 0xDEADBEEF;
  int32_t n32 = -2;
  bool b = true;
  ASSERT_TRUE(writer.ApplyStream(u8) && writer.ApplyStream(u64) && writer.ApplyStream(u32) &&
              writer.ApplyStream(n32) && writer.ApplyStream(b));
  const Bytes vecExpected = {0xAB, 8, 7, 6, 5, 4, 3, 2, 1, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0xFF, 0xFF, 0x01};
  EXPECT_EQ(writer.GetBytes(), vecExpected);

  CKeltorStream_Read reader(m_pPool, vecExpected);
  uint8_t r8 = 0;
  uint64_t r64 = 0;
  uint32_t r32 = 0;
  int32_t rn32 = 0;
  bool rb = false;
  ASSERT_TRUE(reader.ApplyStream(r8) && reader.ApplyStream(r64) && reader.ApplyStream(r32) &&
              reader.ApplyStream(rn32) && reader.ApplyStream(rb));
  EXPECT_EQ(std::tie(r8, r64, r32, rn32, rb), std::tie(u8, u64, u32, n32, b));
}

TEST_F(KeltorStreamTest, AShortRecordLeavesEveryFieldAsItWas) {
  CKeltorStream_Read stream(m_pPool, Bytes(23, 0));  // one byte short of a frustum
  CFrustum frustum;
  frustum.left = 7.0f;
  frustum.far = 9.0f;
  LogCapture capture;
  EXPECT_FALSE(stream.ApplyStream(frustum));
  EXPECT_EQ(frustum.left, 7.0f);
  EXPECT_EQ(frustum.far, 9.0f);
  EXPECT_TRUE(capture.Contains("Call m_pSimpleStream->ReadValue<_ValueType>(rValue) failed"));
}

TEST_F(KeltorStreamTest, AStreamWithoutBytesRefusesEveryKind) {
  CKeltorStream_Read stream(m_pPool, nullptr, nullptr);
  int32_t n = 0;
  KeltorPtr<CKVString> lvString;
  LogCapture capture;
  EXPECT_FALSE(stream.ApplyStream(n));
  EXPECT_FALSE(stream.ApplyStream(lvString));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"m_pSimpleStream is NULL", "m_pSimpleStream is NULL"}));
}

}  // namespace
}  // namespace zt::test
