// Scripts and saved documents hand text to the types' parsers: whatever the text, each built-in
// type must answer a value or refuse, never crash, loop or read past the end of the text.
#include <cstddef>
#include <cstdint>

#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace {

// Every built-in type with a parse-from-text path.
constexpr const char* kParsedTypes[] = {
    "bool",  "int",   "int64",        "float",        "String",       "Color",  "Date", "DateDuration",
    "DateTime", "TimeDuration", "Vec2D", "Vec3D", "Frustum", "FormatString", "Random", "Type",
    "Error", "Null",  "NotImplemented", "EndOfIter", "File",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize > 4096) return 0;
  // A fresh pool per input, so that one input cannot hand state to the next.
  zt::test::PoolFixture pool(zt::test::PoolFixture::OnFailure::Abort);
  pool.Start();
  CParseContext context(pool.Get());
  KeltorPtr<CKVString> lvText =
      pool.Get()->GetString(CKeltorStringKey(reinterpret_cast<const char*>(pData), static_cast<int32_t>(nSize)));
  if (!lvText) return 0;
  for (const char* szType : kParsedTypes) {
    CKVType* lvType = pool.Type(szType);
    if (!lvType) __builtin_trap();
    KeltorPtr<CKeltorValue> lvValue = lvType->FromValueString(context, lvText.get());
    (void)lvType->FromGOString(context, lvText.get());
    if (!lvValue) continue;
    // A value a text gave must give a text of its own.
    (void)keltor::ToValueString(lvValue.get(), context);
    (void)CKeltorValue::SafeToDebugString(lvValue.get());
  }
  return 0;
}
