#pragma once
// A point or a direction in double precision, for the geometry that must not round to the
// file's floats on the way (posing, visibility, rings).
namespace kav {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

}  // namespace kav
