#include <gtest/gtest.h>

#include <vector>

#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKVNull.h"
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

}  // namespace
}  // namespace zt::test
