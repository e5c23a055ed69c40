// The object as a script value: its slots and pseudo-properties by name, instance properties bound
// once, conversion and restriction, and the builtin methods of "Object".
#include <gtest/gtest.h>

#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class ObjectScriptTest : public ObjectFixture {
 protected:
  std::string ErrorText(const KeltorValuePtr& lvValue) {
    const CKVError* lvError = KeltorCast<CKVError>(lvValue.get());
    return lvError ? CKVString::CStr(lvError->GetMessage()) : "<not an error>";
  }
  std::string Debug(const CKeltorValue* lvValue) { return CKeltorValue::SafeToDebugString(lvValue).c_str(); }
};

TEST_F(ObjectScriptTest, ParentAndIsZombieArePseudoPropertiesAnsweredByTheObject) {
  CKVObjectDef* lvDef = Def("Node", {{"kid", "Object", false, true}, {"n"}});
  KeltorPtr<TThing> lvParent = Make(lvDef);
  KeltorPtr<TThing> lvChild = Make(lvDef);

  LogCapture capture;
  KeltorValuePtr lvNoParent = keltor::GetPropValue(lvParent.get(), Name("parent").get());
  ASSERT_NE(lvNoParent, nullptr);
  EXPECT_TRUE(lvNoParent->IsNull());
  ASSERT_TRUE(lvParent->SetPropValueImpl(Name("kid").get(), lvChild.get()));
  EXPECT_EQ(lvChild->GetInstancePropValue(Name("parent").get()).get(), lvParent.get());

  EXPECT_EQ(lvChild->GetPropValueImpl(Name("isZombie").get()).get(), Pool()->GetFalse());
  ASSERT_TRUE(lvChild->MarkAsZombie());
  EXPECT_EQ(lvChild->GetPropValueImpl(Name("isZombie").get()).get(), Pool()->GetTrue());

  // Both announce through the object; a slot announces through itself.
  EXPECT_TRUE(lvChild->MayPropDispatchImpl(Name("parent").get()));
  EXPECT_EQ(lvChild->GetPropDispatcherImpl(Name("isZombie").get(), nullptr), static_cast<CDispatcher*>(lvChild.get()));
  EXPECT_EQ(lvChild->GetPropDispatcherImpl(Name("n").get(), nullptr), lvChild->GetProperty(Name("n").get()));
  EXPECT_FALSE(lvChild->HasPropValueImpl(Name("missing").get()));
  EXPECT_EQ(lvChild->GetPropValueImpl(Name("missing").get()), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
}

TEST_F(ObjectScriptTest, SlotsAreWrittenByNameButNamesAreNeitherAddedNorRemoved) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"n"}}));
  const std::string strThing = Debug(lvThing.get());
  EXPECT_TRUE(keltor::SetPropValue(lvThing.get(), Name("n").get(), Int(5).get()));
  EXPECT_EQ(ObjText(lvThing->GetPropValueImpl(Name("n").get()).get()), "5");

  LogCapture capture;
  EXPECT_FALSE(keltor::SetPropValue(lvThing.get(), Name("parent").get(), Int(1).get()));
  EXPECT_FALSE(keltor::AddPropValue(lvThing.get(), Name("extra").get(), Int(1).get()));
  EXPECT_FALSE(keltor::RemovePropValue(lvThing.get(), Name("n").get()));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"pPropData is NULL in " + strThing,
                                                       "Cannot add object properties in " + strThing + ".",
                                                       "Cannot remove object properties in " + strThing + "."}));
  EXPECT_EQ(capture.Records().at(1).strSource, "Virizorave");
  EXPECT_TRUE(lvThing->IterPropNamesImpl()->IsNotImplemented());
}

TEST_F(ObjectScriptTest, ABuiltinMethodIsBoundOnceAndASlotOfTheSameNameWins) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"n"}}));
  KeltorValuePtr lvFirst = lvThing->GetInstancePropValue(Name("createCopy").get());
  ASSERT_NE(lvFirst, nullptr);
  EXPECT_EQ(lvThing->GetInstancePropValue(Name("createCopy").get()), lvFirst);
  EXPECT_NE(Make(lvThing->GetObjDef())->GetInstancePropValue(Name("createCopy").get()), lvFirst);
  EXPECT_EQ(lvThing->GetInstancePropValue(Name("noSuchThing").get()), nullptr);

  KeltorPtr<TThing> lvShadowed = Make(Def("Shadow", {{"createCopy"}}));
  lvShadowed->SetPropValueImpl(Name("createCopy").get(), Int(9).get());
  EXPECT_EQ(ObjText(lvShadowed->GetInstancePropValue(Name("createCopy").get()).get()), "9");
}

TEST_F(ObjectScriptTest, AMethodBoundToAnObjectKeepsItNeitherAliveForEverNorPastItsEnd) {
  CKVObjectDef* lvDef = Def("Thing", {});
  KeltorPtr<TThing> lvKept = Make(lvDef);
  const int32_t nKeptID = lvKept->GetObjectID();
  ASSERT_NE(lvKept->GetInstancePropValue(Name("createCopy").get()), nullptr);
  lvKept = nullptr;
  EXPECT_FALSE(m_pOM->IsValidObjectID(nKeptID));

  KeltorPtr<TThing> lvGone = Make(lvDef);
  KeltorValuePtr lvBound = lvGone->GetInstancePropValue(Name("createCopy").get());
  lvGone = nullptr;
  LogCapture capture;
  EXPECT_EQ(keltor::Call(lvBound.get(), nullptr, nullptr, CKeltorArray(Pool(), 0)), nullptr);
  EXPECT_FALSE(capture.Texts().empty());
}

TEST_F(ObjectScriptTest, BuiltinsOfTheDefinitionChainComeBeforeThoseOfTheType) {
  CKVObjectDef* lvBase = DefFrom({.szType = "Base"});
  CKVObjectDef* lvDerived = DefFrom({.szType = "Derived", .szSuper = "Base"});
  ASSERT_TRUE(lvBase->AddBuiltinProperty(Name("answer").get(), Int(42).get()));
  ASSERT_TRUE(lvBase->AddBuiltinProperty(Name("clearQuery").get(), Int(7).get()));
  KeltorPtr<TThing> lvThing = Make(lvDerived);
  EXPECT_EQ(ObjText(lvThing->GetInstancePropValue(Name("answer").get()).get()), "42");
  EXPECT_EQ(ObjText(lvThing->GetInstancePropValue(Name("clearQuery").get()).get()), "7");
}

TEST_F(ObjectScriptTest, InstanceValuesAddedByDescriptionsAreFoundAndNotAddedTwice) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {}));
  KeltorValuePtr lvNameSpace(CKVPropList::Create(Pool(), nullptr));
  ASSERT_TRUE(lvThing->AddInstancePropValue(Name("score").get(), Int(3).get(), lvNameSpace.get()));
  EXPECT_EQ(ObjText(lvThing->GetInstancePropValue(Name("score").get()).get()), "3");
  LogCapture capture;
  EXPECT_FALSE(lvThing->AddInstancePropValue(Name("score").get(), Int(4).get(), lvNameSpace.get()));
  EXPECT_FALSE(lvThing->AddInstancePropValue(Name("other").get(), Int(4).get(), nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL lvVarNameSpace to " + Debug(lvThing.get())));
}

TEST_F(ObjectScriptTest, AnObjectMeetsTheRestrictionOfItsDefinitionAndItsAncestors) {
  CKVObjectDef* lvBase = DefFrom({.szType = "Base"});
  CKVObjectDef* lvDerived = DefFrom({.szType = "Derived", .szSuper = "Base"});
  CKVObjectDef* lvOther = DefFrom({.szType = "Other"});
  KeltorPtr<TThing> lvThing = Make(lvDerived);
  EXPECT_TRUE(keltor::MeetsRestriction(lvThing.get(), lvBase));
  EXPECT_TRUE(keltor::MeetsRestriction(lvThing.get(), lvDerived));
  EXPECT_FALSE(keltor::MeetsRestriction(lvThing.get(), lvOther));
  LogCapture capture;
  EXPECT_FALSE(keltor::MeetsRestriction(lvThing.get(), Int(1).get()));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Called with restriction value " + Debug(Int(1).get()) +
                                                      " of invalid type."});
  EXPECT_EQ(Pool()->GetRegisteredType<CZTObject>()->GetDefaultRestrictionType().get(),
            Pool()->GetRegisteredType<CKVObjectDef>());
}

TEST_F(ObjectScriptTest, ObjectsConvertToNothingAndNothingConvertsToAnObject) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {}));
  auto* pConversion = Pool()->GetRegisteredType<CZTObject>()->GetInterface<CKeltorConversionInterface>();
  ASSERT_NE(pConversion, nullptr);
  EXPECT_TRUE(pConversion->ConvertTo(lvThing.get(), m_pool.Type("int"), nullptr)->IsNotImplemented());
  EXPECT_TRUE(pConversion->ConvertFrom(Int(3).get(), nullptr)->IsNotImplemented());
}

TEST_F(ObjectScriptTest, CreateCopyTakesNoArguments) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"n"}}));
  EXPECT_EQ(ErrorText(lvThing->BuiltinMethod_createCopy(CKeltorArray(Pool(), {Int(1).get()}))),
            "Expected no arguments.  1 were passed in.");
  // Called as a method, the error comes back with the method's usage in front.
  KeltorValuePtr lvError = lvThing->CallMethod(Name("createCopy").get(), CKeltorArray(Pool(), {Int(1).get()}));
  EXPECT_EQ(ErrorText(lvError), "Usage: Object.createCopy() - Expected no arguments.  1 were passed in.");

  KeltorValuePtr lvCopy = lvThing->CallMethod(Name("createCopy").get(), CKeltorArray(Pool(), 0));
  auto* lvCopyObject = KeltorCast<CZTObject>(lvCopy.get());
  ASSERT_NE(lvCopyObject, nullptr);
  EXPECT_NE(lvCopyObject, lvThing.get());
  EXPECT_EQ(lvCopyObject->GetObjDef(), lvThing->GetObjDef());
}

TEST_F(ObjectScriptTest, ClearQueryNeedsOneNameOfASlot) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"n"}}));
  const std::string strThing = Debug(lvThing.get());
  LogCapture capture;
  KeltorValuePtr lvNoArgs = lvThing->BuiltinMethod_clearQuery(CKeltorArray(Pool(), 0));
  EXPECT_EQ(ErrorText(lvNoArgs), "Got 0 args when expecting exactly 1");
  EXPECT_TRUE(capture.Contains("ERROR IN " + strThing + " (lvConvertResult): Got 0 args when expecting exactly 1"));

  KeltorPtr<CKVString> lvMissing = Pool()->GetString("missing");
  EXPECT_EQ(lvThing->BuiltinMethod_clearQuery(CKeltorArray(Pool(), {lvMissing.get()})), nullptr);
  EXPECT_TRUE(capture.Contains("pPropData is NULL in " + strThing));

  KeltorPtr<CKVString> lvN = Pool()->GetString("n");
  KeltorValuePtr lvCleared = lvThing->BuiltinMethod_clearQuery(CKeltorArray(Pool(), {lvN.get()}));
  ASSERT_NE(lvCleared, nullptr);
  EXPECT_TRUE(lvCleared->IsNull());
}

TEST_F(ObjectScriptTest, OutputDebugInfoRefusesWrongSelvesAndArguments) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {}));
  const std::string strThing = Debug(lvThing.get());
  struct Case {
    CKeltorValue* lvSelf;
    int32_t nArgs;
    std::string strMessage;
  } cases[] = {
      {nullptr, 0, "Usage: object.outputDebugInfo() - called on NULL self value."},
      {Int(2).get(), 0, "Usage: object.outputDebugInfo() - called with non-object self value " + Debug(Int(2).get()) + "."},
      {lvThing.get(), 2, "Usage: object.outputDebugInfo() - called with 2 args on " + strThing + "."},
  };
  for (const Case& rCase : cases) {
    LogCapture capture;
    KeltorValuePtr lvResult = CZTObject_BuiltinMethod_OutputDebugInfo(Pool(), rCase.lvSelf,
                                                                     CKeltorArray(Pool(), rCase.nArgs));
    ASSERT_NE(lvResult, nullptr);
    EXPECT_TRUE(lvResult->IsNotImplemented());
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{rCase.strMessage});
  }
  EXPECT_TRUE(CZTObject_BuiltinMethod_OutputDebugInfo(Pool(), lvThing.get(), CKeltorArray(Pool(), 0))->IsNull());
}

TEST_F(ObjectScriptTest, GetObjectsOfTypeWantsOneType) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {}));
  LogCapture capture;
  KeltorValuePtr lvResult = lvThing->BuiltinQuery_getObjectsOfType(CKeltorArray(Pool(), 0));
  EXPECT_TRUE(KeltorIsFailure(lvResult));
  EXPECT_TRUE(capture.Contains("ERROR IN " + Debug(lvThing.get()) + " (lvResult): Got 0 args when expecting exactly 1"));
}

}  // namespace
}  // namespace zt::test
