// The reference map of a load: objects registered under ID strings, properties queued for them,
// and the one resolution that stores each object into the properties that wait for it.
#include "virizorave/objects/CKVObjectRefMap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

class ObjectRefMapTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvUnitDef = Def("Unit", {});
    m_lvHolderDef = Def("Holder", {{"target", "Object"}, {"targets", "Object", true}, {"n"}});
    m_lvRefMap = CKVObjectRefMap::Create(Pool());
    ASSERT_TRUE(m_lvRefMap);
  }
  KeltorPtr<CKVString> Str(const char* sz) const { return Pool()->GetString(sz); }
  static PropData* Slot(CZTObject* lvObject, int32_t nPropID) { return lvObject->GetPropData(nPropID); }
  bool Wants(const char* szID, CZTObject* lvHolder, int32_t nPropID, int32_t nIndex = -1) {
    return m_lvRefMap->NotifyPropertyWantsObject(Str(szID).get(), Slot(lvHolder, nPropID), nIndex);
  }
  bool Created(const char* szID, CZTObject* lvObject) {
    return m_lvRefMap->NotifyObjectCreated(Str(szID).get(), lvObject);
  }
  std::string MapText() const { return CKeltorValue::SafeToDebugString(m_lvRefMap.get()).c_str(); }

  static constexpr int32_t TARGET = 0;
  static constexpr int32_t TARGETS = 1;
  static constexpr int32_t N = 2;

  CKVObjectDef* m_lvUnitDef = nullptr;
  CKVObjectDef* m_lvHolderDef = nullptr;
  KeltorPtr<CKVObjectRefMap> m_lvRefMap;
};

TEST_F(ObjectRefMapTest, TheMapIsAMapOfItsOwnType) {
  EXPECT_EQ(MapText(), "[ObjectRefMap with 0 values]");
  EXPECT_TRUE(KeltorCast<CKVMap>(m_lvRefMap.get()));
  KeltorPtr<TThing> lvUnit = Make(m_lvUnitDef);
  ASSERT_TRUE(Created("Unit/0", lvUnit.get()));
  EXPECT_TRUE(keltor::HasKeyedItem(m_lvRefMap.get(), Str("Unit/0").get())) << "scripts see the map's entries";

  LogCapture capture;
  EXPECT_FALSE(CKVObjectRefMap::Create(nullptr));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL pPool"});
}

TEST_F(ObjectRefMapTest, WantsBeforeAndAfterRegistrationAreServedInQueueOrder) {
  KeltorPtr<TThing> lvFirst = Make(m_lvHolderDef);
  KeltorPtr<TThing> lvSecond = Make(m_lvHolderDef);
  KeltorPtr<TThing> lvUnit = Make(m_lvUnitDef);
  for (auto [lvHolder, szName] : {std::pair{lvFirst.get(), "first"}, std::pair{lvSecond.get(), "second"}})
    ASSERT_TRUE(Recorder(szName)->StartReceivingMessagesFrom(lvHolder));

  // The second holder asks first, so the order heard is the queue's and not the objects'.
  ASSERT_TRUE(Wants("Unit/2", lvSecond.get(), TARGET));
  ASSERT_TRUE(Created("Unit/2", lvUnit.get()));
  ASSERT_TRUE(Wants("Unit/2", lvFirst.get(), TARGET));
  EXPECT_TRUE(Slot(lvFirst.get(), TARGET)->IsValueNull()) << "nothing is served before the resolution";

  ASSERT_TRUE(m_lvRefMap->ResolveAllReferences());
  EXPECT_EQ(m_journal, (Journal{"second: target null->#2", "first: target null->#2"}));

  // The entries stay: a second resolution stores the same objects again.
  ASSERT_TRUE(Slot(lvFirst.get(), TARGET)->SetValue(lvSecond.get()));
  ASSERT_TRUE(m_lvRefMap->ResolveAllReferences());
  EXPECT_EQ(Slot(lvFirst.get(), TARGET)->GetValue(), lvUnit.get());
  EXPECT_EQ(Slot(lvSecond.get(), TARGET)->GetValue(), lvUnit.get());
}

TEST_F(ObjectRefMapTest, TwoReferencesFromOneVariablePropertyFillBothReservedPlaces) {
  KeltorPtr<TThing> lvHolder = Make(m_lvHolderDef);
  KeltorPtr<TThing> lvUnit = Make(m_lvUnitDef);
  PropData* pTargets = Slot(lvHolder.get(), TARGETS);
  const int32_t nFirst = pTargets->ReserveIndex();
  const int32_t nSecond = pTargets->ReserveIndex();
  ASSERT_EQ(nFirst, 0);
  ASSERT_EQ(nSecond, 1);
  ASSERT_TRUE(Wants("Unit/1", lvHolder.get(), TARGETS, nFirst));
  ASSERT_TRUE(Wants("Unit/1", lvHolder.get(), TARGETS, nSecond));
  ASSERT_TRUE(Created("Unit/1", lvUnit.get()));

  CKVObjectRefMap::ObjectToIDMap mapObjectToID;
  ASSERT_TRUE(m_lvRefMap->ResolveAllReferences(mapObjectToID));
  EXPECT_EQ(pTargets->GetIndexedValue(nFirst).get(), lvUnit.get());
  EXPECT_EQ(pTargets->GetIndexedValue(nSecond).get(), lvUnit.get());
  EXPECT_EQ(pTargets->GetSize(), 2);
  ASSERT_EQ(mapObjectToID.size(), 1u);
  EXPECT_EQ(mapObjectToID.begin()->first.get(), lvUnit.get());
  EXPECT_EQ(mapObjectToID.begin()->second, 1) << "the ID written in the ID string";
}

TEST_F(ObjectRefMapTest, AnIDStringWithoutObjectFailsTheResolution) {
  KeltorPtr<TThing> lvHolder = Make(m_lvHolderDef);
  ASSERT_TRUE(Wants("Unit/99", lvHolder.get(), TARGET));
  LogCapture capture;
  EXPECT_FALSE(m_lvRefMap->ResolveAllReferences());
  std::vector<LogRecord> vecRecords = capture.Records();
  auto it = std::find_if(vecRecords.begin(), vecRecords.end(),
                         [](const LogRecord& r) { return r.strText == "Didn't have object for 'Unit/99'"; });
  ASSERT_NE(it, vecRecords.end()) << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(it->strSource, "Virizorave");
  EXPECT_EQ(it->nLevel, ZT_LOG_INFO);
  EXPECT_TRUE(capture.Contains("lvObject is NULL in " + MapText()));
  EXPECT_TRUE(Slot(lvHolder.get(), TARGET)->IsValueNull());
}

TEST_F(ObjectRefMapTest, ObjectsNothingWantsAddNothingToTheLoadedIDs) {
  KeltorPtr<TThing> lvHolder = Make(m_lvHolderDef);
  KeltorPtr<TThing> lvAlone = Make(m_lvUnitDef);
  KeltorPtr<TThing> lvOddlyNamed = Make(m_lvUnitDef);
  ASSERT_TRUE(Created("Unit/5", lvAlone.get()));
  ASSERT_TRUE(Created("Unit/x", lvOddlyNamed.get()));
  ASSERT_TRUE(Wants("Unit/x", lvHolder.get(), TARGET));

  CKVObjectRefMap::ObjectToIDMap mapObjectToID;
  LogCapture capture;
  ASSERT_TRUE(m_lvRefMap->ResolveAllReferences(mapObjectToID)) << "an unreadable ID only loses its record";
  EXPECT_EQ(Slot(lvHolder.get(), TARGET)->GetValue(), lvOddlyNamed.get());
  EXPECT_TRUE(mapObjectToID.empty());
  EXPECT_TRUE(capture.Contains("Couldn't extract ID from 'Unit/x'"));
  EXPECT_TRUE(capture.Contains("nLoadedID>=0 is false in " + MapText()));
}

TEST_F(ObjectRefMapTest, ASecondObjectUnderOneIDStringIsRefused) {
  KeltorPtr<TThing> lvHolder = Make(m_lvHolderDef);
  KeltorPtr<TThing> lvFirst = Make(m_lvUnitDef);
  KeltorPtr<TThing> lvSecond = Make(m_lvUnitDef);
  ASSERT_TRUE(Wants("Unit/1", lvHolder.get(), TARGET));
  ASSERT_TRUE(Created("Unit/1", lvFirst.get()));
  EXPECT_TRUE(Created("Unit/1", lvFirst.get())) << "the same object again";
  LogCapture capture;
  EXPECT_FALSE(Created("Unit/1", lvSecond.get()));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"lvExistingObject->Equals(lvObject) is false in " + MapText()});
  ASSERT_TRUE(m_lvRefMap->ResolveAllReferences());
  EXPECT_EQ(Slot(lvHolder.get(), TARGET)->GetValue(), lvFirst.get());
}

TEST_F(ObjectRefMapTest, WantsThatDoNotFitTheirPropertyAreRefused) {
  KeltorPtr<TThing> lvHolder = Make(m_lvHolderDef);
  const std::string strHolder = "[PropData for Holder#" + std::to_string(lvHolder->GetObjectID()) + ", property '";
  const struct {
    int32_t nPropID;
    int32_t nIndex;
    std::string strMessage;
  } arrCases[] = {
      {N, -1, "Got non-object property " + strHolder + "n']"},
      {TARGETS, -1, "Handed in no index for variable property " + strHolder + "targets']"},
      {TARGET, 0, "Handed in index for non-variable property " + strHolder + "target']"},
  };
  for (const auto& c : arrCases) {
    LogCapture capture;
    EXPECT_FALSE(Wants("Unit/1", lvHolder.get(), c.nPropID, c.nIndex)) << c.strMessage;
    const std::vector<LogRecord> vecRecords = capture.Records();
    ASSERT_EQ(vecRecords.size(), 1u) << c.strMessage;
    EXPECT_EQ(vecRecords[0].strText, c.strMessage);
    EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
    EXPECT_EQ(vecRecords[0].nLevel, ZT_LOG_ERROR);
  }
  EXPECT_EQ(m_lvRefMap->GetSizeImpl(), 0) << "a refused want leaves no entry";

  LogCapture capture;
  EXPECT_FALSE(m_lvRefMap->NotifyPropertyWantsObject(Str("Unit/1").get(), nullptr, -1));
  EXPECT_FALSE(m_lvRefMap->NotifyObjectCreated(nullptr, lvHolder.get()));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL pPropData to " + MapText(),
                                                       "Handed in NULL lvStrID to " + MapText()}));
}

TEST_F(ObjectRefMapTest, PropertyTuplesFindTheirSlotAgainThroughTheOwner) {
  KeltorPtr<TThing> lvHolder = Make(m_lvHolderDef);
  PropData* pTargets = Slot(lvHolder.get(), TARGETS);
  KeltorPtr<CKVTuple> lvPropTuple = m_lvRefMap->CreatePropTuple(pTargets, 4);
  ASSERT_TRUE(lvPropTuple);
  EXPECT_EQ(m_lvRefMap->GetPropertyForPropTuple(lvPropTuple.get()), pTargets);
  EXPECT_EQ(m_lvRefMap->GetPropIndexForPropTuple(lvPropTuple.get()), 4);

  // A tuple of the wrong shape: no owner, no definition, no index.
  KeltorPtr<CKVTuple> lvBroken = CKVTuple::Create(Pool(), 3);
  LogCapture capture;
  EXPECT_EQ(m_lvRefMap->GetPropertyForPropTuple(lvBroken.get()), nullptr);
  EXPECT_EQ(m_lvRefMap->GetPropIndexForPropTuple(lvBroken.get()), -1);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"lvOwner is NULL in " + MapText(), "Failed to get index from tuple"}));

  KeltorPtr<CKVTuple> lvEntry = m_lvRefMap->CreateEntry();
  ASSERT_TRUE(lvEntry);
  EXPECT_FALSE(m_lvRefMap->GetObjectForEntry(lvEntry.get())) << "the pool's null value is no object";
  ASSERT_TRUE(m_lvRefMap->GetPropQueueForEntry(lvEntry.get()));
  EXPECT_EQ(m_lvRefMap->GetPropQueueForEntry(lvEntry.get())->GetSizeImpl(), 0);
}

}  // namespace
}  // namespace zt::test
