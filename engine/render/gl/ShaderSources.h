// The renderer's GLSL ES 3.00 programs (OpenGL ES 3.0 and WebGL2 alike). Attribute locations
// are fixed in the sources; the constants here are the same numbers for the C++ side.
#pragma once

namespace engine::gl::shaders {

// --- lit meshes, instanced: one draw per mesh, the placements in per-instance attributes ---
inline constexpr int MESH_POSITION = 0;
inline constexpr int MESH_NORMAL = 1;
inline constexpr int MESH_MODEL = 2;       // 4 columns: 2..5
inline constexpr int MESH_NORMAL_MATRIX = 6;  // 3 columns: 6..8
inline constexpr int MESH_COLOR = 9;
inline constexpr int MESH_UNLIT = 10;
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;

// --- particles: camera-facing quads, instanced over a unit quad ---
inline constexpr int PARTICLE_CORNER = 0;
inline constexpr int PARTICLE_CENTER_SIZE = 1;  // xyz centre, w diameter
inline constexpr int PARTICLE_COLOR = 2;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;

// --- UI: screen-space quads of shapes and SDF glyphs ---
inline constexpr int UI_POSITION = 0;
inline constexpr int UI_UV = 1;
inline constexpr int UI_HALF_SIZE = 2;
inline constexpr int UI_SHAPE = 3;  // mode, parameter
inline constexpr int UI_COLOR = 4;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

}  // namespace engine::gl::shaders
