// Glyph rendering through SDL_ttf: colour emoji and outline text, into canvases.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace artgen {

class FontSource {
 public:
  // Font files by role ("emoji", "bold", "regular", ...). Every file must exist;
  // a missing one throws an error naming it.
  explicit FontSource(std::map<std::string, std::string> files);
  ~FontSource();
  FontSource(const FontSource&) = delete;
  FontSource& operator=(const FontSource&) = delete;

  // The emoji at the font's one colour strike (about 136 x 128), unscaled.
  Canvas emoji(const std::string& utf8);
  // White text at the given pixel size (its alpha is the coverage).
  Canvas text(const std::string& role, const std::string& utf8, int pixelSize);
  // Horizontal advance of one character at that size.
  int advance(const std::string& role, const std::string& utf8, int pixelSize);
  int ascent(const std::string& role, int pixelSize);

 private:
  TTF_Font* font(const std::string& role, int size);

  std::map<std::string, std::string> files_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::map<std::string, Canvas> emojiCache_;
};

}  // namespace artgen
