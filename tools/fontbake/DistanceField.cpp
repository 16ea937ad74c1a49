/*
 * Turns a glyph outline into a grid of bytes that tell how far each pixel centre lies from the
 * outline and on which side. Curves are first cut into chords in pixel units with y pointing down,
 * and from then on only segments matter: the smallest distance to them gives the magnitude, the
 * winding number the sign. Each pixel visits every segment twice, so the cost grows with bitmap
 * area times segment count.
 */
#include "DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snowlark::fontbake {

namespace {

struct Point {
  double x;
  double y;
};

struct Segment {
  Point a;
  Point b;
};

// Enough pieces that a curve strays less than about a tenth of a pixel from its chords.
int Pieces(double controlLength) { return std::clamp(static_cast<int>(std::ceil(std::sqrt(controlLength * 2.0))), 1, 48); }

double Distance(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Follows the vertices with a pen and emits segments in drawing order; their direction must
// survive because Winding reads it.
std::vector<Segment> Flatten(const stbtt_vertex* vertices, int count, float scale) {
  std::vector<Segment> segments;
  auto toPixels = [scale](double x, double y) { return Point{x * scale, -y * scale}; };  // y down
  Point pen{0, 0};
  Point contourStart{0, 0};
  bool open = false;
  auto close = [&]() {
    // Winding needs closed contours, so a gap back to the start is bridged here; a contour that
    // already ends there gets no extra segment.
    if (open && (pen.x != contourStart.x || pen.y != contourStart.y)) segments.push_back({pen, contourStart});
  };
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const Point to = toPixels(v.x, v.y);
    switch (v.type) {
      case STBTT_vmove:
        close();
        contourStart = to;
        open = true;
        break;
      case STBTT_vline:
        segments.push_back({pen, to});
        break;
      case STBTT_vcurve: {
        const Point c = toPixels(v.cx, v.cy);
        // Control lengths adding up to 50 pixels give sqrt(100) = 10 pieces; the lower limit of 1
        // keeps the division by n valid for a curve of no length.
        const int n = Pieces(Distance(pen, c) + Distance(c, to));
        // The pen must stay at the curve's start for the whole loop, because every point is
        // computed from it; only last moves along.
        Point last = pen;
        for (int k = 1; k <= n; ++k) {
          const double t = static_cast<double>(k) / n;
          const double u = 1.0 - t;
          const Point p{u * u * pen.x + 2 * u * t * c.x + t * t * to.x, u * u * pen.y + 2 * u * t * c.y + t * t * to.y};
          segments.push_back({last, p});
          last = p;
        }
        break;
      }
      case STBTT_vcubic: {
        const Point c1 = toPixels(v.cx, v.cy);
        const Point c2 = toPixels(v.cx1, v.cy1);
        const int n = Pieces(Distance(pen, c1) + Distance(c1, c2) + Distance(c2, to));
        Point last = pen;
        for (int k = 1; k <= n; ++k) {
          const double t = static_cast<double>(k) / n;
          const double u = 1.0 - t;
          const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
          const Point p{w0 * pen.x + w1 * c1.x + w2 * c2.x + w3 * to.x, w0 * pen.y + w1 * c1.y + w2 * c2.y + w3 * to.y};
          segments.push_back({last, p});
          last = p;
        }
        break;
      }
      default:
        break;
    }
    pen = to;
  }
  close();
  return segments;
}

double SegmentDistanceSquared(Point p, const Segment& s) {
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0.0;
  // Clamping t picks the nearer end when the perpendicular falls outside the segment; a
  // zero-length segment keeps t at 0 and measures to its point.
  if (lengthSquared > 0.0) t = std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / lengthSquared, 0.0, 1.0);
  const double ex = s.a.x + t * dx - p.x;
  const double ey = s.a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// Winding number of the outline around p: nonzero means inside.
int Winding(Point p, const std::vector<Segment>& segments) {
  int winding = 0;
  for (const Segment& s : segments) {
    if (s.a.y <= p.y) {
      // Counts crossings to the right of p, +1 when y grows along the segment and -1 when it
      // falls. One end is tested with <= and the other with >, so a contour passing through a
      // vertex at p's height is counted once, and horizontal segments never count.
      if (s.b.y > p.y && (s.b.x - s.a.x) * (p.y - s.a.y) - (p.x - s.a.x) * (s.b.y - s.a.y) > 0) ++winding;
    } else if (s.b.y <= p.y && (s.b.x - s.a.x) * (p.y - s.a.y) - (p.x - s.a.x) * (s.b.y - s.a.y) < 0) {
      --winding;
    }
  }
  return winding;
}

}  // namespace

GlyphField DistanceField::Bake(const stbtt_fontinfo& font, int glyph, float scale, const SdfSettings& settings) {
  GlyphField field;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font, glyph, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return field;

  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&font, glyph, &vertices);
  const std::vector<Segment> segments = Flatten(vertices, count, scale);
  stbtt_FreeShape(&font, vertices);
  if (segments.empty()) return field;

  const int pad = settings.padding;
  field.left = x0 - pad;
  field.top = y0 - pad;
  field.width = x1 - x0 + 2 * pad;
  field.height = y1 - y0 + 2 * pad;
  field.values.resize(static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height));
  const double distScale = settings.PixelDistScale();
  // Beyond this distance the value is clamped anyway; no need to look further.
  const double reach = (255.0 / distScale) + 1.0;
  for (int row = 0; row < field.height; ++row) {
    for (int col = 0; col < field.width; ++col) {
      const Point p{field.left + col + 0.5, field.top + row + 0.5};
      double best = reach * reach;
      for (const Segment& s : segments) best = std::min(best, SegmentDistanceSquared(p, s));
      const double distance = std::sqrt(best) * (Winding(p, segments) != 0 ? 1.0 : -1.0);
      // With padding 6 and edge value 128 the scale is 21.33: 3 pixels outside gives 128 - 64 =
      // 64, 6 outside gives 0, and 6 inside gives 256, clamped to 255.
      const double value = settings.onEdgeValue + distance * distScale;
      field.values[static_cast<std::size_t>(row) * static_cast<std::size_t>(field.width) + static_cast<std::size_t>(col)] =
          static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return field;
}

}  // namespace snowlark::fontbake
