/*
 * Draws eight short words from a built-in pixel font into byte images, 0 for background and 255
 * for lit pixels. BuildCameraLabels lays the images one after another in the order of kWords, and
 * LabelWord reads the same table, so an index means the same word in both. DrawWord looks up each
 * letter and moves across the cell by that glyph's own width.
 */
#include "viewport/camera_labels.h"

#include <array>
#include <string>

namespace kav {
namespace {

// Glyphs of the letters the eight words use: rows from the top, '#' lit. Capitals stand seven
// rows tall; rows 8 and 9 hold the descenders.
struct Glyph {
  char Letter;
  // All rows of a glyph must be equally long: DrawWord takes the width from the first and reads
  // that many columns from each. Widths run from 1 for 'i' to 5.
  std::array<std::string_view, 9> Rows;
};

// clang-format off
constexpr Glyph kGlyphs[] = {
  {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####.", ".....", "....."}},
  {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#....", ".....", "....."}},
  {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####", ".....", "....."}},
  {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
  {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", ".....", "....."}},
  {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", ".....", "....."}},
  {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "....."}},
  {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},
  {'c', {"....", "....", ".###", "#...", "#...", "#...", ".###", "....", "...."}},
  {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
  {'f', {"..##", ".#..", "###.", ".#..", ".#..", ".#..", ".#..", "....", "...."}},
  {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
  {'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."}},
  {'i', {"#", ".", "#", "#", "#", "#", "#", ".", "."}},
  {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#", "....", "...."}},
  {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."}},
  {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."}},
  {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
  {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
  {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#...", "....", "...."}},
  {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."}},
  {'t', {"....", ".#..", "###.", ".#..", ".#..", ".#.#", "..#.", "....", "...."}},
  {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."}},
};
// clang-format on

constexpr std::string_view kWords[LabelCount] = {"Bottom", "Top",   "Right", "Left",
                                                 "Back",   "Front", "Ortho", "Perspective"};

// Where the glyphs start inside a label cell, counted from its top-left corner.
constexpr int kLeftMargin = 3, kTopMargin = 3;

const Glyph* FindGlyph(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.Letter == letter) return &g;
  return nullptr;
}

// The image must start out zeroed, as only lit pixels are written. Rows are not clipped, so
// LabelHeight must be at least 12: the top margin of 3 plus 9 glyph rows.
void DrawWord(std::string_view word, uint8_t* image) {
  int x = kLeftMargin;
  for (char letter : word) {
    const Glyph* glyph = FindGlyph(letter);
    if (!glyph) continue;
    int width = static_cast<int>(glyph->Rows[0].size());
    for (int row = 0; row < 9; ++row) {
      int fromTop = kTopMargin + row;
      // Columns past the right edge are dropped, since writing them would spill into a
      // neighbouring pixel row.
      for (int col = 0; col < width && x + col < LabelWidth; ++col) {
        if (glyph->Rows[row][col] != '#') continue;
        image[(LabelHeight - 1 - fromTop) * LabelWidth + x + col] = 255;  // bottom row first
      }
    }
    // One blank column separates letters: those of "Top" start at 3, 9 and 15. "Perspective" ends
    // at column 60, so it shows whole only if LabelWidth is at least 61.
    x += width + 1;
  }
}

}  // namespace

// An index outside the table gives an empty view; otherwise the view points at a string literal
// and stays valid for the whole run.
std::string_view LabelWord(int image) {
  return image >= 0 && image < LabelCount ? kWords[image] : std::string_view();
}

std::vector<uint8_t> BuildCameraLabels() {
  std::vector<uint8_t> labels(static_cast<size_t>(LabelBytes) * LabelCount, 0);
  for (int k = 0; k < LabelCount; ++k)
    DrawWord(kWords[k], labels.data() + static_cast<size_t>(k) * LabelBytes);
  return labels;
}

}  // namespace kav
