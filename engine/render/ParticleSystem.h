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
//
// Weather-like effects (snowfall) set an emitter box, a wind, a random stream of their own and
// PauseWhenUnseen: then they cost nothing where nothing draws them (headless runs), leave the
// game's random numbers as they were, and come into view with a full sky (prewarmed).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Particle.h"

namespace engine {

class RandomSource;

class ParticleSystem : public Component {
 public:
  enum class SimulationSpace { Local, World };
  // AlwaysSimulate: every frame step. PauseWhenUnseen: only in the steps of a shown frame
  // that follows one whose picture gathered it; paused otherwise, and when it comes back into view it starts
  // afresh, prewarmed if set, so it never shows the gap.
  enum class CullingMode { AlwaysSimulate, PauseWhenUnseen };
  enum class EmitterShape { Sphere, Box };
  static constexpr int DEFAULT_MAX_PARTICLES = 1000;
  static constexpr float PREWARM_STEP = 1.0f / 20.0f;  // seconds per step of a prewarm

  ParticleSystem();
  ~ParticleSystem() override;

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
  // Makes the emitter a sphere.
  float EmitterRadius() const { return _emitterRadius; }
  void SetEmitterRadius(float radius);
  // Particles start at random points in a box of this size centred on the object, its edges
  // along the object's axes. Makes the emitter a box.
  Vector3 EmitterBox() const { return _emitterBox; }
  void SetEmitterBox(Vector3 size);
  EmitterShape Shape() const { return _shape; }
  // A velocity (simulation space) added to every particle's own, the live ones too: a change of
  // wind turns the flakes already falling, as a gust does.
  Vector3 Wind() const { return _wind; }
  void SetWind(Vector3 unitsPerSecond);
  CullingMode Culling() const { return _culling; }
  void SetCullingMode(CullingMode mode) { _culling = mode; }
  // Whether it starts (playing, or back in view when culled) as if it had been emitting for a
  // whole lifetime already.
  bool Prewarm() const { return _prewarm; }
  void SetPrewarm(bool prewarm) { _prewarm = prewarm; }
  // Draws its random numbers from a stream of its own seeded here, instead of the engine's.
  void SetRandomSeed(uint64_t seed);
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
  // A view gathered it for drawing this frame (the render step calls this).
  void NoteGathered() { _gathered = true; }

 protected:
  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void Update() final;

 private:
  void AgeParticles(float seconds);
  void Emit(float seconds);
  void RunPrewarm();
  Particle MakeParticle(float age) const;
  Vector3 RandomOffset() const;
  float RandomRange(float minInclusive, float maxInclusive) const;
  bool CheckSetting(float value, bool allowNegative, const char* what) const;

  std::vector<Particle> _particles;  // capacity _maxParticles, reserved up front
  double _emitCredit = 0.0;          // particles owed: whole ones are emitted, the rest carries
  float _startSpeed = 5.0f;
  float _startSizeMin = 1.0f;
  float _startSizeMax = 1.0f;
  float _emissionRate = 10.0f;
  float _startLifetime = 5.0f;
  float _emitterRadius = 0.0f;
  Vector3 _emitterBox{};
  Vector3 _wind{};
  Color _startColor = Color::White();
  int _maxParticles = DEFAULT_MAX_PARTICLES;
  SimulationSpace _space = SimulationSpace::Local;
  EmitterShape _shape = EmitterShape::Sphere;
  CullingMode _culling = CullingMode::AlwaysSimulate;
  std::unique_ptr<RandomSource> _ownRandom;  // null: the engine's stream
  bool _playing = false;
  bool _playOnAwake = true;
  bool _prewarm = false;
  bool _prewarmDue = false;  // the next simulation starts with a prewarm
  bool _gathered = false;    // a view gathered it since the last shown frame began
  bool _seen = false;        // the last picture drew it (settled once a shown frame)
  uint64_t _seenSettledFor = 0;
};

}  // namespace engine
