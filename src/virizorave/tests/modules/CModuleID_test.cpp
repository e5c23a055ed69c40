#include "virizorave/modules/CModuleID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/modules/CNameSpace.h"

using zt::test::LogCapture;

namespace {

using Texts = std::vector<std::string>;

// The references a name space holds in load states 0 to 3, then the total.
std::vector<int32_t> Counts(const CNameSpace& rNameSpace) {
  std::vector<int32_t> vec;
  for (int32_t nState = 0; nState < 4; ++nState) vec.push_back(rNameSpace.GetLoadRefCount(nState));
  vec.push_back(rNameSpace.GetTotalRefCount());
  return vec;
}

}  // namespace

TEST(CModuleID, EachBindingCountsInTheLoadStateOfItsMoment) {
  CNameSpace objNameSpace(nullptr, 4, "game");
  LogCapture capture;
  {
    CModuleID first(&objNameSpace);
    EXPECT_EQ(first.GetLoadState(), 0);
    EXPECT_EQ(first.GetModuleIndex(), 4);
    objNameSpace.SetLoadState(2);
    {
      // A copy records the state of the copy, not the original's.
      CModuleID second(first);
      EXPECT_EQ(second.GetLoadState(), 2);
      EXPECT_EQ(first.GetLoadState(), 0);
      EXPECT_TRUE(second == first);
      EXPECT_EQ(Counts(objNameSpace), (std::vector<int32_t>{1, 0, 1, 0, 2}));
    }
    EXPECT_EQ(Counts(objNameSpace), (std::vector<int32_t>{1, 0, 0, 0, 1}));

    CModuleID third;
    third.Set(&objNameSpace, 1);  // a state named by the caller
    EXPECT_EQ(third.GetLoadState(), 1);
    objNameSpace.SetLoadState(3);
    third.Set(&objNameSpace, -1);  // rebinding to the same name space moves the reference
    EXPECT_EQ(third.GetLoadState(), 3);
    EXPECT_EQ(Counts(objNameSpace), (std::vector<int32_t>{1, 0, 0, 1, 2}));
  }
  EXPECT_EQ(Counts(objNameSpace), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(CModuleID, AssignmentRebindsAndSelfAssignmentChangesNothing) {
  CNameSpace objA(nullptr, 1, "a");
  CNameSpace objB(nullptr, 2, "b");
  CModuleID idA(&objA);
  CModuleID idB(&objB);
  objA.SetLoadState(1);

  CModuleID& rSame = idA;
  idA = rSame;
  EXPECT_EQ(idA.GetLoadState(), 0);  // not moved to the name space's later state
  EXPECT_EQ(Counts(objA), (std::vector<int32_t>{1, 0, 0, 0, 1}));

  idB = idA;
  EXPECT_EQ(idB.GetModuleIndex(), 1);
  EXPECT_EQ(idB.GetLoadState(), 1);
  EXPECT_EQ(Counts(objA), (std::vector<int32_t>{1, 1, 0, 0, 2}));
  EXPECT_EQ(Counts(objB), (std::vector<int32_t>{0, 0, 0, 0, 0}));

  idB = CModuleID();
  EXPECT_EQ(idB.GetNameSpace(), nullptr);
  EXPECT_EQ(idB.GetLoadState(), -1);
  EXPECT_EQ(Counts(objA), (std::vector<int32_t>{1, 0, 0, 0, 1}));
  idA.Clear();
  idA.Clear();
  EXPECT_EQ(Counts(objA), (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST(CModuleID, AnEmptyIdAnswersQuietlyExceptForItsPool) {
  const CModuleID empty;
  LogCapture capture;
  EXPECT_EQ(empty.GetModuleIndex(), -1);
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.GetNameCStr(), nullptr);
  EXPECT_TRUE(capture.Texts().empty());

  EXPECT_EQ(empty.GetPool(), nullptr);
  EXPECT_EQ(capture.Texts(), Texts{"m_pNameSpace is NULL"});
  capture.Clear();
  EXPECT_EQ(empty.GetObjectManager(), nullptr);
  EXPECT_EQ(capture.Texts(), (Texts{"m_pNameSpace is NULL", "pPool is NULL"}));
  for (const auto& record : capture.Records()) EXPECT_EQ(record.nLevel, 1);
}

TEST(CModuleID, NamesComeFromTheNameSpace) {
  CNameSpace objNamed(nullptr, 0, "core");
  CNameSpace objUnnamed(nullptr, 1, nullptr);
  LogCapture capture;
  EXPECT_STREQ(CModuleID(&objNamed).GetNameCStr(), "core");
  EXPECT_EQ(CModuleID(&objUnnamed).GetNameCStr(), nullptr);
  // A bound ID of a name space without a pool reports the missing pool one step later.
  EXPECT_EQ(CModuleID(&objNamed).GetObjectManager(), nullptr);
  EXPECT_EQ(capture.Texts(), Texts{"pPool is NULL"});
}
