#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/core/CKVEndOfIter.h"
#include "virizorave/core/CKVNotImplemented.h"
#include "virizorave/core/CKVNull.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

using NullStreamTest = PoolTest;

// The value stream puts a value's type in front of the value's own bytes; these write and read a
// value that way.
std::vector<uint8_t> WriteValue(CKeltorPool* pPool, CKeltorValue* lvValue) {
  CKeltorStream_Write stream(pPool);
  KeltorPtr<CKVType> lvType(lvValue->GetType());
  EXPECT_TRUE(stream.ApplyStream(lvType));
  auto* pInterface = lvValue->GetInterface<CKeltorAsymmetricStreamingInterface>();
  EXPECT_NE(pInterface, nullptr) << "a null cannot be streamed";
  if (pInterface) {
    EXPECT_TRUE(pInterface->WriteToStream(lvValue, stream));
  }
  return stream.GetBytes();
}

KeltorValuePtr ReadValue(CKeltorStream_Read& rStream) {
  KeltorPtr<CKVType> lvType;
  if (!rStream.ApplyStream(lvType)) return nullptr;
  return lvType->ReadFromStream(&rStream);
}

TEST_F(NullStreamTest, ANullReadsBackAsTheReadingPoolsNullAndHasNoBytesOfItsOwn) {
  CKeltorValue* lvNull = m_pPool->GetNull();
  const std::vector<uint8_t> vecBytes = WriteValue(m_pPool, lvNull);
  const int32_t nID = lvNull->GetType()->GetNameSpaceTypeID();
  EXPECT_EQ(vecBytes, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, static_cast<uint8_t>(nID),
                                            static_cast<uint8_t>(nID >> 8), static_cast<uint8_t>(nID >> 16),
                                            static_cast<uint8_t>(nID >> 24)}));

  // A null between two other values: what follows it is read from the right place.
  std::vector<uint8_t> vecRow = WriteValue(m_pPool, m_pPool->GetTrue());
  vecRow.insert(vecRow.end(), vecBytes.begin(), vecBytes.end());
  const std::vector<uint8_t> vecFalse = WriteValue(m_pPool, m_pPool->GetFalse());
  vecRow.insert(vecRow.end(), vecFalse.begin(), vecFalse.end());
  CKeltorStream_Read reader(m_pPool, vecRow);
  EXPECT_EQ(ReadValue(reader).get(), m_pPool->GetTrue());
  EXPECT_EQ(ReadValue(reader).get(), lvNull);
  EXPECT_EQ(ReadValue(reader).get(), m_pPool->GetFalse());
  EXPECT_EQ(reader.GetPosition(), vecRow.size());
}

TEST_F(NullStreamTest, ANullWrittenInOnePoolReadsAsTheNullOfAnother) {
  // Built-in types are numbered in the order they are registered: the same order gives the same IDs.
  CKeltorPool* pOther = new CKeltorPool();
  pOther->AddRef();
  pOther->InitBuiltinType<TInt>();
  pOther->InitBuiltinType<TFloat>();
  pOther->InitBuiltinType<TStr>();
  pOther->InitBuiltinType<TPlain>();
  ASSERT_TRUE(InitPoolForTest(pOther));
  {
    CKeltorStream_Read reader(pOther, WriteValue(m_pPool, m_pPool->GetNull()));
    KeltorValuePtr lvBack = ReadValue(reader);
    EXPECT_EQ(lvBack.get(), pOther->GetNull());
    EXPECT_NE(lvBack.get(), m_pPool->GetNull());
  }
  pOther->CleanupPool();
  pOther->Release();
}

TEST_F(NullStreamTest, ReadingWithoutAPoolFails) {
  CKeltorStream_Read reader(nullptr, {});
  LogCapture capture;
  auto* pInterface = m_pPool->GetNull()->GetType()->GetInterface<CKeltorAsymmetricStreamingInterface>();
  ASSERT_NE(pInterface, nullptr);
  EXPECT_EQ(pInterface->ReadFromStream(reader), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pPool is NULL"});
}

// The three singletons alike: each one's value string is the pool's interned string, and only that
// very string value parses back, to the very same singleton.
using SingletonTest = PoolTest;

TEST_F(SingletonTest, EachParsesBackFromItsOwnInternedStringOnly) {
  const struct {
    CKeltorValue* lvSingleton;
    CKVString* lvInterned;
    const char* szText;
    const char* szTypeName;
    bool bStreams;
  } arrCases[] = {
      {m_pPool->GetNull(), m_pPool->GetStrNull(), "null", "Null", true},
      {m_pPool->GetNotImplemented(), m_pPool->GetStrNotImplemented(), "notImplemented", "NotImplemented", false},
      {m_pPool->GetEndOfIter(), m_pPool->GetStrEndOfIter(), "endOfIter", "EndOfIter", false},
  };
  const CParseContext context(m_pPool);
  for (const auto& c : arrCases) {
    SCOPED_TRACE(c.szTypeName);
    ASSERT_NE(c.lvSingleton, nullptr);
    EXPECT_EQ(std::string(c.lvSingleton->ToDebugString().c_str()), "[" + std::string(c.szTypeName) + "]");
    EXPECT_EQ(c.lvSingleton->GetType()->Implements<CKeltorAsymmetricStreamingInterface>(), c.bStreams);
    auto* pKind = c.lvSingleton->GetType()->GetInterface<CKeltorValueStringInterface>();
    ASSERT_NE(pKind, nullptr);

    KeltorPtr<CKVString> lvText = pKind->ToValueString(c.lvSingleton, context);
    EXPECT_EQ(lvText.get(), c.lvInterned);
    EXPECT_STREQ(CKVString::CStr(lvText.get()), c.szText);
    EXPECT_EQ(lvText.get(), m_pPool->GetString(c.szText).get()) << "the interned value, not a copy";
    EXPECT_EQ(pKind->FromValueString(context, lvText.get()).get(), c.lvSingleton);

    // The same text in a string value of its own, the type name, another singleton's string and
    // no string at all are each refused with the type's name.
    const char* szOther = c.lvInterned == m_pPool->GetStrNull() ? "endOfIter" : "null";
    const struct {
      KeltorPtr<CKVString> lvString;
      std::string strShown;
    } arrRefused[] = {
        {CKVString::CreateInternal(c.szText, static_cast<int32_t>(std::strlen(c.szText)), m_pPool), c.szText},
        {m_pPool->GetString(c.szTypeName), c.szTypeName},
        {m_pPool->GetString(szOther), szOther},
        {nullptr, ""},
    };
    for (const auto& r : arrRefused) {
      SCOPED_TRACE(r.strShown);
      LogCapture capture;
      EXPECT_EQ(pKind->FromValueString(context, r.lvString.get()), nullptr);
      EXPECT_EQ(capture.Texts(), std::vector<std::string>{r.strShown + " is not a valid string value for type " +
                                                          c.szTypeName});
    }

    LogCapture capture;
    EXPECT_EQ(pKind->FromValueString(CParseContext(), lvText.get()), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pPool is NULL"});
  }
}

}  // namespace
}  // namespace zt::test
