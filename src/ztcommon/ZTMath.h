// Small value records shared by the scene graph, the renderers and the user interface: an integer
// rectangle with intersection and difference, a 3x3 matrix, a 3D transform (3x3 matrix plus
// translation) and a 4x4 matrix with inversion. Matrices are column-major: the element of row r and
// column c of a 3x3 matrix is m[3 * c + r], of a 4x4 matrix m[4 * c + r].
//
//   CRectangle rect(0, 0, 10, 10);
//   for (const CRectangle& piece : rect.Subtract(CRectangle(5, 5, 10, 10))) ...
//   CMatrix4 inverse;
//   if (matrix.Invert(inverse)) ...
//
// Each writes itself to the log through the "Math" source at level 7 and to a text.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ztcommon/CZTString.h"

class CRectangle {
 public:
  constexpr CRectangle() = default;
  constexpr CRectangle(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight)
      : x(nX), y(nY), width(nWidth), height(nHeight) {}

  // Logs "Rectangle: [x, y] - width x height".
  void DisplayDebugInfo() const;
  // The overlap; a width or height of 0 when there is none.
  CRectangle GetIntersection(const CRectangle& other) const;
  // The pieces of this rectangle outside the other, at most eight: left column top to bottom,
  // middle column top and bottom, right column top to bottom.
  std::vector<CRectangle> Subtract(const CRectangle& other) const;

  bool operator==(const CRectangle& other) const = default;

  int32_t x = 0;  // left
  int32_t y = 0;  // top
  int32_t width = 0;
  int32_t height = 0;
};

class CMatrix3 {
 public:
  constexpr CMatrix3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
  constexpr explicit CMatrix3(const std::array<float, 9>& afColumnMajor) : m(afColumnMajor) {}

  float& At(int nRow, int nColumn) { return m[static_cast<std::size_t>(3 * nColumn + nRow)]; }
  float At(int nRow, int nColumn) const { return m[static_cast<std::size_t>(3 * nColumn + nRow)]; }

  // One "Math" line per row, each beginning with szPrefix.
  void OutputDebugInfo(const char* szPrefix) const;
  // All rows, each ending with "\n".
  CZTString ToString() const;

  bool operator==(const CMatrix3& other) const = default;

  static const CMatrix3 Zero;
  static const CMatrix3 Identity;

  std::array<float, 9> m;
};

inline constexpr CMatrix3 CMatrix3::Zero{std::array<float, 9>{}};
inline constexpr CMatrix3 CMatrix3::Identity{};

class CTransform3 {
 public:
  constexpr CTransform3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1}, t{0, 0, 0} {}
  constexpr CTransform3(const std::array<float, 9>& afColumnMajor, const std::array<float, 3>& afTranslation)
      : m(afColumnMajor), t(afTranslation) {}

  float& At(int nRow, int nColumn) { return m[static_cast<std::size_t>(3 * nColumn + nRow)]; }
  float At(int nRow, int nColumn) const { return m[static_cast<std::size_t>(3 * nColumn + nRow)]; }

  // One "Math" line per row, each beginning with szPrefix and ending with that row's translation.
  void OutputDebugInfo(const char* szPrefix) const;
  CZTString ToString() const;

  bool operator==(const CTransform3& other) const = default;

  static const CTransform3 Zero;
  static const CTransform3 Identity;

  std::array<float, 9> m;  // the 3x3 matrix, column-major
  std::array<float, 3> t;  // the translation
};

inline constexpr CTransform3 CTransform3::Zero{std::array<float, 9>{}, std::array<float, 3>{}};
inline constexpr CTransform3 CTransform3::Identity{};

class CMatrix4 {
 public:
  constexpr CMatrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
  constexpr explicit CMatrix4(const std::array<float, 16>& afColumnMajor) : m(afColumnMajor) {}

  float& At(int nRow, int nColumn) { return m[static_cast<std::size_t>(4 * nColumn + nRow)]; }
  float At(int nRow, int nColumn) const { return m[static_cast<std::size_t>(4 * nColumn + nRow)]; }

  void OutputDebugInfo(const char* szPrefix) const;
  CZTString ToString() const;

  // False, with rOut untouched, when the determinant is exactly 0.
  bool Invert(CMatrix4& rOut) const;

  bool operator==(const CMatrix4& other) const = default;

  static const CMatrix4 Zero;
  static const CMatrix4 Identity;

  std::array<float, 16> m;
};

inline constexpr CMatrix4 CMatrix4::Zero{std::array<float, 16>{}};
inline constexpr CMatrix4 CMatrix4::Identity{};
