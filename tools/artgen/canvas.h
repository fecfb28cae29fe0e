// An RGBA float image with premultiplied alpha, and the pixel operations the
// art recipes need (compositing, blur, dilation, colour filters, resampling).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// "#rrggbb" or "#rrggbbaa"; throws std::runtime_error on anything else.
Color parseColor(const std::string& text);
Color mix(const Color& a, const Color& b, float t);

struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Blends a straight-alpha colour with the given coverage over the pixel.
  void blend(int x, int y, const Color& c, float coverage);
  // Source-over of another canvas placed with its top-left at (dx, dy).
  void drawOver(const Canvas& src, int dx, int dy, float opacity = 1.0f);
  // Puts `src` under the current content (destination-over).
  void drawUnder(const Canvas& src, int dx, int dy);
  // Multiplies every pixel by the alpha of `mask` at the same place.
  void clipTo(const Canvas& mask);

  // A copy of the alpha channel painted in one colour.
  Canvas silhouette(const Color& c) const;
  // Grows the alpha by `radius` pixels (anti-aliased disc), painted in `c`.
  Canvas dilated(float radius, const Color& c) const;
  // Three box-blur passes, close to a Gaussian of the given radius.
  void blur(int radius);

  // Colour filters on the straight colour: desaturate by `grey` (0..1), then
  // multiply brightness by `value`.
  void filter(float grey, float value);
  // Multiplies the straight colour by `tint` (alpha multiplies too).
  void tint(const Color& tint);

  // Bilinear sample in premultiplied space; outside is transparent.
  Pixel sample(float x, float y) const;

  // Smallest rectangle [x0, x1) x [y0, y1) holding every visible pixel, grown
  // by `margin` and kept inside the canvas; empty (x0 == x1) when nothing shows.
  struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Region content(int margin) const;

  // Straight-alpha 8-bit RGBA rows, top row first.
  std::vector<uint8_t> toRGBA8() const;
  static Canvas fromRGBA8(const uint8_t* data, int width, int height, int pitch);

  // Copies the outermost pixels of the rectangle one pixel outward (corners
  // too), where they stay inside the canvas.
  void extrudeEdges(int x, int y, int w, int h);

  // Flattens onto an opaque background colour.
  void flatten(const Color& background);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

// Draws `src` scaled and rotated (degrees, clockwise) with its centre at (cx, cy).
void drawTransformed(Canvas& dst, const Canvas& src, float cx, float cy, float sx, float sy,
                     float rotationDeg, float opacity = 1.0f);

}  // namespace artgen
