// A one-argument built-in method called the way scripts call members: looked up by name on the
// receiver's type and called with the receiver as self, beside CPython's call of a method by name.
#include <benchmark/benchmark.h>

#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"

#ifdef ZT_HAVE_PYTHON3
#include <Python.h>
#endif

namespace {

// 3.equals(4): the type's built-in found by its interned name, called through the generic entry.
void BM_CallBuiltinMethod(benchmark::State& state) {
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  KeltorPtr<CKeltorValue> lvSelf = CKVInt::Create(pPool, 3);
  KeltorPtr<CKeltorValue> lvArg = CKVInt::Create(pPool, 4);
  KeltorPtr<CKVString> lvName = pPool->GetPropName("equals");
  CKeltorArray arrArgs(pPool, {lvArg.get()});
  for (auto _ : state) {
    KeltorPtr<CKeltorValue> lvMember = lvSelf->GetType()->GetBuiltinPropValue(lvName.get());
    KeltorPtr<CKeltorValue> lvResult = keltor::Call(lvMember.get(), lvSelf.get(), nullptr, arrArgs);
    benchmark::DoNotOptimize(lvResult.get());
  }
}
BENCHMARK(BM_CallBuiltinMethod);

// The same read as a member first, which binds it to the receiver, then called.
void BM_CallBoundBuiltinMethod(benchmark::State& state) {
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  KeltorPtr<CKeltorValue> lvSelf = CKVInt::Create(pPool, 3);
  KeltorPtr<CKeltorValue> lvArg = CKVInt::Create(pPool, 4);
  KeltorPtr<CKVString> lvName = pPool->GetPropName("equals");
  CKeltorArray arrArgs(pPool, {lvArg.get()});
  for (auto _ : state) {
    KeltorPtr<CKeltorValue> lvBound = lvSelf->GetInstancePropValue(lvName.get());
    KeltorPtr<CKeltorValue> lvResult = keltor::Call(lvBound.get(), nullptr, nullptr, arrArgs);
    benchmark::DoNotOptimize(lvResult.get());
  }
}
BENCHMARK(BM_CallBoundBuiltinMethod);

#ifdef ZT_HAVE_PYTHON3
void EnsurePython() {
  if (!Py_IsInitialized()) Py_Initialize();
}

// (3).__eq__(4) by name.
void BM_PyCallMethod(benchmark::State& state) {
  EnsurePython();
  PyObject* pSelf = PyLong_FromLong(3);
  PyObject* pArg = PyLong_FromLong(4);
  PyObject* pName = PyUnicode_InternFromString("__eq__");
  for (auto _ : state) {
    PyObject* pResult = PyObject_CallMethodOneArg(pSelf, pName, pArg);
    benchmark::DoNotOptimize(pResult);
    Py_DECREF(pResult);
  }
  Py_DECREF(pName);
  Py_DECREF(pArg);
  Py_DECREF(pSelf);
}
BENCHMARK(BM_PyCallMethod);
#endif

}  // namespace
