// The generic operations on scalar values against the same operations of CPython on cached objects.
#include <benchmark/benchmark.h>

#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"

#ifdef ZT_HAVE_PYTHON3
#include <Python.h>
#endif

namespace {

void BM_GenericPlusIntInt(benchmark::State& state) {
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  KeltorPtr<CKVInt> lvA = CKVInt::Create(pPool, 3);
  KeltorPtr<CKVInt> lvB = CKVInt::Create(pPool, 4);
  for (auto _ : state) {
    KeltorPtr<CKeltorValue> lvSum = lvA->Plus(lvB.get());
    benchmark::DoNotOptimize(lvSum.get());
  }
}
BENCHMARK(BM_GenericPlusIntInt);

void BM_GenericLessThanIntFloat(benchmark::State& state) {
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  KeltorPtr<CKVInt> lvA = CKVInt::Create(pPool, 3);
  KeltorPtr<CKVFloat> lvB = CKVFloat::Create(pPool, 3.5f);
  for (auto _ : state) {
    CKeltorValue* lvResult = lvA->LessThan(lvB.get());
    benchmark::DoNotOptimize(lvResult);
  }
}
BENCHMARK(BM_GenericLessThanIntFloat);

#ifdef ZT_HAVE_PYTHON3
void EnsurePython() {
  static const bool s_bStarted = [] {
    Py_Initialize();
    return true;
  }();
  (void)s_bStarted;
}

void BM_PyNumberAdd(benchmark::State& state) {
  EnsurePython();
  PyObject* pA = PyLong_FromLong(3);
  PyObject* pB = PyLong_FromLong(4);
  for (auto _ : state) {
    PyObject* pSum = PyNumber_Add(pA, pB);
    benchmark::DoNotOptimize(pSum);
    Py_DECREF(pSum);
  }
  Py_DECREF(pA);
  Py_DECREF(pB);
}
BENCHMARK(BM_PyNumberAdd);

void BM_PyRichCompare(benchmark::State& state) {
  EnsurePython();
  PyObject* pA = PyLong_FromLong(3);
  PyObject* pB = PyFloat_FromDouble(3.5);
  for (auto _ : state) {
    PyObject* pResult = PyObject_RichCompare(pA, pB, Py_LT);
    benchmark::DoNotOptimize(pResult);
    Py_DECREF(pResult);
  }
  Py_DECREF(pA);
  Py_DECREF(pB);
}
BENCHMARK(BM_PyRichCompare);
#endif

}  // namespace
