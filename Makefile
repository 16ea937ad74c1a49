# The two commands a fresh Debian 12 machine needs: `make play` and `make test`.
.PHONY: play test test-web check deps build-debug build-release web serve bench clean

deps:
	@bash scripts/install-deps.sh

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

# The browser build: the page in build/web/www (see web/ and engine/platform/web/).
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web

# Serves the page on this machine's network, for a phone on the same Wi-Fi: make serve PORT=8080
serve: web
	node web/tools/serve.mjs build/web/www --port $(or $(PORT),8080)

play: build-release
	./build/release/snowlark $(ARGS)

# The include graph keeps its floors (engine/ under game/, core under the rest, SDL/GL/Emscripten
# only in the backends and the GL renderer).
check:
	@bash scripts/check-includes.sh

test: check build-debug build-release web
	ctest --preset debug
	ctest --preset release
	node --test tests/web/

# Only the browser tests (headless Chromium on the page in build/web/www).
test-web: web
	node --test tests/web/

bench: build-release
	./build/release/snowlark_bench

clean:
	rm -rf build out
