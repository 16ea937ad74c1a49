// Mesh buffers are kept by the mesh's address; a mesh that is gone must never lend its buffers
// to a new mesh that happens to be made at the same address.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

#include "engine/render/MeshFactory.h"
#include "engine/render/gl/MeshCache.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

// Meshes made in one block of storage, one at a time: a mesh made after another is gone lands on
// its address (what a general allocator may well do). The shared pointer's bookkeeping lives
// apart from the mesh, as with shared_ptr(new Mesh), so a weak reference outliving the mesh
// does not hold its storage.
alignas(engine::Mesh) std::byte g_block[sizeof(engine::Mesh)];

engine::MeshPtr MeshInTheBlock(const engine::MeshPtr& shape) {
  auto* mesh = new (g_block) engine::Mesh(shape->Name(), shape->Positions(), shape->Normals(), shape->Indices());
  return engine::MeshPtr(mesh, [](const engine::Mesh* m) { m->~Mesh(); });
}

TEST(MeshCacheTest, AMeshIsUploadedOnceAndANewMeshAtAFreedAddressAgain) {
  sdltest::TempDir data;
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(16, 16, data.Path()));
  engine::gl::MeshCache cache;

  engine::MeshPtr box = MeshInTheBlock(engine::MeshFactory::Box());
  const engine::Mesh* address = box.get();
  const auto* first = cache.Get(box);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->indexCount, 36);
  EXPECT_EQ(cache.Get(box), first);
  EXPECT_EQ(cache.UploadCount(), 1u) << "drawn twice, uploaded once";

  box.reset();
  engine::MeshPtr sphere = MeshInTheBlock(engine::MeshFactory::Sphere(0.5f, 6, 4));
  ASSERT_EQ(sphere.get(), address) << "the test needs the new mesh on the old one's address";
  const auto* second = cache.Get(sphere);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cache.UploadCount(), 2u) << "a new mesh at a reused address gets its own buffers";
  EXPECT_EQ(second->indexCount, static_cast<GLsizei>(sphere->Indices().size()));
  EXPECT_EQ(cache.Size(), 1u);

  sphere.reset();
  cache.Sweep();
  EXPECT_EQ(cache.Size(), 0u) << "the buffers of meshes that are gone are freed";
  EXPECT_EQ(cache.Get(nullptr), nullptr);
}

}  // namespace
