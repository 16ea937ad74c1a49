// Waiting for the GPU: for measurements that must include the drawing, not only its submission.
#pragma once

namespace engine::gl {

// Returns once every GL command issued so far on the current context has been carried out.
void WaitForGpu();

}  // namespace engine::gl
