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
  // Keywords that stand for the extreme values in any text an integer is parsed from.
  static constexpr const char* kMinKeyword = "INT_MIN";
  static constexpr const char* kMaxKeyword = "INT_MAX";

  static bool ToString(int32_t nValue, CZTString& rOut);
  // Failures log, store 0 and return false.
  static bool FromString(const CZTString& strValue, int32_t& rOut);
  // The number of leading characters that form an integer (0 when none do).
  static int32_t BeginsString(const CZTString& strValue);
  static void GetOrdinalSuffix(CZTString& rOut, int32_t n);
};

class CInt64 {
 public:
  static constexpr const char* kMinKeyword = "I64_MIN";
  static constexpr const char* kMaxKeyword = "I64_MAX";

  static bool ToString(int64_t nValue, CZTString& rOut);
  static bool FromString(const CZTString& strValue, int64_t& rOut);
};
