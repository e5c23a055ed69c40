#include "ztcommon/ZTMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;
using zt::test::ScopedLogLevel;

namespace {

std::string Describe(const std::vector<CRectangle>& vecRects) {
  std::string str;
  for (const CRectangle& r : vecRects)
    str += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + ")";
  return str;
}

int64_t Area(const std::vector<CRectangle>& vecRects) {
  int64_t nArea = 0;
  for (const CRectangle& r : vecRects) nArea += static_cast<int64_t>(r.width) * r.height;
  return nArea;
}

CMatrix4 Multiply(const CMatrix4& a, const CMatrix4& b) {
  CMatrix4 result = CMatrix4::Zero;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) result.At(r, c) += a.At(r, k) * b.At(k, c);
  return result;
}

}  // namespace

TEST(Rectangle, Intersection) {
  const struct {
    CRectangle a;
    CRectangle b;
    CRectangle expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching edges do not overlap
      {{-5, -5, 10, 10}, {-10, 0, 8, 100}, {-5, 0, 3, 5}},
      // Right edges beyond INT32_MAX must not wrap around.
      {{INT32_MAX - 10, 0, 100, 10}, {INT32_MAX - 20, 0, 50, 10}, {INT32_MAX - 10, 0, 40, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.GetIntersection(c.b), c.expected) << Describe({c.a}) << " & " << Describe({c.b});
    EXPECT_EQ(c.b.GetIntersection(c.a), c.expected) << "commuted";
  }
}

TEST(Rectangle, SubtractListsTheRemainingCellsInColumnOrder) {
  const struct {
    CRectangle a;
    CRectangle b;
    std::string strExpected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, "(0,0,5,5)(0,5,5,5)(5,0,5,5)"},
      {{0, 0, 10, 10}, {20, 20, 5, 5}, "(0,0,10,10)"},
      {{0, 0, 10, 10}, {10, 0, 5, 10}, "(0,0,10,10)"},
      {{0, 0, 10, 10}, {-5, -5, 30, 30}, ""},
      {{0, 0, 10, 10}, {2, 2, 2, 2}, "(0,0,2,2)(0,2,2,2)(0,4,2,6)(2,0,2,2)(2,4,2,6)(4,0,6,2)(4,2,6,2)(4,4,6,6)"},
      {{0, 0, 10, 10}, {0, 0, 10, 4}, "(0,4,10,6)"},
      {{0, 0, 10, 10}, {3, -1, 4, 20}, "(0,0,3,10)(7,0,3,10)"},
  };
  for (const auto& c : cases) {
    const auto vecPieces = c.a.Subtract(c.b);
    EXPECT_EQ(Describe(vecPieces), c.strExpected) << Describe({c.a}) << " - " << Describe({c.b});
    // The pieces and the overlap together cover the rectangle exactly.
    const CRectangle cut = c.a.GetIntersection(c.b);
    EXPECT_EQ(Area(vecPieces) + static_cast<int64_t>(cut.width) * cut.height, Area({c.a}));
  }
  EXPECT_EQ(Area(CRectangle(0, 0, 10, 10).Subtract(CRectangle(2, 2, 2, 2))), 96);
}

TEST(Rectangle, DebugInfoGoesToTheMathSourceAtLevel7) {
  LogCapture capture;
  ScopedLogLevel level(g_LogSrc_Math, 7);
  CRectangle(-1, 2, 30, 40).DisplayDebugInfo();
  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strSource, "Math");
  EXPECT_EQ(records[0].nLevel, 7);
  EXPECT_EQ(records[0].strFunction, "CRectangle::DisplayDebugInfo");
  EXPECT_EQ(records[0].strText, "Rectangle: [-1, 2] - 30 x 40");

  ScopedLogLevel quiet(g_LogSrc_Math, 6);
  CRectangle().DisplayDebugInfo();
  EXPECT_EQ(capture.Records().size(), 1u);
}

TEST(MatrixText, RowsInRowOrderWithFixedWidthElements) {
  CMatrix3 matrix3;
  matrix3.At(0, 1) = -2.5f;
  matrix3.At(2, 0) = 123.4567f;
  CTransform3 transform({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0.5f, -1, 10});
  CMatrix4 matrix4;
  matrix4.At(0, 3) = 7;  // a translation in x

  const struct {
    const char* szName;
    CZTString strActual;
    const char* szExpected;
  } cases[] = {
      {"identity 3", CMatrix3::Identity.ToString(),
       "[[  1.000  0.000  0.000 ]\n [  0.000  1.000  0.000 ]\n [  0.000  0.000  1.000 ]]\n"},
      {"matrix 3", matrix3.ToString(),
       "[[  1.000 -2.500  0.000 ]\n [  0.000  1.000  0.000 ]\n [ 123.457  0.000  1.000 ]]\n"},
      {"transform", transform.ToString(),
       "[[  1.000  4.000  7.000 ]   0.500\n [  2.000  5.000  8.000 ]  -1.000\n [  3.000  6.000  9.000 ]] 10.000\n"},
      {"zero transform", CTransform3::Zero.ToString(),
       "[[  0.000  0.000  0.000 ]   0.000\n [  0.000  0.000  0.000 ]   0.000\n [  0.000  0.000  0.000 ]]  0.000\n"},
      {"matrix 4", matrix4.ToString(),
       "[[  1.000  0.000  0.000  7.000 ]\n [  0.000  1.000  0.000  0.000 ]\n"
       " [  0.000  0.000  1.000  0.000 ]\n [  0.000  0.000  0.000  1.000 ]]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.strActual, c.szExpected) << c.szName;
}

TEST(MatrixText, LogLinesCarryThePrefix) {
  LogCapture capture;
  ScopedLogLevel level(g_LogSrc_Math, 7);
  CTransform3({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0.5f, -1, 10}).OutputDebugInfo("T: ");
  CMatrix4::Identity.OutputDebugInfo("");
  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0].strText, "T: [[  1.000  4.000  7.000 ]   0.500");
  EXPECT_EQ(records[1].strText, "T:  [  2.000  5.000  8.000 ]  -1.000");
  EXPECT_EQ(records[2].strText, "T:  [  3.000  6.000  9.000 ]] 10.000");
  EXPECT_EQ(records[2].strFunction, "CTransform3::OutputDebugInfo");
  EXPECT_EQ(records[3].strText, "[[  1.000  0.000  0.000  0.000 ]");
  EXPECT_EQ(records[6].strText, " [  0.000  0.000  0.000  1.000 ]]");
  EXPECT_EQ(records[6].strSource, "Math");

  ScopedLogLevel quiet(g_LogSrc_Math, 6);
  CMatrix3::Identity.OutputDebugInfo("x");
  EXPECT_EQ(capture.Records().size(), 7u);
}

TEST(Matrix, DefaultsAndConstants) {
  EXPECT_EQ(CMatrix3(), CMatrix3::Identity);
  EXPECT_EQ(CTransform3(), CTransform3::Identity);
  EXPECT_EQ(CMatrix4(), CMatrix4::Identity);
  EXPECT_EQ(CMatrix4::Identity.At(2, 2), 1.0f);
  EXPECT_EQ(CMatrix4::Zero.At(2, 2), 0.0f);
  // Column-major: element (row 1, column 0) is the second stored float.
  CMatrix3 matrix = CMatrix3::Zero;
  matrix.At(1, 0) = 5;
  EXPECT_EQ(matrix.m[1], 5.0f);
}

TEST(Matrix4Invert, ProductWithTheInverseIsTheIdentity) {
  const CMatrix4 matrices[] = {
      CMatrix4::Identity,
      CMatrix4({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 3, -2, 1, 1}),  // scale then translate
      CMatrix4({1, 2, 3, 4, 0, 1, 4, 2, 5, 6, 0, 1, 0, 0, 1, 3}),
      CMatrix4({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}),  // a permutation: first element 0
  };
  for (const CMatrix4& matrix : matrices) {
    CMatrix4 inverse = CMatrix4::Zero;
    ASSERT_TRUE(matrix.Invert(inverse)) << matrix.ToString();
    const CMatrix4 product = Multiply(matrix, inverse);
    for (std::size_t i = 0; i < 16; ++i)
      EXPECT_NEAR(product.m[i], CMatrix4::Identity.m[i], 1e-5f) << matrix.ToString() << " element " << i;
  }

  CMatrix4 inverse = CMatrix4::Zero;
  ASSERT_TRUE(CMatrix4::Identity.Invert(inverse));
  EXPECT_EQ(inverse, CMatrix4::Identity);
  ASSERT_TRUE(CMatrix4({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 3, -2, 1, 1}).Invert(inverse));
  EXPECT_EQ(inverse, CMatrix4({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -1.5f, 0.5f, -2, 1}));
}

TEST(Matrix4Invert, SingularMatrixFailsAndLeavesTheOutputAlone) {
  CMatrix4 zeroColumn;
  for (int r = 0; r < 4; ++r) zeroColumn.At(r, 2) = 0;
  CMatrix4 zeroFirstColumn;
  for (int r = 0; r < 4; ++r) zeroFirstColumn.At(r, 0) = 0;
  CMatrix4 equalRows({1, 1, 3, 0, 2, 2, 5, 0, 3, 3, 7, 0, 4, 4, 1, 1});

  for (const CMatrix4& matrix : {zeroColumn, zeroFirstColumn, equalRows, CMatrix4::Zero}) {
    CMatrix4 output({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const CMatrix4 before = output;
    EXPECT_FALSE(matrix.Invert(output)) << matrix.ToString();
    EXPECT_EQ(output, before);
  }
}
