# The two commands of the README, plus the benchmarks. Each one first installs what the machine lacks.
.PHONY: setup run test fuzz bench clean

setup:
	@bash scripts/setup.sh

run: setup
	cmake --preset run
	cmake --build --preset run
	./build/run/src/launcher/keltor-host

# The unit tests under ASan/UBSan, then every fuzz target for a short while.
test: setup
	cmake --preset test
	cmake --build --preset test
	ctest --preset test
	$(MAKE) --no-print-directory fuzz

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz

bench: setup
	cmake --preset bench
	cmake --build --preset bench
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
