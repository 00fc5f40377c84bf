#pragma once
// A small creature for the glTF tests: two bones, a skin with a texture seam, an unassigned
// vertex and one no face uses, two materials (one with colour and opacity maps), and a shadow
// skin; placed by an instance that moves it and halves it, so the bones must be moved into
// the skin's space.
#include <string>

#include "samples/bmp.h"
#include "tests/support/load_session.h"
#include "tests/support/model_text.h"
#include "tests/support/scratch_folder.h"

namespace kav::test {

inline std::string GltfFixtureText() {
  return CrLf({
      "material \"hide\"",
      "{",
      " colormap = \"hide.bmp\"",
      " opacitymap = \"hide_a.bmp\"",
      "}",
      "material \"horn\"",
      "{",
      "}",
      "bone \"Root01\"",
      "{",
      " position = (0,0,1)",
      " rotation = (0,0,0)",
      "}",
      "bone \"Tip02\"",
      "{",
      " position = (0,2,1)",
      " rotation = (0,0,0)",
      "}",
      "skin \"Body\"",
      "{",
      " m = \"hide\"",
      " m = \"horn\"",
      " v = (1,2,3),1",
      " v = (0,0,0),2",
      " v = (1,0,0),2",
      " v = (0,1,0)",
      " v = (5,5,5),1",
      " t = (0,0)",
      " t = (1,0)",
      " t = (0,1)",
      " t = (0.5,0.25)",
      " n = (0,0,1)",
      " n = (0,0,2)",
      // The second face meets the first at vertex 1 with another texture coordinate (a seam),
      // and shares the corner at vertex 3 exactly.
      " f = (1,2,3),(1,2,3),(1,1,1),1",
      " f = (1,3,4),(4,3,3),(1,1,2),2",
      "}",
      "skin \"$Body\"",
      "{",
      " v = (0,0,0),2",
      " v = (1,0,0),1",
      " v = (0,1,0),1",
      " t = (0,0)",
      " n = (0,0,1)",
      " f = (1,2,3),(1,1,1),(1,1,1),0",
      "}",
      "instance \"Body\"",
      "{",
      " mesh = \"Body\"",
      " position = (0,0,1)",
      " rotation = (0,0,0)",
      " scale = 2",
      "}",
      "instance \"$Body\"",
      "{",
      " mesh = \"$Body\"",
      " position = (0,0,1)",
      " rotation = (0,0,0)",
      " scale = 2",
      "}",
  });
}

// Writes the model and its two bitmaps into the folder; returns the model's path.
inline std::string WriteGltfFixture(const ScratchFolder& folder) {
  using sample::Rgb;
  // Bottom row red, green; top row blue, white.
  folder.Write("hide.bmp",
               sample::Bmp24(2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}));
  std::vector<Rgb> grey(256);
  for (int i = 0; i < 256; ++i) grey[i] = Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
  folder.Write("hide_a.bmp", sample::Bmp8(2, 2, grey, {0, 255, 10, 200}));
  return folder.Write("body.vhm", GltfFixtureText());
}

}  // namespace kav::test
