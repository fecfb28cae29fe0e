/*
 * Shapes are closures that return a signed distance, each paired with a box that limits which
 * pixels are tested. The builders return both, offset() wraps an existing closure, and fillShape()
 * turns distances into coverage while Paint::at() supplies the colour. The closures own their
 * data, so a Shape does not depend on the arguments it was built from. A box must enclose the
 * whole outline, or drawing stops at its border.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

float length(float x, float y) { return std::sqrt(x * x + y * y); }

float segmentDistance(Point p, Point a, Point b) {
  float bax = b.x - a.x, bay = b.y - a.y;
  float pax = p.x - a.x, pay = p.y - a.y;
  float len2 = bax * bax + bay * bay;
  // Clamping makes points beyond an end measure to that end, which gives polylines their round
  // caps. A segment of length zero counts as a single point.
  float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
  return length(pax - bax * h, pay - bay * h);
}

Box boundsOf(const std::vector<Point>& pts, float pad) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Point& p : pts) {
    b.x0 = std::min(b.x0, p.x); b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x); b.y1 = std::max(b.y1, p.y);
  }
  return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

}  // namespace

Shape roundedRect(float x, float y, float w, float h, float radius) {
  // A radius above half the shorter side is reduced: 40 x 10 with radius 20 uses 5.
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
  return {[=](float px, float py) {
            float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
            // The first term measures outside the inner box, the second is negative inside it. For
            // a 20 x 10 box without rounding the centre has qx = -10 and qy = -5, so the distance
            // is -5.
            return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          {x, y, x + w, y + h}};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  float rmin = std::min(rx, ry);
  return {[=](float px, float py) {
            // Exact for circles, an approximation otherwise: with radii 20 and 10, a point 2
            // pixels beyond the long end has k = 1.1 and returns 1.
            float k = length((px - cx) / rx, (py - cy) / ry);
            return (k - 1.0f) * rmin;
          },
          {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape polygon(std::vector<Point> pts) {
  Box b = boundsOf(pts, 0);
  return {[pts = std::move(pts)](float px, float py) {
            float d = 1e9f;
            bool inside = false;
            size_t n = pts.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              const Point& a = pts[i];
              const Point& c = pts[j];
              d = std::min(d, segmentDistance({px, py}, a, c));
              // Even-odd test: each edge crossed to the right of the point flips the state. The
              // first condition excludes horizontal edges, so the division never has a zero
              // divisor.
              if ((a.y > py) != (c.y > py) && px < (c.x - a.x) * (py - a.y) / (c.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -d : d;
          },
          b};
}

Shape polyline(std::vector<Point> pts, float width) {
  Box b = boundsOf(pts, width / 2);
  float half = width / 2;
  return {[pts = std::move(pts), half](float px, float py) {
            float d = 1e9f;
            // One point has no segment to measure, so it becomes a dot with the line's width.
            if (pts.size() == 1) return length(px - pts[0].x, py - pts[0].y) - half;
            for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, segmentDistance({px, py}, pts[i], pts[i + 1]));
            return d - half;
          },
          b};
}

Shape ring(float cx, float cy, float radius, float width) {
  float half = width / 2;
  return {[=](float px, float py) { return std::fabs(length(px - cx, py - cy) - radius) - half; },
          {cx - radius - half, cy - radius - half, cx + radius + half, cy + radius + half}};
}

Shape offset(Shape shape, float amount) {
  Box b = shape.bounds;
  // Shrinking keeps the old box, which is merely larger than needed.
  float grow = std::max(amount, 0.0f);
  auto inner = std::move(shape.distance);
  return {[inner = std::move(inner), amount](float px, float py) { return inner(px, py) - amount; },
          {b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow}};
}

std::vector<Point> starPoints(float cx, float cy, float radius, float innerRatio, int points, float rotationDeg) {
  std::vector<Point> pts;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? radius : radius * innerRatio;
    // Subtracting 90 degrees puts the first tip at the top, since y grows downwards.
    float a = (rotationDeg - 90.0f) * kPi / 180.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

std::vector<Point> heartPoints(float cx, float cy, float size) {
  // The classic parametric heart; its extent is about 34 x 31 units, scaled to `size` wide.
  std::vector<Point> pts;
  float k = size / 34.0f;
  for (int i = 0; i < 96; ++i) {
    float t = static_cast<float>(i) / 96.0f * 2 * kPi;
    // An exponent of exactly 3 is valid for a negative sine and keeps its sign, which gives the
    // left half.
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y points up and runs from -17 to about 12, so adding 2.5 centres it and
    // subtracting flips it.
    pts.push_back({cx + x * k, cy - (y + 2.5f) * k});
  }
  return pts;
}

Color Paint::at(float x, float y) const {
  if (stops.empty()) return {};
  if (kind == Kind::Solid || stops.size() == 1) return stops.front();
  float t = 0;
  if (kind == Kind::Linear) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float len2 = dx * dx + dy * dy;
    t = len2 > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / len2 : 0.0f;
  } else {
    float r = length(to.x - from.x, to.y - from.y);
    t = r > 0 ? length(x - from.x, y - from.y) / r : 0.0f;
  }
  t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
  // There are at least two stops here. With three, t = 0.75 becomes 1.5, halfway between stops 1
  // and 2; the limit makes t = 1 use the last pair with fraction 1.
  size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
  return mix(stops[i], stops[i + 1], t - static_cast<float>(i));
}

void fillShape(Canvas& canvas, const Shape& shape, const Paint& fill, bool hasFill, const Color& stroke,
               float strokeWidth) {
  // Room for the outer half of the stroke and the soft edge.
  float pad = strokeWidth / 2 + 2;
  int x0 = std::max(0, static_cast<int>(std::floor(shape.bounds.x0 - pad)));
  int y0 = std::max(0, static_cast<int>(std::floor(shape.bounds.y0 - pad)));
  int x1 = std::min(canvas.width(), static_cast<int>(std::ceil(shape.bounds.x1 + pad)));
  int y1 = std::min(canvas.height(), static_cast<int>(std::ceil(shape.bounds.y1 + pad)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = shape.distance(px, py);
      if (hasFill) {
        // Coverage is a ramp one pixel wide: full at d = -0.5, half on the edge, none at 0.5.
        float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cov > 0) canvas.blend(x, y, fill.at(px, py), cov);
      }
      if (strokeWidth > 0) {
        // Same ramp on both sides of the edge: a width of 2 is solid up to 0.5 pixels away and
        // gone at 1.5.
        float cov = std::clamp(strokeWidth / 2 + 0.5f - std::fabs(d), 0.0f, 1.0f);
        if (cov > 0) canvas.blend(x, y, stroke, cov);
      }
    }
}

}  // namespace artgen
