/*
 * Copies the bound framebuffer into a packed RGB array, top row first, and writes such an array to
 * disk as PNG. The two functions share only that layout of width * height * 3 bytes, which the
 * writer checks before it hands the memory to stb.
 */
#include "engine/render/gl/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine::gl {

bool ReadFramePixels(int width, int height, std::vector<uint8_t>* rgb) {
  if (width <= 0 || height <= 0) return false;
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  // RGBA bytes are the one read format every GL ES 3 driver must give.
  std::vector<uint8_t> rgba(w * h * 4);
  // Errors left over from earlier GL calls are drained first, so that the check after the read
  // speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgb->resize(w * h * 3);
  for (std::size_t row = 0; row < h; ++row) {
    const uint8_t* src = &rgba[(h - 1 - row) * w * 4];  // GL's first row is the bottom one
    uint8_t* dst = &(*rgb)[row * w * 3];
    for (std::size_t x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    LogError("cannot write the screenshot " + path + ": the pixels do not match its size");
    return false;
  }
  // The last argument is the byte distance between rows; a result of 0 means failure.
  if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    LogError("cannot write the screenshot " + path + " (" + std::strerror(errno) + ")");
    return false;
  }
  return true;
}

}  // namespace engine::gl
