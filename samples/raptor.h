#pragma once
// The sample creature: an original biped raptor built from swept rings, with a shadow skin, a
// skeleton of 22 skin bones and 22 shadow twins, three textured materials and two instances.
// Everything is worked out from fixed numbers: no clock and no random source, so every run
// gives the same bytes.
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace kav::sample {

inline constexpr int kSkinBones = 22;  // skin bones are 1..22, their shadow twins 23..44

// The whole sample model, as it is committed in samples/raptor.vhm.
Model BuildRaptor();

// The largest legal model: one skin "Raptor" of exactly 32767 vertices, 32767 faces, 32767
// normals and 32767 texture coordinates, with the sample's skeleton and one instance.
Model BuildMaxModel();

// The index of the mirror partner of a bone of the sample skeleton (itself on the centre line).
int16_t MirrorBone(int16_t bone);

struct SampleFile {
  std::string Path;  // relative to the repository root, with '/'
  std::string Bytes;
};

// Every committed file the generator makes: the model, the skin model file and the textures in
// samples/, the preset in resources/presets/, the alias files in resources/alias/.
std::vector<SampleFile> SampleFiles();

// The blocks of a text made by the writer whose keyword is one of the given ones, in order.
std::string KeepBlocks(std::string_view vhmText, const std::vector<std::string_view>& keywords);

}  // namespace kav::sample
