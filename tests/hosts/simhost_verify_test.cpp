// simhost verify as a machinist runs it: the fixtures' programs against a
// part made here through Open CASCADE (as STEP and as STL), each finding
// with its line and its depth, the JSON report, --fail-on, and the errors
// of bad models and bad options.
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

const std::string kFixtures = std::string(TORVIX_FIXTURES) + "/verify/";

using HostRun = host_test::ProgramRun;

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The part of pocket-gouge.ngc: a 40 x 30 block 10 high, top at z 0, with a
// pocket x 10..30, y 8..22, 4 deep, whose vertical corners are rounded to
// the tool's radius of 3.
TopoDS_Shape PocketPart() {
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -10), gp_Pnt(40, 30, 0)).Shape();
  const TopoDS_Shape pocketBox = BRepPrimAPI_MakeBox(gp_Pnt(10, 8, -4), gp_Pnt(30, 22, 1)).Shape();
  BRepFilletAPI_MakeFillet rounded(pocketBox);
  for (TopExp_Explorer edges(pocketBox, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    BRepAdaptor_Curve curve(edge);
    const gp_Pnt a = curve.Value(curve.FirstParameter()), b = curve.Value(curve.LastParameter());
    if (std::abs(a.X() - b.X()) < 1e-9 && std::abs(a.Y() - b.Y()) < 1e-9) rounded.Add(3, edge);
  }
  return BRepAlgoAPI_Cut(block, rounded.Shape()).Shape();
}

class SimhostVerify : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  }

  HostRun Simhost(const std::string& arguments) const {
    return folder_.Run(SIMHOST_PATH, host_test::Words(arguments));
  }
  std::string Work(const std::string& name) const { return (folder_.Work() / name).string(); }
  nlohmann::json Report(const std::string& name) const {
    return nlohmann::json::parse(host_test::ReadText(folder_.Work() / name));
  }

  // Writes the pocket part as part.step and part.stl.
  void WritePocketPart() const {
    const TopoDS_Shape part = PocketPart();
    STEPControl_Writer step;
    ASSERT_EQ(step.Transfer(part, STEPControl_AsIs), IFSelect_RetDone);
    ASSERT_EQ(step.Write(Work("part.step").c_str()), IFSelect_RetDone);
    BRepMesh_IncrementalMesh(part, 0.25 / 4, Standard_False, 0.25, Standard_False);
    ASSERT_TRUE(StlAPI_Writer().Write(part, Work("part.stl").c_str()));
  }

  std::string PocketRun(const std::string& part) const {
    return "verify '" + kFixtures +
           "pocket-gouge.ngc' --tool 1:D=6,C=0,H=20 --stock 0,0,-10,40,30,0 --cell 0.25 "
           "--part " +
           part;
  }

  host_test::ScratchFolder folder_;
};

TEST_F(SimhostVerify, PocketGougesByItsDepthAndLeavesItsWall) {
  WritePocketPart();
  const HostRun run = Simhost(PocketRun("part.stl") + " --report r.json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find(kFixtures + "pocket-gouge.ngc:22: gouge 0.500 mm at X"), 0u) << run.out;
  const nlohmann::json report = Report("r.json");
  EXPECT_EQ(report["units"], "mm");
  EXPECT_EQ(report["tolerance"], 0.125);
  ASSERT_EQ(report["gouges"].size(), 1u) << report.dump(1);
  const nlohmann::json& gouge = report["gouges"][0];
  EXPECT_EQ(gouge["line"], 22);  // G1 Z-4.5
  EXPECT_NEAR(gouge["depth"].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(gouge["x"].get<double>(), 20, 3);
  EXPECT_NEAR(gouge["y"].get<double>(), 15, 3);
  // The plunge of a 6 mm tool: a disc of radius 3.
  EXPECT_NEAR(gouge["area"].get<double>(), 3.14159 * 9, 2 * 3.14159 * 3 * 0.25);
  // The right wall stands 0.5 inside the part's, full height, 14 long.
  const nlohmann::json& excess = report["excess"];
  EXPECT_NEAR(excess["max"].get<double>(), 4, 1e-6);
  // Its highest sample: the first of the full-height ones, at the wall or in
  // the crescent the tool leaves in the wall's rounded corners.
  EXPECT_GE(excess["x"].get<double>(), 27);
  EXPECT_LE(excess["x"].get<double>(), 30);
  EXPECT_NEAR(excess["area"].get<double>(), 0.5 * 14, 0.25 * 14 + 1);
  EXPECT_NEAR(excess["volume"].get<double>(), 4 * 0.5 * 14, 4 * (0.25 * 14 + 1));
}

TEST_F(SimhostVerify, StepAndStlOfThePartFindTheSame) {
  WritePocketPart();
  ASSERT_EQ(Simhost(PocketRun("part.stl") + " --report stl.json").status, 0);
  const HostRun step = Simhost(PocketRun("part.step") + " --report step.json");
  ASSERT_EQ(step.status, 0) << step.err;
  const nlohmann::json a = Report("stl.json"), b = Report("step.json");
  ASSERT_EQ(a["gouges"].size(), b["gouges"].size());
  EXPECT_NEAR(a["gouges"][0]["depth"].get<double>(), b["gouges"][0]["depth"].get<double>(), 1e-5);
  EXPECT_NEAR(a["gouges"][0]["area"].get<double>(), b["gouges"][0]["area"].get<double>(), 1e-9);
  EXPECT_NEAR(a["excess"]["max"].get<double>(), b["excess"]["max"].get<double>(), 1e-5);
  EXPECT_NEAR(a["excess"]["area"].get<double>(), b["excess"]["area"].get<double>(), 1e-9);
}

// The part stored beside the fixtures for the guide (an STL written through
// Open CASCADE) finds what the one made here does.
TEST_F(SimhostVerify, StoredPartFindsTheSameAsTheMadeOne) {
  WritePocketPart();
  ASSERT_EQ(Simhost(PocketRun("part.step") + " --report made.json").status, 0);
  const HostRun stored =
      Simhost(PocketRun("'" + kFixtures + "pocket-part.stl'") + " --report stored.json");
  ASSERT_EQ(stored.status, 0) << stored.err;
  const nlohmann::json a = Report("made.json"), b = Report("stored.json");
  EXPECT_EQ(a["gouges"].size(), b["gouges"].size());
  EXPECT_EQ(a["gouges"][0]["line"], b["gouges"][0]["line"]);
  EXPECT_NEAR(a["gouges"][0]["depth"].get<double>(), b["gouges"][0]["depth"].get<double>(), 1e-5);
  EXPECT_NEAR(a["excess"]["max"].get<double>(), b["excess"]["max"].get<double>(), 1e-5);
  EXPECT_NEAR(a["excess"]["area"].get<double>(), b["excess"]["area"].get<double>(), 0.25);
}

TEST_F(SimhostVerify, FailOnTurnsNamedFindingsIntoStatusEight) {
  WritePocketPart();
  const HostRun failing = Simhost(PocketRun("part.stl") + " --fail-on gouge");
  EXPECT_EQ(failing.status, 8);
  EXPECT_TRUE(HasLine(failing.err, "simhost verify: found gouge, which --fail-on names"))
      << failing.err;
  const HostRun both = Simhost(PocketRun("part.stl") + " --fail-on Excess,gouge,rapid");
  EXPECT_EQ(both.status, 8);
  EXPECT_TRUE(HasLine(both.err, "simhost verify: found gouge, excess, which --fail-on names"))
      << both.err;
  // Kinds that are not found, or no --fail-on: findings do not change the status.
  EXPECT_EQ(Simhost(PocketRun("part.stl") + " --fail-on rapid,collision").status, 0);
  EXPECT_EQ(Simhost(PocketRun("part.stl")).status, 0);
}

struct CollisionCase {
  const char* program;
  const char* options;
  const char* kind;
  std::vector<int> lines;  // every line that collides, in the program's order
  double depth;            // of each, worked out by hand
};

// Each fixture's collisions with its lines and depths: the depth is how far
// the stock (or the fixture's top) reaches above the bottom of the part of
// the tool that hits it.
TEST_F(SimhostVerify, CollisionsNameTheirLineKindAndDepth) {
  const CollisionCase kCases[] = {
      // Flutes 5 long, slot 8 deep: the stock top stands 3 above them, on the
      // plunge (line 7) and along the slot (line 8).
      {"deep-slot.ngc", "--tool 1:D=6,C=0,H=5 --stock 0,0,-20,40,20,0", "shank", {7, 8}, 3},
      // The holder's ring from 8 above the tip, 15 in radius, with the tip 10
      // deep: the top stands 2 inside it on the plunge, the pass and the
      // retract out of the pocket.
      {"holder-wall.ngc",
       "--tool 1:D=6,C=0,H=25 --stock 0,0,-20,40,30,0 --holder D=30,L=8",
       "holder",
       {7, 8, 9},
       2},
      // The clamp's top at z 5, the rapid at z 2: 3 deep.
      {"rapid-fixture.ngc",
       "--tool 1:D=6,C=0,H=25 --stock 0,0,-10,50,40,0 --fixture 20,0,-5,30,40,5",
       "fixture",
       {7},
       3},
      // A half circle at z 2 passes 2.6 from the clamp at y -6..-2, within
      // the tool's radius of 3, though its chord stays 12 away: its top at
      // z 5 is 3 above the tip.
      {"arc-fixture.ngc",
       "--tool 1:D=6,C=0,H=25 --stock 0,-10,-10,40,20,0 --fixture 18,-6,-5,22,-2,5",
       "fixture",
       {8},
       3},
      // Two rapids 1 mm into the stock (the G-code tests' plunge program).
      {"../gcode/plunge.ngc", "--stock 0,0,-5,20,20,0", "rapid", {10, 11}, 1},
  };
  for (const CollisionCase& c : kCases) {
    const HostRun run =
        Simhost("verify '" + kFixtures + c.program + "' --cell 0.25 --report r.json " + c.options);
    ASSERT_EQ(run.status, 0) << c.program << ": " << run.err;
    const nlohmann::json collisions = Report("r.json")["collisions"];
    std::vector<int> lines;
    for (const nlohmann::json& collision : collisions) {
      EXPECT_EQ(collision["kind"], c.kind) << c.program;
      EXPECT_NEAR(collision["depth"].get<double>(), c.depth, 0.25) << c.program;
      lines.push_back(collision["line"].get<int>());
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, c.lines) << c.program << ": " << collisions.dump();
    const std::string first =
        kFixtures + c.program + ":" + std::to_string(c.lines[0]) + ": " + c.kind + " collision ";
    EXPECT_NE(run.out.find(first), std::string::npos) << run.out;
    // A rapid that cuts is reported once, among the collisions, and not also
    // as the warning that heights prints.
    EXPECT_EQ(run.err.find("rapid move"), std::string::npos) << run.err;
    // --fail-on names rapids apart from the other collisions.
    const bool rapid = std::string(c.kind) == "rapid";
    const std::string again = "verify '" + kFixtures + c.program + "' --cell 0.25 " + c.options;
    EXPECT_EQ(Simhost(again + " --fail-on collision").status, rapid ? 0 : 8) << c.program;
    EXPECT_EQ(Simhost(again + " --fail-on rapid").status, rapid ? 8 : 0) << c.program;
  }
}

TEST_F(SimhostVerify, AirCutsAreCountedWithTheirLengthAndTime) {
  const HostRun run = Simhost(
      "verify '" + kFixtures +
      "air-cuts.ngc' --tool 1:D=6,C=0,H=25 --stock 0,0,-10,40,20,0 --cell 0.25 --report r.json");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json report = Report("r.json");
  // X5 to X35 and Y5 to Y15 at F600 above the stock; then 2 down and 30
  // back through it.
  EXPECT_EQ(report["air"]["moves"], 2);
  EXPECT_NEAR(report["air"]["length"].get<double>(), 40, 1e-9);
  EXPECT_NEAR(report["air"]["minutes"].get<double>(), 40.0 / 600, 1e-12);
  EXPECT_NEAR(report["air"]["share"].get<double>(), 40.0 / 72, 1e-12);
  EXPECT_TRUE(report["collisions"].empty());
  ASSERT_EQ(report["tools"].size(), 1u);
  EXPECT_EQ(report["tools"][0]["tool"], 1);
  // The cut X35..X5 at 1 deep with a 6 mm tool: about 30 x 6 plus the ends.
  EXPECT_NEAR(report["tools"][0]["removed"].get<double>(), 30 * 6 + 3.14159 * 9, 10);
  // The plunge of line 8 takes a disc 1 deep (of radius 3) in 2 / 600 min,
  // faster than the cut along X (6 wide, 1 deep, at 600 mm/min).
  EXPECT_EQ(report["tools"][0]["max_rate_line"], 8);
  EXPECT_NEAR(report["tools"][0]["max_rate"].get<double>(), 3.14159 * 9 / (2.0 / 600), 0.05 * 8482);
  EXPECT_NE(
      run.out.find("air: 2 feed moves cut nothing, 40.000 mm, 0.067 min, 55.6 % of the feed time"),
      std::string::npos)
      << run.out;
}

// The line that left each sample, read from a --lines file.
int32_t LineAt(const std::string& file, double x, double y) {
  int32_t cellsX = 0;
  double cell = 0;
  std::memcpy(&cellsX, file.data(), 4);
  std::memcpy(&cell, file.data() + 8, 8);
  const size_t index =
      size_t(std::llround(y / cell)) * size_t(cellsX + 1) + size_t(std::llround(x / cell));
  int32_t line = 0;
  std::memcpy(&line, file.data() + 16 + 4 * index, 4);
  return line;
}

TEST_F(SimhostVerify, HeightsWriteTheLineRecordTheSameOnEveryThreadCount) {
  const std::string run =
      "heights '" + kFixtures +
      "pocket-gouge.ngc' --tool 1:D=6,C=0,H=20 --stock 0,0,-10,40,30,0 --cell 0.25 -o ";
  ASSERT_EQ(Simhost(run + "plain.bin").status, 0);
  host_test::ProgramSetting oneThread, eightThreads;
  oneThread.variables = {{"SIMULATOR_THREADS", "1"}};
  eightThreads.variables = {{"SIMULATOR_THREADS", "8"}};
  const HostRun recorded =
      folder_.Run(SIMHOST_PATH, host_test::Words(run + "h1.bin --lines l1.bin"), oneThread);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const HostRun threaded =
      folder_.Run(SIMHOST_PATH, host_test::Words(run + "h8.bin --lines l8.bin"), eightThreads);
  ASSERT_EQ(threaded.status, 0) << threaded.err;
  const std::string plain = host_test::ReadText(folder_.Work() / "plain.bin");
  EXPECT_EQ(host_test::ReadText(folder_.Work() / "h1.bin"), plain);
  EXPECT_EQ(host_test::ReadText(folder_.Work() / "h8.bin"), plain);
  const std::string lines = host_test::ReadText(folder_.Work() / "l1.bin");
  EXPECT_EQ(host_test::ReadText(folder_.Work() / "l8.bin"), lines);
  ASSERT_EQ(lines.size(), plain.size());
  EXPECT_EQ(lines.substr(0, 16), plain.substr(0, 16));
  EXPECT_EQ(LineAt(lines, 20, 15), 22);  // the plunge 0.5 too deep
  EXPECT_EQ(LineAt(lines, 20, 11), 9);   // the first row at the floor, X13 to X26.5
  EXPECT_EQ(LineAt(lines, 11, 11), 8);   // the plunge to the floor at X13 Y11
  EXPECT_EQ(LineAt(lines, 5, 5), 0);     // outside the pocket: uncut
}

TEST_F(SimhostVerify, BadModelsNameTheFileAndTheReason) {
  host_test::WriteText(folder_.Work() / "broken.step", "ISO-10303-21;\nthis is no STEP\n");
  host_test::WriteText(folder_.Work() / "empty.obj", "# no faces\n");
  struct Case {
    std::string part;
    int status;
    std::string message;
  };
  const Case kCases[] = {
      {"absent.stl", 7, "simhost verify: cannot read the part absent.stl: "},
      {"broken.step", 2, "simhost verify: cannot read the part broken.step: "},
      {"empty.obj", 2, "simhost verify: cannot read the part empty.obj: "},
  };
  for (const Case& c : kCases) {
    const HostRun run = Simhost(PocketRun(c.part));
    EXPECT_EQ(run.status, c.status) << c.part << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.part;
  }
}

TEST_F(SimhostVerify, PartFarFromTheStockIsWarnedWithBothBoxes) {
  WritePocketPart();
  const HostRun run = Simhost(PocketRun("part.stl") + " --part-offset 1000,0,0");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("simhost verify: warning: the part (1000.000,0.000,-10.000 .. "
                         "1040.000,30.000,0.000) lies outside "
                         "the stock (0.000,0.000,-10.000 .. 40.000,30.000,0.000)"),
            std::string::npos)
      << run.err;
}

TEST_F(SimhostVerify, BadOptionsAreNamedArgumentErrors) {
  const std::string run =
      "verify '" + kFixtures + "deep-slot.ngc' --stock 0,0,-20,40,20,0 --cell 0.5 ";
  struct Case {
    std::string options;
    std::string message;
  };
  const Case kCases[] = {
      {"--holder D=30", "--holder takes rings D=..,L=.."},
      {"--holder D=30,L=8;D=,L=20", "--holder takes rings D=..,L=.."},
      {"--holder D=-1,L=8", "--holder takes rings D=..,L=.."},
      {"--holder D=30,L=8,X=2", "--holder takes rings D=..,L=.."},
      {"--fixture 1,2,3,4,5", "--fixture takes six finite numbers"},
      {"--fixture 5,0,0,1,1,1", "--fixture takes six finite numbers"},
      {"--fail-on gouges", "--fail-on takes kinds of finding"},
      {"--tolerance 0", "--tolerance takes a distance in mm above 0"},
      {"--tolerance 0.1", "--tolerance applies to the part of --part MODEL, which is not given"},
      {"--part-offset 1,2", "--part-offset takes three finite numbers"},
      {"--report", "--report needs a value"},
  };
  for (const Case& c : kCases) {
    const HostRun result = Simhost(run + c.options);
    EXPECT_EQ(result.status, 2) << c.options;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.options << ": " << result.err;
  }
  EXPECT_EQ(Simhost(run + "--holder d=30,l=8;L=20,D=50 --fixture 100,0,0,110,10,10").status, 0);
}

}  // namespace
