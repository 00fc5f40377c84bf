// kavernis-cli render: the window's frame drawn without a window (EGL, no X server) and written
// as PNG, for thumbnails of a mod's creatures and for review in continuous integration.
#include <charconv>
#include <cmath>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "interchange/png_write.h"
#include "model/vhm_reader.h"
#include "offscreen/offscreen_context.h"
#include "platform/whole_file.h"
#include "viewport/cameras.h"
#include "viewport/gl_frame.h"
#include "weights/pose.h"

namespace kav {
namespace {

// The size of the window's view when the window has its start size of 660 x 508.
constexpr int32_t StartViewWidth = 477, StartViewHeight = 467;
// Larger sides are refused before any memory is taken for the pixels.
constexpr int32_t MaxRenderSide = 8192;

// Uploads each material's bitmaps into the current context, as the window's loader does.
class OffscreenTextures : public TextureLoader {
 public:
  OffscreenTextures(Reporter& report, Ui& ui) : report_(report), ui_(ui) {}
  int16_t LoadTexture(const std::string& colorMapFile, const std::string& opacityMapFile) override {
    return kav::LoadTexture(table_, colorMapFile, opacityMapFile, report_, ui_);
  }
  void ClearTextures() override { kav::ClearTextures(table_, true); }
  const TextureTable& Table() const { return table_; }

 private:
  Reporter& report_;
  Ui& ui_;
  TextureTable table_;
};

bool WholeNumber(std::string_view text, int32_t& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// "WxH" with both sides from 1 to MaxRenderSide.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  const size_t x = text.find_first_of("xX");
  return x != std::string::npos && WholeNumber(std::string_view(text).substr(0, x), width) &&
         WholeNumber(std::string_view(text).substr(x + 1), height) && width >= 1 && height >= 1 &&
         width <= MaxRenderSide && height <= MaxRenderSide;
}

// --pose BONE=X,Y,Z: the bone's name and three angles in degrees about the file's axes.
struct PoseArgument {
  std::string Text;
  std::string Bone;
  double Degrees[3] = {0, 0, 0};
};

bool DecimalNumber(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  return !text.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

// The name may hold "=" itself: the angles follow the last one.
bool ParsePoseArgument(const std::string& text, PoseArgument& out) {
  out.Text = text;
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0) return false;
  out.Bone = text.substr(0, equals);
  std::string_view angles = std::string_view(text).substr(equals + 1);
  for (int i = 0; i < 3; ++i) {
    const size_t comma = i < 2 ? angles.find(',') : angles.size();
    if (comma == std::string_view::npos || !DecimalNumber(angles.substr(0, comma), out.Degrees[i]))
      return false;
    angles = i < 2 ? angles.substr(comma + 1) : std::string_view{};
  }
  return true;
}

int16_t BoneNamed(const Model& model, const std::string& name) {
  for (int32_t b = 1; b <= model.BoneCount(); ++b)
    if (model.Bones[b].Name == name) return static_cast<int16_t>(b);
  return 0;
}

int16_t ShadeModeNamed(const std::string& name) {
  if (name == "normal") return 0;
  if (name == "shaded") return 1;
  if (name == "bones") return ShadeModeBones;
  return 2;
}

int RenderCommand(CliSession& s, const CliArgs& args) {
  int32_t camera = CameraPerspective;
  if (auto text = args.Value("--camera"))
    if (!WholeNumber(*text, camera) || camera < 1 || camera > CameraCount)
      return UsageError(s, "--camera takes a number from 1 to 8, not '" + *text + "'");
  int32_t width = StartViewWidth, height = StartViewHeight;
  if (auto text = args.Value("--size"))
    if (!ParseSize(*text, width, height))
      return UsageError(s, "--size takes WIDTHxHEIGHT with sides from 1 to " +
                               std::to_string(MaxRenderSide) + ", not '" + *text + "'");
  int32_t activeBone = 0;
  if (auto text = args.Value("--active-bone"))
    if (!WholeNumber(*text, activeBone) || activeBone < 0)
      return UsageError(s, "--active-bone takes a bone number, not '" + *text + "'");
  std::vector<PoseArgument> turns;
  for (const std::string& text : args.Values("--pose"))
    if (!ParsePoseArgument(text, turns.emplace_back()))
      return UsageError(s,
                        "--pose takes BONE=X,Y,Z with three angles in degrees, not '" + text + "'");

  std::string error;
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(width, height, error);
  if (!context) {
    s.Fail("cannot draw without a window: " + error);
    return ExitFailed;
  }
  GLViewport gl;
  InitGL(gl);
  ResizeViewport(gl, width, height);
  OffscreenTextures textures(s.Report, s.Dialogs);
  if (!s.Load(args.Positional[0], &textures)) return ExitFailed;
  // The window starts with Options > Bone Alias Names on: the alias files give the bones the
  // parents the view joins them to with lines.
  if (!args.Has("--no-alias")) LoadAndApplyAliases(s, args);
  if (activeBone != 0 && !s.TheModel.IsValidBone(activeBone)) {
    s.Fail("the model has no bone " + std::to_string(activeBone));
    return ExitFailed;
  }

  // Each bone turned in the order given, its shadow twin with it, as the window poses them; a
  // later turn of the same bone (or of the twin by its own name) takes the place of an earlier.
  Pose pose;
  for (const PoseArgument& turn : turns) {
    const int16_t bone = BoneNamed(s.TheModel, turn.Bone);
    if (!bone)
      return UsageError(
          s, "--pose '" + turn.Text + "': the model has no bone named \"" + turn.Bone + "\"");
    TurnBone(s.TheModel, pose, bone,
             FileAxesRotation(turn.Degrees[0], turn.Degrees[1], turn.Degrees[2]));
  }
  Model posed;
  PoseModel(s.TheModel, s.Edit, pose, posed);

  // Every view flag at its start value, as the window opens.
  ViewState view;
  view.Cameras = DefaultCameras();
  view.CurrentCamera = static_cast<int16_t>(camera);
  view.ViewWireframe = args.Has("--wireframe");
  view.ActiveTab = args.Has("--edit") ? 1 : 0;
  s.Edit.EditTarget = args.Has("--shadow") ? 1 : 0;
  s.Edit.ActiveBone = static_cast<int16_t>(activeBone);
  if (auto mode = args.Value("--mode")) s.Edit.ShadeMode = ShadeModeNamed(*mode);
  RenderFrame(gl, view, FrameScene{posed, s.Edit, true, &textures.Table()});

  const std::string png = EncodePngBottomUp(width, height, context->ReadPixels(), error);
  textures.ClearTextures();
  ShutdownGL(gl);
  if (png.empty() || !WriteWholeFile(args.Positional[1], png, error)) {
    s.Fail("cannot write \"" + args.Positional[1] + "\": " + error);
    return ExitFailed;
  }
  return ExitOk;
}

const CliRegistration registration{
    {"render",
     {"IN.vhm", "OUT.png"},
     {{"--camera", "N", "1-8 in the order of View > Camera (default 1)"},
      {"--size", "WxH", "picture size (default the window's start view)"},
      {"--edit", "", "the Editing tab's view"},
      {"--shadow", "", "with --edit: the shadow mesh"},
      {"--mode",
       "",
       "the Editing tab's shading (default both)",
       {"normal", "shaded", "both", "bones"}},
      {"--active-bone", "N", "the bone chosen in the bone list"},
      {"--wireframe", "", "View > Wireframe"},
      {"--pose", "BONE=X,Y,Z",
       "turn the bone (by name; its children and\nshadow twin with it) X, Y and Z degrees\nabout "
       "the file's axes, in that order;\nrepeatable"},
      AliasDirOption(),
      {"--no-alias", "", "as with Options > Bone Alias Names off"},
      PartialOption()},
     "draw the model as the window shows it, without\na window or display, into a PNG file",
     RenderCommand}};

}  // namespace
}  // namespace kav
