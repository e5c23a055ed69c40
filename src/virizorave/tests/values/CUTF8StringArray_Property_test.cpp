// Engine strings collected from a list property: the property is walked in index order, holes
// skipped, with the same refusals as a container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/values/CUTF8StringArray.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

class UTF8StringArrayPropertyTest : public ObjectFixture {
 protected:
  static Lines Strings(CUTF8StringArray& arr) {
    auto [nCount, arrStrings] = arr.GetStrings();
    return Lines(arrStrings, arrStrings + nCount);
  }
};

TEST_F(UTF8StringArrayPropertyTest, AListPropertyAddsItsStringsInIndexOrder) {
  KeltorPtr<TThing> lvThing = Make(Def("Named", {{"names", "String", true}, {"title", "String"}}));
  PropData* pNames = lvThing->GetProperty("names");
  for (const char* sz : {"a", "hole", "b\xC3\xA9", "c"}) ASSERT_GE(pNames->AddIndexedValue(Pool()->GetString(sz).get()), 0);
  ASSERT_TRUE(pNames->RemoveIndexedValue(1));
  LogCapture capture;
  CUTF8StringArray arr;
  EXPECT_TRUE(arr.AddValues(pNames));
  EXPECT_EQ(Strings(arr), (Lines{"a", "b\xC3\xA9", "c"}));
  EXPECT_EQ(capture.Texts(), Lines{});

  // Frozen once handed out.
  EXPECT_FALSE(arr.AddValues(pNames));
  EXPECT_EQ(capture.Texts(), (Lines{"m_arrStrings == 0 is false", "Call AddValue(lvStrValue) failed"}));

  capture.Clear();
  CUTF8StringArray other;
  EXPECT_FALSE(other.AddValues(static_cast<PropData*>(nullptr)));
  EXPECT_FALSE(other.AddValues(lvThing->GetProperty("title")));  // single storage
  EXPECT_EQ(capture.Texts(), (Lines{"Handed in NULL pPropData", "itValue.IsValid() is false"}));
}

TEST_F(UTF8StringArrayPropertyTest, ANonStringElementStopsTheWalkAfterTheStringsBeforeIt) {
  KeltorPtr<TThing> lvThing = Make(Def("Mixed", {{"items", std::nullopt, true}}));
  PropData* pItems = lvThing->GetProperty("items");
  ASSERT_GE(pItems->AddIndexedValue(Pool()->GetString("x").get()), 0);
  ASSERT_GE(pItems->AddIndexedValue(Int(3).get()), 0);
  ASSERT_GE(pItems->AddIndexedValue(Pool()->GetString("y").get()), 0);
  LogCapture capture;
  CUTF8StringArray arr;
  EXPECT_FALSE(arr.AddValues(pItems));
  EXPECT_EQ(capture.Texts(), Lines{"lvStrValue is NULL"});
  EXPECT_EQ(Strings(arr), Lines{"x"});
}

}  // namespace
}  // namespace zt::test
