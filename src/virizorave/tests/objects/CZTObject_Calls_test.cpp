// The object as a whole: method calls through instance properties, the game-object references of
// a tree resolved into objects, and the clean-up walk of a tree.
#include <gtest/gtest.h>

#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/objects/CKVGORefBase.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

// "testGORef": a game-object reference that names one object directly, or nothing (dangling).
class TTestGORef : public CKVGORefBase {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TTestGORef> s_typeData("testGORef", CKVGORefBase::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  static KeltorPtr<TTestGORef> Create(CKeltorPool* pPool, CZTObject* lvTarget) {
    KeltorPtr<TTestGORef> lvRef = pPool->CreateValue<TTestGORef>();
    lvRef->m_lvTarget = KeltorPtr<CZTObject>(lvTarget);
    return lvRef;
  }
  KeltorPtr<CZTObject> Resolve(CZTObject*) override { return m_lvTarget; }
  bool SetFromObject(CZTObject* lvObject) override {
    m_lvTarget = KeltorPtr<CZTObject>(lvObject);
    return true;
  }
  void DestroyValue() override { m_lvTarget = nullptr; }
  CZTString ToDebugString() const override { return CZTString(m_lvTarget ? "[ref]" : "[dangling ref]"); }

 private:
  KeltorPtr<CZTObject> m_lvTarget;
};

// Each OnTreeCleanup call goes to the journal.
class TCleanupThing : public TThing {
 public:
  void OnTreeCleanup() override {
    if (m_pJournal) m_pJournal->push_back("tree cleanup #" + std::to_string(GetObjectID()));
  }
};

class ObjectCallsTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    ASSERT_TRUE(Pool()->RegisterType(TTestGORef::GetStaticTypeData(), nullptr));
    s_vecCallbackArgs.clear();
  }
  void TearDown() override {
    s_vecCallbackArgs.clear();
    ObjectFixture::TearDown();
    Pool()->UnregisterType(TTestGORef::GetStaticTypeData(), nullptr);
  }

  KeltorPtr<TTestGORef> Ref(CZTObject* lvTarget) { return TTestGORef::Create(Pool(), lvTarget); }

  // A callable that records the arguments it is given and answers as s_bCallbackFails says.
  KeltorValuePtr Callback() {
    return CKVMethodFromFunctionCall::Create(Pool(), Name("onUnresolved").get(), &RecordCall, false, true);
  }
  static KeltorValuePtr RecordCall(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray& rArgs) {
    std::vector<CKeltorValue*> vecArgs;
    for (int32_t nIndex = 0; nIndex < rArgs.GetSize(); ++nIndex) vecArgs.push_back(rArgs[nIndex].get());
    s_vecCallbackArgs.push_back(vecArgs);
    return s_bCallbackFails ? KeltorValuePtr(pPool->GetNotImplemented()) : KeltorValuePtr(pPool->GetTrue());
  }
  static inline std::vector<std::vector<CKeltorValue*>> s_vecCallbackArgs;
  static inline bool s_bCallbackFails = false;
};

TEST_F(ObjectCallsTest, CallingANameThatIsNoMethod) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"n"}}));
  const CKeltorArray arrNoArgs(Pool(), 0);
  {
    LogCapture capture;
    EXPECT_EQ(lvThing->CallMethod(Name("nothing").get(), arrNoArgs), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Had no method named 'nothing' in " +
                                                        std::to_string(lvThing->GetObjectID()) + " Thing"});
    EXPECT_EQ(capture.Records().at(0).strSource, "Virizorave");
  }
  {
    LogCapture capture;
    KeltorValuePtr lvResult = lvThing->CallOptionalMethod(Name("nothing").get(), arrNoArgs);
    ASSERT_NE(lvResult, nullptr);
    EXPECT_TRUE(lvResult->IsNull());
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
  }
  {
    // The slot holds an int, which has no Method interface.
    lvThing->SetPropValueImpl(Name("n").get(), Int(4).get());
    const std::string strInt = CKeltorValue::SafeToDebugString(lvThing->GetPropData(0)->GetValue()).c_str();
    LogCapture capture;
    EXPECT_EQ(lvThing->CallMethod(Name("n").get(), arrNoArgs), nullptr);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "Method interface is not implemented by " + strInt,
                                   "Failed to call value " + strInt + " named 'n' as a method in " +
                                       std::to_string(lvThing->GetObjectID()) + " Thing"}));
  }
}

TEST_F(ObjectCallsTest, OneDanglingReferenceBelowTheTreeIsReportedOnceAndTheWalkGoesOn) {
  CKVObjectDef* lvRootDef = Def("Root", {{"kid", "Object", false, true}, {"good", "Object"}});
  CKVObjectDef* lvKidDef = Def("Kid", {{"refs", "testGORef", true}, {"objs", "Object", true}});
  KeltorPtr<TThing> lvRoot = Make(lvRootDef);
  KeltorPtr<TThing> lvKid = Make(lvKidDef);
  KeltorPtr<TThing> lvTarget = Make(Def("Target", {}));
  ASSERT_TRUE(lvRoot->SetPropValueImpl(Name("kid").get(), lvKid.get()));
  ASSERT_TRUE(lvRoot->SetPropValueImpl(Name("good").get(), Ref(lvTarget.get()).get()));
  PropData* pRefs = lvKid->GetProperty(Name("refs").get());
  PropData* pObjs = lvKid->GetProperty(Name("objs").get());
  ASSERT_GE(lvKid->AddPropIndexedValue(Name("refs").get(), Ref(lvTarget.get()).get()), 0);
  ASSERT_GE(lvKid->AddPropIndexedValue(Name("objs").get(), Ref(nullptr).get()), 0);
  ASSERT_GE(lvKid->AddPropIndexedValue(Name("objs").get(), Ref(lvTarget.get()).get()), 0);

  KeltorValuePtr lvCallback = Callback();
  bool bAllResolved = true;
  LogCapture capture;
  EXPECT_TRUE(lvRoot->ResolveGORefs(lvTarget.get(), &bAllResolved, lvCallback.get()));
  EXPECT_FALSE(bAllResolved);
  ASSERT_EQ(s_vecCallbackArgs.size(), 1u);
  EXPECT_EQ(s_vecCallbackArgs[0], (std::vector<CKeltorValue*>{lvKid.get(), pObjs->GetPropDef()}));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_WARN);
  EXPECT_EQ(capture.Records()[0].strText.rfind("Invalid ref [dangling ref] in ", 0), 0u) << capture.Records()[0].strText;

  // Slots of objects now hold the objects; a slot of references keeps its reference.
  EXPECT_EQ(lvRoot->GetProperty(Name("good").get())->GetValue(), lvTarget.get());
  EXPECT_EQ(pObjs->GetIndexedValue(1).get(), lvTarget.get());
  EXPECT_NE(KeltorCast<TTestGORef>(pObjs->GetIndexedValue(0).get()), nullptr);
  EXPECT_NE(KeltorCast<TTestGORef>(pRefs->GetIndexedValue(0).get()), nullptr);

  // Everything resolves now but the dangling one; without it the flag comes back true.
  ASSERT_TRUE(lvKid->SetPropIndexedValue(Name("objs").get(), 0, lvTarget.get()));
  bAllResolved = false;
  EXPECT_TRUE(lvRoot->ResolveGORefs(lvTarget.get(), &bAllResolved, lvCallback.get()));
  EXPECT_TRUE(bAllResolved);
  EXPECT_EQ(s_vecCallbackArgs.size(), 1u);
}

TEST_F(ObjectCallsTest, AnObjectStoredElsewhereIsNotWalked) {
  CKVObjectDef* lvDef = Def("Node", {{"other", "Object"}, {"refs", "testGORef", true}});
  KeltorPtr<TThing> lvHolder = Make(lvDef);
  KeltorPtr<TThing> lvElsewhere = Make(lvDef);
  ASSERT_GE(lvElsewhere->AddPropIndexedValue(Name("refs").get(), Ref(nullptr).get()), 0);
  ASSERT_TRUE(lvHolder->SetPropValueImpl(Name("other").get(), lvElsewhere.get()));
  bool bAllResolved = false;
  EXPECT_TRUE(lvHolder->ResolveGORefs(lvHolder.get(), &bAllResolved, nullptr));
  EXPECT_TRUE(bAllResolved);
}

TEST_F(ObjectCallsTest, AFailingCallbackIsLoggedAndTheWalkStillSucceeds) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"ref", "Object"}}));
  ASSERT_TRUE(lvThing->SetPropValueImpl(Name("ref").get(), Ref(nullptr).get()));
  KeltorValuePtr lvCallback = Callback();
  s_bCallbackFails = true;
  bool bAllResolved = true;
  LogCapture capture;
  const bool bWalked = lvThing->ResolveGORefs(lvThing.get(), &bAllResolved, lvCallback.get());
  s_bCallbackFails = false;
  EXPECT_TRUE(bWalked);
  // The value's step failed, so it leaves the flag as it was.
  EXPECT_TRUE(bAllResolved);
  const std::string strThing = CKeltorValue::SafeToDebugString(lvThing.get()).c_str();
  EXPECT_TRUE(capture.Contains("ERROR IN " + strThing + " (lvResult): " +
                               CKeltorValue::SafeToDebugString(Pool()->GetNotImplemented()).c_str()));
  EXPECT_TRUE(capture.Contains("Call ResolveGORefValue(lpObjGameRoot, pPropData, -1, lvValue, &bResolvedRefsForValue, "
                               "lvFailureCallback) failed in " + strThing));

  LogCapture captureNoRoot;
  EXPECT_FALSE(lvThing->ResolveGORefs(nullptr, &bAllResolved, nullptr));
  EXPECT_TRUE(captureNoRoot.Contains("lpObjGameRoot is NULL in " + strThing));
}

TEST_F(ObjectCallsTest, TreeCleanupCallsEveryObjectOfTheTreeOnceParentsFirst) {
  CKVObjectDef* lvDef = Def("Node", {{"a", "Object", false, true}, {"b", "Object", false, true}, {"ref", "Object"}});
  auto MakeCleanup = [&] {
    KeltorPtr<TCleanupThing> lvThing = Pool()->CreateValue<TCleanupThing>();
    lvThing->m_pJournal = &m_journal;
    EXPECT_TRUE(lvThing->SetupInternals(m_pOM->AddObject(lvThing.get()), lvDef, ModuleID(), nullptr, false));
    return lvThing;
  };
  KeltorPtr<TCleanupThing> lvRoot = MakeCleanup();
  KeltorPtr<TCleanupThing> lvLeft = MakeCleanup();
  KeltorPtr<TCleanupThing> lvRight = MakeCleanup();
  KeltorPtr<TCleanupThing> lvGrandChild = MakeCleanup();
  ASSERT_TRUE(lvRoot->SetPropValueImpl(Name("a").get(), lvLeft.get()));
  ASSERT_TRUE(lvRoot->SetPropValueImpl(Name("b").get(), lvRight.get()));
  ASSERT_TRUE(lvLeft->SetPropValueImpl(Name("a").get(), lvGrandChild.get()));
  // Only referred to here, and the root itself: neither is a child, neither is called again.
  ASSERT_TRUE(lvRight->SetPropValueImpl(Name("ref").get(), lvGrandChild.get()));
  ASSERT_TRUE(lvGrandChild->SetPropValueImpl(Name("ref").get(), lvRoot.get()));
  m_journal.clear();
  lvRoot->NotifyTreeCleanup();
  auto Line = [](CZTObject* lvObject) { return "tree cleanup #" + std::to_string(lvObject->GetObjectID()); };
  EXPECT_EQ(m_journal, (Journal{Line(lvRoot.get()), Line(lvLeft.get()), Line(lvGrandChild.get()), Line(lvRight.get())}));
  // The way back to the root would keep the tree alive.
  ASSERT_TRUE(lvGrandChild->SetPropValueImpl(Name("ref").get(), Pool()->GetNull()));
}

}  // namespace
}  // namespace zt::test
