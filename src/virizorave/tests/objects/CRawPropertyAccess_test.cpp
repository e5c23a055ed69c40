// Typed access to property slots: ints that stand for numbers, objects and definitions, the
// value-class pattern of the other kinds, sums, and the defaults that stand for "no value".
#include "virizorave/objects/CRawPropertyAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/values/CKVColor.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

std::string SlotText(const PropData* pSlot) {
  CZTString str;
  return PropData::GetDebugString(pSlot, str).c_str();
}

class RawPropertyAccessTest : public ExpectationFixture {
 protected:
  void SetUp() override {
    ExpectationFixture::SetUp();
    m_lvDef = Def("Gadget", {{"count"},
                             {"owner", "Object"},
                             {"kind", "ObjectType"},
                             {"label", "String"},
                             {"on", "bool"},
                             {"tint", "Color"},
                             {"view", "Frustum"},
                             {"day", "Date"},
                             {"at", "DateTime"},
                             {"wait", "TimeDuration"},
                             {"speed", "float"},
                             {"big", "int64"}});
    m_lvGadget = Make(m_lvDef);
  }
  PropData* Slot(const char* szName) { return m_lvGadget->GetProperty(szName); }

  CKVObjectDef* m_lvDef = nullptr;
  KeltorPtr<TThing> m_lvGadget;
};

TEST_F(RawPropertyAccessTest, AnIntSlotAnswersNumbersObjectIDsAndTypeIDs) {
  KeltorPtr<TThing> lvOther = Make(m_lvDef);
  LogCapture capture;
  CRawPropertyAccess<int32_t> count(Slot("count")), owner(Slot("owner")), kind(Slot("kind"));
  EXPECT_TRUE(count.SetRawValue(7));
  EXPECT_EQ(count.GetRawValue(), 7);
  EXPECT_TRUE(count.IncRawValue(-10));
  EXPECT_EQ(count.GetRawValue(), -3);

  EXPECT_EQ(owner.GetRawValue(), -1);  // the null value
  EXPECT_TRUE(owner.SetRawValue(lvOther->GetObjectID()));
  EXPECT_EQ(Slot("owner")->GetValue(), lvOther.get());
  EXPECT_EQ(owner.GetRawValue(), lvOther->GetObjectID());
  EXPECT_TRUE(kind.SetRawValue(m_lvDef->GetTypeID()));
  EXPECT_EQ(Slot("kind")->GetValue(), m_lvDef);
  EXPECT_EQ(kind.GetRawValue(), m_lvDef->GetTypeID());
  EXPECT_EQ(capture.Texts(), Lines{});

  // An ID the object manager does not know fails and keeps the old value; -1 stores null.
  EXPECT_FALSE(owner.SetRawValue(9999));
  EXPECT_EQ(Slot("owner")->GetValue(), lvOther.get());
  EXPECT_FALSE(kind.SetRawValue(9999));
  EXPECT_EQ(capture.Texts(), (Lines{"lpOM->IsValidObjectID(rObjValue) is false", "lpOM->IsValidTypeID(rObjValue) is false"}));
  EXPECT_EQ(capture.Records()[0].strSource, "Verification");
  EXPECT_TRUE(owner.SetRawValue(-1));
  EXPECT_TRUE(Slot("owner")->IsValueNull());
  // A slot holding the null value counts from -1.
  ASSERT_TRUE(Slot("count")->SetValue(Pool()->GetNull()));
  EXPECT_TRUE(count.IncRawValue(5));
  EXPECT_EQ(count.GetRawValue(), 4);
}

TEST_F(RawPropertyAccessTest, AnIntSlotHoldingAnotherKindOfValueIsReported) {
  ASSERT_TRUE(Slot("label")->SetValue(Pool()->GetString("seven").get()));
  LogCapture capture;
  CRawPropertyAccess<int32_t> label(Slot("label"));
  EXPECT_EQ(label.GetRawValue(), -1);
  EXPECT_FALSE(label.SetRawValue(7));
  const std::string strValue = Slot("label")->GetValue()->ToDebugString().c_str();
  EXPECT_EQ(capture.Texts(), (Lines{"Can't convert value " + strValue + " into an int in " + SlotText(Slot("label")),
                                    "Can't set value of property of type " + strValue + " as an int in " +
                                        SlotText(Slot("label"))}));
  EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
  EXPECT_EQ(capture.Records()[0].nLevel, 1);
}

TEST_F(RawPropertyAccessTest, ValueClassesRoundTripAndSum) {
  LogCapture capture;
  CRawPropertyAccess<CColor> tint(Slot("tint"));
  EXPECT_TRUE(tint.SetRawValue(CColor(0.5f, 0.5f, 0.5f, 0.3f)));
  EXPECT_TRUE(tint.IncRawValue(CColor(0.1f, 0.2f, 0.3f, 0.9f)));
  const CColor sum = tint.GetRawValue();
  EXPECT_FLOAT_EQ(sum.r, 0.6f);
  EXPECT_FLOAT_EQ(sum.g, 0.7f);
  EXPECT_FLOAT_EQ(sum.b, 0.8f);
  EXPECT_FLOAT_EQ(sum.a, 0.3f);

  CRawPropertyAccess<int64_t> big(Slot("big"));
  EXPECT_TRUE(big.SetRawValue(int64_t(1) << 40));
  EXPECT_TRUE(big.IncRawValue(2));
  EXPECT_EQ(big.GetRawValue(), (int64_t(1) << 40) + 2);

  CRawPropertyAccess<keltor::TimeSpan> wait(Slot("wait"));
  EXPECT_TRUE(wait.SetRawValue(keltor::TimeSpan{1500}));
  EXPECT_TRUE(wait.IncRawValue(keltor::TimeSpan{500}));
  EXPECT_EQ(wait.GetRawValue().n64Microseconds, 2000);

  CRawPropertyAccess<bool> on(Slot("on"));
  EXPECT_TRUE(on.SetRawValue(true));
  EXPECT_EQ(Slot("on")->GetValue(), Pool()->GetTrue());  // the shared value, not a new one
  EXPECT_TRUE(on.GetRawValue());
  EXPECT_EQ(capture.Texts(), Lines{});
}

TEST_F(RawPropertyAccessTest, KindsWithoutASumSayNotSupportedAndKeepTheirValue) {
  ASSERT_TRUE(CRawPropertyAccess<bool>(Slot("on")).SetRawValue(true));
  LogCapture capture;
  EXPECT_FALSE(CRawPropertyAccess<bool>(Slot("on")).IncRawValue(true));
  EXPECT_FALSE(CRawPropertyAccess<CFrustum>(Slot("view")).IncRawValue(CFrustum()));
  EXPECT_FALSE(CRawPropertyAccess<CDate>(Slot("day")).IncRawValue(CDate(1)));
  EXPECT_FALSE(CRawPropertyAccess<keltor::TimePoint>(Slot("at")).IncRawValue(keltor::TimePoint{1}));
  EXPECT_FALSE(CRawPropertyAccess<CFormatString*>(Slot("label")).IncRawValue(nullptr));
  EXPECT_EQ(capture.Texts(), Lines(5, "Not supported."));
  EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
  EXPECT_EQ(Slot("on")->GetValue(), Pool()->GetTrue());
}

TEST_F(RawPropertyAccessTest, ADeclaredTypeOfAnotherClassGivesTheDefault) {
  ASSERT_TRUE(Slot("count")->SetValue(Int(3).get()));
  LogCapture capture;
  EXPECT_EQ(CRawPropertyAccess<float>(Slot("count")).GetRawValue(), 0.0f);
  EXPECT_FALSE(CRawPropertyAccess<float>(Slot("count")).SetRawValue(1.0f));
  EXPECT_EQ(CRawPropertyAccess<CZTVec3D>(Slot("count")).GetRawValue(), CZTVec3D(0, 0, 0));
  EXPECT_EQ(capture.Texts(), (Lines{SlotText(Slot("count")) + " is not of type float", "IsValueType<CKVFloat>() is false",
                                    "IsValueType<CKVVec3D>() is false"}));
  EXPECT_EQ(ObjText(Slot("count")->GetValue()), "3");
}

TEST_F(RawPropertyAccessTest, DefaultsStandForNoValue) {
  EXPECT_EQ(CRawPropertyAccess<int32_t>::GetDefaultValue(), -1);
  EXPECT_EQ(CRawPropertyAccess<int64_t>::GetDefaultValue(), -1);
  EXPECT_EQ(CRawPropertyAccess<float>::GetDefaultValue(), 0.0f);
  EXPECT_FALSE(CRawPropertyAccess<bool>::GetDefaultValue());
  EXPECT_EQ(CRawPropertyAccess<CZTVec2D>::GetDefaultValue(), CZTVec2D(0, 0));
  EXPECT_EQ(CRawPropertyAccess<CZTVec3D>::GetDefaultValue(), CZTVec3D(0, 0, 0));
  const CColor white = CRawPropertyAccess<CColor>::GetDefaultValue();
  EXPECT_EQ(std::vector<float>({white.r, white.g, white.b, white.a}), std::vector<float>({1, 1, 1, 1}));
  const CFrustum view = CRawPropertyAccess<CFrustum>::GetDefaultValue();
  EXPECT_EQ(std::vector<float>({view.left, view.right, view.top, view.bottom, view.near, view.far}),
            std::vector<float>({-1, 1, 1, -1, 1, 1000}));
  EXPECT_EQ(CRawPropertyAccess<CDate>::GetDefaultValue().GetDaysSince1400(), -1);
  EXPECT_EQ(CRawPropertyAccess<CDateDuration>::GetDefaultValue().GetNumDays(), 0);
  EXPECT_EQ(CRawPropertyAccess<keltor::TimePoint>::GetDefaultValue().n64MicrosSinceEpoch,
            CKVTimeDuration::kNotADateTime);
  EXPECT_EQ(CRawPropertyAccess<keltor::TimeSpan>::GetDefaultValue().n64Microseconds, 0);
  EXPECT_EQ(CRawPropertyAccess<CFormatString*>::GetDefaultValue(), nullptr);
}

TEST_F(RawPropertyAccessTest, ObjectsReadAndWriteTheirExpectedPropertiesAsNativeData) {
  CClassSpecification spec(3, "CCounter", "Counter");
  ASSERT_TRUE(spec.AddExpectedProperty(0, "count", PT_INT));
  ASSERT_TRUE(spec.AddExpectedProperty(1, "speed", PT_FLOAT));
  ASSERT_TRUE(spec.AddExpectedProperty(2, "tags", PT_STRING, STORAGE_VARIABLE));
  KeltorPtr<TThing> lvCounter =
      Make(DefOfClass("Counter", {{"tags", "String", true}, {"speed", "float"}, {"count"}}, &spec));
  LogCapture capture;
  EXPECT_TRUE(lvCounter->SetPropValue<int32_t>(&spec, 0, 12));
  EXPECT_TRUE(lvCounter->SetPropValue<float>(&spec, 1, 2.5f));
  EXPECT_EQ(lvCounter->GetPropValue<int32_t>(&spec, 0), 12);
  EXPECT_EQ(lvCounter->GetPropValue<float>(&spec, 1), 2.5f);
  EXPECT_EQ(capture.Texts(), Lines{});

  // A list property is no single value: the accessor gets no slot and answers its default.
  EXPECT_EQ(lvCounter->GetPropValue<int32_t>(&spec, 2), -1);
  EXPECT_FALSE(lvCounter->SetPropValue<int32_t>(&spec, 2, 1));
  EXPECT_EQ(capture.Count("m_pPropData is NULL"), 2u);
}

}  // namespace
}  // namespace zt::test
