// Value bytes arrive from saved data and from the network: whatever the bytes, reading them back as
// a built-in value must answer a value or refuse, never crash, read past the end or leave values
// behind in the pool.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "FuzzPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorValueInterfaces.h"

namespace {

// Every built-in type that crosses a value stream (tuples and containers do not).
constexpr const char* kStreamedTypes[] = {
    "int",      "int64", "float",  "String", "bool", "Color",        "Date",
    "DateTime", "Vec2D", "Vec3D",  "Frustum", "DateDuration", "TimeDuration", "Random", "FormatString", "Type",
};

KeltorPtr<CKeltorValue> ReadValue(CKVType* lvType, CKeltorStream_Read& rStream) {
  if (lvType->GetInterface<CKeltorAsymmetricStreamingInterface>()) return lvType->ReadFromStream(&rStream);
  if (auto* pStreaming = lvType->GetInterface<CKeltorStreamingInterface>()) {
    KeltorPtr<CKeltorValue> lvValue = pStreaming->CreateEmptyValue(lvType->GetPool());
    if (lvValue && lvValue->ApplyStream(rStream)) return lvValue;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize == 0) return 0;
  zt::fuzz::FuzzPool pool;
  CKVType* lvType = pool.Type(kStreamedTypes[pData[0] % std::size(kStreamedTypes)]);
  if (!lvType) __builtin_trap();

  CKeltorStream_Read stream(pool.Get(), std::vector<uint8_t>(pData + 1, pData + nSize));
  // Values follow one another in a stream; a failed read ends it the way a reader gives up.
  for (int nValue = 0; nValue < 8; ++nValue) {
    const std::size_t nBefore = stream.GetPosition();
    KeltorPtr<CKeltorValue> lvValue = ReadValue(lvType, stream);
    if (stream.GetPosition() > nSize - 1) __builtin_trap();
    if (!lvValue) break;
    // What was read must write back and describe itself.
    CKeltorStream_Write writer(pool.Get());
    if (lvValue->GetInterface<CKeltorAsymmetricStreamingInterface>())
      (void)lvValue->WriteToStream(writer);
    else
      (void)lvValue->ApplyStream(writer);
    (void)CKeltorValue::SafeToDebugString(lvValue.get());
    if (stream.GetPosition() == nBefore) break;
  }
  return 0;
}
