// Reading the frame back for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

// The current read framebuffer's pixels as RGB, top row first; false when GL reports an error.
bool ReadFramePixels(int width, int height, std::vector<uint8_t>* rgb);

// Writes RGB pixels (top row first) as PNG; false with a message naming the file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace engine::gl
