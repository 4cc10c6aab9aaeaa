#pragma once
// CanvasBatch: every active canvas, in drawing order, turned into textured triangles in screen
// pixels (origin bottom left): images (plain colour or sprite, with their fills), labels (through
// TextRaster) and particles, depth first with parents under their children, each faded by the
// fade groups above it. Neighbouring elements on the same texture share a range, so a HUD of plain
// panels costs one draw call. No GL here: the renderer uploads what the batch names.
class TextRaster;
struct QuadBatch;

// Refreshes the canvases to the current screen first. Labels are skipped when `text` is null or
// not open.
void BuildCanvasBatch(QuadBatch& out, TextRaster* text);
