#include "ztcommon/ZTTextForms.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <limits>

#include "ztcommon/CStringStateParser.h"

// ---- Numbers ------------------------------------------------------------------------------------

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Large enough for any double in fixed notation with the precisions used here.
constexpr std::size_t kNumberBuffer = 512;

}  // namespace

CZTString zt_FormatFloat(double dValue, int nSignificant) {
  char szBuffer[kNumberBuffer];
  const auto result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue, std::chars_format::general,
                                    nSignificant < 1 ? 1 : nSignificant);
  return CZTString(szBuffer, static_cast<std::size_t>(result.ptr - szBuffer));
}

CZTString zt_FormatFixed(double dValue, int nWidth, int nDecimals) {
  char szBuffer[kNumberBuffer];
  const auto result =
      std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue, std::chars_format::fixed, nDecimals);
  const auto nLength = static_cast<std::size_t>(result.ec == std::errc() ? result.ptr - szBuffer : 0);
  CZTString str;
  if (nWidth > 0 && nLength < static_cast<std::size_t>(nWidth))
    str.assign(static_cast<std::size_t>(nWidth) - nLength, ' ');
  str.append(szBuffer, nLength);
  return str;
}

bool zt_ScanFloat(const char*& rpText, float& rOut) {
  // strtof in a fixed "C" locale reads exactly what scanf's "%g" reads, infinities, NaNs and
  // overflow included, whatever locale the process runs in.
  static const locale_t s_cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char* pEnd = nullptr;
  const float fValue = strtof_l(rpText, &pEnd, s_cLocale);
  if (pEnd == rpText) return false;
  rOut = fValue;
  rpText = pEnd;
  return true;
}

namespace {

// Scans a text the way sscanf would with a format made of "%g" conversions, white space (any run,
// also none) and literal characters. Conversions store as they succeed; the first mismatch stops.
void ScanFloats(const CZTString& str, const char* szPattern, float* const* ppOut) {
  const char* p = str.c_str();
  for (const char* q = szPattern; *q; ++q) {
    if (q[0] == '%' && q[1] == 'g') {
      if (!zt_ScanFloat(p, **ppOut++)) return;
      ++q;
    } else if (IsSpace(*q)) {
      while (IsSpace(*p)) ++p;
    } else if (*p == *q) {
      ++p;
    } else {
      return;
    }
  }
}

bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsDecimalPoint(char c) { return c == '.'; }
bool IsExponent(char c) { return c == 'e' || c == 'E'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHash(char c) { return c == '#'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

CStringStateTable* BuildFloatStateTable() {
  auto* pTable = new CStringStateTable("float");
  const int32_t nOperator = pTable->AddTest(&IsSign, "Operator");
  const int32_t nDecimal = pTable->AddTest(&IsDecimalPoint, "Decimal");
  const int32_t nExponent = pTable->AddTest(&IsExponent, "Exponent");
  const int32_t nDigit = pTable->AddTest(&IsDigit, "Digit");
  const StateOutcome fail{-1, false};
  const StateOutcome accept{-1, true};
  pTable->AddState("Operator", 1, fail, {{nOperator, {0, true}}, {nDigit, {1, true}}, {nDecimal, {2, true}}});
  pTable->AddState("PreDecimal", -1, fail, {{nDigit, {1, true}}, {nDecimal, {2, true}}, {nExponent, {4, true}}});
  pTable->AddState("Decimal", 1, fail, {{nDecimal, {2, true}}, {nDigit, {3, true}}});
  pTable->AddState("PostDecimal", -1, accept, {{nDigit, {3, true}}, {nExponent, {4, true}}});
  pTable->AddState("Exponent", 1, fail, {{nExponent, {4, true}}, {nOperator, {5, true}}, {nDigit, {6, true}}});
  pTable->AddState("ExpOperator", 1, fail, {{nOperator, {5, true}}, {nDigit, {6, true}}});
  pTable->AddState("ExpDigits", -1, accept, {{nDigit, {6, true}}});
  return pTable;
}

CStringStateTable* BuildColorStateTable() {
  auto* pTable = new CStringStateTable("Color");
  const int32_t nHash = pTable->AddTest(&IsHash, "Hash");
  const int32_t nHexit = pTable->AddTest(&IsHexDigit, "Hexit");
  const StateOutcome fail{-1, false};
  pTable->AddState("Begin", 0, fail, {{nHash, {1, true}}});
  pTable->AddState("Hash", 1, fail, {{nHash, {1, true}}, {nHexit, {2, true}}});
  pTable->AddState("Hex", -1, {-1, true}, {{nHexit, {2, true}}});
  return pTable;
}

}  // namespace

// Never destroyed: static data of other libraries may still read literals at exit.
const CStringStateTable& GetFloatStateTable() {
  static const CStringStateTable* s_pTable = BuildFloatStateTable();
  return *s_pTable;
}

const CStringStateTable& GetColorStateTable() {
  static const CStringStateTable* s_pTable = BuildColorStateTable();
  return *s_pTable;
}

// ---- Float text ---------------------------------------------------------------------------------

CZTString FloatToValueString(float fValue) {
  float fWhole = 0.0f;
  const double dValue = fValue;
  // A NaN's fraction is a NaN, so it takes the "%.12g" path, as infinities take "%.1f".
  return FloatSplit(fValue, fWhole) != 0.0f ? zt_FormatFloat(dValue, 12) : zt_FormatFixed(dValue, 0, 1);
}

float ParseFloatWithConstants(const CZTString& str) {
  if (str == kFloatKeywordE) return kFloatConstantE;
  if (str == kFloatKeywordPI) return kFloatConstantPI;
  const char* p = str.c_str();
  float fValue = 0.0f;
  // Text without a number must not leave the caller with whatever a failed read holds.
  return zt_ScanFloat(p, fValue) ? fValue : 0.0f;
}

int32_t FloatBeginsString(const CZTString& str) {
  if (str.starts_with(kFloatKeywordE)) return 1;
  if (str.starts_with(kFloatKeywordPI)) return 2;
  return CStringStateParser(&GetFloatStateTable()).TestString(str);
}

float FloatMax() { return std::numeric_limits<float>::max(); }

float FloatLowest() { return std::numeric_limits<float>::lowest(); }

bool FloatIsNaN(float fValue) {
  const auto uBits = std::bit_cast<uint32_t>(fValue);
  return (uBits & 0x7F800000u) == 0x7F800000u && (uBits & 0x007FFFFFu) != 0;
}

float FloatSplit(float fValue, float& rfWhole) { return std::modf(fValue, &rfWhole); }

// ---- Booleans -----------------------------------------------------------------------------------

namespace {

bool StartsWithLowered(const CZTString& str, const char* szWord) {
  std::size_t i = 0;
  for (; szWord[i]; ++i)
    if (i >= str.size() || ToLowerAscii(str[i]) != szWord[i]) return false;
  return true;
}

}  // namespace

CZTString BoolToString(bool bValue) { return bValue ? "true" : "false"; }

bool BoolFromString(const CZTString& str) { return str.size() == 4 && StartsWithLowered(str, "true"); }

int32_t BoolBeginsString(const CZTString& str) {
  if (StartsWithLowered(str, "true")) return 4;
  if (StartsWithLowered(str, "false")) return 5;
  return 0;
}

// ---- Colours ------------------------------------------------------------------------------------

int32_t CColor::ChannelToInt(float fChannel) {
  const float fScaled = fChannel * 255.99998f;
  // Channels come from scripts and saved text: out-of-range values must not reach an undefined
  // float-to-int conversion.
  if (std::isnan(fScaled)) return 0;
  if (fScaled >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (fScaled < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(fScaled);
}

CZTString CColor::ToString() const {
  return StringPrintf("#%2.2X%2.2X%2.2X%2.2X", static_cast<unsigned>(ChannelToInt(r)),
                      static_cast<unsigned>(ChannelToInt(g)), static_cast<unsigned>(ChannelToInt(b)),
                      static_cast<unsigned>(ChannelToInt(a)));
}

void CColor::FromString(const CZTString& str) {
  unsigned int anChannels[4] = {0, 0, 0, 0};
  // Hexadecimal integers do not depend on the locale.
  std::sscanf(str.c_str(), "#%2x%2x%2x%2x", &anChannels[0], &anChannels[1], &anChannels[2], &anChannels[3]);
  r = static_cast<float>(anChannels[0]) / 255.99998f;
  g = static_cast<float>(anChannels[1]) / 255.99998f;
  b = static_cast<float>(anChannels[2]) / 255.99998f;
  a = static_cast<float>(anChannels[3]) / 255.99998f;
}

int32_t CColor::BeginsString(const CZTString& str) {
  return CStringStateParser(&GetColorStateTable()).TestString(str) >= 9 ? 9 : 0;
}

bool CColor::operator==(const CColor& other) const {
  return ChannelToInt(r) == ChannelToInt(other.r) && ChannelToInt(g) == ChannelToInt(other.g) &&
         ChannelToInt(b) == ChannelToInt(other.b) && ChannelToInt(a) == ChannelToInt(other.a);
}

// ---- Vectors and frusta -------------------------------------------------------------------------

namespace {

// "[" + each value as "%.12g", separated by ", ", + "]".
CZTString FormatList(std::initializer_list<float> values) {
  CZTString str = "[";
  bool bFirst = true;
  for (const float fValue : values) {
    if (!bFirst) str += ", ";
    bFirst = false;
    str += zt_FormatFloat(fValue, 12);
  }
  str += "]";
  return str;
}

}  // namespace

CZTString CZTVec2D::ToString() const { return FormatList({x, y}); }

void CZTVec2D::FromString(const CZTString& str) {
  float* const apOut[] = {&x, &y};
  ScanFloats(str, "[%g, %g]", apOut);
}

CZTString CZTVec3D::ToString() const { return FormatList({x, y, z}); }

void CZTVec3D::FromString(const CZTString& str) {
  float* const apOut[] = {&x, &y, &z};
  ScanFloats(str, "[%g, %g, %g]", apOut);
}

CZTVec3D CZTVec3D::RotateAboutAxis(float fAngle, const CZTVec3D& axis) const {
  const float c = std::cos(fAngle);
  const float s = std::sin(fAngle);
  const float t = 1.0f - c;
  const float ax = axis.x, ay = axis.y, az = axis.z;
  const float m[3][3] = {
      {t * ax * ax + c, t * ax * ay - s * az, t * ax * az + s * ay},
      {t * ax * ay + s * az, t * ay * ay + c, t * ay * az - s * ax},
      {t * ax * az - s * ay, t * ay * az + s * ax, t * az * az + c},
  };
  return CZTVec3D(m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
                  m[2][0] * x + m[2][1] * y + m[2][2] * z);
}

CZTString CFrustum::ToString() const { return FormatList({left, right, top, bottom, near, far}); }

void CFrustum::FromString(const CZTString& str) {
  float* const apOut[] = {&left, &right, &top, &bottom, &near, &far};
  ScanFloats(str, "[%g, %g, %g, %g, %g, %g]", apOut);
}
