// Number text written and read by the common library must not change with the process locale.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/CommaDecimalLocale.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/ZTMath.h"
#include "ztcommon/ZTTextForms.h"

using zt::test::CommaDecimalLocale;

TEST_F(CommaDecimalLocale, WrittenNumberTextKeepsTheDecimalPoint) {
  CMatrix3 matrix;
  matrix.At(0, 1) = -2.5f;
  const struct {
    const char* szName;
    CZTString strActual;
    const char* szExpected;
  } cases[] = {
      {"byte size in KB", zt_FormatByteSize(1536), "1.50KB"},
      {"byte size in MB", zt_FormatByteSize(1048575ULL * 1024), "1024.00MB"},
      {"byte size in GB", zt_FormatByteSize(3221225472ULL), "3.00GB"},
      {"float", zt_FormatFloat(2.5, 6), "2.5"},
      {"fixed", zt_FormatFixed(0.5, 6, 3), " 0.500"},
      {"vector", CZTVec3D(0.5f, 2, -3).ToString(), "[0.5, 2, -3]"},
      {"matrix", matrix.ToString(),
       "[[  1.000 -2.500  0.000 ]\n [  0.000  1.000  0.000 ]\n [  0.000  0.000  1.000 ]]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.strActual, c.szExpected) << c.szName;
}

TEST_F(CommaDecimalLocale, ReadNumberTextTakesTheDecimalPoint) {
  CZTVec2D v;
  v.FromString("[1.25, -0.5]");
  EXPECT_EQ(v, CZTVec2D(1.25f, -0.5f));

  // A comma is a separator here, never a decimal sign.
  const char* szText = "1,5";
  const char* p = szText;
  float fValue = 0;
  ASSERT_TRUE(zt_ScanFloat(p, fValue));
  EXPECT_EQ(fValue, 1.0f);
  EXPECT_EQ(p, szText + 1);
}
