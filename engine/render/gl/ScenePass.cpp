/*
 * Draws the 3D part of a frame: clears it, draws the meshes in instanced runs, then blends
 * particles over them as camera-facing quads. Each mesh becomes an instance record; the records
 * are sorted opaque first and by mesh, see-through ones far to near, uploaded together, and drawn
 * run by run with buffers from the mesh cache. Init must have succeeded before anything is drawn.
 * WarmUpStep sends tiny shapes through the same run and particle functions and overwrites the same
 * instance buffers, which works because DrawMeshes and DrawParticles upload their data anew before
 * drawing.
 */
#include "engine/render/gl/ScenePass.h"

#include <algorithm>
#include <cmath>

#include "engine/app/MemoryStats.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneView.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

namespace {

// Frames between sweeps of the buffers of meshes that are gone.
constexpr uint64_t SWEEP_INTERVAL = 120;
constexpr int PARTICLE_FLOATS = 8;  // centre xyz, diameter, rgba

// The normal matrix: the inverse transpose of the model's 3x3 part, which is its cofactor matrix
// over the determinant (only the sign of the determinant matters, as normals are renormalised).
void NormalMatrix(const Matrix4x4& m, float out[9], bool* mirrored) {
  const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
  const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
  const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
  const float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                           {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                           {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  // Scaling x by 2 gives cofactors diag(1, 2, 2) and det 2; the true inverse transpose is
  // diag(0.5, 1, 1), the same direction once normalised. Scaling x by -1 gives diag(1, -1, -1) and
  // det -1, and the sign turns it into diag(-1, 1, 1). Nothing is divided by det, so a model
  // flattened to det 0 causes no division by zero.
  const float det = a * cof[0][0] + b * cof[0][1] + c * cof[0][2];
  const float sign = det < 0 ? -1.0f : 1.0f;
  *mirrored = det < 0;
  // Column-major: column j holds row j of the cofactor matrix (inverse transpose = cof / det).
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] * sign;
}

// Points the per-instance attributes at the run that starts baseOffset bytes into the instance
// buffer, because instanced draws in GL ES 3.0 take no first instance. The mesh's vertex array and
// the instance buffer must both be bound: the pointers are recorded in the former and refer to the
// latter.
void InstanceAttributes(std::size_t baseOffset) {
  constexpr GLsizei stride = sizeof(ScenePass::Instance);
  for (int column = 0; column < 4; ++column) {
    const GLuint location = static_cast<GLuint>(shaders::MESH_MODEL + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(baseOffset + offsetof(ScenePass::Instance, model) + column * 4 * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  }
  for (int column = 0; column < 3; ++column) {
    const GLuint location = static_cast<GLuint>(shaders::MESH_NORMAL_MATRIX + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(baseOffset + offsetof(ScenePass::Instance, normal) + column * 3 * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  }
  glEnableVertexAttribArray(shaders::MESH_COLOR);
  glVertexAttribPointer(shaders::MESH_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(baseOffset + offsetof(ScenePass::Instance, color)));
  glVertexAttribDivisor(shaders::MESH_COLOR, 1);
  glEnableVertexAttribArray(shaders::MESH_UNLIT);
  glVertexAttribPointer(shaders::MESH_UNLIT, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(baseOffset + offsetof(ScenePass::Instance, unlit)));
  glVertexAttribDivisor(shaders::MESH_UNLIT, 1);
}

}  // namespace

ScenePass::ScenePass() {
  _instanceData.reserve(512);
  _sortedData.reserve(512);
  _order.reserve(512);
  _particleData.reserve(1024 * PARTICLE_FLOATS);
}

ScenePass::~ScenePass() {
  if (_particleArray) glDeleteVertexArrays(1, &_particleArray);
  if (_particleQuad) glDeleteBuffers(1, &_particleQuad);
}

bool ScenePass::Init(std::string* error) {
  if (!_meshProgram.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, error)) return false;
  if (!_particleProgram.Build("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, error)) return false;
  _instances.Create();
  _particleInstances.Create();

  // A unit quad, corners at +-1, drawn as a strip.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &_particleArray);
  glBindVertexArray(_particleArray);
  glGenBuffers(1, &_particleQuad);
  glBindBuffer(GL_ARRAY_BUFFER, _particleQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(shaders::PARTICLE_CORNER);
  glVertexAttribPointer(shaders::PARTICLE_CORNER, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

// The program must be in use, since glUniform writes to the current one, and the view must have a
// camera.
void ScenePass::SetCommonUniforms(const GlProgram& program, const render::SceneView& view) const {
  const Camera& camera = *view.GetCamera();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, camera.ViewProjectionMatrix().Data());
  const Vector3 eye = camera.GetTransform().Position();
  glUniform3f(program.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
  const FogSettings& fog = view.Settings().fog;
  glUniform3f(program.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b);
  glUniform3f(program.Uniform("uFog"), fog.start, fog.end, fog.enabled ? 1.0f : 0.0f);
}

void ScenePass::Draw(const render::SceneView& view, int pixelWidth, int pixelHeight, FrameStats& stats) {
  const Camera* camera = view.GetCamera();
  {
    memory::DriverCallScope driver;
    glViewport(0, 0, pixelWidth, pixelHeight);
    const Color background = camera ? camera->BackgroundColor() : Color::Black();
    glClearColor(background.r, background.g, background.b, 1.0f);
    // glClear obeys the depth mask: left off by an earlier draw, it would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Comes before the camera check, so that buffers of dead meshes are freed in scenes without a
  // camera too.
  if (++_frames % SWEEP_INTERVAL == 0) _meshes.Sweep();
  if (!camera) return;

  {
    memory::DriverCallScope driver;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  DrawMeshes(view, stats);
  DrawParticles(view, stats);
  memory::DriverCallScope driver;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void ScenePass::DrawMeshes(const render::SceneView& view, FrameStats& stats) {
  const auto meshes = view.Meshes();
  if (meshes.empty()) return;
  const Vector3 eye = view.GetCamera()->GetTransform().Position();

  _instanceData.clear();
  _order.clear();
  for (const render::MeshDraw& draw : meshes) {
    Instance& instance = _instanceData.emplace_back();
    std::copy(draw.localToWorld.m, draw.localToWorld.m + 16, instance.model);
    bool mirrored = false;
    NormalMatrix(draw.localToWorld, instance.normal, &mirrored);
    const Color c = draw.material.color;
    instance.color[0] = c.r, instance.color[1] = c.g, instance.color[2] = c.b, instance.color[3] = c.a;
    instance.unlit = draw.material.unlit ? 1.0f : 0.0f;
    // The translation column: sorting goes by the mesh's origin, not its nearest point.
    const Vector3 position{draw.localToWorld(0, 3), draw.localToWorld(1, 3), draw.localToWorld(2, 3)};
    // The size before the push equals this draw's position in meshes and in _instanceData, which
    // is how a sorted entry finds both again. An alpha below 1 counts as see-through.
    _order.push_back({draw.mesh, Vector3::Distance(position, eye), static_cast<uint32_t>(_order.size()), c.a < 1.0f, mirrored});
  }
  // Opaque instances come first so that see-through ones blend over a finished picture and are
  // hidden by its depth. Opaque ones are grouped by mesh and facing to make long runs; std::less
  // orders unrelated pointers, which a plain < does not promise. See-through at 5, opaque A,
  // see-through at 9, opaque B, opaque A becomes A, A, B, 9, 5 if A has the lower address.
  std::sort(_order.begin(), _order.end(), [](const Order& a, const Order& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.depth > b.depth;  // far to near
    if (a.mesh != b.mesh) return std::less<const void*>()(a.mesh, b.mesh);
    if (a.mirrored != b.mirrored) return !a.mirrored;
    return a.index < b.index;
  });
  _sortedData.clear();
  // Copied in draw order, so that a run is one contiguous stretch of the buffer.
  for (const Order& o : _order) _sortedData.push_back(_instanceData[o.index]);
  memory::DriverCallScope driver;  // GL from here on (a mesh's first upload included)
  _instances.Upload(_sortedData.data(), _sortedData.size() * sizeof(Instance));

  _meshProgram.Use();
  SetCommonUniforms(_meshProgram, view);
  if (const DirectionalLight* light = view.Light()) {
    const Vector3 toLight = -light->Direction();
    const Color lc = light->LightColor(), ambient = light->AmbientColor();
    const float k = light->Intensity();
    glUniform3f(_meshProgram.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(_meshProgram.Uniform("uLightColor"), lc.r * k, lc.g * k, lc.b * k);
    glUniform3f(_meshProgram.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
  } else {
    glUniform3f(_meshProgram.Uniform("uToLight"), 0, 1, 0);
    glUniform3f(_meshProgram.Uniform("uLightColor"), 0, 0, 0);
    glUniform3f(_meshProgram.Uniform("uAmbient"), 1, 1, 1);
  }

  BeginMeshStates();
  bool blending = false;
  // With sorted meshes A, A, A, B, B of one facing and transparency, the runs are 0 to 2 and 3 to
  // 4: two draw calls. See-through instances stay in depth order, so they share a run only when
  // neighbours have the same mesh and facing.
  std::size_t run = 0;
  while (run < _order.size()) {
    // A run: consecutive instances of one mesh, facing and transparency.
    std::size_t end = run + 1;
    while (end < _order.size() && _order[end].mesh == _order[run].mesh && _order[end].mirrored == _order[run].mirrored &&
           _order[end].transparent == _order[run].transparent)
      ++end;
    const render::MeshDraw& first = meshes[_order[run].index];
    const std::size_t uploadsBefore = _meshes.UploadCount();
    const MeshCache::Entry* entry = _meshes.Get(first.renderer->GetMesh());
    stats.meshUploads += static_cast<int>(_meshes.UploadCount() - uploadsBefore);
    // An empty mesh has no entry: its run is passed over and not counted.
    if (entry) {
      DrawMeshRun(*entry, run, end - run, _order[run].transparent, _order[run].mirrored, blending);
      ++stats.drawCalls;
      stats.meshesDrawn += static_cast<int>(end - run);
    }
    run = end;
  }
  EndMeshStates();
}

void ScenePass::BeginMeshStates() {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// blending is the caller's flag for the whole list: false at first and set by the first
// see-through run. Nothing here switches back to the opaque state, so opaque runs must come before
// see-through ones, as the sort in DrawMeshes arranges.
void ScenePass::DrawMeshRun(const MeshCache::Entry& entry, std::size_t firstInstance, std::size_t count, bool transparent, bool mirrored,
                            bool& blending) {
  if (transparent && !blending) {
    blending = true;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  // The view flips z, so a face clockwise in the world stays clockwise on screen; a mirrored
  // placement turns it round.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, _instances.Id());
  InstanceAttributes(firstInstance * sizeof(Instance));
  glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// The depth mask may still be off after see-through runs; Draw turns it on at its end and again
// before its clear.
void ScenePass::EndMeshStates() {
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
}

void ScenePass::DrawParticles(const render::SceneView& view, FrameStats& stats) {
  _particleData.clear();
  for (const render::ParticleDraw& draw : view.Particles()) {
    const ParticleSystem& system = *draw.system;
    const Color c = system.StartColor();
    // Local particles are placed by the system's matrix, others already hold world positions; the
    // size is not scaled in either case.
    const bool local = system.Space() == ParticleSystem::SimulationSpace::Local;
    for (const Particle& p : system.Particles()) {
      const Vector3 world = local ? draw.particlesToWorld.MultiplyPoint3x4(p.position) : p.position;
      _particleData.insert(_particleData.end(), {world.x, world.y, world.z, p.size, c.r, c.g, c.b, c.a});
    }
  }
  if (_particleData.empty()) return;
  const GLsizei count = static_cast<GLsizei>(_particleData.size() / PARTICLE_FLOATS);
  memory::DriverCallScope driver;
  _particleInstances.Upload(_particleData.data(), _particleData.size() * sizeof(float));

  _particleProgram.Use();
  SetCommonUniforms(_particleProgram, view);
  const Transform& eye = view.GetCamera()->GetTransform();
  const Vector3 right = eye.Right(), up = eye.Up();
  glUniform3f(_particleProgram.Uniform("uCameraRight"), right.x, right.y, right.z);
  glUniform3f(_particleProgram.Uniform("uCameraUp"), up.x, up.y, up.z);

  DrawParticleInstances(count);
  ++stats.drawCalls;
  stats.particlesDrawn += count;
}

// Draws the first count particles of the instance buffer, which must be uploaded beforehand. Of a
// particle's eight floats, the first four are read as centre and diameter and the next four, 16
// bytes in, as colour.
void ScenePass::DrawParticleInstances(GLsizei count) {
  glBindVertexArray(_particleArray);
  glBindBuffer(GL_ARRAY_BUFFER, _particleInstances.Id());
  constexpr GLsizei stride = PARTICLE_FLOATS * sizeof(float);
  glEnableVertexAttribArray(shaders::PARTICLE_CENTER_SIZE);
  glVertexAttribPointer(shaders::PARTICLE_CENTER_SIZE, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(shaders::PARTICLE_CENTER_SIZE, 1);
  glEnableVertexAttribArray(shaders::PARTICLE_COLOR);
  glVertexAttribPointer(shaders::PARTICLE_COLOR, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(shaders::PARTICLE_COLOR, 1);

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);  // flakes test against the scene but do not hide each other
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Steps below 2 * WARM_UP_RUN_STARTS draw a mesh run, the rest up to WARM_UP_STEPS a particle;
// others do nothing. Half the step picks the run and its parity the facing: step 3 starts at
// instance 64, see-through and mirrored, step 4 at instance 128, opaque and unmirrored.
void ScenePass::WarmUpStep(int step, int pixelWidth, int pixelHeight) {
  // A busy frame's runs start deep into the instance buffer, and llvmpipe was seen building new
  // vertex code for such a start in the middle of a run: the runs here start all over the
  // instances a frame holds, opaque and see-through in turn, either facing.
  constexpr std::size_t RUN = 64;
  constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (step < 0 || step >= WARM_UP_STEPS) return;
  if (step < 2 * WARM_UP_RUN_STARTS) {
    if (!_warmUpTriangle)
      _warmUpTriangle = std::make_shared<const Mesh>(
          "warm-up triangle", std::vector<Vector3>{{-0.01f, -0.01f, 0.5f}, {0.0f, 0.01f, 0.5f}, {0.01f, -0.01f, 0.5f}},
          std::vector<Vector3>(3, Vector3{0, 0, -1}), std::vector<uint32_t>{0, 1, 2});
    // The frame's own instances went into the buffer since the last step: these go in again.
    _sortedData.assign(RUN * WARM_UP_RUN_STARTS, Instance{});
    for (std::size_t i = 0; i < _sortedData.size(); ++i) {
      Instance& instance = _sortedData[i];
      // k * 5 hits elements 0, 5, 10 and 15, the diagonal of the 4x4 matrix; k * 4 below hits 0, 4
      // and 8 of the 3x3.
      for (int k = 0; k < 4; ++k) instance.model[k * 5] = 1;
      for (int k = 0; k < 3; ++k) instance.normal[k * 4] = 1;
      instance.color[0] = instance.color[1] = instance.color[2] = 1;
      instance.color[3] = (i / RUN) % 2 ? 0.5f : 1.0f;  // see-through and opaque runs in turn
    }
    const std::size_t start = static_cast<std::size_t>(step / 2);
    const bool mirrored = step % 2 == 1;
    memory::DriverCallScope driver;
    const MeshCache::Entry* entry = _meshes.Get(_warmUpTriangle);  // swept with the meshes that are gone
    if (!entry) return;
    _instances.Upload(_sortedData.data(), _sortedData.size() * sizeof(Instance));
    glViewport(0, 0, pixelWidth, pixelHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    _meshProgram.Use();
    // With identity matrices the triangle's coordinates are clip coordinates: 0.02 of a width of
    // 2, about 10 pixels on a 1000 pixel frame.
    glUniformMatrix4fv(_meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, identity);
    BeginMeshStates();
    bool blending = false;
    DrawMeshRun(*entry, start * RUN, RUN, start % 2 == 1, mirrored, blending);
    EndMeshStates();
  } else {
    const float flake[PARTICLE_FLOATS] = {0, 0, 0.5f, 0.02f, 1, 1, 1, 1};
    memory::DriverCallScope driver;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    _particleInstances.Upload(flake, sizeof flake);
    _particleProgram.Use();
    glUniformMatrix4fv(_particleProgram.Uniform("uViewProjection"), 1, GL_FALSE, identity);
    DrawParticleInstances(1);
    // The cache holds only a weak reference, so from here on the next Sweep can free the
    // triangle's buffers.
    _warmUpTriangle.reset();
  }
  memory::DriverCallScope driver;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
