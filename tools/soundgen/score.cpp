/*
 * Turns a JSON recipe into a list of timed voices and mixes them into samples. buildScore() takes
 * one of two paths: music is laid out on a grid of equal steps, with tracks following a shared
 * chord list, while an effect is built from single voices and note runs. Both paths only append to
 * the score's voices and set its length, which renderScore() then uses to size the buffer.
 * Rendering comes last, and scales the whole mix by its loudest sample, so volumes in a recipe
 * matter only relative to each other.
 */
#include "score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace soundgen {

using nlohmann::json;

namespace {

std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Steps held after position i ("-" tokens), wrapping for loops.
int holdsAfter(const std::vector<std::string>& seq, size_t i) {
  // Counting stops at the first other token or at the end of the sequence: in "C4 - - E4" position
  // 0 gives 2 and position 3 gives 0.
  int n = 0;
  for (size_t k = i + 1; k < seq.size() && seq[k] == "-"; ++k) ++n;
  return n;
}

// A key the recipe leaves out keeps the value from defaults.
Voice voiceFrom(const json& j, const Voice& defaults) {
  Voice v = defaults;
  v.instrument = j.value("inst", v.instrument);
  if (j.contains("note")) v.freq = noteFrequency(j["note"].get<std::string>());
  // Read after "note", so an explicit "freq" wins when a recipe gives both.
  v.freq = j.value("freq", v.freq);
  if (j.contains("to")) v.freqEnd = j["to"].is_string() ? noteFrequency(j["to"].get<std::string>()) : j["to"].get<double>();
  v.start = j.value("at", v.start);
  v.duration = j.value("dur", v.duration);
  v.volume = j.value("vol", v.volume);
  v.attack = j.value("attack", v.attack);
  v.release = j.value("release", v.release);
  v.vibrato = j.value("vibrato", v.vibrato);
  v.seed = j.value("seed", v.seed);
  return v;
}

// Chord symbol ("C", "Am", "G7", "F#m") to its root note number in octave 0 and its intervals.
std::vector<int> chordTones(const std::string& symbol) {
  if (symbol.empty()) throw std::runtime_error("empty chord");
  // A second character joins the root only if it is # or b; the rest is the kind. "F#m" splits
  // into F# and m, which gives 0, 3, 7, each raised by the root's pitch class.
  size_t i = 1;
  std::string root(1, symbol[0]);
  if (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) root += symbol[i++];
  std::string kind = symbol.substr(i);
  int r = noteNumber(root + "0") - 12;  // pitch class
  std::vector<int> iv;
  if (kind == "") iv = {0, 4, 7};
  else if (kind == "m") iv = {0, 3, 7};
  else if (kind == "7") iv = {0, 4, 7, 10};
  else if (kind == "maj7") iv = {0, 4, 7, 11};
  else if (kind == "m7") iv = {0, 3, 7, 10};
  else if (kind == "sus4") iv = {0, 5, 7};
  else throw std::runtime_error("unknown chord \"" + symbol + "\"");
  for (int& x : iv) x += r;
  return iv;
}

// Chord tone k: 0, 1, 2 the triad, then up an octave for each full turn.
int toneOf(const std::vector<int>& chord, int k) {
  int size = static_cast<int>(chord.size() < 4 ? 3 : 4);
  // Rounds down for negative k too, which plain division would not, so idx stays within the chord.
  // With C as 0, 4, 7, k = 4 gives octave 1 and idx 1, so 16; k = -1 gives octave -1 and idx 2, so
  // -5.
  int octave = k >= 0 ? k / size : -((-k + size - 1) / size);
  int idx = k - octave * size;
  return chord[static_cast<size_t>(idx)] + 12 * octave;
}

void addMusicTrack(Score& score, const json& track, const std::vector<std::string>& chords, int stepsPerChord,
                   double step, int totalSteps, uint64_t seed) {
  std::string role = track.value("role", std::string("melody"));
  Voice base;
  base.instrument = track.value("inst", std::string("sine"));
  base.volume = track.value("vol", 0.3);
  base.attack = track.value("attack", 0.005);
  base.release = track.value("release", 0.15);
  double gate = track.value("gate", 0.9);
  if (role == "drums") {
    auto seq = tokens(track.at("pattern").get<std::string>());
    if (seq.empty()) throw std::runtime_error("empty drum pattern");
    for (int s = 0; s < totalSteps; ++s) {
      // A pattern shorter than the piece starts over, and the letters of one token sound together:
      // "kh" is a kick and a hat on the same step.
      const std::string& t = seq[static_cast<size_t>(s) % seq.size()];
      for (char c : t) {
        Voice v = base;
        v.start = s * step;
        // Mixes in the step and the letter, so hits on one step get different seeds while the same
        // recipe gives the same ones each time.
        v.seed = seed + static_cast<uint64_t>(s) * 31 + static_cast<uint64_t>(c);
        if (c == 'k') { v.instrument = "kick"; v.duration = 0.3; v.volume = base.volume * 1.2; }
        else if (c == 's') { v.instrument = "snare"; v.freq = 190; v.duration = 0.18; }
        else if (c == 'h') { v.instrument = "hat"; v.duration = 0.06; v.volume = base.volume * 0.5; }
        else if (c == '.') continue;
        else throw std::runtime_error(std::string("unknown drum '") + c + "'");
        v.release = 0.02;
        score.voices.push_back(v);
      }
    }
    return;
  }
  std::vector<std::string> seq =
      tokens(track.at(role == "melody" ? "notes" : "pattern").get<std::string>());
  if (seq.empty()) throw std::runtime_error("empty track");
  int octave = track.value("octave", 4);
  for (int s = 0; s < totalSteps; ++s) {
    size_t i = static_cast<size_t>(s) % seq.size();
    const std::string& t = seq[i];
    // A "-" makes no voice of its own; it has already lengthened the note before it through
    // holdsAfter().
    if (t == "." || t == "-") continue;
    double midi;
    if (role == "melody") {
      midi = noteNumber(t);
    } else {
      // Picks the chord by time, not by place in the pattern: with 8 steps a chord and 4 chords,
      // step 17 plays over chord 2, and step 32 is back at chord 0.
      const std::vector<int> chord = chordTones(chords[static_cast<size_t>(s / stepsPerChord) % chords.size()]);
      midi = toneOf(chord, std::stoi(t)) + 12 * (octave + 1);
    }
    Voice v = base;
    v.freq = midiFrequency(midi);
    v.start = s * step;
    // The gate shortens the whole held length: one hold at a step of 0.25 s and a gate of 0.9
    // gives 0.45 s.
    v.duration = (1 + holdsAfter(seq, i)) * step * gate;
    v.seed = seed + static_cast<uint64_t>(s);
    score.voices.push_back(v);
  }
}

}  // namespace

Score buildScore(const json& recipe) {
  Score score;
  if (recipe.value("music", false)) {
    score.loop = true;
    double bpm = recipe.at("bpm").get<double>();
    int stepsPerBeat = recipe.value("steps_per_beat", 2);
    int beatsPerChord = recipe.value("beats_per_chord", 4);
    std::vector<std::string> chords = recipe.at("chords").get<std::vector<std::string>>();
    if (chords.empty() || bpm <= 0) throw std::runtime_error("music needs chords and a tempo");
    int stepsPerChord = stepsPerBeat * beatsPerChord;
    int totalSteps = stepsPerChord * static_cast<int>(chords.size()) * recipe.value("repeat", 1);
    // At 120 bpm and 2 steps a beat a step is 0.25 s. With 4 beats a chord and 4 chords that makes
    // 32 steps, a loop of 8 s.
    double step = 60.0 / bpm / stepsPerBeat;
    score.length = totalSteps * step;
    // Raised by 1000 before each track, so the first gets 1007 and the next 2007, which keeps
    // their voices' seeds apart.
    uint64_t seed = 7;
    for (const json& track : recipe.at("tracks"))
      addMusicTrack(score, track, chords, stepsPerChord, step, totalSteps, seed += 1000);
    return score;
  }
  Voice defaults;
  for (const json& v : recipe.value("voices", json::array())) score.voices.push_back(voiceFrom(v, defaults));
  // Runs: a note sequence at a fixed step ("." rests, "-" holds).
  for (const json& run : recipe.value("runs", json::array())) {
    Voice base = voiceFrom(run, defaults);
    double step = run.at("step").get<double>();
    auto seq = tokens(run.at("notes").get<std::string>());
    for (size_t i = 0; i < seq.size(); ++i) {
      if (seq[i] == "." || seq[i] == "-") continue;
      Voice v = base;
      v.freq = noteFrequency(seq[i]);
      v.start = base.start + static_cast<double>(i) * step;
      // Holds add whole steps to the run's own duration: 0.08 s with two holds at a step of 0.1 s
      // gives 0.28 s.
      v.duration = base.duration + holdsAfter(seq, i) * step;
      v.seed = base.seed + i;
      score.voices.push_back(v);
    }
  }
  // Also reached when the runs hold nothing but rests.
  if (score.voices.empty()) throw std::runtime_error("a sound needs \"voices\" or \"runs\"");
  // The release counts as part of the length, so the tail of the last voice is not cut off.
  for (const Voice& v : score.voices) score.length = std::max(score.length, v.start + v.duration + v.release);
  score.length += 0.02;
  return score;
}

std::vector<float> renderScore(const Score& score, double peak) {
  constexpr double kLongest = 120;  // seconds; anything longer is a typo in a recipe
  // Negated so that a length that is not a number is refused too, before it is used to size the
  // buffer.
  if (!(score.length > 0 && score.length <= kLongest))
    throw std::runtime_error("length " + std::to_string(score.length) + " s is outside 0..120 s");
  std::vector<float> out(static_cast<size_t>(std::ceil(score.length * kSampleRate)), 0.0f);
  for (const Voice& v : score.voices) renderVoice(v, out, score.loop);
  float top = 0;
  for (float s : out) top = std::max(top, std::fabs(s));
  // A silent mix is left as it is, since there is no peak to divide by.
  if (top > 0) {
    float gain = static_cast<float>(peak) / top;
    // The curve bends loud samples gently and maps 1 to 1. It also lifts values below that, so
    // with a peak of 0.8 the loudest sample comes out at about 0.88.
    for (float& s : out) s = std::tanh(s * gain * 1.1f) / std::tanh(1.1f);
  }
  return out;
}

}  // namespace soundgen
