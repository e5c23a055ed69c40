// The two property-list families run the same algorithms; one typed suite states what they share
// (messages of set, add and remove, forwarding from the prototype, walks), and the tests after it
// what sets each apart.
#include <set>
#include <string>
#include <vector>

#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/tests/containers/ContainerTestSupport.h"

namespace zt::test {
namespace {

// A watcher: each message it hears becomes one line; a message whose owner is not the list it
// watches is marked, since forwarded messages must come from the list, not the prototype.
class TPropWatcher : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TPropWatcher> s_typeData("testPropWatcher", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TPropWatcher>>();
    return lvType;
  }

  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
    std::string strLine;
    CKeltorValue* lvOwner = nullptr;
    if (auto* p = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg)) {
      lvOwner = p->GetSender();
      strLine = std::string("changed ") + p->GetPropName()->GetChars() + " " + Text(p->GetOldValue()) + "->" +
                Text(p->GetNewValue());
    } else if (auto* p = KeltorMessageCast<CKMsg_PropertyAdded>(pMsg)) {
      lvOwner = p->GetPropList();
      strLine = std::string("added ") + p->GetPropName()->GetChars() + " " + Text(p->GetNewValue());
    } else if (auto* p = KeltorMessageCast<CKMsg_PropertyRemoved>(pMsg)) {
      lvOwner = p->GetPropList();
      strLine = std::string("removed ") + p->GetPropName()->GetChars() + " " + Text(p->GetOldValue());
    } else {
      strLine = "other";
    }
    if (lvOwner && lvOwner != pDispatcher->GetOwner()) strLine += " (foreign owner)";
    m_vecLines.push_back(strLine);
    return true;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  Lines m_vecLines;
  CDispatchTargetLinkedList m_objDispatchList;
};

// A foreign message kind, for the forwarding of "anything else".
class CTestOtherMessage : public CKeltorMessage {
 public:
  KELTOR_MESSAGE_KIND()
};
KELTOR_DEFINE_MESSAGE_KIND(CTestOtherMessage, "testOtherMessage")

template <typename TList>
struct Kind;
template <>
struct Kind<CKVPropList> {
  static constexpr const char* kWalkPrefix = "PropList ";
};
template <>
struct Kind<CKVPropListForDef> {
  static constexpr const char* kWalkPrefix = "PropListForDef ";
};

class PropListTestBase : public ContainerTest {
 protected:
  void SetUp() override { StartPool<TInt, TFloat, TStr, TPlain, TRecorderValue, TPropWatcher>(); }

  CKVString* Name(const char* sz) {
    m_vecNames.push_back(m_pPool->GetPropName(sz));
    return m_vecNames.back().get();
  }
  KeltorValuePtr N(int32_t n) { return CKVInt::Create(m_pPool, n); }
  // A watcher linked to the list's own dispatcher; asking for the list's targets as the dispatcher
  // machinery does subscribes the list to its prototype.
  template <typename TList>
  TPropWatcher* Watch(TList* lvList) {
    KeltorPtr<TPropWatcher> lvWatcher = m_pPool->CreateValue<TPropWatcher>();
    EXPECT_NE(lvWatcher->StartReceivingMessagesFrom(lvList->GetDispatcher()), nullptr);
    lvList->GetMsgTargetList();
    m_vecWatchers.push_back(lvWatcher);
    return lvWatcher.get();
  }
  // A watcher linked to the dispatcher a query would get for the name.
  TPropWatcher* WatchName(CKeltorValue* lvList, const char* szName) {
    CDispatcher* pDispatcher = keltor::GetPropDispatcher(lvList, Name(szName), nullptr);
    EXPECT_NE(pDispatcher, nullptr);
    if (!pDispatcher) return nullptr;
    KeltorPtr<TPropWatcher> lvWatcher = m_pPool->CreateValue<TPropWatcher>();
    EXPECT_NE(lvWatcher->StartReceivingMessagesFrom(pDispatcher), nullptr);
    m_vecWatchers.push_back(lvWatcher);
    return lvWatcher.get();
  }
  static Lines Take(TPropWatcher* pWatcher) {
    Lines vec;
    vec.swap(pWatcher->m_vecLines);
    return vec;
  }
  std::string ValueOf(CKeltorValue* lvList, const char* szName) {
    return Text(keltor::GetPropValue(lvList, Name(szName)).get());
  }
  static Lines Walk(const KeltorValuePtr& lvIter, int32_t nMax = 100) {
    Lines vec;
    for (int32_t i = 0; i < nMax; ++i) {
      KeltorValuePtr lv = keltor::GetNext(lvIter.get());
      if (!lv) return vec.push_back("null"), vec;
      if (lv->IsEndOfIter()) return vec;
      if (auto* lvName = KeltorCast<CKVString>(lv.get())) {
        vec.push_back(lvName->GetChars());
      } else if (auto* lvTuple = KeltorCast<CKVTuple>(lv.get())) {
        KeltorValuePtr lvName = lvTuple->GetIndexedValueImpl(0);
        vec.push_back(std::string(KeltorCast<CKVString>(lvName.get())->GetChars()) + "=" +
                      Text(lvTuple->GetIndexedValueImpl(1).get()));
      } else {
        vec.push_back(Text(lv.get()));
      }
    }
    return vec;
  }
  static std::multiset<std::string> Sorted(const Lines& vec) { return {vec.begin(), vec.end()}; }

  void TearDown() override {
    m_vecWatchers.clear();
    m_vecNames.clear();
    ContainerTest::TearDown();
  }

  std::vector<KeltorPtr<TPropWatcher>> m_vecWatchers;
  std::vector<KeltorPtr<CKVString>> m_vecNames;
};

// ---- What both families share

template <typename TList>
class PropListSharedTest : public PropListTestBase {
 protected:
  void SetUp() override {
    PropListTestBase::SetUp();
    m_lvProto = TList::Create(m_pPool, nullptr);
    m_lvList = TList::Create(m_pPool, m_lvProto.get());
    ASSERT_TRUE(m_lvProto && m_lvList);
  }
  void TearDown() override {
    m_lvList = nullptr;
    m_lvProto = nullptr;
    PropListTestBase::TearDown();
  }
  bool Set(TList* lv, const char* szName, int32_t n) { return lv->SetPropValueImpl(Name(szName), N(n).get()); }
  bool Add(TList* lv, const char* szName, int32_t n) { return lv->AddPropValueImpl(Name(szName), N(n).get()); }
  bool Remove(TList* lv, const char* szName) { return lv->RemovePropValueImpl(Name(szName)); }

  KeltorPtr<TList> m_lvProto, m_lvList;
};

using ListKinds = ::testing::Types<CKVPropList, CKVPropListForDef>;
TYPED_TEST_SUITE(PropListSharedTest, ListKinds);

TYPED_TEST(PropListSharedTest, SetSendsOnlyRealChangesAndShadowsTheProtoype) {
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "p", 1));
  TPropWatcher* pWatcher = this->Watch(this->m_lvList.get());
  ASSERT_NE(pWatcher, nullptr);

  ASSERT_TRUE(this->Set(this->m_lvList.get(), "x", 5));
  EXPECT_EQ(this->Take(pWatcher), Lines({"added x 5"}));
  // A distinct but equal value: stored value kept, nothing sent.
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "x", 5));
  EXPECT_EQ(this->Take(pWatcher), Lines());
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "x", 6));
  EXPECT_EQ(this->Take(pWatcher), Lines({"changed x 5->6"}));

  // Shadowing an inherited name is a change from the inherited value, even to an equal one.
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "p", 1));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "p", 2));
  EXPECT_EQ(this->Take(pWatcher), Lines({"changed p 1->1", "changed p 1->2"}));
  EXPECT_EQ(this->ValueOf(this->m_lvList.get(), "p"), "2");
  EXPECT_EQ(this->ValueOf(this->m_lvProto.get(), "p"), "1");
}

TYPED_TEST(PropListSharedTest, AddRefusesAnOwnNameAndAnnouncesAShadowAsAChange) {
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "p", 1));
  TPropWatcher* pWatcher = this->Watch(this->m_lvList.get());
  ASSERT_NE(pWatcher, nullptr);

  ASSERT_TRUE(this->Add(this->m_lvList.get(), "x", 7));
  {
    LogCapture capture;
    EXPECT_FALSE(this->Add(this->m_lvList.get(), "x", 8));
    EXPECT_TRUE(capture.Contains("Property x in " + std::string(this->m_lvList->ToSafeDebugCStr()) +
                                 " already had value " + this->N(7)->ToSafeDebugCStr()));
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
    EXPECT_EQ(capture.Records()[0].strFunction,
              std::string(this->m_lvList->GetTypeNameCStr(this->m_lvList.get())) == "PropList"
                  ? "CKVPropList::AddPropValueImpl"
                  : "CKVPropListForDef::AddPropValueImpl");
  }
  EXPECT_EQ(this->ValueOf(this->m_lvList.get(), "x"), "7");
  ASSERT_TRUE(this->Add(this->m_lvList.get(), "p", 3));
  EXPECT_EQ(this->Take(pWatcher), Lines({"added x 7", "changed p 1->3"}));
}

TYPED_TEST(PropListSharedTest, RemovingAShadowShowsTheInheritedValueAgain) {
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "p", 1));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "p", 2));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "x", 3));
  TPropWatcher* pWatcher = this->Watch(this->m_lvList.get());
  ASSERT_NE(pWatcher, nullptr);

  ASSERT_TRUE(this->Remove(this->m_lvList.get(), "p"));
  ASSERT_TRUE(this->Remove(this->m_lvList.get(), "x"));
  EXPECT_EQ(this->Take(pWatcher), Lines({"changed p 2->1", "removed x 3"}));
  EXPECT_EQ(this->ValueOf(this->m_lvList.get(), "p"), "1");
  EXPECT_FALSE(this->m_lvList->HasPropValueImpl(this->Name("x")));
}

TYPED_TEST(PropListSharedTest, PrototypeChangesReachWatchersOfTheListForNamesItDoesNotHide) {
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "hidden", 9));
  // Three links: proto <- list <- inner; the inner scope's watcher hears a change two links away.
  KeltorPtr<TypeParam> lvInner = TypeParam::Create(this->m_pPool, this->m_lvList.get());
  TPropWatcher* pWatcher = this->Watch(this->m_lvList.get());
  TPropWatcher* pInnerWatcher = this->Watch(lvInner.get());
  ASSERT_TRUE(pWatcher && pInnerWatcher);

  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "a", 1));
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "a", 2));
  ASSERT_TRUE(this->Remove(this->m_lvProto.get(), "a"));
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "hidden", 4));
  const Lines vecExpected = {"added a 1", "changed a 1->2", "removed a 2"};
  EXPECT_EQ(this->Take(pWatcher), vecExpected);
  EXPECT_EQ(this->Take(pInnerWatcher), vecExpected);

  // Other kinds of message are ignored, successfully; a sender that is not the prototype is refused.
  CTestOtherMessage msgOther;
  EXPECT_TRUE(this->m_lvList->HandleMessageImpl(this->m_lvProto.get(), &msgOther));
  LogCapture capture;
  CKMsg_PropertyAdded msgAdded(lvInner.get(), this->Name("a"), this->N(1).get());
  EXPECT_FALSE(this->m_lvList->HandleMessageImpl(lvInner.get(), &msgAdded));
  EXPECT_TRUE(LogHas(capture, "pDispatcher == m_lvPrototype->GetDispatcher() is false in"));
  EXPECT_EQ(this->Take(pWatcher), Lines());
}

TYPED_TEST(PropListSharedTest, AChangeWithoutTargetsStillSubscribesToThePrototype) {
  TypeParam* lvList = this->m_lvList.get();
  ASSERT_TRUE(lvList->GetMsgDispatchListImpl()->IsEmpty());
  ASSERT_TRUE(this->Set(lvList, "x", 1));
  EXPECT_FALSE(lvList->GetMsgDispatchListImpl()->IsEmpty());
  EXPECT_TRUE(this->m_lvProto->HasMsgTargets());
}

TYPED_TEST(PropListSharedTest, ContainerSurfaceSeesOwnNamesOnly) {
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "p", 1));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "x", 1));
  CKeltorValue* lvList = this->m_lvList.get();
  CKVType* lvStringType = this->m_pPool->template GetRegisteredType<CKVString>();

  EXPECT_EQ(keltor::GetSize(lvList), 1);
  EXPECT_TRUE(keltor::Contains(lvList, this->Name("x")));
  EXPECT_FALSE(keltor::Contains(lvList, this->Name("p")));
  EXPECT_EQ(keltor::GetCount(lvList, this->Name("x")), 1);
  EXPECT_EQ(keltor::GetCount(lvList, this->N(1).get()), 0);
  EXPECT_FALSE(keltor::Contains(lvList, this->N(1).get()));
  EXPECT_TRUE(keltor::ContainsValueOfType(lvList, lvStringType));
  EXPECT_TRUE(keltor::IterPropValues(lvList)->IsNotImplemented());
  EXPECT_EQ(this->ValueOf(lvList, "p"), "1");
  EXPECT_EQ(Text(lvList->GetInstancePropValue(this->Name("p")).get()), "1");

  TPropWatcher* pWatcher = this->Watch(this->m_lvList.get());
  ASSERT_NE(pWatcher, nullptr);
  EXPECT_TRUE(keltor::Clear(lvList));
  EXPECT_EQ(keltor::GetSize(lvList), 0);
  EXPECT_FALSE(keltor::ContainsValueOfType(lvList, lvStringType));
  EXPECT_EQ(this->Take(pWatcher), Lines()) << "Clear is silent";
}

TYPED_TEST(PropListSharedTest, WalksSeeOwnEntriesAndStopForGoodAfterAnAddOrRemove) {
  EXPECT_EQ(this->Walk(keltor::IterPropNames(this->m_lvList.get())), Lines()) << "empty: ends at once";
  ASSERT_TRUE(this->Set(this->m_lvProto.get(), "p", 1));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "a", 1));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "b", 2));
  EXPECT_EQ(this->Sorted(this->Walk(keltor::GetIterator(this->m_lvList.get()))), this->Sorted(Lines({"a", "b"})));
  EXPECT_EQ(this->Sorted(this->Walk(keltor::IterPropItems(this->m_lvList.get()))), this->Sorted(Lines({"a=1", "b=2"})));

  // A new value for a held name keeps the walk going.
  KeltorValuePtr lvIter = keltor::IterPropNames(this->m_lvList.get());
  ASSERT_TRUE(keltor::GetNext(lvIter.get()));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "a", 10));
  ASSERT_TRUE(this->Set(this->m_lvList.get(), "b", 20));
  KeltorValuePtr lvSecond = keltor::GetNext(lvIter.get());
  ASSERT_TRUE(lvSecond && !lvSecond->IsEndOfIter());

  struct Case {
    const char* szWhat;
    std::function<void()> fnChange;
  };
  const std::vector<Case> vecCases = {
      {"add", [&] { this->Set(this->m_lvList.get(), "c", 3); }},
      {"remove", [&] { this->Remove(this->m_lvList.get(), "b"); }},
      // The size is back where it was, yet the walk's position may name the freed entry.
      {"remove then add",
       [&] {
         this->Remove(this->m_lvList.get(), "b");
         this->Set(this->m_lvList.get(), "d", 4);
       }},
  };
  for (const Case& rCase : vecCases) {
    SCOPED_TRACE(rCase.szWhat);
    this->m_lvList->ClearImpl();
    ASSERT_TRUE(this->Set(this->m_lvList.get(), "a", 1));
    ASSERT_TRUE(this->Set(this->m_lvList.get(), "b", 2));
    KeltorValuePtr lvWalk = keltor::IterPropNames(this->m_lvList.get());
    ASSERT_TRUE(keltor::GetNext(lvWalk.get()));
    rCase.fnChange();
    LogCapture capture;
    EXPECT_EQ(keltor::GetNext(lvWalk.get()), nullptr);
    EXPECT_EQ(keltor::GetNext(lvWalk.get()), nullptr) << "stays stopped";
    const std::string strLine = std::string(Kind<TypeParam>::kWalkPrefix) + this->m_lvList->ToSafeDebugCStr() +
                                " changed size during iteration of " + lvWalk->ToSafeDebugCStr();
    EXPECT_EQ(capture.Count(strLine), 2u) << strLine;
  }
}

TYPED_TEST(PropListSharedTest, ItemsWalkReusesItsTupleOnlyWhenTheCallerDroppedIt) {
  for (const char* sz : {"a", "b", "c"}) ASSERT_TRUE(this->Set(this->m_lvList.get(), sz, 1));
  std::set<CKeltorValue*> setDropped;
  KeltorValuePtr lvIter = keltor::IterPropItems(this->m_lvList.get());
  for (KeltorValuePtr lv = keltor::GetNext(lvIter.get()); lv && !lv->IsEndOfIter();
       lv = keltor::GetNext(lvIter.get())) {
    setDropped.insert(lv.get());
    lv = nullptr;
  }
  EXPECT_EQ(setDropped.size(), 1u);

  std::vector<KeltorValuePtr> vecKept;
  lvIter = keltor::IterPropItems(this->m_lvList.get());
  for (KeltorValuePtr lv = keltor::GetNext(lvIter.get()); lv && !lv->IsEndOfIter(); lv = keltor::GetNext(lvIter.get()))
    vecKept.push_back(lv);
  ASSERT_EQ(vecKept.size(), 3u);
  std::set<std::string> setNames;
  for (const KeltorValuePtr& lv : vecKept)
    setNames.insert(KeltorCast<CKVString>(KeltorCast<CKVTuple>(lv.get())->GetIndexedValueImpl(0).get())->GetChars());
  EXPECT_EQ(setNames, std::set<std::string>({"a", "b", "c"})) << "a kept tuple is never refilled";
}

TYPED_TEST(PropListSharedTest, NullArgumentsAreRefusedAndChangeNothing) {
  LogCapture capture;
  TypeParam* lv = this->m_lvList.get();
  CKVString* lvName = this->Name("x");
  EXPECT_FALSE(lv->SetPropValueImpl(nullptr, this->N(1).get()));
  EXPECT_FALSE(lv->SetPropValueImpl(lvName, nullptr));
  EXPECT_FALSE(lv->AddPropValueImpl(nullptr, this->N(1).get()));
  EXPECT_FALSE(lv->AddPropValueImpl(lvName, nullptr));
  EXPECT_FALSE(lv->RemovePropValueImpl(nullptr));
  EXPECT_FALSE(lv->HasPropValueImpl(nullptr));
  EXPECT_EQ(lv->GetPropValueImpl(nullptr), nullptr);
  EXPECT_EQ(lv->GetSizeImpl(), 0);
  EXPECT_EQ(capture.Records().size(), 7u);
  EXPECT_EQ(TypeParam::Create(nullptr, nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjPool"));
}

// ---- What sets them apart

class PropListDifferencesTest : public PropListTestBase {};

TEST_F(PropListDifferencesTest, TheDefSpaceNeverAnnouncesItsOwnBindings) {
  KeltorPtr<CKVPropList> lvOuter = CKVPropList::Create(m_pPool, nullptr);
  KeltorPtr<CKVPropListForDef> lvDefs = CKVPropListForDef::Create(m_pPool, lvOuter.get());
  CKVString* lvDef = m_pPool->GetPropNameDef();
  ASSERT_TRUE(lvOuter->SetPropValueImpl(lvDef, N(1).get()));
  ASSERT_TRUE(lvOuter->SetPropValueImpl(Name("outer"), N(2).get()));
  ASSERT_TRUE(lvDefs->AddPropValueImpl(lvDef, m_pPool->GetNull()));

  EXPECT_FALSE(keltor::MayPropDispatch(lvDefs.get(), lvDef)) << "even though the prototype holds it";
  EXPECT_EQ(keltor::GetPropDispatcher(lvDefs.get(), lvDef, nullptr), nullptr);
  EXPECT_TRUE(keltor::MayPropDispatch(lvDefs.get(), Name("outer")));
  EXPECT_EQ(keltor::GetPropDispatcher(lvDefs.get(), Name("outer"), nullptr), lvDefs->GetDispatcher());

  TPropWatcher* pWatcher = WatchName(lvDefs.get(), "outer");
  ASSERT_NE(pWatcher, nullptr);
  ASSERT_TRUE(lvOuter->SetPropValueImpl(Name("outer"), N(3).get()));
  EXPECT_EQ(Take(pWatcher), Lines({"changed outer 2->3"}));

  // A plain list, by contrast, offers itself for every name.
  EXPECT_TRUE(keltor::MayPropDispatch(lvOuter.get(), lvDef));
  EXPECT_EQ(keltor::GetPropDispatcher(lvOuter.get(), lvDef, nullptr), lvOuter->GetDispatcher());

  LogCapture capture;
  EXPECT_FALSE(lvDefs->AddPropValueImpl(lvDef, N(5).get()));
  EXPECT_TRUE(capture.Contains("Property def in [PropListForDef with 1 values] already had value " +
                               std::string(m_pPool->GetNull()->ToSafeDebugCStr())));
}

TEST_F(PropListDifferencesTest, OnlyTheDefSpaceRefusesRemovingANameItLacks) {
  KeltorPtr<CKVPropList> lvOuter = CKVPropList::Create(m_pPool, nullptr);
  ASSERT_TRUE(lvOuter->SetPropValueImpl(Name("p"), N(1).get()));
  KeltorPtr<CKVPropList> lvPlain = CKVPropList::Create(m_pPool, lvOuter.get());
  KeltorPtr<CKVPropListForDef> lvDefs = CKVPropListForDef::Create(m_pPool, lvOuter.get());
  TPropWatcher* pPlainWatcher = Watch(lvPlain.get());
  ASSERT_NE(pPlainWatcher, nullptr);

  LogCapture capture;
  EXPECT_TRUE(lvPlain->RemovePropValueImpl(Name("p")));
  EXPECT_TRUE(capture.Records().empty());
  EXPECT_EQ(Take(pPlainWatcher), Lines());

  EXPECT_FALSE(lvDefs->RemovePropValueImpl(Name("p")));
  ASSERT_EQ(capture.Records().size(), 1u);
  const LogRecord rRecord = capture.Records()[0];
  EXPECT_EQ(rRecord.strText,
            std::string("Property ") + Name("p")->ToSafeDebugCStr() + " wasn't in [PropListForDef with 0 values]");
  EXPECT_EQ(rRecord.strSource, "Virizorave");
  EXPECT_EQ(rRecord.strFunction, "CKVPropListForDef::RemovePropValueImpl");
  EXPECT_EQ(Text(keltor::GetPropValue(lvOuter.get(), Name("p")).get()), "1");
}

TEST_F(PropListDifferencesTest, NullArgumentTextsDifferAsEachFamilyWritesThem) {
  KeltorPtr<CKVPropList> lvPlain = CKVPropList::Create(m_pPool, nullptr);
  KeltorPtr<CKVPropListForDef> lvDefs = CKVPropListForDef::Create(m_pPool, nullptr);
  LogCapture capture;
  EXPECT_FALSE(lvPlain->AddPropValueImpl(nullptr, N(1).get()));
  EXPECT_FALSE(lvDefs->AddPropValueImpl(nullptr, N(1).get()));
  EXPECT_EQ(CKVIterPropListPropNames::Create(m_pPool, nullptr), nullptr);
  EXPECT_EQ(CKVIterPropListForDefPropItems::Create(m_pPool, nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), Lines({"Handed in NULL lvPropName to [PropList with 0 values]",
                                    "lvPropName is NULL in [PropListForDef with 0 values]", "Handed in NULL lvPropList",
                                    "Handed in NULL lvPropListForDef"}));
}

TEST_F(PropListDifferencesTest, TheTypesAreRegisteredUnderTheirNames) {
  const std::vector<std::pair<const char*, const char*>> vecTypes = {
      {"PropList", nullptr},
      {"PropListForDef", nullptr},
      {"IterPropList", nullptr},
      {"IterPropListPropNames", "IterPropList"},
      {"IterPropListPropItems", "IterPropList"},
      {"IterPropListForDef", nullptr},
      {"IterPropListForDefPropNames", "IterPropListForDef"},
      {"IterPropListForDefPropItems", "IterPropListForDef"},
  };
  for (const auto& [szName, szSuper] : vecTypes) {
    SCOPED_TRACE(szName);
    CKVType* lvType = m_fixture.Type(szName);
    ASSERT_NE(lvType, nullptr);
    const CKeltorTypeData* pSuper = lvType->GetObjTypeData()->GetParent();
    EXPECT_EQ(pSuper ? std::string(pSuper->GetName()) : std::string(), szSuper ? szSuper : "");
  }
  KeltorPtr<CKVPropList> lvList = CKVPropList::Create(m_pPool, nullptr);
  EXPECT_TRUE(lvList->template Implements<CKeltorMessageTargetInterface>());
}

}  // namespace
}  // namespace zt::test
