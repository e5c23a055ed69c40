// Strings through the simple stream: the count-prefixed form, the interned result, and the refusal
// of counts the bytes cannot back.
#include "virizorave/io/CSimpleStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

using SimpleStreamTest = PoolTest;

TEST_F(SimpleStreamTest, StringsOnEitherSideOfTheLocalBufferReadBackAsTheInternedString) {
  for (std::size_t nLength : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024}, std::size_t{70000}}) {
    SCOPED_TRACE(nLength);
    const std::string str(nLength, 'q');
    KeltorPtr<CKVString> lvString = m_pPool->GetString(str.c_str());
    CSimpleStream_Memory stream;
    ASSERT_TRUE(stream.WriteString(lvString.get()));
    ASSERT_EQ(stream.GetBytes().size(), 4 + nLength);
    EXPECT_EQ(stream.GetBytes()[0], static_cast<uint8_t>(nLength));
    EXPECT_EQ(stream.GetBytes()[1], static_cast<uint8_t>(nLength >> 8));
    EXPECT_EQ(stream.ReadString(m_pPool).get(), lvString.get());
    EXPECT_EQ(stream.GetBytesLeftToRead(), 0u);
  }
}

TEST_F(SimpleStreamTest, BadStringBytesAreRefusedBeforeAnythingIsAllocated) {
  struct Case {
    const char* szName;
    std::vector<uint8_t> vecBytes;
    const char* szMessage;
  };
  const Case kCases[] = {
      {"short count", {0x01, 0x00}, "Call ReadValue<size_t>(byteCount) failed"},
      {"count past the end", {0x05, 0, 0, 0, 'a', 'b'}, "String of 5 bytes is longer than the 2 bytes left in the stream."},
      {"huge count", {0xFF, 0xFF, 0xFF, 0xFF}, "String of 4294967295 bytes is longer than the 0 bytes left in the stream."},
      {"NUL inside", {0x03, 0, 0, 0, 'a', 0, 'b'}, "String read from the stream holds a NUL byte."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.szName);
    CSimpleStream_Memory stream(c.vecBytes);
    LogCapture capture;
    EXPECT_EQ(stream.ReadString(m_pPool), nullptr);
    EXPECT_TRUE(capture.Contains(c.szMessage));
  }
  CSimpleStream_Memory stream;
  LogCapture capture;
  EXPECT_FALSE(stream.WriteString(nullptr));
  EXPECT_EQ(stream.ReadString(nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvString", "Handed in NULL pPool"}));
}

}  // namespace
}  // namespace zt::test
