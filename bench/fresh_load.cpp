// One load in a process of its own, the way a user meets it: the first load after the program
// started, on pages the process has never used. kav_bench starts this program once per
// measured load and reads the time it prints.
//
//   kav_fresh_load vhm FILE         LoadVHM, as kavernis-cli and the window call it
//   kav_fresh_load reference FILE   a plain reader of the same lines: the file read whole,
//                                   lines found with memchr, numbers read with std::from_chars
//
// Prints the seconds the load took, the counts it read and the most memory the process held
// (its high-water mark, which counts only this program's pages):
// "<seconds> <vertices> <faces> <bytes>".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/quiet_services.h"
#include "model/textures.h"
#include "model/vhm_reader.h"
#include "weights/skin_select.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Counts {
  size_t Vertices = 0, Faces = 0;
};

Counts LoadWithLoadVHM(const char* path) {
  kav::Model model;
  kav::EditState edit;
  kav::bench::QuietUi ui;
  kav::bench::QuietReporter report;
  kav::NoTextures textures;
  kav::MeshSelection selection(model, edit, ui);
  if (!kav::LoadVHM(model, path, {report, ui, textures, selection})) return {};
  Counts c;
  for (const kav::Mesh& m : model.Meshes) {
    c.Vertices += static_cast<size_t>(m.VertexCount());
    c.Faces += static_cast<size_t>(m.FaceCount());
  }
  return c;
}

// What a programmer would write first for these lines: no blank rules, no checks beyond what
// from_chars gives, every list grown by push_back.
struct PlainMesh {
  std::vector<float> Vertices, TexCoords, Normals;
  std::vector<int> Joints, Faces;
};

template <typename T>
void ReadNumbers(const char* p, const char* end, std::vector<T>& out) {
  while (p < end) {
    while (p < end && *p != '-' && (*p < '0' || *p > '9')) ++p;
    if (p == end) break;
    T value{};
    auto r = std::from_chars(p, end, value);
    if (r.ec != std::errc()) {
      ++p;
      continue;
    }
    out.push_back(value);
    p = r.ptr;
  }
}

Counts LoadWithPlainReader(const char* path) {
  std::string text;
  {
    int fd = ::open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return {};
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
  }
  std::vector<PlainMesh> meshes;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!eol) eol = end;
    const char* q = p;
    while (q < eol && *q == ' ') ++q;
    if (eol - q > 4 && q[1] == ' ' && q[2] == '=') {
      if (meshes.empty()) meshes.emplace_back();
      PlainMesh& m = meshes.back();
      const char* values = q + 3;
      switch (*q) {
        case 'v': {
          const size_t before = m.Vertices.size();
          ReadNumbers(values, eol, m.Vertices);
          if (m.Vertices.size() == before + 4) {  // a skin vertex: the joint number
            m.Joints.push_back(static_cast<int>(m.Vertices.back()));
            m.Vertices.pop_back();
          }
          break;
        }
        case 't':
          ReadNumbers(values, eol, m.TexCoords);
          break;
        case 'n':
          ReadNumbers(values, eol, m.Normals);
          break;
        case 'f':
          ReadNumbers(values, eol, m.Faces);
          break;
        default:
          break;
      }
    } else if (std::strncmp(q, "skin ", 5) == 0 || std::strncmp(q, "mesh ", 5) == 0) {
      meshes.emplace_back();
    }
    p = eol + 1;
  }
  Counts c;
  for (const PlainMesh& m : meshes) {
    c.Vertices += m.Vertices.size() / 3;
    c.Faces += m.Faces.size() / 10;
  }
  return c;
}

double PeakBytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb * 1024;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kav_fresh_load vhm|reference FILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode != "vhm" && mode != "reference") return 2;
  const auto start = Clock::now();
  const Counts c = mode == "vhm" ? LoadWithLoadVHM(argv[2]) : LoadWithPlainReader(argv[2]);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.9f %zu %zu %.0f\n", seconds, c.Vertices, c.Faces, PeakBytes());
  return c.Faces == 0 ? 1 : 0;
}
