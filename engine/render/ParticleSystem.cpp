/*
 * Emits, moves and retires particles on the CPU. Update decides whether the system may run this
 * step and hands the time to Simulate, which ages the live particles first and emits afterwards,
 * so that a newborn is not aged twice. Emission carries a fractional credit from step to step, and
 * a prewarm repeats the same two calls over a lifetime. The particle list has to stay within
 * _maxParticles, because Emit works out its free room from that.
 */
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

// Defined here, where RandomSource is a complete type: the unique_ptr needs that to destroy it,
// and the header only declares the class.
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
  if (_playOnAwake) Play();
}

void ParticleSystem::OnEnable() { Engine::Current().GetRenderWorld().ParticleSystems().Add(*this); }

void ParticleSystem::OnDisable() { Engine::Current().GetRenderWorld().ParticleSystems().Remove(*this); }

void ParticleSystem::Update() {
  if (_culling == CullingMode::PauseWhenUnseen) {
    // Seen or not is settled once a shown frame, by whether the last picture drew it: every step
    // of a frame that runs several gets the same answer.
    const uint64_t shown = Time::ShownFrames();
    // NoteGathered sets _gathered while a picture is put together. Without this check a second
    // step in the same frame would read the flag just cleared and pause a visible system.
    if (shown != _seenSettledFor) {
      _seenSettledFor = shown;
      _seen = _gathered;
      _gathered = false;
    }
    if (!_seen) {
      // Out of sight: nothing moves, and the next view starts with a fresh sky.
      _prewarmDue = _prewarm;
      return;
    }
  }
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
  // A call while already playing leaves the credit and the prewarm request alone, so repeated
  // calls do not disturb the stream.
  if (_playing) return;
  _playing = true;
  _emitCredit = 0.0;
  _prewarmDue = _prewarm;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Simulate(float seconds) {
  // Written as a negation so that NaN, which fails every comparison, is turned away along with
  // zero and negative steps.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;  // paused (or nonsense)
  if (_prewarmDue && _playing) RunPrewarm();
  // Cleared even if no prewarm ran: a request from a system stopped before its first step is
  // dropped.
  _prewarmDue = false;
  AgeParticles(seconds);
  if (_playing) Emit(seconds);
}

void ParticleSystem::RunPrewarm() {
  _particles.clear();
  _emitCredit = 0.0;
  // A lifetime in coarse steps: the particles come out where a steady stream would have them.
  const int steps = static_cast<int>(std::ceil(std::min(_startLifetime, 60.0f) / PREWARM_STEP));
  // A 5 second lifetime takes about 100 steps of 0.05 s. The cap of 60 s bounds the loop at about
  // 1200 steps, so longer lifetimes start with one minute's worth of particles.
  for (int i = 0; i < steps; ++i) {
    AgeParticles(PREWARM_STEP);
    Emit(PREWARM_STEP);
  }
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
      // The index stays put, because the particle moved into this slot has not been aged yet.
      continue;
    }
    p.position += (p.velocity + _wind) * seconds;
    ++i;
  }
}

void ParticleSystem::Emit(float seconds) {
  if (_emissionRate <= 0.0f) return;
  const double before = _emitCredit;
  // At 10 per second a 0.25 s step adds 2.5: two particles come out and 0.5 carries over, so the
  // next such step reaches 3.0 and emits three.
  _emitCredit += static_cast<double>(_emissionRate) * seconds;
  const double whole = std::floor(_emitCredit);
  _emitCredit -= whole;
  // Unsigned subtraction: it would wrap round if the list were longer than the maximum, which is
  // why SetMaxParticles trims it.
  const std::size_t room = static_cast<std::size_t>(_maxParticles) - _particles.size();
  // Compared as doubles before the cast, since a huge credit may not fit the integer type.
  const std::size_t count = whole >= static_cast<double>(room) ? room : static_cast<std::size_t>(whole);
  for (std::size_t k = 1; k <= count; ++k) {
    // The k-th particle of this step came due when the credit passed k; it has flown since, so
    // particles stay evenly spaced whatever the frame time.
    const double due = (static_cast<double>(k) - before) / _emissionRate;
    // With 0.5 carried in, a rate of 10 and a 0.25 s step, three particles fall due at 0.05, 0.15
    // and 0.25 s, so their ages are 0.20, 0.10 and 0. The clamp absorbs rounding.
    const float age = std::clamp(static_cast<float>(seconds - due), 0.0f, seconds);
    // In a long step a short-lived particle may be over before the step ends; a lifetime of 0
    // therefore emits nothing.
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
    // This is the object's current pose, also for particles that came due earlier in the step.
    const Transform& t = GetTransform();
    p.velocity = t.Forward() * _startSpeed;
    p.position = t.TransformPoint(offset);
  }
  // Wind stays out of the stored velocity and is added at each move, which lets SetWind turn live
  // particles without touching them.
  p.position += (p.velocity + _wind) * age;
  p.size = RandomRange(_startSizeMin, _startSizeMax);
  p.age = age;
  p.lifetime = _startLifetime;
  return p;
}

float ParticleSystem::RandomRange(float minInclusive, float maxInclusive) const {
  return _ownRandom ? _ownRandom->Range(minInclusive, maxInclusive) : Random::Range(minInclusive, maxInclusive);
}

Vector3 ParticleSystem::RandomOffset() const {
  if (_shape == EmitterShape::Box) {
    const Vector3 half = _emitterBox * 0.5f;
    // Braces evaluate left to right, so the draws come in x, y, z order, which a seeded stream
    // needs to repeat itself.
    return {RandomRange(-half.x, half.x), RandomRange(-half.y, half.y), RandomRange(-half.z, half.z)};
  }
  if (_emitterRadius <= 0.0f) return {};
  // Uniform in the ball: a uniform direction and a cube-root distance.
  const float z = RandomRange(-1.0f, 1.0f);
  const float phi = RandomRange(0.0f, 2.0f * Mathf::PI);
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  // A plain uniform distance would crowd the centre. The inner half of the radius holds an eighth
  // of the volume, and cbrt(0.125) = 0.5 gives it just that share.
  const float r = _emitterRadius * std::cbrt(RandomRange(0.0f, 1.0f));
  return Vector3{ring * std::cos(phi), ring * std::sin(phi), z} * r;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return _space == SimulationSpace::Local ? GetTransform().TransformPoint(p.position) : p.position;
}

// NaN and infinities are refused even where negatives are allowed. Setters with several values
// check them all before storing, so a refused call changes nothing.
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

// Applies to particles emitted from now on; live ones keep the lifetime MakeParticle gave them.
void ParticleSystem::SetStartLifetime(float seconds) {
  if (CheckSetting(seconds, false, "start lifetime")) _startLifetime = seconds;
}

void ParticleSystem::SetEmitterRadius(float radius) {
  if (!CheckSetting(radius, false, "emitter radius")) return;
  _emitterRadius = radius;
  _shape = EmitterShape::Sphere;
}

void ParticleSystem::SetEmitterBox(Vector3 size) {
  if (!CheckSetting(size.x, false, "emitter box width") || !CheckSetting(size.y, false, "emitter box height") ||
      !CheckSetting(size.z, false, "emitter box depth"))
    return;
  _emitterBox = size;
  _shape = EmitterShape::Box;
}

void ParticleSystem::SetWind(Vector3 unitsPerSecond) {
  if (!CheckSetting(unitsPerSecond.x, true, "wind") || !CheckSetting(unitsPerSecond.y, true, "wind") ||
      !CheckSetting(unitsPerSecond.z, true, "wind"))
    return;
  _wind = unitsPerSecond;
}

void ParticleSystem::SetRandomSeed(uint64_t seed) {
  if (_ownRandom) _ownRandom->Seed(seed);
  else _ownRandom = std::make_unique<RandomSource>(seed);
}

void ParticleSystem::SetMaxParticles(int count) {
  if (count < 0) {
    LogWarning("ParticleSystem on \"" + GetSceneObject().Name() + "\": max particles " + std::to_string(count) +
               " is negative; using 0");
    count = 0;
  }
  _maxParticles = count;
  _particles.reserve(static_cast<std::size_t>(count));
  // Trims the tail, which is not strictly the newest particles, since AgeParticles fills gaps from
  // the back.
  if (_particles.size() > static_cast<std::size_t>(count)) _particles.resize(static_cast<std::size_t>(count));
}

}  // namespace engine
