// Engine strings collected for an interface that takes an array of NUL-terminated UTF-8 strings:
//
//   CUTF8StringArray arrArgs;
//   arrArgs.AddValues(lvArgList);
//   auto [nCount, arrStrings] = arrArgs.GetStrings();   // valid while arrArgs lives
//
// The first GetStrings freezes the array: later additions are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/ZTLogSite.h"

class CKeltorValue;
class CKVString;
class PropData;

class CUTF8StringArray {
 public:
  bool AddValue(CKVString* lvStrValue);
  // Every element must be a string; those before the first that is not stay added.
  bool AddValues(CKeltorValue* lvIterValues);
  bool AddValues(const std::vector<KeltorPtr<CKVString>>& vecValues);
  // The elements of a list property, in index order; the same rules as for a container.
  bool AddValues(PropData* pPropData);

  std::pair<int32_t, const char* const*> GetStrings();

 private:
  // Adds each value of a walk while fnHasValue says there is one; the site names the caller.
  template <typename TIter, typename FnHasValue>
  bool AddWalkedValues(TIter& rItValue, FnHasValue fnHasValue, const zt::LogSite& site = zt::LogSite());

  std::vector<KeltorPtr<CKVString>> m_vecValues;
  std::unique_ptr<const char*[]> m_arrStrings;
};
