#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "virizorave/context/CKeltorVersion.h"

namespace zt::test {
namespace {

TEST(KeltorVersionTest, AtomsOfATextAreNumbersOrTexts) {
  struct Case {
    const char* szVersion;
    std::vector<std::pair<int32_t, const char*>> vecAtoms;
  };
  const Case arrCases[] = {
      {"2.15", {{2, "2"}, {15, "15"}}},
      {"3.0.beta", {{3, "3"}, {0, "0"}, {-1, "beta"}}},
      {"1.-2", {{1, "1"}, {-1, "-2"}}},
      {"1.INT_MAX", {{1, "1"}, {2147483647, "INT_MAX"}}},
      {"1..2", {{1, "1"}, {-1, ""}, {2, "2"}}},
      {"", {}},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szVersion);
    const CKeltorVersion version(c.szVersion);
    ASSERT_EQ(version.GetNumAtoms(), static_cast<int32_t>(c.vecAtoms.size()));
    for (int32_t i = 0; i < version.GetNumAtoms(); ++i) {
      EXPECT_EQ(version.GetAtom(i).nNumericValue, c.vecAtoms[static_cast<std::size_t>(i)].first);
      EXPECT_EQ(version.GetAtom(i).strAtom, c.vecAtoms[static_cast<std::size_t>(i)].second);
    }
  }
}

TEST(KeltorVersionTest, OrderComparesNumbersAsNumbersAndPutsTextsFirst) {
  const std::pair<const char*, const char*> arrLess[] = {
      {"1.2", "1.10"}, {"1.2", "1.2.0"}, {"1.beta", "1.0"}, {"1.alpha", "1.beta"},
      {"1.x", "1.y"},  {"1.y", "1.0"},   {"3", "3.0"},      {"", "0"},
  };
  for (const auto& [szA, szB] : arrLess) {
    SCOPED_TRACE(std::string(szA) + " < " + szB);
    const CKeltorVersion a(szA), b(szB);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b > a && a <= b && b >= a && a != b);
  }
  EXPECT_TRUE(CKeltorVersion() < CKeltorVersion("0"));
  EXPECT_EQ(CKeltorVersion().GetNumAtoms(), 4);
  EXPECT_EQ(CKeltorVersion().GetAtom(0).strAtom, "TRELMAR_VERSION_MAJOR");
}

TEST(KeltorVersionTest, EqualityNeedsTheSameAtomTexts) {
  EXPECT_TRUE(CKeltorVersion("1.2") == CKeltorVersion("1.2"));
  EXPECT_TRUE(CKeltorVersion("") == CKeltorVersion(""));
  EXPECT_FALSE(CKeltorVersion("3.0") == CKeltorVersion("3"));
  // Neither is smaller, yet they are not equal: their atom texts differ.
  const CKeltorVersion a("1.02"), b("1.2");
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a == b);
}

TEST(KeltorVersionTest, AnOutOfRangeNumberStaysATextAtom) {
  LogCapture capture;
  const CKeltorVersion version("1.99999999999");
  EXPECT_EQ(version.GetAtom(1).nNumericValue, -1);
  EXPECT_TRUE(capture.Contains("Call CInt::FromString(rStrAtom, nNumericValue) failed"));
}

TEST(KeltorVersionTest, TheEngineIsVersionThreeZeroAndHandsOutCopies) {
  CKeltorVersion current = CKeltorVersion::GetCurrent();
  EXPECT_EQ(current.GetString(), "3.0");
  ASSERT_EQ(current.GetNumAtoms(), 2);
  EXPECT_EQ(current.GetAtom(0).nNumericValue, 3);
  EXPECT_EQ(current.GetAtom(1).nNumericValue, 0);
  current = CKeltorVersion("9.9");  // a caller's copy: the engine's version does not change
  EXPECT_EQ(CKeltorVersion::GetCurrent().GetString(), "3.0");
  EXPECT_TRUE(CKeltorVersion::GetCurrent() == CKeltorVersion("3.0"));
}

TEST(KeltorVersionTest, ModulesUpToTheEnginesVersionAreCompatible) {
  const std::pair<const char*, bool> arrCases[] = {
      {"3.0", true},  {"2.5", true},   {"3", true},         {"0", true},  {"", true}, {"1.beta", true},
      {"3.00", true},  // neither newer nor older than 3.0
      {"3.1", false}, {"3.0.1", false}, {"3.0.beta", false}, {"4", false}, {"10.0", false},
  };
  for (const auto& [szVersion, bCompatible] : arrCases) {
    SCOPED_TRACE(szVersion);
    EXPECT_EQ(CKeltorVersion::IsCompatible(CKeltorVersion(szVersion)), bCompatible);
  }
  // A description without a version keeps the placeholders, text atoms below every number.
  EXPECT_TRUE(CKeltorVersion::IsCompatible(CKeltorVersion()));
}

}  // namespace
}  // namespace zt::test
