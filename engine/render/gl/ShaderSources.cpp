/*
 * Holds the GLSL texts for instanced meshes, particle quads and UI quads. The vertex stages place
 * the geometry and hand on what the fragment stages colour; meshes and particles fade into fog by
 * the same formula, while UI fragments scale their alpha by a coverage picked by shape mode.
 * Attribute locations must equal the header's constants, and a fragment input must match the
 * vertex output of its name. Each text starts right at the opening parenthesis because #version
 * has to come first.
 */
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl::shaders {

// Fog is linear in the distance from the camera: none before uFog.x, all from uFog.y on
// (uFog.z = 1 when enabled). Computed per fragment so long ground tiles fade smoothly.

const char* const MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aUnlit;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vUnlit;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = aColor;
  vUnlit = aUnlit;
  gl_Position = uViewProjection * world;
}
)";

// Surfaces turned away from the light keep the ambient part alone, and vUnlit = 1 bypasses
// lighting but not fog. Interpolation shortens normals, so they are normalized again; uToLight is
// not, and has to arrive at unit length. With uFog.x = 20 and uFog.y = 60, a fragment at distance
// 30 gets (30 - 20) / 40 = 0.25 fog. If the range is zero or negative, step() avoids the division
// and fogs everything from uFog.x on.
const char* const MESH_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vUnlit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 lit = vColor.rgb * (uAmbient + uLightColor * max(dot(n, uToLight), 0.0));
  vec3 color = mix(lit, vColor.rgb, vUnlit);
  float distance = length(vWorld - uCameraPosition);
  float range = uFog.y - uFog.x;
  float fog = range > 0.0 ? clamp((distance - uFog.x) / range, 0.0, 1.0) : step(uFog.x, distance);
  color = mix(color, uFogColor, fog * uFog.z);
  fragColor = vec4(color, vColor.a);
}
)";

const char* const PARTICLE_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aCenterSize.w * 0.5);
  vCorner = aCorner;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Alpha is full up to radius 0.6, half at 0.8 and gone from 1.0 on, which cuts the quad's corners
// away. The fog must match the mesh shader's, or flakes would stand out from the ground at the
// same distance.
const char* const PARTICLE_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
  // A soft round flake: full inside, fading over the outer part of the quad.
  float r = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (alpha <= 0.0) discard;
  float distance = length(vWorld - uCameraPosition);
  float range = uFog.y - uFog.x;
  float fog = range > 0.0 ? clamp((distance - uFog.x) / range, 0.0, 1.0) : step(uFog.x, distance);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog * uFog.z), alpha);
}
)";

// Positions are pixels from the lower left corner: on an 800x600 screen (0, 0) becomes (-1, -1)
// and (400, 300) the centre. vUv means atlas coordinates for text but the pixel offset from the
// centre for shapes. vShape.x is the mode: 0 fills the quad, 1 is text, 2 a rounded box, 3 an
// ellipse, 4 a triangle; vShape.y holds the box's radius or the triangle's direction.
const char* const UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec2 aShape;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec2 vHalfSize;
flat out vec2 vShape;
out vec4 vColor;
void main() {
  vUv = aUv;
  vHalfSize = aHalfSize;
  vShape = aShape;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes: a signed distance in pixels (negative inside), covered over one pixel at the edge.
// Text: the atlas holds the distance field; the edge is at uOnEdge, smoothed over one screen
// pixel whatever the size.
const char* const UI_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
uniform float uOnEdge;
in vec2 vUv;
in vec2 vHalfSize;
flat in vec2 vShape;
in vec4 vColor;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float Ellipse(vec2 p, vec2 halfSize) {
  vec2 h = max(halfSize, vec2(0.5));
  float k = length(p / h);
  return (k - 1.0) * min(h.x, h.y);
}

float Triangle(vec2 p, vec2 halfSize, float direction) {
  // Turn the point so the triangle points up, apex at (0, h.y), base at y = -h.y.
  vec2 h = halfSize;
  if (direction > 0.5 && direction < 1.5) { p = vec2(p.y, p.x); h = h.yx; }
  else if (direction > 1.5 && direction < 2.5) { p = vec2(p.x, -p.y); }
  else if (direction > 2.5) { p = vec2(p.y, -p.x); h = h.yx; }
  vec2 leftNormal = normalize(vec2(-2.0 * h.y, h.x));
  vec2 rightNormal = normalize(vec2(2.0 * h.y, h.x));
  float left = dot(p - vec2(-h.x, -h.y), leftNormal);
  float right = dot(p - vec2(h.x, -h.y), rightNormal);
  float base = -h.y - p.y;
  return max(max(left, right), base);
}

void main() {
  float mode = vShape.x;
  float coverage = 1.0;
  if (mode > 0.5 && mode < 1.5) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.5, 1.0 / 255.0);
    coverage = smoothstep(uOnEdge - w, uOnEdge + w, d);
  } else if (mode > 1.5 && mode < 2.5) {
    coverage = clamp(0.5 - RoundedBox(vUv, vHalfSize, min(vShape.y, min(vHalfSize.x, vHalfSize.y))), 0.0, 1.0);
  } else if (mode > 2.5 && mode < 3.5) {
    coverage = clamp(0.5 - Ellipse(vUv, vHalfSize), 0.0, 1.0);
  } else if (mode > 3.5) {
    coverage = clamp(0.5 - Triangle(vUv, vHalfSize, vShape.y), 0.0, 1.0);
  }
  float alpha = vColor.a * coverage;
  if (alpha <= 0.0) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace engine::gl::shaders
