// soundgen: synthesises the game's music loops and effects as 16-bit mono WAV.
//
//   soundgen --recipes <sounds.json> --out <dir>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "score.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Writes the low byte first whatever the host's own byte order, as WAV requires: 0x1234 goes out
// as 34 12.
void put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

void writeWav(const fs::path& file, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary);
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The size counts everything after these first eight bytes: 4 for WAVE, 24 for the format chunk
  // and 8 for the data header, then the samples. 100 samples make 200 bytes of data and a size of
  // 236.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, soundgen::kSampleRate);
  put32(out, soundgen::kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  // Samples have to lie within -1 to 1 to fit 16 bits: 1 becomes 32767 and -1 becomes -32767.
  for (float s : samples) put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  // One check at the end is enough, as a stream that failed to open or write stays failed.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    fs::path recipes, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
      std::string a = argv[i];
      if (a == "--recipes") recipes = argv[i + 1];
      else if (a == "--out") outDir = argv[i + 1];
      else throw std::runtime_error("unknown argument " + a);
    }
    if (recipes.empty() || outDir.empty()) throw std::runtime_error("usage: soundgen --recipes <file> --out <dir>");
    std::ifstream in(recipes);
    if (!in) throw std::runtime_error("cannot read " + recipes.string());
    json doc;
    try {
      doc = json::parse(in);
    } catch (const json::exception& e) {
      throw std::runtime_error(recipes.string() + ": " + e.what());
    }
    // Made only after the recipes have parsed, so a broken file leaves no empty folder behind.
    fs::create_directories(outDir);
    for (const json& recipe : doc.at("sounds")) {
      std::string name = recipe.at("name").get<std::string>();
      try {
        soundgen::Score score = soundgen::buildScore(recipe);
        double peak = recipe.value("peak", score.loop ? 0.6 : 0.8);
        writeWav(outDir / (name + ".wav"), soundgen::renderScore(score, peak));
      } catch (const std::exception& e) {
        // Adds the sound's name to the message. The first bad recipe stops the run, and files
        // already written stay.
        throw std::runtime_error(name + ": " + e.what());
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << e.what() << "\n";
    return 1;
  }
}
