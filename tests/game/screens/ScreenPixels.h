// Reading the game's screenshots: whether a picture has content at all, and how much of a
// screen area is drawn in a given colour (text and edges inside an area take some of it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "engine/core/Math.h"
#include "tests/engine/render/gl/GlSceneKit.h"

namespace screentest {

inline gltest::Rgb ToRgb(engine::Color c) { return {gltest::Byte(c.r), gltest::Byte(c.g), gltest::Byte(c.b)}; }

inline bool Close(gltest::Rgb a, gltest::Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A picture with content: many colours, and no single colour covering nearly all of it.
inline ::testing::AssertionResult HasContent(const gltest::Image& image) {
  if (image.width <= 0 || image.height <= 0) return ::testing::AssertionFailure() << "no picture";
  std::unordered_map<uint32_t, int> counts;
  int pixels = 0;
  // Every other pixel is plenty to tell a drawn screen from a cleared one.
  for (int y = 0; y < image.height; y += 2)
    for (int x = 0; x < image.width; x += 2) {
      const gltest::Rgb p = image.At(x, y);
      ++counts[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
      ++pixels;
    }
  int largest = 0;
  for (const auto& [colour, n] : counts) largest = std::max(largest, n);
  const double share = static_cast<double>(largest) / pixels;
  // A cleared or faded-out frame is one colour; a logo on a plain ground is mostly one but not all.
  if (counts.size() < 64 || share > 0.99)
    return ::testing::AssertionFailure() << counts.size() << " distinct colours, the commonest covers " << share * 100 << "%";
  return ::testing::AssertionSuccess() << counts.size() << " colours";
}

// The colour covering most of the picture.
inline gltest::Rgb Commonest(const gltest::Image& image) {
  std::unordered_map<uint32_t, int> counts;
  for (int y = 0; y < image.height; y += 2)
    for (int x = 0; x < image.width; x += 2) {
      const gltest::Rgb p = image.At(x, y);
      ++counts[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
    }
  uint32_t best = 0;
  int largest = 0;
  for (const auto& [colour, n] : counts)
    if (n > largest) {
      largest = n;
      best = colour;
    }
  return {static_cast<int>(best >> 16 & 0xff), static_cast<int>(best >> 8 & 0xff), static_cast<int>(best & 0xff)};
}

// The share (0..1) of the pixels inside `area` (pixels, origin bottom-left, clipped to the
// picture) that pass `test`.
inline double ShareOf(const gltest::Image& image, engine::Rect area, const std::function<bool(gltest::Rgb)>& test) {
  const int x0 = std::clamp(static_cast<int>(area.x), 0, image.width), x1 = std::clamp(static_cast<int>(area.XMax()), 0, image.width);
  const int y0 = std::clamp(static_cast<int>(area.y), 0, image.height), y1 = std::clamp(static_cast<int>(area.YMax()), 0, image.height);
  int hits = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      ++total;
      hits += test(image.At(x, y)) ? 1 : 0;
    }
  return total ? static_cast<double>(hits) / total : 0.0;
}

inline double ShareNear(const gltest::Image& image, engine::Rect area, gltest::Rgb colour, int tolerance) {
  return ShareOf(image, area, [&](gltest::Rgb p) { return Close(p, colour, tolerance); });
}

// The middle part of a rectangle: `fraction` of its width and height around its centre.
inline engine::Rect Middle(engine::Rect r, float fraction) {
  const float w = r.width * fraction, h = r.height * fraction;
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

inline engine::Rect Around(engine::Vector2 centre, float halfSize) {
  return {centre.x - halfSize, centre.y - halfSize, 2 * halfSize, 2 * halfSize};
}

inline engine::Vector2 Centre(engine::Rect r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace screentest
