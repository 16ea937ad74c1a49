// A particle emitter: while playing it emits particles at a steady rate; each flies along the
// object's forward axis at the start speed (negative speeds fly backwards), with a random start
// size, until its lifetime is over. Simulated on scaled time in its frame step, so it stands
// still while the game is paused.
//
// Capacity is fixed by MaxParticles() and allocated when set: emitting, ageing and removing
// particles never allocates. Emission that would go past the capacity is dropped, not queued.
//
// Simulation space: Local (default) keeps particles in the object's space, so they move with
// it; World leaves them where they were emitted. Positions are in that space; a renderer maps
// Local ones through the object's world matrix.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Particle.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  enum class SimulationSpace { Local, World };
  static constexpr int DEFAULT_MAX_PARTICLES = 1000;

  ParticleSystem();

  // --- playing ------------------------------------------------------------------------------
  // Starts emitting (again); live particles are kept.
  void Play();
  // Stops emitting; live particles fly on until their lifetime ends.
  void Stop();
  // Emitting.
  bool IsPlaying() const { return _playing; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  // Removes every live particle.
  void Clear() { _particles.clear(); }
  // Advances the system by `seconds` as a frame step would (used by the frame step).
  void Simulate(float seconds);

  // --- settings -----------------------------------------------------------------------------
  float StartSpeed() const { return _startSpeed; }
  void SetStartSpeed(float unitsPerSecond);
  // Each particle's size is drawn uniformly between the two values.
  float StartSizeMin() const { return _startSizeMin; }
  float StartSizeMax() const { return _startSizeMax; }
  void SetStartSize(float minSize, float maxSize);
  void SetStartSize(float size) { SetStartSize(size, size); }
  // Particles per second while playing.
  float EmissionRate() const { return _emissionRate; }
  void SetEmissionRate(float perSecond);
  float StartLifetime() const { return _startLifetime; }
  void SetStartLifetime(float seconds);
  Color StartColor() const { return _startColor; }
  void SetStartColor(Color color) { _startColor = color; }
  // Particles start at random points within this radius of the object (0: at its origin).
  float EmitterRadius() const { return _emitterRadius; }
  void SetEmitterRadius(float radius);
  int MaxParticles() const { return _maxParticles; }
  // Allocates the capacity; live particles beyond it are removed.
  void SetMaxParticles(int count);
  SimulationSpace Space() const { return _space; }
  void SetSimulationSpace(SimulationSpace space) { _space = space; }
  // Whether the system starts playing at its creation step (default true).
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }

  // --- what is alive --------------------------------------------------------------------------
  std::span<const Particle> Particles() const { return _particles; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  // A particle's position in world space, whatever the simulation space.
  Vector3 WorldPosition(const Particle& p) const;

 protected:
  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void Update() final;

 private:
  void AgeParticles(float seconds);
  void Emit(float seconds);
  Particle MakeParticle(float age) const;
  Vector3 RandomOffset() const;
  bool CheckSetting(float value, bool allowNegative, const char* what) const;

  std::vector<Particle> _particles;  // capacity _maxParticles, reserved up front
  double _emitCredit = 0.0;          // particles owed: whole ones are emitted, the rest carries
  float _startSpeed = 5.0f;
  float _startSizeMin = 1.0f;
  float _startSizeMax = 1.0f;
  float _emissionRate = 10.0f;
  float _startLifetime = 5.0f;
  float _emitterRadius = 0.0f;
  Color _startColor = Color::White();
  int _maxParticles = DEFAULT_MAX_PARTICLES;
  SimulationSpace _space = SimulationSpace::Local;
  bool _playing = false;
  bool _playOnAwake = true;
};

}  // namespace engine
