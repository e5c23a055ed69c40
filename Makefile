# The two commands of the README, plus the benchmarks. Each one first installs what the machine lacks.
.PHONY: setup run test bench clean

setup:
	@bash scripts/setup.sh

run: setup
	cmake --preset run
	cmake --build --preset run
	./build/run/src/launcher/keltor-host

test: setup
	cmake --preset test
	cmake --build --preset test
	ctest --preset test

bench: setup
	cmake --preset bench
	cmake --build --preset bench
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
