// The writer fills a sized buffer through a pointer. Its text must stay byte for byte that of
// the plain writer it replaced, kept here: appends to a string, numbers by std::to_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/vhm_writer.h"
#include "samples/raptor.h"

namespace kav {
namespace {

// Gives at most seven significant digits, with an upper-case E before an exponent: 0.5 becomes
// "0.5" and 1e-7 becomes "1E-07".
void ReferenceNumber(std::string& out, float value) {
  // Also true for -0.0, which would otherwise be written as "-0". Negating z in ReferenceTriple
  // makes such zeros often.
  if (value == 0.0f) {
    out.push_back('0');
    return;
  }
  // The longest results are about 13 characters, such as "-1.175494E-38", so the conversion cannot
  // run out of room and its error code needs no check.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  for (char* p = buf; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buf, r.ptr);
}

// Writes x, -z, y, which undoes the turn made by the reader: {1,2,3} becomes (1,-3,2).
void ReferenceTriple(std::string& out, const Vec3& v) {
  out += '(';
  ReferenceNumber(out, v.x);
  out += ',';
  ReferenceNumber(out, -v.z);
  out += ',';
  ReferenceNumber(out, v.y);
  out += ')';
}

void ReferenceIndices(std::string& out, const std::array<int16_t, 3>& t) {
  out += "(" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + ")";
}

// Opens the block only; the caller writes the closing brace and the blank line after it.
void ReferenceHeader(std::string& out, const char* keyword, const std::string& name) {
  out += std::string(keyword) + " \"" + name + "\"\r\n{\r\n";
}

void ReferenceTripleKey(std::string& out, const char* key, const Vec3& v) {
  out += std::string(" ") + key + " = ";
  ReferenceTriple(out, v);
  out += "\r\n";
}

std::string ReferenceText(const Model& model) {
  std::string out = "fileinfo\r\n{\r\n formatversion = 1.0.2\r\n}\r\n\r\n";
  for (const Material& m : model.Materials) {
    ReferenceHeader(out, "material", m.Name);
    if (!m.ColorMap.empty()) out += " colormap = \"" + m.ColorMap + "\"\r\n";
    if (!m.OpacityMap.empty()) out += " opacitymap = \"" + m.OpacityMap + "\"\r\n";
    if (!m.BumpMap.empty()) out += " bumpmap = \"" + m.BumpMap + "\"\r\n";
    out += "}\r\n\r\n";
  }
  for (const Bone& b : model.Bones) {
    ReferenceHeader(out, "bone", b.Name);
    ReferenceTripleKey(out, "position", b.Position);
    ReferenceTripleKey(out, "rotation", b.Rotation);
    // The line end is added even if the kept lines already finish with one, which then leaves an
    // empty line before the brace.
    if (!b.ExtraLines.empty()) out += b.ExtraLines + "\r\n";
    out += "}\r\n\r\n";
  }
  // Counts instead of iterating because the mesh number itself is compared with SkinMesh and
  // ShadowMesh.
  for (int32_t i = 1; i <= model.MeshCount(); ++i) {
    const Mesh& mesh = model.Meshes[i];
    // A skin that is neither of the two chosen meshes is written as a plain mesh, and its bone
    // assignments do not reach the text.
    const bool asSkin = mesh.IsSkin && (i == model.SkinMesh || i == model.ShadowMesh);
    ReferenceHeader(out, asSkin ? "skin" : "mesh", mesh.Name);
    for (const MaterialRef& ref : mesh.MaterialRefs) out += " m = \"" + ref.Name + "\"\r\n";
    for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
      out += " v = ";
      ReferenceTriple(out, mesh.Vertices[v]);
      if (asSkin) {
        // The text carries the number taken from the bone's name, not its place in the list. A
        // vertex with no entry, or one that names no bone, gets -1.
        const int16_t* bone = mesh.VertexBones.At(v);
        out += ",";
        out += bone && model.IsValidBone(*bone)
                   ? std::to_string(JointNumber(model.Bones[*bone].Name))
                   : "-1";
      }
      out += "\r\n";
    }
    for (const TexCoord& t : mesh.TexCoords) {
      out += " t = (";
      ReferenceNumber(out, t.u);
      out += ',';
      ReferenceNumber(out, t.v);
      out += ")\r\n";
    }
    for (const Vec3& n : mesh.Normals) ReferenceTripleKey(out, "n", n);
    for (const Face& f : mesh.Faces) {
      out += " f = ";
      ReferenceIndices(out, f.VertexIndex);
      out += ',';
      // Texture coordinates come before normals in the text, although Face holds them the other
      // way round.
      ReferenceIndices(out, f.TexCoordIndex);
      out += ',';
      ReferenceIndices(out, f.NormalIndex);
      out += "," + std::to_string(f.MaterialRefIndex) + "\r\n";
    }
    out += "}\r\n\r\n";
  }
  for (const Instance& inst : model.Instances) {
    ReferenceHeader(out, "instance", inst.Name);
    out += " mesh = \"" + inst.MeshName + "\"\r\n";
    ReferenceTripleKey(out, "position", inst.Position);
    ReferenceTripleKey(out, "rotation", inst.Rotation);
    out += " scale = ";
    ReferenceNumber(out, inst.Scale);
    out += "\r\n}\r\n\r\n";
  }
  return out;
}

// Every kind of line at its longest and shortest: numbers of every exponent and sign (random
// bit patterns), indices and joint numbers at the ends of their range, names and kept lines.
Model Awkward() {
  // The standard fixes the numbers this generator gives for a seed, so the model is the same on
  // every run and platform.
  std::mt19937 random(7);
  // Takes random bits as a float, so every exponent is equally likely, and draws again for
  // infinities and NaNs, which the writer refuses.
  auto anyFloat = [&] {
    for (;;) {
      const uint32_t bits = static_cast<uint32_t>(random());
      float f;
      std::memcpy(&f, &bits, sizeof f);
      if (std::isfinite(f)) return f;
    }
  };
  Model m;
  Material& material = m.Materials.Append();
  material.Name = "skin colour";
  material.ColorMap = "maps\\a long name of a colour map.bmp";
  material.BumpMap = "b.bmp";
  for (const char* name : {"Bone00", "Neck-32768", "Tail32767", "Jaw.5", "$J$Bone00"}) {
    Bone& b = m.Bones.Append();
    b.Name = name;
    b.Position = {anyFloat(), -0.0f, 1e-45f};
    b.Rotation = {3.4028235e38f, -1.17549435e-38f, 0.0001f};
  }
  // Has no line end after the last line, so the one the writer adds must end it.
  m.Bones[2].ExtraLines = " weight = 1\r\n\tkept line";
  for (bool skin : {true, false}) {
    Mesh& mesh = m.Meshes.Append();
    mesh.Name = skin ? "Body" : "Crest";
    // Both meshes are skins, but only the first becomes SkinMesh below. The second therefore runs
    // the plain mesh path with bone data present.
    mesh.IsSkin = true;
    mesh.MaterialRefs.Append().Name = "skin colour";
    for (int i = 0; i < 3000; ++i) {
      mesh.Vertices.Append({anyFloat(), anyFloat(), anyFloat()});
      // Runs from -1 to 5: i = 0 gives -1, i = 1 gives 0, and 2 to 6 give the five bones.
      mesh.VertexBones.Append(static_cast<int16_t>(i % 7 - 1));  // unassigned and out of range
      mesh.TexCoords.Append({anyFloat(), static_cast<float>(i) / 1000});
      // Crosses the borders between plain and exponent notation: i = 1 gives 1E-05, larger i give
      // plain decimals, and 1e7 needs an exponent because it has more than seven digits.
      mesh.Normals.Append({static_cast<float>(i) * 1e-5f, -static_cast<float>(i), 1e7f});
      const auto index = [&] { return static_cast<int16_t>(random()); };
      mesh.Faces.Append(Face{{index(), index(), index()},
                             {-32768, 32767, 0},
                             {9, 10, 99},
                             static_cast<int16_t>(i % 2 ? -1 : 100)});
    }
  }
  m.SkinMesh = 1;
  Instance& inst = m.Instances.Append();
  inst.Name = "Raptor";
  inst.MeshName = "Body";
  inst.Position = {1, 2, 3};
  inst.Scale = 1e-7f;
  return m;
}

TEST(VhmWriterReference, SameBytesAsThePlainWriter) {
  struct Case {
    const char* name;
    Model model;
  };
  Case cases[] = {{"empty", Model{}},
                  {"sample", sample::BuildRaptor()},
                  {"largest", sample::BuildMaxModel()},
                  {"awkward", Awkward()}};
  for (const Case& c : cases) {
    const std::string written = VhmText(c.model), reference = ReferenceText(c.model);
    // Has to stop the test on a difference: the comparison below walks the reference for as many
    // bytes as were written and would run past the end of a shorter one.
    ASSERT_EQ(written.size(), reference.size()) << c.name;
    const auto [a, b] = std::mismatch(written.begin(), written.end(), reference.begin());
    // Reaching the end means that no byte differs; otherwise up to 60 bytes of both texts from the
    // first difference are shown.
    EXPECT_TRUE(a == written.end())
        << c.name << ": differs at byte " << (a - written.begin()) << ": \""
        << written.substr(static_cast<size_t>(a - written.begin()), 60) << "\" instead of \""
        << reference.substr(static_cast<size_t>(b - reference.begin()), 60) << "\"";
  }
}

}  // namespace
}  // namespace kav
