// Decimal text of 32- and 64-bit integers, with the keywords of the extreme values.
//
//   int32_t n;
//   if (CInt::FromString(strArg, n)) ...              // "INT_MAX", "-12", "+7"; never " 7"
//   if (CInt::BeginsString(str) == str.length()) ...  // the whole string is an integer
#pragma once

#include <cstdint>

#include "ztcommon/CZTString.h"

class CInt {
 public:
  static bool ToString(int32_t nValue, CZTString& rOut);
  static bool FromString(const CZTString& strValue, int32_t& rOut);
  // The number of leading characters that form an integer (0 when none do).
  static int32_t BeginsString(const CZTString& strValue);
  static void GetOrdinalSuffix(CZTString& rOut, int32_t n);
};

class CInt64 {
 public:
  static bool ToString(int64_t nValue, CZTString& rOut);
  static bool FromString(const CZTString& strValue, int64_t& rOut);
};
