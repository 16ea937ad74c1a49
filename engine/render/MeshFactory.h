// The meshes the game is built from, made in code. Every shape is centred on its origin; round
// shapes have smooth normals, flat faces flat ones. Counts below the least that makes the shape
// (3 segments, 2 rings) are raised to it with a warning.
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

struct MeshFactory {
  // A box with flat faces: 24 vertices, 36 indices.
  static MeshPtr Box(Vector3 size = Vector3::One());
  // A sphere of latitude rings and longitude segments.
  static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // An upright cylinder (along y) with flat caps.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // An upright cone: base at -height/2, tip at +height/2, with a flat base.
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // A flat ground piece in the x-z plane facing up (+y), split into divisions x divisions cells.
  // Flat discs facing up, `layers` of them from `radius` down to a quarter of it, each a hair
  // above the last: drawn in a translucent colour, the layers add up to a shade that is darkest in
  // the middle and fades out at the rim (a soft shadow, in one draw).
  static MeshPtr SoftDisc(float radius = 0.5f, int layers = 3, int segments = 24);
  static MeshPtr Plane(float width = 1.0f, float depth = 1.0f, int divisions = 1);
  // A rectangle in the x-y plane facing -z (towards a camera that looks along +z).
  static MeshPtr Quad(float width = 1.0f, float height = 1.0f);
};

}  // namespace engine
