// Value bytes arrive from saved data and from the network: whatever the bytes, reading them back as
// a built-in value must answer a value or refuse, never crash, read past the end or leave values
// behind in the pool.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "virizorave/testing/PoolFixture.h"
#include "virizorave/testing/StreamedTypes.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"

namespace {

using zt::test::kStreamedTypes;

KeltorPtr<CKeltorValue> ReadValue(CKVType* lvType, CKeltorStream_Read& rStream) {
  if (lvType->GetInterface<CKeltorAsymmetricStreamingInterface>()) return lvType->ReadFromStream(&rStream);
  if (auto* pStreaming = lvType->GetInterface<CKeltorStreamingInterface>()) {
    KeltorPtr<CKeltorValue> lvValue = pStreaming->CreateEmptyValue(lvType->GetPool());
    if (lvValue && keltor::ApplyStream(lvValue.get(), rStream)) return lvValue;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize == 0) return 0;
  // A fresh pool per input, so that one input cannot hand state to the next.
  zt::test::PoolFixture pool(zt::test::PoolFixture::OnFailure::Abort);
  pool.Start();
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
      (void)keltor::WriteToStream(lvValue.get(), writer);
    else
      (void)keltor::ApplyStream(lvValue.get(), writer);
    (void)CKeltorValue::SafeToDebugString(lvValue.get());
    if (stream.GetPosition() == nBefore) break;
  }
  return 0;
}
