// Modules with templates: the native class CTemplate registered in a started pool, a module "game"
// importing "art" (which imports "deep"), "snd" and "base" (by using), template base definitions
// "TextStyle" and "Sound" in "base", and helpers that file templates the way a load does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/objects/CBlueprintPropertyDef.h"
#include "virizorave/objects/CClassRegistration.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/objects/CTemplateNameTable.h"
#include "virizorave/values/CKVTemplateRef.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "ztcommon/IntrusivePtr.h"

namespace zt::test {

class TemplateModuleTestBase : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    NameSpaceTestBase::SetUp();
    m_bOwnSpec = CTemplate::ms_pClassSpec == nullptr;
    ASSERT_TRUE(m_objReg.InitClassSpec());
    m_pOM = m_pPool->GetObjectManager();
    m_spFactory = zt::IntrusivePtr<CObjectFactory>(new CObjectFactoryClassSpecification<CTemplate>());

    Describe("base");
    auto spDeep = Describe("deep");
    Import(spDeep, Ref("base"), nullptr, true);
    auto spArt = Describe("art");
    Import(spArt, Ref("base"), nullptr, true);
    Import(spArt, Ref("deep"), Str("deep"));
    auto spSnd = Describe("snd");
    Import(spSnd, Ref("base"), nullptr, true);
    auto spGame = Describe("game");
    Import(spGame, Ref("art"), Str("art"));
    Import(spGame, Ref("snd"), Str("snd"));
    Import(spGame, Ref("base"), nullptr, true);
    m_objGame = Load("game");
    ASSERT_TRUE(m_objGame.IsValid());
    m_pGame = m_objGame.GetNameSpace();
    m_pArt = m_pGame->GetImportNameSpace(0);
    m_pSnd = m_pGame->GetImportNameSpace(1);
    m_pBase = m_pGame->GetImportNameSpace(2);
    m_pDeep = m_pArt->GetImportNameSpace(1);
    ASSERT_TRUE(m_pArt && m_pSnd && m_pBase && m_pDeep);
    // Loading ran the template steps over no templates; the tests read theirs in afterwards.
    for (CNameSpace* pNameSpace : {m_pGame, m_pArt, m_pSnd, m_pBase, m_pDeep})
      ASSERT_TRUE(pNameSpace->GetTemplateTable()->ClearTable());
    // Root definitions start from the default class before naming their own.
    ASSERT_TRUE(m_pBase->AddClass(m_spDefaultFactory.get()));
    ASSERT_TRUE(m_pBase->AddClass(m_spFactory.get()));

    // The class's script type, which every template type derives from.
    Define(m_pBase, "Template", nullptr, false);
    m_lvTextStyle = Define(m_pBase, "TextStyle", "Template", true);
    m_lvSound = Define(m_pBase, "Sound", "Template", true);
    m_lvPlain = Define(m_pBase, "Plain", "Template", false);
    m_lvTitleStyle = Define(m_pGame, "TitleStyle", "TextStyle", false);
  }

  void TearDown() override {
    LogCapture quiet;
    m_vecKeep.clear();
    for (CNameSpace* pNameSpace : {m_pGame, m_pArt, m_pSnd, m_pDeep, m_pBase})
      if (pNameSpace) pNameSpace->GetTemplateTable()->ClearTable();
    // Derived definitions go before the ones they derive from.
    for (auto it = m_vecDefs.rbegin(); it != m_vecDefs.rend(); ++it) it->first->RemoveDefinition(it->second);
    m_vecDefs.clear();
    if (m_pBase) m_pBase->RemoveClass(m_spFactory.get());
    if (m_pBase) m_pBase->RemoveClass(m_spDefaultFactory.get());
    m_objGame.Clear();
    if (m_bOwnSpec) m_objReg.CleanupClassSpec();
  }

  // A processed definition; a root one is of the native class CTemplate with the property "strName".
  CKVObjectDef* Define(CNameSpace* pNameSpace, const char* szType, const char* szSuper, bool bTemplateBase) {
    auto spBlueprint = CBlueprintObjectDef::Create(Str("defs.xml").get(), Str(szType).get(),
                                                   szSuper ? Str(szSuper).get() : nullptr,
                                                   szSuper ? nullptr : Str("CTemplate").get(),
                                                   bTemplateBase, nullptr);
    if (!szSuper)
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(Str("defs.xml").get(), Str("strName").get(),
                                                                Str("String").get(), nullptr, false, false, nullptr,
                                                                nullptr));
    LogCapture capture;
    EXPECT_TRUE(pNameSpace->AddDefinition(spBlueprint)) << szType;
    CKVObjectDef* lvDef = pNameSpace->GetObjectDef(Str(szType).get());
    EXPECT_NE(lvDef, nullptr) << szType;
    if (!lvDef) return nullptr;
    m_vecDefs.emplace_back(pNameSpace, lvDef);
    EXPECT_TRUE(lvDef->ProcessBasics() && lvDef->ProcessProperties() && lvDef->ProcessClassExpectations() &&
                lvDef->ProcessPropertyDefinitions() && lvDef->ProcessDefaults())
        << szType << ": " << ::testing::PrintToString(capture.Texts());
    return lvDef;
  }

  KeltorPtr<CBlueprintObject> Blueprint(const char* szType, const char* szName,
                                        int32_t eNameKind = CBlueprintObject::NAME_TEMPLATE) {
    return CBlueprintObject::Create(m_pPool, Str("templates.xml").get(), Str(szType).get(), eNameKind,
                                    Str(szName).get(), nullptr, CBlueprintObject::CONSTRUCT_NONE, nullptr, 3, 1,
                                    CBlueprintObject::OVERRIDE_DEFAULT);
  }

  // Reads the templates {type, name} into the module and runs the three build steps.
  bool Build(CNameSpace* pNameSpace, const std::vector<std::pair<const char*, const char*>>& vecTemplates) {
    CTemplateTable* pTable = pNameSpace->GetTemplateTable().get();
    for (const auto& [szType, szName] : vecTemplates)
      if (!pTable->AddTemplateBlueprint(Blueprint(szType, szName).get())) return false;
    return pTable->ProcessTemplateNames() && pTable->BuildDescs() && pTable->BuildTemplates();
  }

  // A template object made directly from its definition, in no table yet.
  KeltorPtr<CTemplate> Loose(CNameSpace* pNameSpace, CKVObjectDef* lvDef, const char* szName = nullptr) {
    KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(CModuleID(pNameSpace), lvDef);
    KeltorPtr<CTemplate> lvTemplate(dynamic_cast<CTemplate*>(lvObject.get()));
    EXPECT_NE(lvTemplate, nullptr);
    if (lvTemplate && szName) EXPECT_TRUE(lvTemplate->SetName(Str(szName).get()));
    if (lvTemplate) m_vecKeep.push_back(lvTemplate);
    return lvTemplate;
  }

  CTemplate* Find(CNameSpace* pNameSpace, CKVObjectDef* lvBaseDef, const char* szName) {
    std::shared_ptr<CTemplateNameTable> spNameTable = pNameSpace->GetTemplateTable()->GetNameTable(lvBaseDef);
    const int32_t nIndex = spNameTable ? spNameTable->GetIndex(Str(szName).get()) : -1;
    return nIndex >= 0 ? spNameTable->GetTemplate(nIndex) : nullptr;
  }

  // Some line holds the text.
  static bool Logged(const LogCapture& rCapture, const std::string& strText) {
    for (const std::string& strLine : rCapture.Texts())
      if (strLine.find(strText) != std::string::npos) return true;
    return false;
  }

  static std::vector<std::string> Names(const std::vector<CTemplate*>& vecTemplates) {
    std::vector<std::string> vecNames;
    for (CTemplate* pTemplate : vecTemplates) vecNames.emplace_back(pTemplate ? pTemplate->GetNameCStr() : "<null>");
    return vecNames;
  }

  CClassRegTmpl<CTemplate> m_objReg;
  bool m_bOwnSpec = false;
  CObjectManager* m_pOM = nullptr;
  zt::IntrusivePtr<CObjectFactory> m_spFactory;
  zt::IntrusivePtr<CObjectFactory> m_spDefaultFactory{new CDefaultObjectFactory()};
  CModuleID m_objGame;
  CNameSpace* m_pGame = nullptr;
  CNameSpace* m_pArt = nullptr;
  CNameSpace* m_pSnd = nullptr;
  CNameSpace* m_pBase = nullptr;
  CNameSpace* m_pDeep = nullptr;
  CKVObjectDef* m_lvTextStyle = nullptr;
  CKVObjectDef* m_lvSound = nullptr;
  CKVObjectDef* m_lvPlain = nullptr;
  CKVObjectDef* m_lvTitleStyle = nullptr;
  std::vector<std::pair<CNameSpace*, CKVObjectDef*>> m_vecDefs;
  std::vector<KeltorPtr<CTemplate>> m_vecKeep;
};

}  // namespace zt::test
