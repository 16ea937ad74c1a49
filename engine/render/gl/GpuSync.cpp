/*
 * Blocks the calling thread until the GPU has caught up.
 */
#include "engine/render/gl/GpuSync.h"

#include <GLES3/gl3.h>

namespace engine::gl {

void WaitForGpu() { glFinish(); }

}  // namespace engine::gl
