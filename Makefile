# The two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Links or image files for the app, e.g. make run ARGS=shot.png
ARGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Without a display (a server, CI) the window goes to a virtual one.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then OMP_THREAD_LIMIT=1 $(BUILD_DIR)/app/lumaveil $(ARGS); \
	else OMP_THREAD_LIMIT=1 xvfb-run -a $(BUILD_DIR)/app/lumaveil $(ARGS); fi

# Tesseract's OpenMP reads OMP_THREAD_LIMIT when it loads, so it must come from outside the process.
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen OMP_THREAD_LIMIT=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && OMP_THREAD_LIMIT=1 QT_QPA_PLATFORM=offscreen "$$b"; done; true

clean:
	rm -rf $(BUILD_DIR)
