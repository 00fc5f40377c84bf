#pragma once
// Round vertex points that look like the library's smooth points, without its one-by-one
// smooth point drawing: a small shader program where the context has shaders, a point sprite
// with a texture of the disc where it has not.
#include <cstdint>

namespace kav {

// Builds the program that draws square points as round ones: the vertex stage passes on the
// point's centre in window coordinates, the fragment stage gives each pixel the alpha a smooth
// point shows at its distance from that centre. Square points are rasterised far more cheaply
// than sprites by a software renderer. Needs OpenGL 2.0; gives 0 where the context is older
// or the program does not build.
uint32_t CreateRoundPointProgram();
void DeleteRoundPointProgram(uint32_t program);

// While it lives, points of the given size drawn with their own colours (translucent 127 or
// opaque 255) come out round: through the program when one is given, else as sprites.
// Blending, depth and the point colours are the caller's.
class RoundPoints {
 public:
  RoundPoints(int32_t pointSize, uint32_t program);
  ~RoundPoints();
  RoundPoints(const RoundPoints&) = delete;
  RoundPoints& operator=(const RoundPoints&) = delete;

 private:
  uint32_t program_ = 0;
  uint32_t texture_ = 0;
};

}  // namespace kav
