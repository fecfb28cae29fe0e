#pragma once
// Open TrueType faces, shared by the glyph-coverage query and the labels.
// Faces stay open for the whole run (a handful of files, one size each).

#include "engine/fonts.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::ttf {

// Size at which faces are opened for coverage probes.
inline constexpr int kProbeSize = 16;

// The face at the given pixel size, or nullptr (with one log line naming the
// file) when it cannot be opened.
TTF_Font* open(const FontFace& face, int pointSize);

}  // namespace engine::ttf
