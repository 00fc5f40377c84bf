#pragma once
// A pose turns bones about their points in the mesh, each bone carrying its children along, and
// gives the skin and shadow mesh as they would stand so. A pose is a view of the model: nothing
// of it is stored in the model or written to its file. Drawing, picking, render and the bend
// test all take their posed positions from here.
//
// Positions are held in the view's frame (a file triple (X, Y, Z) is held as (X, Z, -Y)); the
// angles a user gives are about the file's axes, and the conversion is made here, once.
#include <array>
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "weights/point3.h"
#include "platform/list1.h"
#include "weights/edit_state.h"

namespace kav {

// A rotation of held-frame points, row-major, in double so that a chain of turns does not drift.
struct Rotation {
  std::array<double, 9> M{1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool IsIdentity() const;
  bool operator==(const Rotation&) const = default;
};

Rotation operator*(const Rotation& a, const Rotation& b);  // b first, then a
Rotation Transposed(const Rotation& r);                    // the inverse of a rotation

Point3 Turned(const Rotation& r, const Point3& p);

// Degrees about the file's X, then Y, then Z axis (right-handed), as a rotation of held points.
Rotation FileAxesRotation(double x, double y, double z);
// Degrees about an axis given in the held frame (right-handed); the axis need not be unit
// length; a zero axis turns nothing.
Rotation AxisRotation(const Point3& axis, double degrees);

// The turn of every bone, by bone index; a bone it does not name is not turned.
class Pose {
 public:
  bool IsBind() const;  // no bone turned
  void Clear() { turns_.clear(); }
  const Rotation& TurnOf(int32_t bone) const;
  void SetTurn(int32_t bone, const Rotation& turn);  // bones below 1 are ignored
  bool operator==(const Pose&) const = default;

 private:
  std::vector<Rotation> turns_;  // bone - 1
};

// The bone's point in the mesh's own space: (position + SkinOffset) x SkinScale, each component
// held as a float, exactly as automatic assignment and the bone drawing place it.
Point3 BonePoint(const Bone& bone, const EditState& edit);

// Where a bone's frame takes a held point p: Linear p + Offset.
struct BoneFrame {
  Rotation Linear;
  Point3 Offset;
};

Point3 Apply(const BoneFrame& frame, const Point3& p);

// The frame of every bone in the pose, by bone index. A bone moves with its parent (Bone::Parent,
// as the alias files set it), so the turns add up along the chain; a parent that is no bone of
// the model, the bone itself, or one that would close a loop of parents counts as none.
List1<BoneFrame> PoseFrames(const Model& model, const EditState& edit, const Pose& pose);

// The mesh's vertices and normals in the pose. A vertex moves with its bone; an unassigned one
// (or one whose entry names no bone) stays. A normal turns with the vertices of the face corners
// that use it: with all of them on one bone it turns exactly with that bone; shared by corners
// on different bones it becomes the mean of its turned directions, at its own length (and keeps
// the turn of the first corner where the turns cancel out). A normal no corner uses stays.
void PoseMesh(const Mesh& mesh, const List1<BoneFrame>& frames, List1<Vec3>& vertices,
              List1<Vec3>& normals);

// The model as it stands in the pose: a copy in which the skin and the shadow mesh carry their
// posed positions and normals, and every bone stands at its posed point (mapped back out of the
// mesh's space, so that the bone drawing's SkinOffset and SkinScale put it where the mesh has
// it). Assignments, faces and everything else are the model's. out's lists are reused from one
// call to the next.
void PoseModel(const Model& model, const EditState& edit, const Pose& pose, Model& out);

// The bone of the other skeleton that stands for the same joint: the shadow bone named like a
// skin bone with "$J$" (any case) before its name, or the other way round; 0 when there is none.
int16_t TwinBone(const Model& model, int32_t bone);

// Gives the bone the turn, and its twin of the other skeleton the same one, so that the shadow
// skin poses with its own bones as the skin does.
void TurnBone(const Model& model, Pose& pose, int32_t bone, const Rotation& turn);

}  // namespace kav
