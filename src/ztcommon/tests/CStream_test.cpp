#include "ztcommon/CStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;

namespace {

using Bytes = std::vector<unsigned char>;

// A stream over memory, as a derived class supplies its byte stream.
class MemoryStream : public CStream {
 public:
  MemoryStream() {
    auto pStream = std::make_unique<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    m_pBuffer = pStream.get();
    SetStream(std::move(pStream));
  }
  explicit MemoryStream(const Bytes& bytes) : MemoryStream() { Write(bytes.data(), bytes.size()); }

  Bytes Contents() const {
    const std::string str = m_pBuffer->str();
    return Bytes(str.begin(), str.end());
  }

 private:
  std::stringstream* m_pBuffer;
};

// A read-only buffer that cannot seek or tell, like a pipe: the stream cannot know what is left.
class UnseekableBuffer : public std::streambuf {
 public:
  explicit UnseekableBuffer(std::string strData) : m_strData(std::move(strData)) {
    setg(m_strData.data(), m_strData.data(), m_strData.data() + m_strData.size());
  }

 private:
  std::string m_strData;
};

class UnseekableStream : public CStream {
 public:
  explicit UnseekableStream(const std::string& strData) : m_buffer(strData) {
    SetStream(std::make_unique<std::iostream>(&m_buffer));
  }

 private:
  UnseekableBuffer m_buffer;
};

const char* const kPrematureEnd4 = "CStream::Read found premature end of file trying to read 4 bytes.";

}  // namespace

TEST(CStreamWrite, EachTypeHasItsLittleEndianBytes) {
  const struct {
    const char* szName;
    void (*pfnWrite)(CStream&);
    Bytes expected;
  } cases[] = {
      {"int32 -2", [](CStream& s) { s.WriteInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"uint32", [](CStream& s) { s.WriteUInt32(0x01020304u); }, {0x04, 0x03, 0x02, 0x01}},
      {"int64",
       [](CStream& s) { s.WriteInt64(0x0102030405060708ll); },
       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
      {"int64 -1", [](CStream& s) { s.WriteInt64(-1); }, Bytes(8, 0xFF)},
      {"cstring", [](CStream& s) { s.WriteCString("abc"); }, {0x03, 0, 0, 0, 'a', 'b', 'c'}},
      {"empty cstring", [](CStream& s) { s.WriteCString(""); }, {0, 0, 0, 0}},
      {"utf-8 string",
       [](CStream& s) { s.WriteString(CZTString("h\xC3\xA9")); },
       {0x03, 0, 0, 0, 'h', 0xC3, 0xA9}},
      {"compact string",
       [](CStream& s) { s.WriteCompactString(CZTCompactString("xy")); },
       {0x02, 0, 0, 0, 'x', 'y'}},
      {"empty compact string", [](CStream& s) { s.WriteCompactString(CZTCompactString()); }, {0, 0, 0, 0}},
      {"raw bytes", [](CStream& s) { s.Write("\x01\x00\x02", 3); }, {0x01, 0x00, 0x02}},
  };
  for (const auto& c : cases) {
    MemoryStream stream;
    c.pfnWrite(stream);
    EXPECT_EQ(stream.Contents(), c.expected) << c.szName;
  }
}

TEST(CStreamWrite, NullTextStillWritesACount) {
  LogCapture capture;
  MemoryStream stream;
  stream.WriteCString(nullptr);
  stream.WriteInt32(5);
  EXPECT_EQ(stream.Contents(), (Bytes{0, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_TRUE(capture.Contains("Handed in NULL szText"));
}

TEST(CStreamRead, ReadsBackWhatWasWritten) {
  LogCapture capture;
  MemoryStream stream;
  stream.WriteInt32(INT32_MIN);
  stream.WriteUInt32(0xDEADBEEFu);
  stream.WriteInt64(-1234567890123ll);
  stream.WriteCString("abc");
  stream.WriteString(CZTString());
  stream.WriteString(CZTString("\xE2\x82\xAC 5"));

  EXPECT_EQ(stream.ReadInt32(), INT32_MIN);
  EXPECT_EQ(stream.ReadUInt32(), 0xDEADBEEFu);
  EXPECT_EQ(stream.ReadInt64(), -1234567890123ll);
  EXPECT_STREQ(stream.ReadString8().get(), "abc");
  CZTString str = "stale";
  stream.ReadString(str);
  EXPECT_EQ(str, "");
  stream.ReadString(str);
  EXPECT_EQ(str, "\xE2\x82\xAC 5");
  EXPECT_TRUE(stream.IsAtEnd());
  EXPECT_TRUE(capture.Records().empty());
}

TEST(CStreamRead, CompactStringsInBothWidths) {
  MemoryStream stream8(Bytes{0x03, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0});
  CZTCompactString str("stale");
  stream8.ReadCompactString(str);
  EXPECT_EQ(str, "abc");
  stream8.ReadCompactString(str);
  EXPECT_TRUE(str.IsEmpty());

  MemoryStream stream16(Bytes{0x02, 0, 0, 0, 'h', 0, 'i', 0});
  stream16.SetCharWidth(CStream::CHAR_WIDTH_16);
  stream16.ReadCompactString(str);
  EXPECT_EQ(str, "hi");
}

TEST(CStreamRead, SixteenBitStringsAreConvertedToUtf8) {
  const struct {
    const char* szName;
    Bytes stored;
    const char* szExpected;
  } cases[] = {
      {"ascii", {0x02, 0, 0, 0, 'h', 0, 'i', 0}, "hi"},
      {"two-byte char", {0x01, 0, 0, 0, 0xE9, 0x00}, "\xC3\xA9"},
      {"surrogate pair", {0x02, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {"empty", {0, 0, 0, 0}, ""},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, ""},
  };
  for (const auto& c : cases) {
    MemoryStream stream(c.stored);
    stream.SetCharWidth(CStream::CHAR_WIDTH_16);
    CZTString str;
    stream.ReadString(str);
    EXPECT_EQ(str, c.szExpected) << c.szName;
    EXPECT_TRUE(stream.IsAtEnd()) << c.szName;
  }
}

TEST(CStreamRead, UnknownWidthGivesEmptyTextAndReadsNothing) {
  MemoryStream stream(Bytes{0x01, 0, 0, 0, 'x'});
  stream.SetCharWidth(2);
  EXPECT_EQ(stream.ReadCharArray(), nullptr);
  CZTString str = "stale";
  stream.ReadString(str);
  EXPECT_EQ(str, "");
  EXPECT_EQ(stream.ReadInt32(), 1);
}

TEST(CStreamRead, NegativeCountReadsAsEmptyAndConsumesOnlyTheCount) {
  MemoryStream stream(Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0});
  EXPECT_STREQ(stream.ReadString8().get(), "");
  EXPECT_EQ(stream.ReadInt32(), 7);
}

TEST(CStreamRead, UnpairedSurrogateIsLoggedNotThrown) {
  LogCapture capture;
  MemoryStream stream(Bytes{0x01, 0, 0, 0, 0x00, 0xD8, 0x09, 0, 0, 0});
  stream.SetCharWidth(CStream::CHAR_WIDTH_16);
  CZTString str = "stale";
  EXPECT_NO_THROW(stream.ReadString(str));
  EXPECT_EQ(str, "");
  EXPECT_TRUE(capture.Contains("CStream::ReadString16 found invalid UTF-16 text."));
  EXPECT_EQ(stream.ReadInt32(), 9);  // the stream stays in step after the bad text
}

TEST(CStreamRead, AtTheEndGivesZerosAndLogsOnce) {
  LogCapture capture;
  MemoryStream stream;
  EXPECT_EQ(stream.ReadInt32(), 0);
  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strSource, "ZT Common");
  EXPECT_EQ(records[0].nLevel, 1);
  EXPECT_EQ(records[0].strFunction, "CStream::Read");
  EXPECT_EQ(records[0].strFile, "CStream");
  EXPECT_EQ(records[0].strText, kPrematureEnd4);

  unsigned char aDest[6] = {1, 2, 3, 4, 5, 6};
  stream.Read(aDest, sizeof(aDest));
  EXPECT_EQ(Bytes(aDest, aDest + 6), Bytes(6, 0));
  EXPECT_TRUE(capture.Contains("CStream::Read found premature end of file trying to read 6 bytes."));
}

TEST(CStreamRead, ShortReadZeroFillsTheRestAndIsLogged) {
  LogCapture capture;
  MemoryStream stream(Bytes{0x34, 0x12});
  EXPECT_EQ(stream.ReadInt32(), 0x1234);
  EXPECT_EQ(capture.Count(kPrematureEnd4), 1u);
  EXPECT_EQ(stream.ReadInt32(), 0);
  EXPECT_EQ(capture.Count(kPrematureEnd4), 2u);

  // The error state is cleared: the stream can still be written and read.
  stream.WriteInt32(77);
  stream.Seek(2);
  EXPECT_EQ(stream.ReadInt32(), 77);
}

TEST(CStreamRead, CountLargerThanTheBytesLeftIsRefused) {
  const struct {
    const char* szName;
    int32_t nWidth;
    Bytes stored;
  } cases[] = {
      {"8-bit, one byte short", CStream::CHAR_WIDTH_8, {0x04, 0, 0, 0, 'a', 'b', 'c'}},
      {"8-bit, forged count", CStream::CHAR_WIDTH_8, {0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}},
      {"16-bit, odd byte short", CStream::CHAR_WIDTH_16, {0x02, 0, 0, 0, 'h', 0, 'i'}},
      // 2 * count would wrap in 32 bits to a small number.
      {"16-bit, wrapping count", CStream::CHAR_WIDTH_16, {0x00, 0, 0, 0x40, 'h', 0}},
      {"16-bit, forged count", CStream::CHAR_WIDTH_16, {0xFF, 0xFF, 0xFF, 0x7F, 'h', 0}},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    MemoryStream stream(c.stored);
    stream.SetCharWidth(c.nWidth);
    CZTString str = "stale";
    stream.ReadString(str);
    EXPECT_EQ(str, "") << c.szName;
    const auto texts = capture.Texts();
    ASSERT_EQ(texts.size(), 1u) << c.szName;
    EXPECT_NE(texts[0].find("is longer than the"), std::string::npos) << texts[0];
    // The rest is consumed: what follows is not taken for records.
    EXPECT_TRUE(stream.IsAtEnd()) << c.szName;
  }
}

TEST(CStreamRead, RefusalNamesCountAndBytesLeft) {
  LogCapture capture;
  MemoryStream stream(Bytes{0x05, 0, 0, 0, 'a', 'b'});
  EXPECT_STREQ(stream.ReadString8().get(), "");
  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strFunction, "CStream::ReadString8");
  EXPECT_EQ(records[0].strText, "String of 5 characters is longer than the 2 bytes left in the stream.");
}

TEST(CStreamRead, UnseekableStreamReadsOnlyWhatArrives) {
  LogCapture capture;
  // A forged count of 2^31 - 1 with five bytes behind it: the text is what is there, and the read
  // never allocates for the forged count.
  UnseekableStream stream(std::string("\xFF\xFF\xFF\x7Fhello", 9));
  EXPECT_STREQ(stream.ReadString8().get(), "hello");
  EXPECT_TRUE(capture.Contains("CStream::Read found premature end of file trying to read 2147483647 bytes."));
  EXPECT_TRUE(stream.IsAtEnd());
}

TEST(CStreamRead, WithoutAnUnderlyingStreamEverythingIsAtTheEnd) {
  LogCapture capture;
  CStream stream;
  stream.WriteInt32(1);
  EXPECT_TRUE(stream.IsAtEnd());
  EXPECT_EQ(stream.ReadInt64(), 0);
  EXPECT_TRUE(capture.Contains("CStream::Read found premature end of file trying to read 8 bytes."));
  EXPECT_EQ(stream.GetWritePosition(), 0);
}

TEST(CStreamPosition, PointersMoveTogether) {
  MemoryStream stream;
  stream.WriteCString("abcdef");  // 10 bytes
  EXPECT_EQ(stream.GetWritePosition(), 10);
  EXPECT_EQ(stream.TellWrite(), 10);
  EXPECT_EQ(stream.GetReadPosition(), 0);
  EXPECT_EQ(stream.GetStreamFlags(), 0u);

  stream.Seek(4);
  EXPECT_EQ(stream.GetReadPosition(), 4);
  EXPECT_EQ(stream.GetWritePosition(), 4);
  stream.WriteCString("X");  // overwrites "abcde" with 01 00 00 00 'X'
  stream.Seek(4);
  EXPECT_EQ(stream.ReadInt32(), 1);

  stream.SeekToEnd();
  EXPECT_EQ(stream.GetReadPosition(), 10);
  EXPECT_EQ(stream.GetWritePosition(), 10);
  EXPECT_TRUE(stream.IsAtEnd());
}

TEST(CStreamPosition, DebugInfoPrintsTheBytesWritten) {
  MemoryStream stream;
  stream.Write("0123456789", 10);
  testing::internal::CaptureStdout();
  stream.OutputDebugInfo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Serialized Object Stream - 10 bytes written\n");
}
