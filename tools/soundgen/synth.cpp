/*
 * Renders one voice at a time by adding its samples to a shared mono buffer, and converts note
 * names to frequencies. For every sample, renderVoice takes the pitch from frequencyAt, advances
 * an oscillator phase, shapes the sound by instrument name and scales it by envelope and volume.
 * Oscillator, filter and noise state is local to the call, so equal voices add equal samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Our own noise source, so the output does not depend on the standard library.
struct Noise {
  uint64_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }
};

// The attack ramp still applies during the release, so a note shorter than its attack never jumps
// to full level. The release is squared: halfway through it, r is 0.5 and the gain 0.25.
double envelope(const Voice& v, double t) {
  double a = v.attack > 0 ? std::min(1.0, t / v.attack) : 1.0;
  if (t <= v.duration) return a;
  double r = v.release > 0 ? 1.0 - (t - v.duration) / v.release : 0.0;
  return a * std::max(0.0, r) * std::max(0.0, r);
}

// The glide is exponential, so equal times cover equal musical intervals: 440 to 880 Hz passes
// about 622 Hz at the midpoint. Clamping at 1.0 holds the target pitch through the release.
double frequencyAt(const Voice& v, double t) {
  double f = v.freq;
  if (v.freqEnd > 0 && v.duration > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / v.duration));
  if (v.vibrato > 0) f *= std::pow(2.0, v.vibrato * std::sin(kTwoPi * 5.5 * t) / 12.0);
  return f;
}

}  // namespace

// "F#4" gives 5 + 1 = 6, then (4 + 1) * 12 + 6 = 66. A flat may cross the octave: "Cb4" gives 59,
// the same as "B3".
int noteNumber(const std::string& name) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note \"" + name + "\"");
  int n = base[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') { ++n; ++i; }
  else if (name[i] == 'b') { --n; ++i; }
  if (i >= name.size()) throw std::runtime_error("bad note \"" + name + "\"");
  int octave = 0;
  try {
    size_t used = 0;
    octave = std::stoi(name.substr(i), &used);
    // Rejects trailing characters, as in "C4x". This throw and those of stoi both end in the catch
    // below, which names the note.
    if (used != name.size() - i) throw std::runtime_error("");
  } catch (...) {
    throw std::runtime_error("bad note \"" + name + "\"");
  }
  return (octave + 1) * 12 + n;
}

double midiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double noteFrequency(const std::string& name) { return midiFrequency(noteNumber(name)); }

void renderVoice(const Voice& v, std::vector<float>& out, bool wrap) {
  if (out.empty()) return;
  const double sr = kSampleRate;
  const size_t total = out.size();
  const size_t first = static_cast<size_t>(std::llround(v.start * sr));
  const size_t length = static_cast<size_t>((v.duration + v.release) * sr) + 1;
  // The added constant keeps seed 0 from giving a zero state, which the xorshift could never
  // leave.
  Noise noise{v.seed * 0x9E3779B97F4A7C15ULL + 12345};
  double phase = 0, modPhase = 0;
  double low = 0, high = 0, prev = 0;  // simple filters for noise colours
  // Karplus-Strong string for plucks.
  std::vector<double> string;
  size_t stringPos = 0;
  if (v.instrument == "pluck") {
    // The string length sets the pitch: 440 Hz gives 100 samples per cycle. It is fixed here, so
    // glide and vibrato do not affect a pluck.
    string.resize(std::max<size_t>(2, static_cast<size_t>(sr / v.freq)));
    for (double& s : string) s = noise.next();
  }
  for (size_t i = 0; i < length; ++i) {
    size_t at = first + i;
    if (at >= total) {
      if (!wrap) break;
      at %= total;
    }
    const double t = static_cast<double>(i) / sr;
    const double f = frequencyAt(v, t);
    // Accumulating phase keeps the wave continuous while the frequency changes; computing it from
    // f * t would make it jump.
    phase += f / sr;
    phase -= std::floor(phase);
    double s = 0;
    const std::string& k = v.instrument;
    if (k == "sine") {
      s = std::sin(kTwoPi * phase);
    } else if (k == "triangle" || k == "bass") {
      s = 1.0 - 4.0 * std::fabs(phase - 0.5);
      if (k == "bass") s = 0.8 * s + 0.2 * std::sin(kTwoPi * phase * 2);
    } else if (k == "square") {
      s = (phase < 0.5 ? 0.6 : -0.6);
    } else if (k == "saw") {
      s = 2.0 * phase - 1.0;
    } else if (k == "lead") {
      s = std::sin(kTwoPi * phase) + 0.25 * std::sin(kTwoPi * phase * 2) + 0.1 * std::sin(kTwoPi * phase * 3);
      s *= 0.75;
    } else if (k == "pad") {
      s = std::sin(kTwoPi * phase) + 0.5 * std::sin(kTwoPi * phase * 1.004) + 0.3 * std::sin(kTwoPi * phase * 2.01);
      s *= 0.5;
    } else if (k == "bell") {
      // The modulation index decays faster than the volume, so the bell starts bright and mellows.
      modPhase += 3.5 * f / sr;
      double index = 2.2 * std::exp(-t * 6.0);
      s = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase)) * std::exp(-t * 3.2);
    } else if (k == "marimba") {
      s = std::sin(kTwoPi * phase) * std::exp(-t * 7.0) + 0.35 * std::sin(kTwoPi * phase * 4.0) * std::exp(-t * 28.0);
    } else if (k == "pluck") {
      size_t next = (stringPos + 1) % string.size();
      double sample = string[stringPos];
      // Averaging neighbours damps high partials first, and 0.996 drains the rest on each pass.
      string[stringPos] = 0.5 * (string[stringPos] + string[next]) * 0.996;
      stringPos = next;
      s = sample;
    } else if (k == "noise") {
      double n = noise.next();
      low += (n - low) * std::min(1.0, f / sr * kTwoPi);  // freq sets the colour: low-passed noise
      s = low * 2.0;
    } else if (k == "hat") {
      double n = noise.next();
      high = 0.6 * (high + n - prev);  // high-pass
      prev = n;
      s = high * std::exp(-t * 60.0);
    } else if (k == "kick") {
      // The pitch drops from 155 towards 45 Hz, regardless of the voice's freq.
      double kf = 45.0 + 110.0 * std::exp(-t * 30.0);
      modPhase += kf / sr;
      s = std::sin(kTwoPi * modPhase) * std::exp(-t * 9.0);
    } else if (k == "snare") {
      double n = noise.next();
      high = 0.7 * (high + n - prev);
      prev = n;
      s = (0.7 * high + 0.4 * std::sin(kTwoPi * phase)) * std::exp(-t * 22.0);
    } else {
      throw std::runtime_error("unknown instrument \"" + k + "\"");
    }
    out[at] += static_cast<float>(s * envelope(v, t) * v.volume);
  }
}

}  // namespace soundgen
