// Models read through Open CASCADE: parts made here and written as STEP and
// STL give the same surface and the same deviations; bad files are refused
// with a status and a reason.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>

#include "support/temp_dir.h"
#include "verify/deviation.h"
#include "verify/part_mesh.h"
#include "verify/part_raster.h"

namespace verify {
namespace {

// A 40 x 30 block 10 high with its top at z 0, a pocket 20 x 14 and 4 deep,
// and a round hole of radius 4, 6 deep, beside it.
TopoDS_Shape PocketedBlock() {
  TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -10), gp_Pnt(40, 30, 0)).Shape();
  const TopoDS_Shape pocket =
      BRepPrimAPI_MakeBox(gp_Pnt(5.05, 8.05, -4), gp_Pnt(25.05, 22.05, 1)).Shape();
  const TopoDS_Shape hole =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(32, 15, -6), gp::DZ()), 4, 7).Shape();
  block = BRepAlgoAPI_Cut(block, pocket).Shape();
  return BRepAlgoAPI_Cut(block, hole).Shape();
}

constexpr double kCell = 0.25;
constexpr double kDeflection = kCell / 4;

TSampleGrid BlockGrid() { return {-2, -2, kCell, 176, 136, -12}; }

TEST(PartModel, StepAndStlOfOnePartGiveTheSameSurfaceAndDeviations) {
  // The STEP writer's statistics stay off the test's output.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  TempDir dir;
  const TopoDS_Shape part = PocketedBlock();
  STEPControl_Writer step;
  ASSERT_EQ(step.Transfer(part, STEPControl_AsIs), IFSelect_RetDone);
  ASSERT_EQ(step.Write((dir / "block.step").c_str()), IFSelect_RetDone);
  BRepMesh_IncrementalMesh(part, kDeflection, Standard_False, 0.25, Standard_False);
  StlAPI_Writer stl;
  ASSERT_TRUE(stl.Write(part, (dir / "block.stl").c_str()));

  TPartMesh fromStep, fromStl;
  ASSERT_EQ(ReadPartModel(dir / "block.step", kDeflection, fromStep).Status, TPartReadStatus::Read);
  ASSERT_EQ(ReadPartModel(dir / "block.stl", kDeflection, fromStl).Status, TPartReadStatus::Read);
  const TSampleGrid grid = BlockGrid();
  const TPartSurface stepSurface = RasterisePart(fromStep, {}, grid, kCell / 2);
  const TPartSurface stlSurface = RasterisePart(fromStl, {}, grid, kCell / 2);
  const std::vector<float>& a = stepSurface.Low;
  const std::vector<float>& b = stlSurface.Low;
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5) << "sample " << i;
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_NEAR(stepSurface.High[i], stlSurface.High[i], 1e-5) << i;

  // The surface is the part's: the top, the pocket's floor, the hole's floor.
  const size_t width = size_t(grid.CellsX) + 1;
  auto at = [&](double x, double y) {
    return a[size_t(std::lround((y - grid.MinY) / kCell)) * width +
             size_t(std::lround((x - grid.MinX) / kCell))];
  };
  EXPECT_FLOAT_EQ(at(2, 2), 0);
  EXPECT_FLOAT_EQ(at(15, 15), -4);
  EXPECT_FLOAT_EQ(at(32, 15), -6);
  EXPECT_FLOAT_EQ(at(-1, 5), -12);  // beside the part: the stock floor

  // A cut that leaves everything 1 mm high but one gouged sample.
  std::vector<float> cut(a.size());
  for (size_t i = 0; i < cut.size(); ++i) cut[i] = a[i] + 1;
  cut[size_t(std::lround((15 - grid.MinY) / kCell)) * width +
      size_t(std::lround((15 - grid.MinX) / kCell))] = -4.5f;
  TVerifyFindings stepFindings, stlFindings;
  MeasureDeviations(cut, stepSurface, {}, grid, 0.1, stepFindings);
  MeasureDeviations(cut, stlSurface, {}, grid, 0.1, stlFindings);
  ASSERT_EQ(stepFindings.Gouges.size(), 1u);
  ASSERT_EQ(stlFindings.Gouges.size(), 1u);
  EXPECT_NEAR(stepFindings.Gouges[0].Depth, 0.5, 1e-6);
  EXPECT_NEAR(stlFindings.Gouges[0].Depth, stepFindings.Gouges[0].Depth, 1e-5);
  EXPECT_NEAR(stlFindings.Excess.Volume, stepFindings.Excess.Volume, 1e-3);
  EXPECT_NEAR(stlFindings.Excess.Area, stepFindings.Excess.Area, 1e-9);
}

TEST(PartModel, ObjWrittenByHandIsReadAsItsTriangles) {
  TempDir dir;
  // A square plate 10 x 10 at z = -2 of two triangles.
  const std::string path =
      dir.Write("plate.obj", "v 0 0 -2\nv 10 0 -2\nv 10 10 -2\nv 0 10 -2\nf 1 2 3\nf 1 3 4\n");
  TPartMesh mesh;
  ASSERT_EQ(ReadPartModel(path, kDeflection, mesh).Status, TPartReadStatus::Read);
  EXPECT_EQ(mesh.TriangleCount(), 2u);
  shared::TPoint3D lo, hi;
  ASSERT_TRUE(mesh.Bounds(lo, hi));
  EXPECT_EQ(lo.x, 0);
  EXPECT_EQ(hi.y, 10);
  EXPECT_EQ(hi.z, -2);
}

struct BadModel {
  const char* name;
  const char* content;  // null: the file is not made
  TPartReadStatus status;
};

TEST(PartModel, BadModelsAreRefusedWithAReason) {
  const BadModel kCases[] = {
      {"absent.stl", nullptr, TPartReadStatus::Missing},
      {"garbage.step", "this is not a STEP file\n", TPartReadStatus::Unreadable},
      // The IGES reader takes any text for a file of no entities.
      {"garbage.igs", "nor an IGES file\n", TPartReadStatus::Empty},
      {"part.dxf", "0\nSECTION\n", TPartReadStatus::Unreadable},
      {"empty.obj", "# nothing\n", TPartReadStatus::Unreadable},
      {"nan.obj", "v 0 0 nan\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", TPartReadStatus::Unreadable},
      {"flat.stl", "solid x\nendsolid x\n", TPartReadStatus::Unreadable},
  };
  TempDir dir;
  for (const BadModel& bad : kCases) {
    if (bad.content != nullptr) dir.Write(bad.name, bad.content);
    TPartMesh mesh;
    const TPartReadResult result = ReadPartModel(dir / bad.name, kDeflection, mesh);
    EXPECT_EQ(result.Status, bad.status) << bad.name << ": " << result.Reason;
    EXPECT_FALSE(result.Reason.empty()) << bad.name;
    EXPECT_TRUE(mesh.Empty()) << bad.name;
  }
}

}  // namespace
}  // namespace verify
