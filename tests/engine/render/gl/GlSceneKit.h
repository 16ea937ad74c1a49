// An engine on the desktop backend in offscreen mode, for renderer tests: build a scene, draw a
// frame, read the screenshot back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/Math.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace gltest {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A PNG read back; pixel (x, y) with y from the bottom, like the engine's screen coordinates.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  bool Load(const std::string& path) {
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    stbi_image_free(data);
    return true;
  }
  Rgb At(int x, int yFromBottom) const {
    const std::size_t row = static_cast<std::size_t>(height - 1 - yFromBottom);
    const std::size_t i = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline int Byte(float channel) { return static_cast<int>(channel * 255.0f + 0.5f); }

inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within "
                                       << tolerance << " of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Where finished screenshots go: $SNOWLARK_TEST_OUTPUT if set (to look at them), else the
// test's temp folder.
inline std::string OutputPath(const std::string& tempDir, const std::string& name) {
  if (const char* out = std::getenv("SNOWLARK_TEST_OUTPUT"); out && *out) {
    std::filesystem::create_directories(out);
    return std::string(out) + "/" + name;
  }
  return tempDir + "/" + name;
}

}  // namespace gltest

// Starts `platform` and `engine` offscreen at width x height, or skips without a GL ES 3 context.
#define GLTEST_ENGINE_OR_SKIP(platform, engine, dataDir, width, height)        \
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen((width), (height), (dataDir))); \
  engine::Engine engine(*platform);                                              \
  engine.Boot({})
