#pragma once

#include "brushes/PaintBrush.h"

// Brushes made and sized in the program: solid round and square brushes,
// and any brush made larger or smaller by the size keys.

constexpr int kSmallestBrushSize = 1;
constexpr int kLargestBrushSize = 2048;

// A solid brush of size x size pixels, hotspot in its middle, named by its
// shape and size ("Round 120 px").
c_PaintBrush MakeRoundBrush(int size);
c_PaintBrush MakeSquareBrush(int size);

// The size across: the larger side of the box holding what an image brush
// paints (its pure white pixels), or a point brush's points.
int BrushSizeOf(const c_PaintBrush& brush);

// The next size up, max(size + 1, round(size * 1.25)), and down,
// min(size - 1, round(size / 1.25)), kept from 1 to 2048.
int LargerBrushSize(int size);
int SmallerBrushSize(int size);

// The brush at the new size: round and square brushes made again, an image
// brush scaled by nearest neighbour (so that it stays one colour), a point
// brush's points scaled by the same factor.
c_PaintBrush ResizedBrush(const c_PaintBrush& brush, int size);
