// CGOType: a game-object type a game module registers with its name space: the type name, and the
// definition of that name once the module's documents define it. Seam: the part the name space
// needs; the game modules' GO types build on it.
//
//   auto spGOType = std::make_shared<CGOType>(pPool->GetString("Unit"));
//   pNameSpace->RegisterGOType(spGOType);
#pragma once

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/values/CKVString.h"

class CGOType {
 public:
  explicit CGOType(KeltorPtr<CKVString> lvStrTypeName) : m_lvStrTypeName(std::move(lvStrTypeName)) {}
  virtual ~CGOType() = default;
  CGOType(const CGOType&) = delete;
  CGOType& operator=(const CGOType&) = delete;

  CKVString* GetTypeName() const { return m_lvStrTypeName.get(); }
  // Null until a definition of the type name is bound.
  CKVObjectDef* GetObjectDef() const { return m_lvObjDef.get(); }
  void SetObjectDef(CKVObjectDef* lvObjDef) { m_lvObjDef = lvObjDef; }

 private:
  KeltorPtr<CKVString> m_lvStrTypeName;
  KeltorPtr<CKVObjectDef> m_lvObjDef;
};
