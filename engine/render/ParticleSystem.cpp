#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

ParticleSystem::ParticleSystem() { _particles.reserve(DEFAULT_MAX_PARTICLES); }

void ParticleSystem::Awake() {
  if (_playOnAwake) Play();
}

void ParticleSystem::OnEnable() { Engine::Current().GetRenderWorld().ParticleSystems().Add(*this); }

void ParticleSystem::OnDisable() { Engine::Current().GetRenderWorld().ParticleSystems().Remove(*this); }

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
  if (_playing) return;
  _playing = true;
  _emitCredit = 0.0;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;  // paused (or nonsense)
  AgeParticles(seconds);
  if (_playing) Emit(seconds);
}

void ParticleSystem::AgeParticles(float seconds) {
  std::size_t i = 0;
  while (i < _particles.size()) {
    Particle& p = _particles[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // Order does not matter to the renderer: fill the gap with the last one.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.position += p.velocity * seconds;
    ++i;
  }
}

void ParticleSystem::Emit(float seconds) {
  if (_emissionRate <= 0.0f) return;
  const double before = _emitCredit;
  _emitCredit += static_cast<double>(_emissionRate) * seconds;
  const double whole = std::floor(_emitCredit);
  _emitCredit -= whole;
  const std::size_t room = static_cast<std::size_t>(_maxParticles) - _particles.size();
  const std::size_t count = whole >= static_cast<double>(room) ? room : static_cast<std::size_t>(whole);
  for (std::size_t k = 1; k <= count; ++k) {
    // The k-th particle of this step came due when the credit passed k; it has flown since, so
    // particles stay evenly spaced whatever the frame time.
    const double due = (static_cast<double>(k) - before) / _emissionRate;
    const float age = std::clamp(static_cast<float>(seconds - due), 0.0f, seconds);
    if (age >= _startLifetime) continue;
    _particles.push_back(MakeParticle(age));
  }
}

Particle ParticleSystem::MakeParticle(float age) const {
  Particle p;
  const Vector3 offset = RandomOffset();
  if (_space == SimulationSpace::Local) {
    p.velocity = Vector3::Forward() * _startSpeed;
    p.position = offset;
  } else {
    const Transform& t = GetTransform();
    p.velocity = t.Forward() * _startSpeed;
    p.position = t.TransformPoint(offset);
  }
  p.position += p.velocity * age;
  p.size = Random::Range(_startSizeMin, _startSizeMax);
  p.age = age;
  p.lifetime = _startLifetime;
  return p;
}

Vector3 ParticleSystem::RandomOffset() const {
  if (_emitterRadius <= 0.0f) return {};
  // Uniform in the ball: a uniform direction and a cube-root distance.
  const float z = Random::Range(-1.0f, 1.0f);
  const float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const float r = _emitterRadius * std::cbrt(Random::Value());
  return Vector3{ring * std::cos(phi), ring * std::sin(phi), z} * r;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return _space == SimulationSpace::Local ? GetTransform().TransformPoint(p.position) : p.position;
}

bool ParticleSystem::CheckSetting(float value, bool allowNegative, const char* what) const {
  if (std::isfinite(value) && (allowNegative || value >= 0.0f)) return true;
  LogWarning("ParticleSystem on \"" + GetSceneObject().Name() + "\": " + what + " " + std::to_string(value) +
             " is not allowed; kept the old value");
  return false;
}

void ParticleSystem::SetStartSpeed(float unitsPerSecond) {
  if (CheckSetting(unitsPerSecond, true, "start speed")) _startSpeed = unitsPerSecond;
}

void ParticleSystem::SetStartSize(float minSize, float maxSize) {
  if (!CheckSetting(minSize, false, "start size") || !CheckSetting(maxSize, false, "start size")) return;
  _startSizeMin = std::min(minSize, maxSize);
  _startSizeMax = std::max(minSize, maxSize);
}

void ParticleSystem::SetEmissionRate(float perSecond) {
  if (CheckSetting(perSecond, false, "emission rate")) _emissionRate = perSecond;
}

void ParticleSystem::SetStartLifetime(float seconds) {
  if (CheckSetting(seconds, false, "start lifetime")) _startLifetime = seconds;
}

void ParticleSystem::SetEmitterRadius(float radius) {
  if (CheckSetting(radius, false, "emitter radius")) _emitterRadius = radius;
}

void ParticleSystem::SetMaxParticles(int count) {
  if (count < 0) {
    LogWarning("ParticleSystem on \"" + GetSceneObject().Name() + "\": max particles " + std::to_string(count) +
               " is negative; using 0");
    count = 0;
  }
  _maxParticles = count;
  _particles.reserve(static_cast<std::size_t>(count));
  if (_particles.size() > static_cast<std::size_t>(count)) _particles.resize(static_cast<std::size_t>(count));
}

}  // namespace engine
