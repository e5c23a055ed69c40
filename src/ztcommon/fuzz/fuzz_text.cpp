// Texts from scripts, module files and the command line reach these parsers: whatever the text,
// they must answer (or refuse) without crashing, looping or reading past its end.
#include <cstddef>
#include <cstdint>

#include "ztcommon/CDate.h"
#include "ztcommon/CFormatString.h"
#include "ztcommon/CInt.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/ZTTextForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  const char* pText = reinterpret_cast<const char*>(pData);
  const CZTString str = CZTString::FromUTF8(pText, static_cast<int>(nSize));
  const CZTString strRaw(pText, nSize);

  CZTString::ToUCS2 wide(strRaw);
  (void)CZTString::FromUCS2(wide.Get());

  int32_t n = 0;
  int64_t n64 = 0;
  (void)CInt::FromString(strRaw, n);
  (void)CInt64::FromString(strRaw, n64);
  (void)CInt::BeginsString(strRaw);
  (void)ParseFloatWithConstants(strRaw);
  if (FloatBeginsString(strRaw) > static_cast<int32_t>(strRaw.size())) __builtin_trap();

  CDate date;
  (void)CDate::CreateFromString(str, &date);
  CDateDuration duration;
  (void)CDateDuration::CreateFromString(str, &duration);

  CColor color;
  color.FromString(str);
  CZTVec2D vec2;
  vec2.FromString(str);
  CZTVec3D vec3;
  vec3.FromString(str);
  CFrustum frustum;
  frustum.FromString(str);

  if (CFormatString* pFormat = CFormatString::Parse(str)) {
    pFormat->AddRef();
    pFormat->Release();
  }
  return 0;
}
