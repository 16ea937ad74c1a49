#include "GameClips.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Loudness.h"
#include "Music.h"
#include "SoundEffects.h"

namespace snowlark::synth {

namespace {

// Brings the clip to `target` LUFS. Where the gain would take peaks over the ceiling, they are
// rounded off (a soft saturation that leaves quiet samples as they were), and the level measured
// again; a few rounds settle it.
double Master(AudioBuffer& audio, double target) {
  double loudness = IntegratedLoudness(audio.Interleaved(), audio.Channels(), audio.SampleRate());
  for (int round = 0; round < 8 && std::abs(loudness - target) > 0.2; ++round) {
    audio.Scale(static_cast<float>(std::pow(10.0, (target - loudness) / 20.0)));
    if (audio.Peak() > PEAK_CEILING) audio.SoftLimit(PEAK_CEILING);
    loudness = IntegratedLoudness(audio.Interleaved(), audio.Channels(), audio.SampleRate());
  }
  if (const float peak = audio.Peak(); peak > PEAK_CEILING) audio.Scale(PEAK_CEILING / peak);
  return IntegratedLoudness(audio.Interleaved(), audio.Channels(), audio.SampleRate());
}

// An effect starts from silence and dies away to it, however far mastering lifted its level:
// a few milliseconds in, and its last tenth out.
void FadeEffect(AudioBuffer& audio) { audio.FadeEnds(0.003, audio.Seconds() * 0.1); }

AudioBuffer MakeEffect(const std::string& name, int sampleRate) {
  AudioBuffer (*make)(int) = name == "00_Decide" ? MakeDecide
                             : name == "01_Count" ? MakeCount
                             : name == "02_Swap"  ? MakeSwap
                             : name == "03_Crash" ? MakeCrash
                             : name == "04_Record" ? MakeRecord
                                                  : nullptr;
  if (!make) throw std::runtime_error("no sound effect is called " + name);
  AudioBuffer audio = make(sampleRate);
  FadeEffect(audio);
  return audio;
}

MusicLoop MakeLoop(const std::string& name, int sampleRate) {
  if (name == "00_Title") return MakeTitleLoop(sampleRate);
  if (name == "01_Game") return MakeGameLoop(sampleRate);
  throw std::runtime_error("no music loop is called " + name);
}

}  // namespace

const std::vector<GameClip>& GameClips() {
  // Music sits under the effects, and the crash above them all.
  static const std::vector<GameClip> clips = {
      {"Audio/SE", "00_Decide", -17.0, false}, {"Audio/SE", "01_Count", -16.0, false}, {"Audio/SE", "02_Swap", -20.0, false},
      {"Audio/SE", "03_Crash", -13.5, false},  {"Audio/SE", "04_Record", -15.0, false}, {"Audio/BGM", "00_Title", -18.0, true},
      {"Audio/BGM", "01_Game", -17.0, true},
  };
  return clips;
}

MadeClip MakeClip(const GameClip& clip, int sampleRate) {
  ClipTags tags = {{"TITLE", clip.name.substr(3)}, {"ARTIST", "Snowlark"}};
  AudioBuffer audio(1, 0, sampleRate);
  if (clip.music) {
    MusicLoop music = MakeLoop(clip.name, sampleRate);
    // The usual loop tags, for players that want to know the loop without measuring it.
    tags.emplace_back("LOOPSTART", "0");
    tags.emplace_back("LOOPLENGTH", std::to_string(music.audio.Frames()));
    tags.emplace_back("BPM", std::to_string(static_cast<int>(music.beatsPerMinute)));
    tags.emplace_back("BARS", std::to_string(music.bars));
    audio = std::move(music.audio);
  } else {
    audio = MakeEffect(clip.name, sampleRate);
  }
  if (audio.Peak() <= 0.0f) throw std::runtime_error("synthesised silence for " + clip.folder + "/" + clip.name);
  const double loudness = Master(audio, clip.loudnessLufs);
  if (!clip.music) FadeEffect(audio);
  return {std::move(audio), loudness, std::move(tags)};
}

std::vector<int16_t> ToPcm16(const AudioBuffer& audio) {
  const std::vector<float>& samples = audio.Interleaved();
  std::vector<int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace snowlark::synth
