/*
 * Builds the whole OBJ text in one string: the object name, the positions, texture coordinates and
 * normals, then the faces that refer to them by their place in those lists.
 */
#include "bench/obj_text.h"

#include <charconv>

#include "model/strings.h"

namespace kav::bench {
namespace {

// Turns the axes as it writes: (1, 2, 3) comes out as 1 -3 2. Positions and normals both pass
// through here, so they stay in one frame. The key brings its own trailing space.
void Triple(std::string& out, const char* key, const Vec3& v) {
  out.append(key);
  AppendNumber(out, v.x);
  out.push_back(' ');
  AppendNumber(out, -v.z);
  out.push_back(' ');
  AppendNumber(out, v.y);
  out.push_back('\n');
}

// to_chars adds no terminator, so the returned end pointer bounds the append; a 32-bit int needs
// at most 11 characters.
void Int(std::string& out, int value) {
  char buf[16];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

}  // namespace

std::string ObjText(const Mesh& mesh) {
  std::string out = "o " + mesh.Name + "\n";
  for (const Vec3& v : mesh.Vertices) Triple(out, "v ", v);
  for (const TexCoord& t : mesh.TexCoords) {
    out.append("vt ");
    AppendNumber(out, t.u);
    out.push_back(' ');
    AppendNumber(out, t.v);
    out.push_back('\n');
  }
  for (const Vec3& n : mesh.Normals) Triple(out, "vn ", n);
  for (const Face& f : mesh.Faces) {
    out.push_back('f');
    for (int c = 0; c < 3; ++c) {
      out.push_back(' ');
      // Indices go out unchanged, since faces count from 1 as OBJ does.
      Int(out, f.VertexIndex[c]);
      out.push_back('/');
      Int(out, f.TexCoordIndex[c]);
      out.push_back('/');
      Int(out, f.NormalIndex[c]);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace kav::bench
