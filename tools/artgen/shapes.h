// Vector shapes as signed distance functions, filled with anti-aliased edges.
#pragma once

#include <functional>
#include <vector>

#include "canvas.h"

namespace artgen {

struct Point {
  float x = 0, y = 0;
};

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Negative inside, positive outside, in pixels.
struct Shape {
  std::function<float(float, float)> distance;
  Box bounds;
};

Shape roundedRect(float x, float y, float w, float h, float radius);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape polygon(std::vector<Point> points);
// Round-capped strokes along an open polyline.
Shape polyline(std::vector<Point> points, float width);
Shape ring(float cx, float cy, float radius, float width);
// Grows (positive) or shrinks a shape by `amount` pixels; growing rounds corners.
Shape offset(Shape shape, float amount);

std::vector<Point> starPoints(float cx, float cy, float radius, float innerRatio, int points,
                              float rotationDeg);
std::vector<Point> heartPoints(float cx, float cy, float size);

// How a shape is coloured: a flat colour, a linear gradient between two points,
// or a radial one from a centre.
struct Paint {
  enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
  std::vector<Color> stops;  // evenly spaced
  Point from, to;            // linear: from -> to; radial: centre, and a point on the rim
  Color at(float x, float y) const;
};

// Fills the shape, then strokes its edge (centred on the edge) when strokeWidth > 0.
void fillShape(Canvas& canvas, const Shape& shape, const Paint& fill, bool hasFill,
               const Color& stroke, float strokeWidth);

}  // namespace artgen
