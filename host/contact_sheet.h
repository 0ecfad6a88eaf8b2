#pragma once

#include <vector>

#include "png_file.h"

// Pictures made from saved screens: box-filtered resizing and contact
// sheets that tile several screens into one picture.
namespace velnari_host {

/// `source` resized to `width` x `height` by a box filter: each pixel is
/// the mean of the source area under it, partly covered pixels weighed by
/// their share. Colours are averaged in linear light and weighed by their
/// alpha, so dark outlines keep their weight and clear pixels add no
/// colour. Sides from 1 up; the source must not be empty.
Picture BoxResize(const Picture& source, int width, int height);

/// Tiles `pictures` into cells of `tile` x `tileHeight` pixels (square when
/// `tileHeight` is 0), `columns` to a row, left to right and then top to
/// bottom. Each picture is resized into its cell keeping its shape (as large
/// as the cell allows) and centred; what no picture covers is transparent.
/// Throws std::invalid_argument for no pictures, sides under 1, or a sheet
/// with a side over kMaxPictureSide.
Picture ContactSheet(const std::vector<Picture>& pictures, int columns, int tile, int tileHeight = 0);

/// The `width` x `height` pixels of `source` from (`x`, `y`), top row first.
/// Throws std::invalid_argument for a rectangle that is empty or leaves it.
Picture CropPicture(const Picture& source, int x, int y, int width, int height);

}  // namespace velnari_host
