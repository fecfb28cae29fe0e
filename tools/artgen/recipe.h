// Draws one picture from its JSON recipe: a size and a list of layers.
//
// A layer is {"op": ..., ...}; ops: rect, ellipse, circle, poly, star, heart,
// line, ring, rays, emoji, text, frame (an earlier picture), scatter, filter.
// Any drawing layer may add "blur", "outline", "shadow", "glow", "opacity" and
// "clip": "content" (keep it inside what is drawn so far). Coordinates are
// pixels from the picture's top-left corner. Templates are layer lists whose
// "$name" strings are replaced by the frame's "args".
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "canvas.h"
#include "fonts.h"

namespace artgen {

class RecipeBook {
 public:
  explicit RecipeBook(FontSource& fonts) : fonts_(fonts) {}

  void addTemplates(const nlohmann::json& templates);
  // Draws the picture described by `spec` ({"name", "size", "template"?, "args"?,
  // "layers"?}) and remembers it under its name for later "frame" layers.
  const Canvas& draw(const nlohmann::json& spec);
  const Canvas* find(const std::string& name) const;

  // Renders a text with the layer's fill and effects into a tight canvas;
  // also used for bitmap-font glyphs. `pad` leaves room for outline and shadow.
  Canvas textLayer(const nlohmann::json& layer, int pad);

 private:
  void drawLayer(Canvas& target, const nlohmann::json& layer);
  void paintLayer(Canvas& layerCanvas, const nlohmann::json& layer);
  void applyEffects(Canvas& layerCanvas, const nlohmann::json& layer);

  FontSource& fonts_;
  std::map<std::string, nlohmann::json> templates_;
  std::map<std::string, Canvas> drawn_;
};

// Replaces "$name" strings in `value` by entries of `args`.
nlohmann::json substitute(const nlohmann::json& value, const nlohmann::json& args);

}  // namespace artgen
