#pragma once

class cZonePainterFrame;
class cBiomeImageFrame;

// Save (Ctrl+S) of the map, which has a file, through the real windows,
// with twenty strokes painted while it runs: how soon the window is back,
// how long the whole save takes, and the memory the strokes cost it.
// Prints its figures; 0 when the save succeeded.
int MeasureSaveBesidePainting(cZonePainterFrame* frame, cBiomeImageFrame* map);
