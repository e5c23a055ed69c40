// Template references: their text forms in module files and queries, comparison and hashing,
// conversion to and from templates, and resolving against the current tables.
#include <gtest/gtest.h>

#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/tests/modules/TemplateTestSupport.h"

namespace zt::test {
namespace {

class CKVTemplateRefTest : public TemplateModuleTestBase {
 protected:
  void SetUp() override {
    TemplateModuleTestBase::SetUp();
    ASSERT_TRUE(Build(m_pGame, {{"TextStyle", "body"}, {"Sound", "click"}}));
    ASSERT_TRUE(Build(m_pArt, {{"TextStyle", "fancy"}}));
    ASSERT_TRUE(Build(m_pBase, {{"TextStyle", "plain"}}));
  }
  CParseContext Context(CKVObjectDef* lvRestriction = nullptr) {
    CParseContext objContext(m_pPool);
    objContext.m_objModuleID = CModuleID(m_pGame);
    objContext.m_lvValueRestriction = lvRestriction;
    return objContext;
  }
  KeltorPtr<CKVTemplateRef> Ref(CNameSpace* pNameSpace, CKVObjectDef* lvBase, const char* szName) {
    return pNameSpace->CreateTemplateRef(lvBase, Str(szName).get());
  }
  KeltorValuePtr Read(const char* szText, CKVObjectDef* lvRestriction = nullptr) {
    return CKVTemplateRef::FromValueStringImpl(Context(lvRestriction), Str(szText).get());
  }
  static std::string Text(const KeltorPtr<CKVString>& lvString) { return lvString ? lvString->GetChars() : "<null>"; }
};

TEST_F(CKVTemplateRefTest, ReadingTextNeedsATemplateBaseFromTheTextOrTheRestriction) {
  KeltorValuePtr lvRead = Read("TextStyle::body");
  auto* lvFromType = KeltorCast<CKVTemplateRef>(lvRead.get());
  ASSERT_NE(lvFromType, nullptr);
  EXPECT_EQ(lvFromType->GetTemplate(), Find(m_pGame, m_lvTextStyle, "body"));
  KeltorValuePtr lvReadRestricted = Read("art.fancy", m_lvTextStyle);
  auto* lvFromRestriction = KeltorCast<CKVTemplateRef>(lvReadRestricted.get());
  ASSERT_NE(lvFromRestriction, nullptr);
  EXPECT_EQ(lvFromRestriction->GetModuleID().GetNameSpace(), m_pArt);

  struct Case {
    const char* szText;
    CKVObjectDef* lvRestriction;
    std::string strMessage;
  };
  const std::string strTextStyle = CKeltorValue::SafeToDebugString(m_lvTextStyle).c_str();
  const std::string strSound = CKeltorValue::SafeToDebugString(m_lvSound).c_str();
  for (const Case& c : {
           Case{"Foo", nullptr, "Had no restriction and value 'Foo' didn't specify a template type."},
           Case{"TextStyle::Foo", m_lvSound,
                "Type " + strTextStyle + " from value 'TextStyle::Foo' didn't match template base type " + strSound +
                    "."},
           Case{"Plain::x", nullptr,
                "Type " + std::string(CKeltorValue::SafeToDebugString(m_lvPlain).c_str()) +
                    " parsed from value 'Plain' isn't a template base"},
           Case{"Nowhere::x", nullptr, "Couldn't find type 'Nowhere' from module 0 game."},
           Case{"TextStyle::nothing", nullptr,
                "'nothing' is not the name of a template of type " + strTextStyle + " in module 0 game"},
       }) {
    LogCapture capture;
    EXPECT_EQ(Read(c.szText, c.lvRestriction), nullptr) << c.szText;
    EXPECT_TRUE(capture.Contains(c.strMessage)) << ::testing::PrintToString(capture.Texts());
  }
}

TEST_F(CKVTemplateRefTest, WrittenTextIsQualifiedForTheContextsModule) {
  KeltorPtr<CKVTemplateRef> lvBody = Ref(m_pGame, m_lvTextStyle, "body");
  KeltorPtr<CKVTemplateRef> lvFancy = Ref(m_pGame, m_lvTextStyle, "art.fancy");
  EXPECT_EQ(Text(keltor::ToValueString(lvBody.get(), Context())), "TextStyle::body");
  EXPECT_EQ(Text(keltor::ToValueString(lvBody.get(), Context(m_lvTextStyle))), "body");
  EXPECT_EQ(Text(keltor::ToValueString(lvFancy.get(), Context(m_lvTextStyle))), "art.fancy");
  LogCapture capture;
  EXPECT_EQ(keltor::ToValueString(lvBody.get(), Context(m_lvSound)), nullptr);
  EXPECT_TRUE(Logged(capture, "didn't meet the context's value restriction"));

  // Read back, each text names the same template.
  for (CKVObjectDef* lvRestriction : {static_cast<CKVObjectDef*>(nullptr), m_lvTextStyle}) {
    KeltorPtr<CKVString> lvText = keltor::ToValueString(lvFancy.get(), Context(lvRestriction));
    ASSERT_NE(lvText, nullptr);
    KeltorValuePtr lvBack = CKVTemplateRef::FromValueStringImpl(Context(lvRestriction), lvText.get());
    ASSERT_NE(lvBack, nullptr) << lvText->GetChars();
    EXPECT_TRUE(lvBack->Equals(lvFancy.get()));
  }
}

TEST_F(CKVTemplateRefTest, QueryFormsCarryTheAliasOnlyForAliasedImports) {
  EXPECT_EQ(Text(Ref(m_pGame, m_lvTextStyle, "body")->ToQueryString(Context())), "getTemplateRef(TextStyle, 'body')");
  EXPECT_EQ(Text(Ref(m_pGame, m_lvTextStyle, "art.fancy")->ToQueryString(Context())),
            "art.getTemplateRef(TextStyle, 'fancy')");
  EXPECT_EQ(Text(Ref(m_pBase, m_lvTextStyle, "plain")->ToQueryString(Context())),
            "getTemplateRef(TextStyle, 'plain')");
}

TEST_F(CKVTemplateRefTest, EqualityByModuleAndIndexAndNoOrdering) {
  KeltorPtr<CKVTemplateRef> lvBody = Ref(m_pGame, m_lvTextStyle, "body");
  KeltorPtr<CKVTemplateRef> lvClick = Ref(m_pGame, m_lvSound, "click");
  KeltorPtr<CKVTemplateRef> lvFancy = Ref(m_pGame, m_lvTextStyle, "art.fancy");
  // Same module, same index: equal although the bases differ; the hash tells them apart.
  EXPECT_TRUE(lvBody->Equals(lvClick.get()));
  EXPECT_FALSE(lvBody->NotEquals(lvClick.get()));
  EXPECT_NE(lvBody->GetHashCode(), lvClick->GetHashCode());
  EXPECT_FALSE(lvBody->Equals(lvFancy.get()));
  EXPECT_TRUE(lvBody->Equals(Find(m_pGame, m_lvTextStyle, "body")));
  EXPECT_EQ(lvBody->LessThan(lvFancy.get()), m_pPool->GetNotImplemented());
}

TEST_F(CKVTemplateRefTest, ConversionsAndResolvingFollowTheTables) {
  KeltorPtr<CKVTemplateRef> lvBody = Ref(m_pGame, m_lvTextStyle, "body");
  CTemplate* pBody = Find(m_pGame, m_lvTextStyle, "body");
  EXPECT_EQ(lvBody->ConvertToImpl(m_pPool->GetRegisteredType<CZTObject>(), nullptr).get(), pBody);
  KeltorValuePtr lvBack = CKVTemplateRef::ConvertFromImpl(pBody, nullptr);
  ASSERT_NE(lvBack, nullptr);
  EXPECT_TRUE(lvBack->Equals(lvBody.get()));
  EXPECT_EQ(lvBody->BuiltinQuery_resolve(CKeltorArray(m_pPool, 0)).get(), pBody);
  KeltorValuePtr lvError = lvBody->BuiltinQuery_resolve(CKeltorArray(m_pPool, {m_pPool->GetNull()}));
  const auto* lvErrorValue = KeltorCast<CKVError>(lvError.get());
  ASSERT_NE(lvErrorValue, nullptr);
  EXPECT_EQ(std::string(lvErrorValue->GetMessage()->GetChars()),
            "Takes no arguments.  Called on " + std::string(lvBody->ToDebugString().c_str()) + " with 1 args.");

  // A reference outside its table resolves to nothing; its base is still known.
  KeltorPtr<CKVTemplateRef> lvStale = CKVTemplateRef::Create(m_pPool, CModuleID(m_pGame), m_lvTextStyle, 7);
  LogCapture capture;
  EXPECT_EQ(lvStale->GetTemplate(), nullptr);
  EXPECT_TRUE(Logged(capture, "Template index 7 is invalid in name table for type "));
  EXPECT_EQ(lvStale->GetInstancePropValue(m_pPool->GetString("templateDef").get()).get(), m_lvTextStyle);
  EXPECT_EQ(lvStale->GetInstancePropValue(m_pPool->GetString("name").get()), nullptr);
}

}  // namespace
}  // namespace zt::test
