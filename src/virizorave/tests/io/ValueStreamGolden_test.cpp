// The stream form of every streamed value type as one table of exact bytes, checked both ways:
// writing the value gives the bytes, and reading the bytes gives the value back, using every byte
// and writing back to the same bytes. The same rows are the seeds of the value-stream fuzz target;
// after changing the table, write them again with
//
//   ZT_UPDATE_CORPUS=1 ./virizorave_tests --gtest_filter='ValueStreamGolden*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/testing/StreamedTypes.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVEnumValue.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVRandomEngine.h"
#include "virizorave/values/CKVTimeDuration.h"

namespace zt::test {
namespace {

// The seeds of fuzz_value_stream.cpp.
const std::filesystem::path kCorpusDir = std::filesystem::path(ZT_TEST_SOURCE_DIR) / "../fuzz/corpus/value_stream";

// What reading a row's bytes must give.
enum class EReadBack {
  Equal,     // a value equal to the written one
  SameText,  // a value of the same text (format strings are equal only to themselves)
  Null,      // the pool's null value (a random engine keeps nothing across a stream)
};

struct GoldenRow {
  const char* szName;  // the seed file's name too
  const char* szType;  // a name of kStreamedTypes
  const char* szText;  // the value as its type parses it, unless pfMake makes it
  KeltorValuePtr (*pfMake)(CKeltorPool*);
  const char* szHex;  // the stream bytes
  EReadBack eReadBack = EReadBack::Equal;
};

// clang-format off
const GoldenRow kRows[] = {
    {"int_1",            "int",   "1",          nullptr, "01 00 00 00"},
    {"int_minus_2",      "int",   "-2",         nullptr, "fe ff ff ff"},
    {"int_0x12345678",   "int",   "305419896",  nullptr, "78 56 34 12"},
    {"int_5000",         "int",   "5000",       nullptr, "88 13 00 00"},  // above the shared small ints
    {"int64_1",          "int64", "1",          nullptr, "01 00 00 00 00 00 00 00"},
    {"int64_minus_2",    "int64", "-2",         nullptr, "fe ff ff ff ff ff ff ff"},
    {"int64_high_word",  "int64", "-9223372032559808512", nullptr, "00 00 00 00 01 00 00 80"},
    {"int64_max",        "int64", "I64_MAX",    nullptr, "ff ff ff ff ff ff ff 7f"},
    {"float_1",          "float", "1.0",        nullptr, "00 00 80 3f"},
    {"float_minus_2_5",  "float", "-2.5",       nullptr, "00 00 20 c0"},
    {"float_0_1",        "float", "0.10000000149", nullptr, "cd cc cc 3d"},
    {"float_minus_zero", "float", nullptr, [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, -0.0f); },
                                                          "00 00 00 80"},
    {"string_abc",       "String", "abc",       nullptr, "03 00 00 00 61 62 63"},
    {"string_empty",     "String", "",          nullptr, "00 00 00 00"},
    {"bool_true",        "bool",  "true",       nullptr, "01"},
    {"bool_false",       "bool",  "false",      nullptr, "00"},
    {"color_channels",   "Color", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVColor::Create(p, CColor(1.0f, 0.5f, 0.0f, 0.25f)); },
                                                          "00 00 80 3f 00 00 00 3f 00 00 00 00 00 00 80 3e"},
    {"color_red",        "Color", "#FF0000FF",  nullptr, "00 00 80 3f 00 00 00 00 00 00 00 00 00 00 80 3f"},
    {"date_1776",        "Date",  "07/04/1776", nullptr, "2c 19 02 00"},  // days since 1400-01-01
    {"date_leap_day",    "Date",  "02/29/2000", nullptr, "44 58 03 00"},
    {"datetime_epoch",   "DateTime", "1970-01-01 00:00:00", nullptr, "00 00 00 00 00 00 00 00"},  // microseconds since
    {"datetime_before_epoch", "DateTime", "1969-12-31 23:59:59.999999", nullptr, "ff ff ff ff ff ff ff ff"},
    {"datetime_second",  "DateTime", "1970-01-01 00:00:01", nullptr, "40 42 0f 00 00 00 00 00"},
    {"datetime_2013",    "DateTime", "2013-05-07 14:03:09.250000", nullptr, "d0 b1 f3 46 21 dc 04 00"},
    {"vec2",             "Vec2D", "[1, 2]",     nullptr, "00 00 80 3f 00 00 00 40"},
    {"vec3",             "Vec3D", "[1, 2, 3]",  nullptr, "00 00 80 3f 00 00 00 40 00 00 40 40"},
    {"frustum_default",  "Frustum", "[-1, 1, 1, -1, 1, 1000]", nullptr,
                                   "00 00 80 bf 00 00 80 3f 00 00 80 3f 00 00 80 bf 00 00 80 3f 00 00 7a 44"},
    {"dateduration_30",  "DateDuration", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVDateDuration::Create(p, CDateDuration(30)); }, "1e 00 00 00"},
    {"dateduration_minus_1", "DateDuration", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVDateDuration::Create(p, CDateDuration(-1)); }, "ff ff ff ff"},
    {"timeduration_1us", "TimeDuration", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVTimeDuration::Create(p, 1); }, "01 00 00 00 00 00 00 00"},
    {"timeduration_zero", "TimeDuration", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVTimeDuration::Create(p, 0); }, "00 00 00 00 00 00 00 00"},
    {"timeduration_minus_1_5s", "TimeDuration", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVTimeDuration::Create(p, -1500000); }, "a0 1c e9 ff ff ff ff ff"},
    {"timeduration_90min", "TimeDuration", "01:30:00", nullptr, "00 76 dd 41 01 00 00 00"},
    {"random_seeded",    "Random", nullptr, [](CKeltorPool* p) -> KeltorValuePtr {
                                    return CKVRandomEngine::Create(p, 7); }, "", EReadBack::Null},
    {"formatstring",     "FormatString", "Hi @x@", nullptr, "06 00 00 00 48 69 20 40 78 40", EReadBack::SameText},
    {"formatstring_turns", "FormatString", "Turn @turn@ of @maxturns@", nullptr,
                                   "19 00 00 00 54 75 72 6e 20 40 74 75 72 6e 40 20 6f 66 20 40 6d 61 78 74 75 72 6e 73 40",
                                   EReadBack::SameText},
    {"type_float",       "Type",  "float",      nullptr, "ff ff ff ff 19 00 00 00"},  // built-in (-1), type ID
    {"type_string",      "Type",  "String",     nullptr, "ff ff ff ff 01 00 00 00"},
    {"null",             "Null",  nullptr, [](CKeltorPool* p) -> KeltorValuePtr { return p->GetNull(); },
                                                          "", EReadBack::Null},  // the type alone says it all
    // Module, enumeration name, index; without a module the reader finds no enumeration, so
    // only a value without definition comes back as it went.
    {"enum_unbound",     "Enum",  nullptr, [](CKeltorPool* p) -> KeltorValuePtr { return CKVEnumValue::Create(p); },
                                   "ff ff ff ff 00 00 00 00 00 00 00 00", EReadBack::SameText},
};
// clang-format on

void PrintTo(const GoldenRow& row, std::ostream* pOut) { *pOut << row.szName; }

std::vector<uint8_t> FromHex(const char* szHex) {
  std::vector<uint8_t> vec;
  for (const char* p = szHex; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    vec.push_back(static_cast<uint8_t>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16)));
    p += 2;
  }
  return vec;
}

std::string ToHex(const std::vector<uint8_t>& vec) {
  static const char kDigits[] = "0123456789abcdef";
  std::string str;
  for (uint8_t n : vec) {
    if (!str.empty()) str += ' ';
    str += kDigits[n >> 4];
    str += kDigits[n & 15];
  }
  return str;
}

bool IsAsymmetric(CKVType* lvType) { return lvType->GetInterface<CKeltorAsymmetricStreamingInterface>() != nullptr; }

class ValueStreamGoldenTest : public PoolTest, public ::testing::WithParamInterface<GoldenRow> {
 protected:
  void SetUp() override { StartPool<>(); }

  CKVType* TypeOf(const char* szName) { return m_fixture.Type(szName); }
  KeltorValuePtr Make(const GoldenRow& row) {
    if (row.pfMake) return row.pfMake(m_pPool);
    return TypeOf(row.szType)->FromValueString(CParseContext(m_pPool), m_pPool->GetString(row.szText).get());
  }
  std::vector<uint8_t> Write(CKeltorValue* lvValue) {
    CKeltorStream_Write stream(m_pPool);
    const bool bWritten = IsAsymmetric(lvValue->GetType()) ? keltor::WriteToStream(lvValue, stream) : keltor::ApplyStream(lvValue, stream);
    EXPECT_TRUE(bWritten);
    return stream.GetBytes();
  }
  // Reads one value of the type the way a stream's reader does: asymmetric types make the value,
  // the others fill an empty one.
  KeltorValuePtr Read(CKVType* lvType, CKeltorStream_Read& rStream) {
    if (IsAsymmetric(lvType)) return lvType->ReadFromStream(&rStream);
    KeltorValuePtr lvValue = lvType->CreateEmptyValue();
    return lvValue && keltor::ApplyStream(lvValue.get(), rStream) ? lvValue : nullptr;
  }
  std::string TextOf(CKeltorValue* lvValue) {
    KeltorPtr<CKVString> lvText = keltor::ToValueString(lvValue, CParseContext(m_pPool));
    return lvText ? lvText->GetChars() : "<none>";
  }
};

TEST_P(ValueStreamGoldenTest, WritesTheBytesAndReadsThemBack) {
  const GoldenRow& row = GetParam();
  CKVType* lvType = TypeOf(row.szType);
  ASSERT_NE(lvType, nullptr);
  KeltorValuePtr lvValue = Make(row);
  ASSERT_NE(lvValue, nullptr);
  ASSERT_EQ(lvValue->GetType(), lvType);

  const std::vector<uint8_t> vecBytes = FromHex(row.szHex);
  EXPECT_EQ(ToHex(Write(lvValue.get())), ToHex(vecBytes));

  CKeltorStream_Read stream(m_pPool, vecBytes);
  KeltorValuePtr lvRead = Read(lvType, stream);
  ASSERT_NE(lvRead, nullptr);
  EXPECT_EQ(stream.GetPosition(), vecBytes.size()) << "a value reads exactly its own bytes";
  switch (row.eReadBack) {
    case EReadBack::Equal:
      EXPECT_EQ(lvRead->GetType(), lvType);
      EXPECT_TRUE(lvRead->Equals(lvValue.get())) << CKeltorValue::SafeToDebugString(lvRead.get());
      break;
    case EReadBack::SameText:
      EXPECT_EQ(lvRead->GetType(), lvType);
      EXPECT_EQ(TextOf(lvRead.get()), TextOf(lvValue.get()));
      break;
    case EReadBack::Null:
      EXPECT_EQ(lvRead.get(), m_pPool->GetNull());
      return;
  }
  EXPECT_EQ(ToHex(Write(lvRead.get())), ToHex(vecBytes)) << "what was read writes back bit for bit";
}

TEST_P(ValueStreamGoldenTest, EveryShorterPrefixIsRefused) {
  const GoldenRow& row = GetParam();
  const std::vector<uint8_t> vecBytes = FromHex(row.szHex);
  CKVType* lvType = TypeOf(row.szType);
  for (std::size_t n = 0; n < vecBytes.size(); ++n) {
    SCOPED_TRACE(n);
    CKeltorStream_Read stream(m_pPool, std::vector<uint8_t>(vecBytes.begin(), vecBytes.begin() + n));
    LogCapture capture;
    EXPECT_EQ(Read(lvType, stream), nullptr);
    EXPECT_FALSE(capture.Records().empty()) << "a refused read says so";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ValueStreamGoldenTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<GoldenRow>& info) { return std::string(info.param.szName); });

// The table must hold every streamed type, and the list the fuzz target picks from must be exactly
// the types that stream: a type that starts streaming without a row would go unpinned and unfuzzed.
using ValueStreamGoldenTableTest = PoolTest;

TEST_F(ValueStreamGoldenTableTest, CoversExactlyTheTypesThatStream) {
  std::set<std::string> setStreaming;
  const auto& types = m_pPool->GetBuiltinTypes();
  for (int32_t i = 0; i < types.GetSize(); ++i) {
    if (!types.IsValidIndex(i)) continue;
    CKVType* lvType = types.GetAt(i).get();
    if (lvType->GetInterface<CKeltorStreamingInterface>() || IsAsymmetric(lvType))
      setStreaming.insert(lvType->GetName()->GetChars());
  }
  EXPECT_EQ(setStreaming, std::set<std::string>(std::begin(kStreamedTypes), std::end(kStreamedTypes)));

  std::set<std::string> setRowTypes;
  for (const GoldenRow& row : kRows) setRowTypes.insert(row.szType);
  EXPECT_EQ(setRowTypes, setStreaming);
}

// The committed seeds are the table's rows: the fuzz target's first byte picks the type.
std::vector<uint8_t> SeedOf(const GoldenRow& row) {
  std::vector<uint8_t> vec;
  for (std::size_t i = 0; i < std::size(kStreamedTypes); ++i)
    if (std::string(kStreamedTypes[i]) == row.szType) vec.push_back(static_cast<uint8_t>(i));
  const std::vector<uint8_t> vecBytes = FromHex(row.szHex);
  vec.insert(vec.end(), vecBytes.begin(), vecBytes.end());
  return vec;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ValueStreamGoldenCorpusTest, TheFuzzSeedsAreTheTableRows) {
  const char* szUpdate = std::getenv("ZT_UPDATE_CORPUS");
  const bool bUpdate = szUpdate && std::string(szUpdate) == "1";
  if (bUpdate) {
    std::filesystem::remove_all(kCorpusDir);
    std::filesystem::create_directories(kCorpusDir);
    for (const GoldenRow& row : kRows) {
      const std::vector<uint8_t> vecSeed = SeedOf(row);
      std::ofstream(kCorpusDir / row.szName, std::ios::binary)
          .write(reinterpret_cast<const char*>(vecSeed.data()), static_cast<std::streamsize>(vecSeed.size()));
    }
  }
  ASSERT_TRUE(std::filesystem::is_directory(kCorpusDir)) << kCorpusDir;
  std::set<std::string> setFiles;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpusDir)) setFiles.insert(entry.path().filename());
  std::set<std::string> setRows;
  for (const GoldenRow& row : kRows) {
    setRows.insert(row.szName);
    EXPECT_EQ(ToHex(ReadFile(kCorpusDir / row.szName)), ToHex(SeedOf(row))) << row.szName;
  }
  EXPECT_EQ(setFiles, setRows) << "run with ZT_UPDATE_CORPUS=1 to write the seeds again";
}

}  // namespace
}  // namespace zt::test
