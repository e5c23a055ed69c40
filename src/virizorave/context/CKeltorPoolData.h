// Objects outside the value system that a module keeps once per pool (a script engine's state, the
// user interface's asset loaders), found again by their kind; and the callbacks through which code
// that depends on a kind learns that such an object has arrived.
//
//   class CMyData : public CKeltorPoolData {
//    public:
//     static const void* Kind() { static const char s_kind = 0; return &s_kind; }
//     const void* GetType() const override { return Kind(); }
//     void Destroy(CKeltorPool* pPool) override { this->~CMyData(); pPool->DeallocMemory(this); }
//   };
//   pPool->AddPoolData(new (pPool->AllocMemory(sizeof(CMyData))) CMyData);
//   auto* pData = static_cast<CMyData*>(pPool->GetPoolData(CMyData::Kind()));
#pragma once

#include "ztcommon/CRefObject.h"

class CKeltorPool;

class CKeltorPoolData {
 public:
  // Destroys the object and gives its memory back to the pool it was allocated from.
  virtual void Destroy(CKeltorPool* pPool) = 0;
  // The kind token of the object's class: the address of a class-static object, stable per class.
  virtual const void* GetType() const = 0;
  // Once per pass of the application instance's loop.
  virtual void Update() {}

  bool IsType(const void* pType) const { return GetType() == pType; }

 protected:
  virtual ~CKeltorPoolData() = default;
};

class CCallbackPoolDataAddedBase : public CRefObject {
 public:
  virtual bool NotifyPoolDataAdded(CKeltorPool* pPool, CKeltorPoolData* pPoolData) = 0;
};

// Forwards the notice to T::NotifyPoolDataAdded of an object the callback does not own; the object
// unregisters the callback before it goes.
template <typename T>
class CCallbackPoolDataAdded : public CCallbackPoolDataAddedBase {
 public:
  explicit CCallbackPoolDataAdded(T* pTarget) : m_pTarget(pTarget) {}
  bool NotifyPoolDataAdded(CKeltorPool* pPool, CKeltorPoolData* pPoolData) override {
    return m_pTarget && m_pTarget->NotifyPoolDataAdded(pPool, pPoolData);
  }

 private:
  T* m_pTarget;
};
