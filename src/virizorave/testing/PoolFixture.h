// PoolFixture: one engine context for a test, a fuzz input or a benchmark program. It registers the
// interface kinds once per process, takes a pool slot, adds the caller's own value classes beside
// the built-in ones, starts the pool, and cleans it up and lets it go again when it ends. It needs
// no test framework, so fuzz targets and benchmarks set up their pools exactly as the tests do:
//
//   zt::test::PoolFixture pool;
//   if (!pool.Start<TMyValue>()) ...          // built-ins plus TMyValue
//   KeltorPtr<CKVInt> lv = CKVInt::Create(pool.Get(), 7);
//   ...                                       // going out of scope cleans the pool up
//
//   CKeltorPool* pPool = zt::test::PoolFixture::Shared();   // one pool kept for the whole process
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/virizorave_library.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/objects/CObjectManager.h"

namespace zt::test {

// The interface kinds form a process-wide registry: whoever asks first registers them, once.
inline bool RegisterInterfaceKindsOnce() {
  static const bool s_bRegistered = RegisterValueInterfaceKinds();
  return s_bRegistered;
}

// The library's element-parser registries, which every module load reads, are filled once per
// process (as the extension's start does); tests that empty them fill them again when they end.
inline bool InitLibraryOnce() {
  static const bool s_bInitialized = keltor::virizorave::CleanupLibrary() && keltor::virizorave::InitLibrary();
  return s_bInitialized;
}

// -- core module: the shipped system folder, whose core module every pool loads first --
inline CZTString TestSystemPath() { return CZTString(ZT_SYSTEM_DATA_DIR); }
// For tests of the bare manager tables: the pool's object manager lets go of the core module
// and its command factory, so that its class, type and module tables start empty again.
inline void DropCoreModule(CKeltorPool* pPool) {
  if (CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr) pOM->Cleanup();
}
// -- end core module --

// Starts a pool the way an application instance does, with the test system folder and an empty
// list of module repositories.
inline bool InitPoolForTest(CKeltorPool* pPool) {
  return InitLibraryOnce() && pPool->InitPool(CZTString(), TestSystemPath(), CZTString(), CZTString(),
                         std::make_shared<CModuleRepositoryList>());
}

class PoolFixture {
 public:
  // What a failed start or clean-up does: answer false (tests report it themselves), or abort the
  // process (a fuzz input must not hand a half-cleaned pool on to the next input).
  enum class OnFailure { Answer, Abort };

  explicit PoolFixture(OnFailure eOnFailure = OnFailure::Answer) : m_eOnFailure(eOnFailure) {}
  ~PoolFixture() { Finish(); }
  PoolFixture(const PoolFixture&) = delete;
  PoolFixture& operator=(const PoolFixture&) = delete;

  // Takes a pool slot, registers the value classes TExtra and starts the pool with every built-in
  // type. REQUIRES: not started yet, or finished since.
  template <typename... TExtra>
  bool Start() {
    if (m_pPool || !RegisterInterfaceKindsOnce() || !InitLibraryOnce()) return Failed();
    m_pPool = new CKeltorPool();
    m_pPool->AddRef();
    (m_pPool->InitBuiltinType<TExtra>(), ...);
    return InitPoolForTest(m_pPool) || Failed();
  }

  // Cleans the pool up unless the caller already did, and lets it go. Answers whether the
  // clean-up succeeded; true when there is no pool.
  bool Finish() {
    if (!m_pPool) return true;
    const bool bClean = !m_pPool->IsInitialized() || m_pPool->CleanupPool();
    m_pPool->Release();
    m_pPool = nullptr;
    return bClean || Failed();
  }

  CKeltorPool* Get() const { return m_pPool; }
  // A registered type by its script name ("int", "Vec2D"); null when the pool has none of that name.
  CKVType* Type(const char* szName) const { return m_pPool->GetType(m_pPool->GetPropName(szName).get()); }

  // A pool started on first use and kept, never cleaned up, for the life of the process: what a
  // benchmark times must not include the pool's start. One pool per distinct list of TExtra.
  template <typename... TExtra>
  static CKeltorPool* Shared() {
    static PoolFixture* s_pFixture = [] {
      auto* pFixture = new PoolFixture(OnFailure::Abort);
      pFixture->Start<TExtra...>();
      return pFixture;
    }();
    return s_pFixture->Get();
  }

 private:
  bool Failed() const {
    if (m_eOnFailure == OnFailure::Abort) std::abort();
    return false;
  }

  OnFailure m_eOnFailure;
  CKeltorPool* m_pPool = nullptr;
};

}  // namespace zt::test
