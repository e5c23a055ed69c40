// Text forms of the small value records: booleans, colours, 2D and 3D vectors and frusta, the
// literal tests that tell how much of a text is a boolean, a colour or a float, and the number
// formatting every writer of saved text uses.
//
//   CColor(1, 0, 0.5f, 1).ToString();          // "#FF007FFF"
//   CZTVec3D(0.5f, 2, -3).ToString();          // "[0.5, 2, -3]"
//   zt_FormatFloat(2.5, 6);                    // "2.5", as "%.6g" would print it
//
// Numbers never pass through the C locale: saved text reads the same whatever language the
// process was set to.
#pragma once

#include <cstdint>

#include "ztcommon/CZTString.h"

class CStringStateTable;

// ---- Numbers ------------------------------------------------------------------------------------

// "%.<nSignificant>g" of the value.
CZTString zt_FormatFloat(double dValue, int nSignificant);
// "%<nWidth>.<nDecimals>f" of the value.
CZTString zt_FormatFixed(double dValue, int nWidth, int nDecimals);
// Reads a float as scanf's "%g" does: leading white space, an optional sign, the longest number.
// On success stores it, moves rpText past it and returns true; otherwise leaves both alone.
bool zt_ScanFloat(const char*& rpText, float& rOut);

// ---- Float text ---------------------------------------------------------------------------------
// The value text of 32-bit floats, as float values, script numbers and saved files spell them.
//
//   FloatToValueString(3.0f);            // "3.0": a whole number keeps one decimal
//   FloatToValueString(0.1f);            // "0.10000000149"
//   ParseFloatWithConstants("PI");       // 3.1415927
//   FloatBeginsString("2.5, 1");         // 3

// The keywords that stand for e and pi, and the floats they give.
inline constexpr const char* kFloatKeywordE = "E";
inline constexpr const char* kFloatKeywordPI = "PI";
inline constexpr float kFloatConstantE = 2.71828175f;
inline constexpr float kFloatConstantPI = 3.14159274f;

// "%.12g" of the value widened to double, or "%.1f" when it has no fraction ("3.0", "-2.0").
CZTString FloatToValueString(float fValue);
// Exactly "E" or "PI" gives the constant (case matters, nothing may follow); any other text is read
// as "%g" reads it, and text that holds no number at its start gives 0.0.
float ParseFloatWithConstants(const CZTString& str);
// The length of the float at the start of the text: 1 for any text beginning with "E", 2 for one
// beginning with "PI" (the keyword need only be a prefix), else what the "float" table accepts.
int32_t FloatBeginsString(const CZTString& str);
// The largest and the most negative finite float, +-3.4028235e38.
float FloatMax();
float FloatLowest();
// All exponent bits set and a fraction that is not zero; infinities are no NaN.
bool FloatIsNaN(float fValue);
// The fraction; the whole part goes to rfWhole. Both keep the sign of the value.
float FloatSplit(float fValue, float& rfWhole);

// "float": an optional sign, then digits with a fraction, digits with an exponent or a fraction
// alone, then an optional exponent. A plain integer is not a float literal.
const CStringStateTable& GetFloatStateTable();
// "Color": "#" followed by any number of hexadecimal digits.
const CStringStateTable& GetColorStateTable();

// ---- Booleans -----------------------------------------------------------------------------------

CZTString BoolToString(bool bValue);
// True exactly when the lower-cased text is "true".
bool BoolFromString(const CZTString& str);
// 4 for a leading "true", 5 for a leading "false" (either in any case), else 0.
int32_t BoolBeginsString(const CZTString& str);

// ---- Colours ------------------------------------------------------------------------------------

// Four channels from 0 to 1; the text form and comparisons work at 8 bits per channel.
class CColor {
 public:
  CColor() = default;  // opaque white
  CColor(float fRed, float fGreen, float fBlue, float fAlpha) : r(fRed), g(fGreen), b(fBlue), a(fAlpha) {}

  // "#RRGGBBAA" in upper-case hexadecimal.
  CZTString ToString() const;
  // Reads "#%2x%2x%2x%2x"; channels not matched become 0. Nothing is reported.
  void FromString(const CZTString& str);
  // 9 when the text begins with "#" and at least eight hexadecimal digits, else 0.
  static int32_t BeginsString(const CZTString& str);

  // Equal when all four channels are equal at the precision of the text form.
  bool operator==(const CColor& other) const;
  bool operator!=(const CColor& other) const { return !(*this == other); }

  // A channel as the 8-bit text form sees it: times 255.99998, truncated toward zero.
  static int32_t ChannelToInt(float fChannel);

  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

// ---- Vectors and frusta -------------------------------------------------------------------------

class CZTVec2D {
 public:
  constexpr CZTVec2D() = default;
  constexpr CZTVec2D(float fX, float fY) : x(fX), y(fY) {}

  // "[%.12g, %.12g]"
  CZTString ToString() const;
  // Reads "[%g, %g]"; components that do not match keep their values.
  void FromString(const CZTString& str);

  bool operator==(const CZTVec2D& other) const = default;

  static const CZTVec2D X_HAT;
  static const CZTVec2D Y_HAT;
  static const CZTVec2D ZERO;

  float x = 0.0f;
  float y = 0.0f;
};

inline constexpr CZTVec2D CZTVec2D::X_HAT{1.0f, 0.0f};
inline constexpr CZTVec2D CZTVec2D::Y_HAT{0.0f, 1.0f};
inline constexpr CZTVec2D CZTVec2D::ZERO{0.0f, 0.0f};

class CZTVec3D {
 public:
  constexpr CZTVec3D() = default;
  constexpr CZTVec3D(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
  constexpr explicit CZTVec3D(const CZTVec2D& v) : x(v.x), y(v.y) {}
  constexpr CZTVec3D(const CZTVec2D& v, float fZ) : x(v.x), y(v.y), z(fZ) {}

  // "[%.12g, %.12g, %.12g]"
  CZTString ToString() const;
  // Reads "[%g, %g, %g]"; components that do not match keep their values.
  void FromString(const CZTString& str);

  // Rotated by fAngle radians about the axis, counter-clockwise when the axis points at the viewer.
  // REQUIRES: a unit-length axis for a pure rotation (it is used as given).
  CZTVec3D RotateAboutAxis(float fAngle, const CZTVec3D& axis) const;

  bool operator==(const CZTVec3D& other) const = default;

  static const CZTVec3D X_HAT;
  static const CZTVec3D Y_HAT;
  static const CZTVec3D Z_HAT;
  static const CZTVec3D ZERO;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline constexpr CZTVec3D CZTVec3D::X_HAT{1.0f, 0.0f, 0.0f};
inline constexpr CZTVec3D CZTVec3D::Y_HAT{0.0f, 1.0f, 0.0f};
inline constexpr CZTVec3D CZTVec3D::Z_HAT{0.0f, 0.0f, 1.0f};
inline constexpr CZTVec3D CZTVec3D::ZERO{0.0f, 0.0f, 0.0f};

class CFrustum {
 public:
  CFrustum() = default;
  CFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear, float fFar)
      : left(fLeft), right(fRight), top(fTop), bottom(fBottom), near(fNear), far(fFar) {}

  // "[%.12g, %.12g, %.12g, %.12g, %.12g, %.12g]" in declaration order.
  CZTString ToString() const;
  // Reads "[%g, %g, %g, %g, %g, %g]"; components that do not match keep their values.
  void FromString(const CZTString& str);

  float left = -1.0f;
  float right = 1.0f;
  float top = 1.0f;
  float bottom = -1.0f;
  float near = 1.0f;
  float far = 1000.0f;
};
