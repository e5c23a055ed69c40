# The two commands of the README, plus the fuzz targets alone, ThreadSanitizer and the benchmarks.
# Each one first installs what the machine lacks. Jobs follow the machine: make test JOBS=4 to share it.
.PHONY: setup run test fuzz tsan bench clean

JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

run: setup
	cmake --preset run
	cmake --build --preset run -j $(JOBS)
	./build/run/src/launcher/keltor-host

# One clang build under ASan/UBSan holds the tests and the fuzz targets. One ctest run: every test
# case, each test program whole in shuffled order, the layering check, and every fuzz target briefly.
test: setup
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

fuzz: setup
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset fuzz -j $(JOBS)

# The tests that start threads, under ThreadSanitizer.
tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
