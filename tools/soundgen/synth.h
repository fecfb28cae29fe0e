// Instrument voices rendered into a mono float buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

// One sounding note or noise burst.
struct Voice {
  std::string instrument = "sine";  // sine triangle square saw noise pluck bell marimba bass pad lead kick snare hat
  double freq = 440;                // start frequency, Hz
  double freqEnd = 0;               // glide target (exponential), 0 = none
  double start = 0;                 // seconds
  double duration = 0.2;            // seconds the note is held
  double volume = 0.5;
  double attack = 0.005;
  double release = 0.08;            // fade after the held time
  double vibrato = 0;               // depth in semitones, at 5.5 Hz
  uint64_t seed = 1;                // noise and pluck excitation
};

// Mixes the voice into `out` starting at its start time. With `wrap` set, the
// part past the end continues at the beginning, so loops join without a gap.
void renderVoice(const Voice& v, std::vector<float>& out, bool wrap);

// Note name ("C5", "F#4", "Bb3") to frequency; throws on a bad name.
double noteFrequency(const std::string& name);
// Semitone number (MIDI) of a note name.
int noteNumber(const std::string& name);
double midiFrequency(double midi);

}  // namespace soundgen
