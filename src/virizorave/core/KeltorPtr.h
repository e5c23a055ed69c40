// KeltorPtr<T>: the counted pointer for engine values (T derives from CKeltorValue).
//
//   KeltorPtr<CKVString> lvName = pPool->GetString("self");   // holds one reference
//   lvName = lvOther;        // takes the new reference before dropping the old one
//   lvName = nullptr;        // stores null first, then drops the old reference
//   KeltorPtr<CKVInt> lvInt = KeltorPtrCast<CKVInt>(lvAny);    // base to derived: checked, null if not
//
// Counting is plain (values are used on their pool's thread only), so copies cost two
// non-atomic header updates and no call; the hooks it counts through sit beside CKeltorValue.
#pragma once

#include <cstddef>
#include <functional>

#include "ztcommon/IntrusivePtr.h"

template <typename T>
using KeltorPtr = zt::IntrusivePtr<T>;

// Identity hash for tables keyed by interned values.
struct KeltorPtrIdentityHash {
  template <typename T>
  std::size_t operator()(const KeltorPtr<T>& lv) const {
    return std::hash<const void*>()(lv.get());
  }
};
