// The designed part as triangles, read through Open CASCADE: STEP and IGES
// become shapes that BRepMesh_IncrementalMesh triangulates; STL, OBJ and
// glTF are read by its mesh readers. The format follows from the file's
// extension. Nothing here knows of the stock: the mesh is in the model's own
// coordinates (millimetres), the caller places it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/geometry_types.h"

namespace verify {

struct TPartMesh {
  std::vector<shared::TPoint3D> Nodes;
  // Three node indices per triangle.
  std::vector<int32_t> Triangles;

  size_t TriangleCount() const { return Triangles.size() / 3; }
  bool Empty() const { return Triangles.empty(); }
  // The box of the nodes; false for an empty mesh.
  bool Bounds(shared::TPoint3D& min, shared::TPoint3D& max) const;
};

enum class TPartReadStatus {
  Read,
  Missing,     // no such file, or it cannot be opened
  Unreadable,  // the reader refused it, or the format is not one we read
  Empty        // read, but it holds no triangle
};

struct TPartReadResult {
  TPartReadStatus Status = TPartReadStatus::Unreadable;
  // The reader's reason when Status is not Read.
  std::string Reason;
};

// The extensions ReadPartModel knows, for messages: "STEP (.step, .stp), ...".
std::string KnownPartFormats();

// Reads the model at path into mesh. Shapes (STEP, IGES) are triangulated with
// the given linear deflection in millimetres (the largest distance between a
// face and its triangles). glTF, which is in metres with y up, is turned into
// millimetres with z up. Open CASCADE's messages are kept off the terminal;
// its failures become the reason.
TPartReadResult ReadPartModel(const std::string& path, double deflection, TPartMesh& mesh);

}  // namespace verify
