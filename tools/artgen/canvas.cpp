/*
 * Implements compositing, filtering and resampling on a float image whose colours are stored
 * already multiplied by alpha. Colours passed in as Color are straight, so they are multiplied on
 * entry, while canvas-to-canvas operations scale all four channels alike. Filters that need the
 * true colour divide by alpha and multiply back. Bytes are converted at the borders: fromRGBA8
 * multiplies by alpha and toRGBA8 divides it out again. Drawing clips to the target, so shapes may
 * hang over its edges.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Returns -1 for a character that is not a hex digit, which parseColor turns into its error.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Checks the length before touching text[0], so an empty string is refused too. "#ff8000" gives
// 255/255 = 1, 128/255 = about 0.502 and 0.
Color parseColor(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) throw std::runtime_error("bad colour \"" + text + "\"");
  if (text[0] != '#') throw std::runtime_error("bad colour \"" + text + "\"");
  // Alpha starts at 1 because the six-digit form never writes the fourth channel.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = hexDigit(text[i]);
    int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw std::runtime_error("bad colour \"" + text + "\"");
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

Color mix(const Color& a, const Color& b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Negative sizes become 0. The pixel buffer is sized from the clamped members, which works because
// the class declares width_ and height_ before pixels_.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_) {}

// Source-over with a straight colour, so c is multiplied by its effective alpha here. Half-covered
// opaque red over opaque white gives (1, 0.5, 0.5) with alpha 1.
void Canvas::blend(int x, int y, const Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float a = clamp01(c.a * coverage);
  if (a <= 0) return;
  Pixel& p = at(x, y);
  float k = 1 - a;
  p.r = c.r * a + p.r * k;
  p.g = c.g * a + p.g * k;
  p.b = c.b * a + p.b * k;
  p.a = a + p.a * k;
}

// The source is already premultiplied, so opacity scales its colour and alpha directly;
// multiplying by alpha again would darken soft edges.
void Canvas::drawOver(const Canvas& src, int dx, int dy, float opacity) {
  for (int y = 0; y < src.height_; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < src.width_; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= width_) continue;
      const Pixel& s = src.at(x, y);
      float sa = s.a * opacity;
      if (sa <= 0) continue;
      Pixel& d = at(tx, ty);
      float k = 1 - sa;
      d.r = s.r * opacity + d.r * k;
      d.g = s.g * opacity + d.g * k;
      d.b = s.b * opacity + d.b * k;
      d.a = sa + d.a * k;
    }
  }
}

void Canvas::drawUnder(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.height_; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < src.width_; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= width_) continue;
      const Pixel& s = src.at(x, y);
      Pixel& d = at(tx, ty);
      // Only the part the existing pixel leaves open is filled: alpha 0.25 lets 75% of the source
      // through, and an opaque pixel stays as it is. k is taken before d.a changes.
      float k = 1 - d.a;
      d.r += s.r * k;
      d.g += s.g * k;
      d.b += s.b * k;
      d.a += s.a * k;
    }
  }
}

void Canvas::clipTo(const Canvas& mask) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Places beyond the mask count as transparent, so a mask smaller than the canvas clears
      // everything outside itself.
      float m = (x < mask.width_ && y < mask.height_) ? mask.at(x, y).a : 0.0f;
      Pixel& p = at(x, y);
      p.r *= m;
      p.g *= m;
      p.b *= m;
      p.a *= m;
    }
}

Canvas Canvas::silhouette(const Color& c) const {
  Canvas out(width_, height_);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    float a = pixels_[i].a * c.a;
    out.pixels_[i] = {c.r * a, c.g * a, c.b * a, a};
  }
  return out;
}

Canvas::Region Canvas::content(int margin) const {
  // Starts with the bounds inside out so the first visible pixel sets all four. The upper bounds
  // are exclusive: a single pixel at (5, 7) with margin 2 on a 20 x 20 canvas gives x 3 to 8 and y
  // 5 to 10.
  Region r{width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (at(x, y).a > 0) {
        r.x0 = std::min(r.x0, x); r.y0 = std::min(r.y0, y);
        r.x1 = std::max(r.x1, x + 1); r.y1 = std::max(r.y1, y + 1);
      }
  // With nothing visible x1 is still 0; returning here keeps the margin from turning that into a
  // real area.
  if (r.x1 <= r.x0) return {};
  return {std::max(0, r.x0 - margin), std::max(0, r.y0 - margin), std::min(width_, r.x1 + margin),
          std::min(height_, r.y1 + margin)};
}

// Gives each pixel the strongest alpha found under a disc around it. Taking the maximum rather
// than a sum keeps a solid shape solid and its alpha within range. The result has the same size as
// the source, so growth past the canvas edge is cut off and the caller must leave room.
Canvas Canvas::dilated(float radius, const Color& c) const {
  Canvas out(width_, height_);
  int reach = static_cast<int>(std::ceil(radius + 0.5f));
  const Region area = content(reach);
  // Disc weights, anti-aliased at the rim.
  std::vector<float> weights;
  std::vector<std::pair<int, int>> offsets;
  for (int oy = -reach; oy <= reach; ++oy)
    for (int ox = -reach; ox <= reach; ++ox) {
      // The weight falls from 1 to 0 across one pixel at the rim. For radius 2, distance 1 gives
      // 1, distance 2 gives 0.5 and distance 3 gives 0, so that offset is dropped.
      float w = clamp01(radius + 0.5f - std::sqrt(static_cast<float>(ox * ox + oy * oy)));
      if (w > 0) {
        weights.push_back(w);
        offsets.emplace_back(ox, oy);
      }
    }
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) {
      float best = 0;
      // Stops early once full alpha is reached, since no later offset can raise it.
      for (size_t k = 0; k < offsets.size() && best < 1.0f; ++k) {
        int sx = x + offsets[k].first;
        int sy = y + offsets[k].second;
        if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
        best = std::max(best, at(sx, sy).a * weights[k]);
      }
      float a = best * c.a;
      out.at(x, y) = {c.r * a, c.g * a, c.b * a, a};
    }
  return out;
}

void Canvas::blur(int radius) {
  if (radius <= 0 || empty()) return;
  // Only the visible part and the rim the three passes can reach need work.
  const Region area = content(radius * 3 + 1);
  if (area.x1 <= area.x0) return;
  std::vector<Pixel> line;
  // Averages one row or column at a time with a running sum, so the cost per pixel does not depend
  // on the radius. Pixels outside the area add nothing but the divisor stays 2 * radius + 1, so
  // shapes touching the canvas edge fade there. With radius 1, alphas 0, 1, 0 become a third each.
  auto pass = [&](bool horizontal) {
    int from = horizontal ? area.x0 : area.y0, to = horizontal ? area.x1 : area.y1;
    int lineFrom = horizontal ? area.y0 : area.x0, lineTo = horizontal ? area.y1 : area.x1;
    int n = to - from;
    line.resize(static_cast<size_t>(n));
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = lineFrom; l < lineTo; ++l) {
      auto px = [&](int i) -> Pixel& { return horizontal ? at(from + i, l) : at(l, from + i); };
      // The line is copied first because results are written in place and the window still needs
      // the old values behind it.
      for (int i = 0; i < n; ++i) line[i] = px(i);
      Pixel sum{};
      for (int i = 0; i <= radius && i < n; ++i) {
        sum.r += line[i].r; sum.g += line[i].g; sum.b += line[i].b; sum.a += line[i].a;
      }
      for (int i = 0; i < n; ++i) {
        px(i) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
        int out = i - radius;
        int in = i + radius + 1;
        if (out >= 0) { sum.r -= line[out].r; sum.g -= line[out].g; sum.b -= line[out].b; sum.a -= line[out].a; }
        if (in < n) { sum.r += line[in].r; sum.g += line[in].g; sum.b += line[in].b; sum.a += line[in].a; }
      }
    }
  };
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
}

// Works on the straight colour, so invisible pixels are skipped to avoid dividing by zero. Pure
// red with grey 1 and value 1 becomes 0.299 in all three channels. Clamping before multiplying
// back keeps a brightened colour from exceeding its alpha.
void Canvas::filter(float grey, float value) {
  for (Pixel& p : pixels_) {
    if (p.a <= 0) continue;
    float r = p.r / p.a, g = p.g / p.a, b = p.b / p.a;
    float lum = 0.299f * r + 0.587f * g + 0.114f * b;
    r = clamp01((r + (lum - r) * grey) * value);
    g = clamp01((g + (lum - g) * grey) * value);
    b = clamp01((b + (lum - b) * grey) * value);
    p = {r * p.a, g * p.a, b * p.a, p.a};
  }
}

void Canvas::tint(const Color& t) {
  for (Pixel& p : pixels_) {
    // The colour needs the tint's alpha as well because it is stored premultiplied. Opaque red 1
    // tinted with red 0.5 and alpha 0.5 is stored as 0.25 with alpha 0.5, which is again a
    // straight 0.5.
    p.r *= t.r * t.a;
    p.g *= t.g * t.a;
    p.b *= t.b * t.a;
    p.a *= t.a;
  }
}

Pixel Canvas::sample(float x, float y) const {
  // Pixel centres lie at half coordinates, so (0.5, 0.5) returns pixel (0, 0) exactly and (1, 0.5)
  // mixes it equally with its right neighbour.
  x -= 0.5f;
  y -= 0.5f;
  // floor, not a plain cast, so that -0.25 falls in cell -1 and the weights stay between 0 and 1.
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0);
  float fy = y - static_cast<float>(y0);
  Pixel out{};
  auto add = [&](int px, int py, float w) {
    if (w <= 0 || px < 0 || py < 0 || px >= width_ || py >= height_) return;
    const Pixel& p = at(px, py);
    out.r += p.r * w; out.g += p.g * w; out.b += p.b * w; out.a += p.a * w;
  };
  add(x0, y0, (1 - fx) * (1 - fy));
  add(x0 + 1, y0, fx * (1 - fy));
  add(x0, y0 + 1, (1 - fx) * fy);
  add(x0 + 1, y0 + 1, fx * fy);
  return out;
}

std::vector<uint8_t> Canvas::toRGBA8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Pixel& p = pixels_[i];
    // The same clamped alpha is used for dividing and for output. Fully transparent pixels come
    // out as four zero bytes.
    float a = clamp01(p.a);
    float inv = a > 0 ? 1.0f / a : 0.0f;
    out[i * 4 + 0] = byte(p.r * inv);
    out[i * 4 + 1] = byte(p.g * inv);
    out[i * 4 + 2] = byte(p.b * inv);
    out[i * 4 + 3] = byte(a);
  }
  return out;
}

Canvas Canvas::fromRGBA8(const uint8_t* data, int width, int height, int pitch) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width * 4.
    const uint8_t* row = data + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      float a = row[x * 4 + 3] / 255.0f;
      c.at(x, y) = {row[x * 4] / 255.0f * a, row[x * 4 + 1] / 255.0f * a, row[x * 4 + 2] / 255.0f * a, a};
    }
  }
  return c;
}

// The background's own alpha is ignored; the result is fully opaque.
void Canvas::flatten(const Color& bg) {
  for (Pixel& p : pixels_) {
    float k = 1 - p.a;
    p = {p.r + bg.r * k, p.g + bg.g * k, p.b + bg.b * k, 1.0f};
  }
}

// Walks the target pixels and maps each back into the source, which leaves no holes when scaling
// up. A negative scale mirrors the picture, and a zero scale draws nothing because the mapping
// divides by it.
void drawTransformed(Canvas& dst, const Canvas& src, float cx, float cy, float sx, float sy,
                     float rotationDeg, float opacity) {
  if (src.empty() || sx == 0 || sy == 0) return;
  const float rad = rotationDeg * 3.14159265f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float hw = src.width() * std::fabs(sx) / 2, hh = src.height() * std::fabs(sy) / 2;
  // Half the diagonal covers the picture at any rotation; the extra 2 leaves room for the soft
  // edge of the bilinear samples.
  const float reach = std::sqrt(hw * hw + hh * hh) + 2;
  int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(dst.width(), static_cast<int>(cx + reach) + 1);
  int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(dst.height(), static_cast<int>(cy + reach) + 1);
  // Supersampling keeps strong down-scaling (emoji strikes) smooth.
  const float shrink = std::max(1.0f / std::fabs(sx), 1.0f / std::fabs(sy));
  // Scale 1 takes 2 x 2 samples per pixel, scale 0.5 takes 4 x 4, and scale 0.25 would ask for 8
  // but is held at 6.
  const int n = std::clamp(static_cast<int>(std::ceil(shrink * 2)), 2, 6);
  const float inv = 1.0f / static_cast<float>(n * n);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Pixel acc{};
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          float px = x + (i + 0.5f) / n - cx;
          float py = y + (j + 0.5f) / n - cy;
          // Inverse rotation (clockwise positive on a y-down image), then inverse scale.
          float ux = (c * px + s * py) / sx + src.width() / 2.0f;
          float uy = (-s * px + c * py) / sy + src.height() / 2.0f;
          Pixel p = src.sample(ux, uy);
          acc.r += p.r; acc.g += p.g; acc.b += p.b; acc.a += p.a;
        }
      // Averaging premultiplied samples lets transparent ones lower the alpha without pulling the
      // colour towards black.
      float sa = acc.a * inv * opacity;
      if (sa <= 0) continue;
      Pixel& d = dst.at(x, y);
      float k = 1 - sa;
      d.r = acc.r * inv * opacity + d.r * k;
      d.g = acc.g * inv * opacity + d.g * k;
      d.b = acc.b * inv * opacity + d.b * k;
      d.a = sa + d.a * k;
    }
}

// The rectangle itself must lie inside the canvas, as only the destination of a copy is checked.
void Canvas::extrudeEdges(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  auto copy = [this](int fromX, int fromY, int toX, int toY) {
    if (toX < 0 || toY < 0 || toX >= width_ || toY >= height_) return;
    at(toX, toY) = at(fromX, fromY);
  };
  for (int i = x; i < x + w; ++i) {
    copy(i, y, i, y - 1);
    copy(i, y + h - 1, i, y + h);
  }
  // Runs one row past both ends with the source row clamped, so the corners get the nearest corner
  // pixel.
  for (int j = y - 1; j <= y + h; ++j) {
    const int from = std::clamp(j, y, y + h - 1);
    copy(x, from, x - 1, j);
    copy(x + w - 1, from, x + w, j);
  }
}

}  // namespace artgen
