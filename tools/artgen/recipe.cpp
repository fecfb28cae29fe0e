/*
 * Turns JSON picture descriptions into canvases that stay stored under their names. draw() checks
 * the description, expands its template, appends its own layers and passes them to drawLayer() in
 * order, so later layers cover earlier ones. drawLayer() picks between painting straight onto the
 * picture and using a separate canvas for effects, clipping and opacity, while paintLayer() holds
 * the drawing code for the ops. A "frame" layer reads the stored pictures, so a picture has to be
 * drawn before another can use it. Errors gain the op and then the picture's name on their way up.
 */
#include "recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "shapes.h"

namespace artgen {

using nlohmann::json;

namespace {

constexpr float kPi = 3.14159265f;

// Only a missing key gives the fallback; a value of the wrong type throws instead of being
// ignored. A template's "$w" passes because substitute() has already replaced the whole string
// with a real number.
float num(const json& layer, const char* key, float fallback) {
  auto it = layer.find(key);
  if (it == layer.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
  return it->get<float>();
}

// The 0 handed to num() is never returned, because the key is known to exist by then.
float need(const json& layer, const char* key) {
  if (!layer.contains(key)) throw std::runtime_error(std::string("missing \"") + key + "\"");
  return num(layer, key, 0);
}

Color colorOf(const json& value) {
  if (!value.is_string()) throw std::runtime_error("a colour must be a \"#rrggbb[aa]\" string");
  return parseColor(value.get<std::string>());
}

// Only the array's length is checked here. A string as coordinate makes get<float>() throw a json
// exception, which paintLayer() catches and labels.
Point pointOf(const json& value) {
  if (!value.is_array() || value.size() != 2) throw std::runtime_error("a point must be [x, y]");
  return {value[0].get<float>(), value[1].get<float>()};
}

std::vector<Point> pointsOf(const json& value) {
  std::vector<Point> pts;
  for (const json& p : value) pts.push_back(pointOf(p));
  // Without this check boundsOf() would return its inverted start values as the box.
  if (pts.empty()) throw std::runtime_error("empty point list");
  return pts;
}

// A flat colour, {"linear": [stops], "from", "to"} (default: top to bottom of
// the shape) or {"radial": [stops], "center", "radius"} (default: its centre).
Paint paintOf(const json& value, const Box& box) {
  Paint p;
  // A flat colour leaves kind at Solid, so neither the box nor from and to matter.
  if (value.is_string()) {
    p.stops = {colorOf(value)};
    return p;
  }
  if (value.contains("linear")) {
    p.kind = Paint::Kind::Linear;
    for (const json& s : value["linear"]) p.stops.push_back(colorOf(s));
    float mx = (box.x0 + box.x1) / 2;
    p.from = value.contains("from") ? pointOf(value["from"]) : Point{mx, box.y0};
    p.to = value.contains("to") ? pointOf(value["to"]) : Point{mx, box.y1};
  } else if (value.contains("radial")) {
    p.kind = Paint::Kind::Radial;
    for (const json& s : value["radial"]) p.stops.push_back(colorOf(s));
    p.from = value.contains("center") ? pointOf(value["center"])
                                      : Point{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    // The default is half the longer side: a 40 x 20 box gets radius 20, so the last colour is
    // reached at the ends of the long axis.
    float r = value.contains("radius") ? value["radius"].get<float>()
                                       : std::max(box.x1 - box.x0, box.y1 - box.y0) / 2;
    // The radius is stored as a rim point, and Paint::at() recovers it as the distance between
    // from and to.
    p.to = {p.from.x + r, p.from.y};
  } else {
    throw std::runtime_error("a fill is a colour, {\"linear\": [...]} or {\"radial\": [...]}");
  }
  if (p.stops.empty()) throw std::runtime_error("a gradient needs colours");
  return p;
}

// Deterministic scatter: a 64-bit LCG, independent of the standard library.
struct Lcg {
  uint64_t state;
  float next() {
    // The multiplication is meant to overflow; unsigned arithmetic wraps modulo 2^64, which gives
    // the same sequence on every platform.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and at most
    // (2^24 - 1) / 2^24, never 1.
    return static_cast<float>(state >> 40) / static_cast<float>(1ULL << 24);
  }
};

// The shape's bounds serve as the default extent of a gradient, so paintOf() needs the finished
// shape and not the raw layer values.
void drawShapeLayer(Canvas& c, const json& layer, const Shape& shape) {
  bool hasFill = layer.contains("fill");
  Paint fill = hasFill ? paintOf(layer["fill"], shape.bounds) : Paint{};
  Color stroke = layer.contains("stroke") ? colorOf(layer["stroke"]) : Color{};
  // "width" counts only together with "stroke". Without a stroke it is 0, which makes fillShape()
  // skip the edge and makes a fill compulsory.
  float width = layer.contains("stroke") ? num(layer, "width", 2) : 0;
  if (!hasFill && width <= 0) throw std::runtime_error("a shape needs \"fill\" or \"stroke\"");
  fillShape(c, shape, fill, hasFill, stroke, width);
}

}  // namespace

// Works recursively and returns a new value, leaving the template untouched for its next use.
// Object keys are copied as they are; only values are replaced.
json substitute(const json& value, const json& args) {
  if (value.is_string()) {
    std::string s = value.get<std::string>();
    // A string that is nothing but a token takes the argument with its JSON type: with w = 64,
    // "$w" becomes the number 64. Inside longer text only string arguments are inserted, so "$w
    // px" would stay unchanged.
    if (s.size() > 1 && s[0] == '$' && args.contains(s.substr(1))) return args[s.substr(1)];
    for (const auto& [key, arg] : args.items()) {
      if (!arg.is_string()) continue;
      std::string token = "$" + key;
      // The search resumes behind the inserted text, so an argument that contains its own token
      // cannot loop forever.
      for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + arg.get<std::string>().size()))
        s.replace(at, token.size(), arg.get<std::string>());
    }
    return s;
  }
  if (value.is_array()) {
    json out = json::array();
    for (const json& v : value) out.push_back(substitute(v, args));
    return out;
  }
  if (value.is_object()) {
    json out = json::object();
    for (const auto& [k, v] : value.items()) out[k] = substitute(v, args);
    return out;
  }
  return value;
}

void RecipeBook::addTemplates(const json& templates) {
  // Layers are stored unexpanded, and a later template with the same name replaces the earlier
  // one.
  for (const auto& [name, layers] : templates.items()) templates_[name] = layers;
}

// The pointer stays valid while more pictures are added, because std::map does not move its
// elements on insertion.
const Canvas* RecipeBook::find(const std::string& name) const {
  auto it = drawn_.find(name);
  return it == drawn_.end() ? nullptr : &it->second;
}

const Canvas& RecipeBook::draw(const json& spec) {
  std::string name = spec.value("name", "");
  // Checked outside the try block, since there is no name yet to put before the message.
  if (name.empty()) throw std::runtime_error("a picture without \"name\"");
  try {
    // Refusing a second drawing also keeps references returned earlier from changing their
    // content.
    if (drawn_.count(name)) throw std::runtime_error("drawn twice");
    if (!spec.contains("size") || spec["size"].size() != 2) throw std::runtime_error("needs \"size\": [w, h]");
    const int w = spec["size"][0].get<int>(), h = spec["size"][1].get<int>();
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw std::runtime_error("size must be 1..4096 each way");
    Canvas canvas(w, h);
    json layers = json::array();
    if (spec.contains("template")) {
      std::string t = spec["template"].get<std::string>();
      auto it = templates_.find(t);
      if (it == templates_.end()) throw std::runtime_error("unknown template \"" + t + "\"");
      json args = spec.value("args", json::object());
      // Set after the recipe's own arguments are copied, so the real picture size wins over
      // arguments called "w" or "h".
      args["w"] = canvas.width();
      args["h"] = canvas.height();
      layers = substitute(it->second, args);
    }
    // Own layers follow the template's and are therefore painted on top of them.
    if (spec.contains("layers"))
      for (const json& l : spec["layers"]) layers.push_back(l);
    for (const json& layer : layers) drawLayer(canvas, layer);
    // The picture is stored only once all its layers have succeeded, so a picture that names
    // itself in a "frame" layer gets the "not drawn yet" error.
    return drawn_[name] = std::move(canvas);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": " + e.what());
  }
}

void RecipeBook::drawLayer(Canvas& target, const json& layer) {
  std::string op = layer.value("op", "");
  if (op == "filter") {
    // A filter changes everything painted so far and returns at once, so "opacity", "clip" and
    // effects on this layer are not read.
    target.filter(num(layer, "grey", 0), num(layer, "value", 1));
    return;
  }
  // A layer with no effect, clip or opacity composites exactly as if painted
  // straight onto the picture; that skips a whole-picture canvas per layer,
  // which is what large scenery pictures spend their time on.
  const bool plain = op != "text" && !layer.contains("blur") && !layer.contains("outline") && !layer.contains("glow") &&
                     !layer.contains("shadow") && !layer.contains("clip") && !layer.contains("opacity");
  if (plain) {
    paintLayer(target, layer);
    return;
  }
  // Same size as the picture, so the layer's coordinates need no conversion.
  Canvas c(target.width(), target.height());
  paintLayer(c, layer);
  if (op != "text") applyEffects(c, layer);  // text carries its effects already
  // Clipping follows the effects, so glow and shadow are cut as well. The target does not hold
  // this layer yet, which makes "content" mean the layers before it.
  if (layer.value("clip", "") == "content") c.clipTo(target);
  target.drawOver(c, 0, 0, num(layer, "opacity", 1));
}

// The canvas may be the picture itself, when drawLayer() finds a plain layer. Code here must
// therefore only add to it; clearing or blurring it would hit earlier layers too.
void RecipeBook::paintLayer(Canvas& c, const json& layer) {
  std::string op = layer.value("op", "");
  try {
    if (op == "rect") {
      drawShapeLayer(c, layer, roundedRect(need(layer, "x"), need(layer, "y"), need(layer, "w"), need(layer, "h"),
                                           num(layer, "r", 0)));
    } else if (op == "ellipse" || op == "circle") {
      // "r" is the fallback for both radii: r = 10 with rx = 20 gives an ellipse of 20 by 10.
      float r = num(layer, "r", 0);
      drawShapeLayer(c, layer, ellipse(need(layer, "cx"), need(layer, "cy"), num(layer, "rx", r), num(layer, "ry", r)));
    } else if (op == "poly") {
      drawShapeLayer(c, layer, offset(polygon(pointsOf(layer.at("points"))), num(layer, "round", 0)));
    } else if (op == "star") {
      // The rounding is taken off the radius first and added back by offset(): r = 20 and round =
      // 3 put the tips at 17 and grow them to 20. A "poly" has no such correction and extends past
      // its points by "round".
      float round = num(layer, "round", 0);
      auto pts = starPoints(need(layer, "cx"), need(layer, "cy"), need(layer, "r") - round, num(layer, "inner", 0.48f),
                            static_cast<int>(num(layer, "points", 5)), num(layer, "rot", 0));
      drawShapeLayer(c, layer, offset(polygon(std::move(pts)), round));
    } else if (op == "heart") {
      drawShapeLayer(c, layer, polygon(heartPoints(need(layer, "cx"), need(layer, "cy"), need(layer, "size"))));
    } else if (op == "line") {
      // A copy, because the layer is const and drawShapeLayer() looks for "fill". It keeps
      // "width", so an added stroke is as wide as the line itself.
      json l = layer;
      if (!l.contains("fill") && l.contains("color")) l["fill"] = l["color"];
      drawShapeLayer(c, l, polyline(pointsOf(layer.at("points")), need(layer, "width")));
    } else if (op == "ring") {
      json l = layer;
      if (!l.contains("fill") && l.contains("color")) l["fill"] = l["color"];
      // Here "width" is the thickness of the band. Removing it from the copy lets a stroke use its
      // default of 2, while ring() below still reads the value from the original layer.
      l.erase("width");
      drawShapeLayer(c, l, ring(need(layer, "cx"), need(layer, "cy"), need(layer, "r"), need(layer, "width")));
    } else if (op == "rays") {
      // Thin triangles from the centre outwards, evenly turned.
      float cx = need(layer, "cx"), cy = need(layer, "cy"), r0 = num(layer, "inner", 0), r1 = need(layer, "r");
      int count = static_cast<int>(num(layer, "count", 12));
      // "spread" is half the outer angle: 6 degrees make a ray 12 degrees wide at the rim and 3
      // degrees at the inner radius. With "inner" 0 both inner corners fall on the centre.
      float spread = num(layer, "spread", 6) * kPi / 180.0f, rot = num(layer, "rot", 0) * kPi / 180.0f;
      for (int i = 0; i < count; ++i) {
        float a = rot + static_cast<float>(i) * 2 * kPi / static_cast<float>(count);
        std::vector<Point> tri = {{cx + r0 * std::cos(a - spread / 4), cy + r0 * std::sin(a - spread / 4)},
                                  {cx + r1 * std::cos(a - spread), cy + r1 * std::sin(a - spread)},
                                  {cx + r1 * std::cos(a + spread), cy + r1 * std::sin(a + spread)},
                                  {cx + r0 * std::cos(a + spread / 4), cy + r0 * std::sin(a + spread / 4)}};
        // Each ray is a shape of its own, so a gradient without explicit points runs over that
        // ray's bounds and not over the whole fan.
        drawShapeLayer(c, layer, polygon(std::move(tri)));
      }
    } else if (op == "emoji") {
      Canvas glyph = fonts_.emoji(layer.at("text").get<std::string>());
      // Scales the glyph so that its canvas height becomes "h"; "sx" and "sy" multiply on top, and
      // mirroring is a negative horizontal scale.
      float scale = need(layer, "h") / static_cast<float>(glyph.height());
      if (layer.contains("tint")) glyph.tint(colorOf(layer["tint"]));
      float flip = layer.value("mirror", false) ? -1.0f : 1.0f;
      drawTransformed(c, glyph, need(layer, "cx"), need(layer, "cy"), scale * num(layer, "sx", 1) * flip,
                      scale * num(layer, "sy", 1), num(layer, "rot", 0));
    } else if (op == "text") {
      Canvas t = textLayer(layer, 0);
      drawTransformed(c, t, need(layer, "cx"), need(layer, "cy"), num(layer, "sx", 1), num(layer, "sy", 1),
                      num(layer, "rot", 0));
    } else if (op == "frame") {
      std::string name = layer.at("name").get<std::string>();
      const Canvas* src = find(name);
      if (!src) throw std::runtime_error("picture \"" + name + "\" is not drawn yet");
      float s = num(layer, "scale", 1);
      // Tinting works on a copy, so the stored picture keeps its colours for later layers.
      Canvas copy = *src;
      if (layer.contains("tint")) copy.tint(colorOf(layer["tint"]));
      drawTransformed(c, copy, num(layer, "cx", c.width() / 2.0f), num(layer, "cy", c.height() / 2.0f),
                      s * num(layer, "sx", 1), s * num(layer, "sy", 1), num(layer, "rot", 0));
    } else if (op == "scatter") {
      // Dots, blades or drops strewn over an area, for textures and mud.
      Lcg rng{static_cast<uint64_t>(num(layer, "seed", 1)) * 2654435761ULL + 1};
      json area = layer.at("area");
      float ax = area[0], ay = area[1], aw = area[2], ah = area[3];
      float rmin = num(layer, "rmin", 2), rmax = num(layer, "rmax", 4);
      std::vector<Color> colors;
      for (const json& col : layer.at("colors")) colors.push_back(colorOf(col));
      std::string kind = layer.value("shape", "dot");
      int count = static_cast<int>(need(layer, "count"));
      for (int i = 0; i < count; ++i) {
        // The order of the next() calls is part of the result: adding or moving one changes
        // existing pictures that use scatter.
        float x = ax + rng.next() * aw, y = ay + rng.next() * ah, r = rmin + rng.next() * (rmax - rmin);
        Paint p;
        // next() stays below 1, so with 3 colours a value of 0.7 gives 2.1 and index 2.
        p.stops = {colors[static_cast<size_t>(rng.next() * static_cast<float>(colors.size())) % colors.size()]};
        // Lean between -0.4 and 0.4 radians. It is drawn for every kind, so dots and blades with
        // the same seed start at the same places; a blob takes one more number, which shifts the
        // items after it.
        float turn = (rng.next() - 0.5f) * 0.8f;
        // Thin blades are kept at 1.2 pixels or more: r = 2 would give 0.9.
        Shape s = kind == "blade"  ? polyline({{x, y}, {x + r * std::sin(turn), y - r * 2.5f}}, std::max(1.2f, r * 0.45f))
                  : kind == "blob" ? ellipse(x, y, r, r * (0.6f + rng.next() * 0.4f))
                                   : ellipse(x, y, r, r);
        fillShape(c, s, p, true, {}, 0);
      }
    } else {
      throw std::runtime_error("unknown op \"" + op + "\"");
    }
  } catch (const nlohmann::json::exception& e) {
    // The library's exceptions derive from std::exception and not from std::runtime_error, so they
    // need their own handler to get the op prefix.
    throw std::runtime_error("layer \"" + op + "\": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("layer \"" + op + "\": " + e.what());
  }
}

// Each step builds on the result of the one before: the glow grows from the outlined shape, and
// the shadow is cast by shape, outline and glow together. Reordering the steps changes the
// picture.
void RecipeBook::applyEffects(Canvas& c, const json& layer) {
  if (layer.contains("blur")) c.blur(static_cast<int>(num(layer, "blur", 0)));
  if (layer.contains("outline")) {
    const json& o = layer["outline"];
    Canvas rim = c.dilated(num(o, "width", 2), colorOf(o.at("color")));
    c.drawUnder(rim, 0, 0);
  }
  if (layer.contains("glow")) {
    const json& g = layer["glow"];
    Canvas halo = c.dilated(num(g, "grow", 0), colorOf(g.at("color")));
    halo.blur(static_cast<int>(num(g, "radius", 4)));
    c.drawUnder(halo, 0, 0);
  }
  if (layer.contains("shadow")) {
    const json& s = layer["shadow"];
    Canvas shade = c.silhouette(colorOf(s.value("color", std::string("#00000066"))));
    shade.blur(static_cast<int>(num(s, "blur", 2)));
    c.drawUnder(shade, static_cast<int>(num(s, "dx", 0)), static_cast<int>(num(s, "dy", 3)));
  }
}

Canvas RecipeBook::textLayer(const json& layer, int pad) {
  Canvas mask = fonts_.text(layer.value("font", std::string("bold")), layer.at("text").get<std::string>(),
                            static_cast<int>(need(layer, "size")));
  // The margins add up because the effects stack. Their defaults must match those in
  // applyEffects(), or the canvas no longer fits the effects. An outline of 2 needs 2 + 1 = 3
  // pixels and a default shadow 3 + 2 * 2 = 7, so 10 on each side.
  int extra = pad;
  if (layer.contains("outline")) extra += static_cast<int>(std::ceil(num(layer["outline"], "width", 2))) + 1;
  if (layer.contains("glow")) extra += static_cast<int>(num(layer["glow"], "radius", 4) * 2 + num(layer["glow"], "grow", 0));
  if (layer.contains("shadow"))
    extra += static_cast<int>(std::max(std::fabs(num(layer["shadow"], "dx", 0)), std::fabs(num(layer["shadow"], "dy", 3))) +
                              num(layer["shadow"], "blur", 2) * 2);
  // Equal margins on all sides keep the text in the middle of the canvas.
  Canvas out(mask.width() + 2 * extra, mask.height() + 2 * extra);
  // The box covers the text without its margin, so a default gradient spans the letters whatever
  // effects are added.
  Box box{static_cast<float>(extra), static_cast<float>(extra), static_cast<float>(extra + mask.width()),
          static_cast<float>(extra + mask.height())};
  Paint fill = paintOf(layer.value("fill", json("#ffffff")), box);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) {
      // Only the mask's alpha is used, as coverage; the colour comes from the fill, sampled at the
      // pixel's centre.
      float a = mask.at(x, y).a;
      if (a > 0) out.blend(x + extra, y + extra, fill.at(x + extra + 0.5f, y + extra + 0.5f), a);
    }
  applyEffects(out, layer);
  return out;
}

}  // namespace artgen
