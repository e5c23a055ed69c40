// String tables: a property list to every type test and every property-list caller, but one that
// never offers change notices.
#include "virizorave/values/CKVStringTable.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/tests/values/RecordValueTestSupport.h"

namespace zt::test {
namespace {

class StringTableTest : public RecordsTest {};

TEST_F(StringTableTest, IsAPropertyListThatNeverDispatches) {
  KeltorPtr<CKVStringTable> lvEmpty = CKVStringTable::Create(m_pPool);
  KeltorPtr<CKVStringTable> lvFilled = CKVStringTable::Create(m_pPool);
  ASSERT_TRUE(lvEmpty && lvFilled);
  ASSERT_TRUE(keltor::AddPropValue(lvFilled.get(), m_pPool->GetString("infantry").get(), Str("Infantry").get()));
  for (CKVStringTable* lvTable : {lvEmpty.get(), lvFilled.get()}) {
    EXPECT_NE(KeltorCast<CKVPropList>(lvTable), nullptr);
    EXPECT_TRUE(lvTable->IsValueOfType(Type<CKVPropList>()));
    EXPECT_FALSE(keltor::MayPropDispatch(lvTable, m_pPool->GetString("infantry").get()));
    EXPECT_EQ(keltor::GetPropDispatcher(lvTable, m_pPool->GetString("infantry").get(), nullptr), nullptr);
  }
  KeltorPtr<CKeltorValue> lvText = keltor::GetPropValue(lvFilled.get(), m_pPool->GetString("infantry").get());
  ASSERT_TRUE(KeltorCast<CKVString>(lvText.get()));
  EXPECT_STREQ(KeltorCast<CKVString>(lvText.get())->CStr(), "Infantry");
  EXPECT_TRUE(keltor::RemovePropValue(lvFilled.get(), m_pPool->GetString("infantry").get()));
  EXPECT_FALSE(keltor::HasPropValue(lvFilled.get(), m_pPool->GetString("infantry").get()));
}

}  // namespace
}  // namespace zt::test
