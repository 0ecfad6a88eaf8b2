#pragma once

#include <string>

#include <glm/glm.hpp>

#include "model/item.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kit {

/// A Cairo drawing surface of w x h pixels, cleared to transparent. Draw on
/// `cr()` in pixels, top row at y = 0; `ToImage` un-premultiplies the alpha.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Image ToImage(const std::string& name, bool repeat) const;

  void Fill(const glm::vec4& rgba);
  void SetColor(const glm::vec4& rgba);
  /// A soft round spot: full `rgba` in the middle fading to nothing at `radius`.
  void SoftSpot(float x, float y, float rx, float ry, const glm::vec4& rgba);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

/// Adds a closed rectangle with corners of radius `r` to the current path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

/// A repeatable pseudo-random number in [0, 1) for integer coordinates.
float Hash01(int x, int y, int seed);

}  // namespace kit
