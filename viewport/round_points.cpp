#define GL_GLEXT_PROTOTYPES 1
#include "viewport/round_points.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace kav {
namespace {

// What a smooth point of span s shows at squared distance d2 from its centre, for r = s / 2:
// nothing beyond r; a translucent point's own alpha out to r - 1, and towards the centre an
// alpha that grows with ((r - 1)^2 - d2) / (2r - 1) as the smooth point's does, up to opaque.
// Given as a share of the point's own alpha times 2, so that one rule serves the translucent
// (127) and the opaque points (255), which it leaves opaque out to r. The program and the sprite
// texture both follow it.
constexpr double kTranslucent = 127.0 / 255.0;

double Shown(double d2, double span) {
  const double radius = span / 2, inner = radius - 1;
  if (d2 > radius * radius) return 0;
  const double gain = std::max(0.0, 2 * (inner * inner - d2) / (2 * radius - 1));
  return std::min(1.0, (1 + (1 - kTranslucent) * gain) / 2);
}

float Span(int32_t pointSize) { return static_cast<float>(std::max(pointSize, 2)); }

// The stages in GLSL 1.30, where the point's values reach its pixels as they are ("flat"), which
// spares the renderer their interpolation; or in GLSL 1.10 for older contexts.
const char* const kHeaders[] = {
    "#version 130\n#define VARYING_OUT flat out\n#define VARYING_IN flat in\n",
    "#version 110\n#define VARYING_OUT varying\n#define VARYING_IN varying\n"};

const char* const kVertexStage =
    "uniform vec4 viewport;\n"
    "VARYING_OUT vec2 centre;\n"
    "VARYING_OUT vec4 colour;\n"
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  colour = gl_Color;\n"
    "  centre = viewport.xy + (gl_Position.xy / gl_Position.w * 0.5 + 0.5) * viewport.zw;\n"
    "}\n";

const char* const kFragmentStage =
    "uniform float span;\n"
    "VARYING_IN vec2 centre;\n"
    "VARYING_IN vec4 colour;\n"
    "void main() {\n"
    "  vec2 d = gl_FragCoord.xy - centre;\n"
    "  float d2 = dot(d, d);\n"
    "  float radius = span * 0.5;\n"
    "  float inner = radius - 1.0;\n"
    "  float gain = max(0.0, 2.0 * (inner * inner - d2) / (2.0 * radius - 1.0));\n"
    "  float shown = d2 <= radius * radius\n"
    "      ? min(1.0, (1.0 + (1.0 - 127.0 / 255.0) * gain) * 0.5) : 0.0;\n"
    // Outside the disc the alpha is 0 and blending leaves the picture as it is.
    "  gl_FragColor = vec4(colour.rgb, min(1.0, 2.0 * shown * colour.a));\n"
    "}\n";

bool HasShaders() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::atoi(version) >= 2;
}

GLuint Stage(GLenum kind, const char* header, const char* body) {
  const GLuint stage = glCreateShader(kind);
  if (stage == 0) return 0;
  const char* const source[] = {header, body};
  glShaderSource(stage, 2, source, nullptr);
  glCompileShader(stage);
  GLint built = GL_FALSE;
  glGetShaderiv(stage, GL_COMPILE_STATUS, &built);
  if (built == GL_TRUE) return stage;
  glDeleteShader(stage);
  return 0;
}

// The texels of the sprite, worked out once per size: the rule sampled at the centres of
// 512 x 512 texels, fine enough that the disc's rim falls where the smooth point's does.
constexpr int kTexels = 512;

const std::vector<uint8_t>& SpriteTexels(int32_t pointSize) {
  static thread_local std::map<int32_t, std::vector<uint8_t>> bySize;
  std::vector<uint8_t>& alpha = bySize[pointSize];
  if (!alpha.empty()) return alpha;
  const double span = Span(pointSize);
  alpha.resize(static_cast<size_t>(kTexels) * kTexels);
  for (int y = 0; y < kTexels; ++y) {
    const double dy = ((y + 0.5) / kTexels - 0.5) * span;
    for (int x = 0; x < kTexels; ++x) {
      const double dx = ((x + 0.5) / kTexels - 0.5) * span;
      alpha[static_cast<size_t>(y) * kTexels + x] =
          static_cast<uint8_t>(Shown(dx * dx + dy * dy, span) * 255 + 0.5);
    }
  }
  return alpha;
}

}  // namespace

uint32_t CreateRoundPointProgram() {
  if (!HasShaders()) return 0;
  for (const char* header : kHeaders) {
    const GLuint vertex = Stage(GL_VERTEX_SHADER, header, kVertexStage);
    const GLuint fragment = Stage(GL_FRAGMENT_SHADER, header, kFragmentStage);
    GLuint program = 0;
    if (vertex && fragment) program = glCreateProgram();
    if (program) {
      glAttachShader(program, vertex);
      glAttachShader(program, fragment);
      glLinkProgram(program);
      GLint linked = GL_FALSE;
      glGetProgramiv(program, GL_LINK_STATUS, &linked);
      if (linked != GL_TRUE) {
        glDeleteProgram(program);
        program = 0;
      }
    }
    // The program keeps its stages until it is deleted itself.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (program) return program;
  }
  return 0;
}

void DeleteRoundPointProgram(uint32_t program) {
  if (program) glDeleteProgram(program);
}

RoundPoints::RoundPoints(int32_t pointSize, uint32_t program) : program_(program) {
  const float span = Span(pointSize);
  glPointSize(span);
  if (program_) {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUseProgram(program_);
    glUniform4f(glGetUniformLocation(program_, "viewport"), static_cast<float>(viewport[0]),
                static_cast<float>(viewport[1]), static_cast<float>(viewport[2]),
                static_cast<float>(viewport[3]));
    glUniform1f(glGetUniformLocation(program_, "span"), span);
    return;
  }
  const std::vector<uint8_t>& alpha = SpriteTexels(pointSize);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kTexels, kTexels, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               alpha.data());
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_POINT_SPRITE);
  glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
  // Colour from the point; alpha = 2 x texture x point, clamped to 1.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
  glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 2.0f);
  // Outside the disc the alpha is 0 and blending leaves the picture as it is; an alpha test
  // would only keep the library from testing depth before texturing.
}

RoundPoints::~RoundPoints() {
  if (program_) {
    glUseProgram(0);
    return;
  }
  glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &texture_);
}

}  // namespace kav
