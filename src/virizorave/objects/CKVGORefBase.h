// CKVGORefBase: what the object tree asks of a game-object reference, a value that names a game
// object by type and identity and finds it in a game root. Every game-object reference class
// derives from it, and its type from the built-in type "GORef", which is how a reference is told
// apart from other values:
//
//   if (CKVGORefBase* lvRef = KeltorCast<CKVGORefBase>(lvValue))
//     KeltorPtr<CZTObject> lvObject = lvRef->Resolve(lpObjGameRoot);   // null: not there
#pragma once

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CZTObject;

class CKVGORefBase : public CKeltorValue {
 public:
  // The record of "GORef" among the pool's built-in types.
  static const CKeltorTypeData* GetStaticTypeData() {
    static const CKeltorTypeData* s_pTypeData = CKeltorPool::FindBuiltinTypeRecord("GORef");
    return s_pTypeData;
  }

  // The object the reference names in that game root; null when there is none.
  virtual KeltorPtr<CZTObject> Resolve(CZTObject* lpObjGameRoot) = 0;
  // Names the given object from now on.
  virtual bool SetFromObject(CZTObject* lvObject) = 0;
};
