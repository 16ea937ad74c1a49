# The two commands a fresh Debian 12 machine needs: `make play` and `make test`.
.PHONY: play test check deps build-debug build-release bench clean

deps:
	@bash scripts/install-deps.sh

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

play: build-release
	./build/release/snowlark $(ARGS)

# The include graph keeps its floors (engine/ under game/, core under the rest, SDL/GL/Emscripten
# only in the backends and the GL renderer).
check:
	@bash scripts/check-includes.sh

test: check build-debug build-release
	ctest --preset debug
	ctest --preset release

bench: build-release
	./build/release/snowlark_bench

clean:
	rm -rf build out
