# The two commands a fresh Debian 12 machine needs: `make play` and `make test`.
# WERROR=ON (CI sets it) makes every compiler warning an error.
.PHONY: play test test-tsan test-web check check-replays deps build-debug build-release build-tsan build-server server-load web serve bench clean

WERROR ?= OFF
CONFIGURE_FLAGS = -DSNOWLARK_WERROR=$(WERROR)

deps:
	@bash scripts/install-deps.sh

build-debug: deps
	cmake --preset debug $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset debug

build-release: deps
	cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset release

# The browser build: the page in build/web/www (see web/ and engine/platform/web/).
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web

# snowlark-server alone (the leaderboard and the page's files), from the release preset.
build-server: deps
	cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset release --target snowlark-server

# The leaderboard server under load with each database: thousands of real replays from many
# clients, saturation, a SIGKILL mid-load (CI runs scripts/server-load.sh --short).
server-load: build-release
	bash scripts/server-load.sh build/release

# The page and the leaderboard on this machine's network, for a phone on the same Wi-Fi:
# make serve PORT=8080 (the board is kept in build/serve/leaderboard.db).
serve: web build-server
	mkdir -p build/serve
	./build/release/server/snowlark-server --www build/web/www --host 0.0.0.0 --port $(or $(PORT),8080) --db build/serve/leaderboard.db

# Playing needs the program and its generated assets (sounds, music, text atlas), nothing else:
# no test or benchmark packages, no tests or benchmarks built. The presets turn them back on.
play:
	@bash scripts/install-deps.sh play
	cmake --preset release $(CONFIGURE_FLAGS) -DSNOWLARK_TESTS=OFF -DSNOWLARK_BENCH=OFF -DSNOWLARK_SERVER=OFF >/dev/null
	cmake --build --preset release --target snowlark snowlark_assets
	./build/release/snowlark $(ARGS)

# The include graph keeps its floors (engine/ under game/, core under the rest, SDL/GL/Emscripten
# only in the backends and the GL renderer), and the docs name only what the tree holds.
check:
	@bash scripts/check-includes.sh
	@bash scripts/check-docs.sh

test: check build-debug build-release web
	ctest --preset debug
	ctest --preset release
	node --test --test-concurrency=1 tests/web/

# Only the browser tests (headless Chromium on the page in build/web/www).
test-web: web
	node --test --test-concurrency=1 tests/web/

# The tests of the stand-ins' threads under ThreadSanitizer (its own build: it cannot mix with ASan).
build-tsan: deps
	cmake --preset tsan $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset tsan

test-tsan: build-tsan
	ctest --preset tsan

# 10,000 of the bot's runs, each one's replay read back and played to exactly its run (a few
# minutes); ctest runs 1,000 of them in the release build.
check-replays: build-release
	bash scripts/check-replays.sh 10000

bench: build-release
	./build/release/snowlark_bench

clean:
	rm -rf build out
