// G-code programs through simhost as a user runs it: told apart from
// streams by content, converted with `simhost gcode`, simulated like the
// stream they become, described, and reported with FILE:LINE messages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/heights_file.h"
#include "support/program_run.h"

namespace {

const std::string kFixtures = std::string(TORVIX_FIXTURES) + "/gcode/";

using HostRun = host_test::ProgramRun;

class SimhostGcode : public testing::Test {
 protected:
  // Runs simhost in the scratch folder with its own settings. The arguments
  // are separated by spaces; a part in single quotes may hold spaces.
  HostRun Simhost(const std::string& arguments) const {
    return folder_.Run(SIMHOST_PATH, host_test::Words(arguments));
  }
  std::string Read(const std::string& name) const {
    return host_test::ReadText(folder_.Work() / name);
  }
  // Copies a fixture into the scratch folder under another name.
  void Copy(const std::string& fixture, const std::string& name) const {
    host_test::WriteText(folder_.Work() / name, host_test::ReadText(kFixtures + fixture));
  }

  host_test::ScratchFolder folder_;
};

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(SimhostGcode, HeightsOfAProgramAreWorkedOutByHand) {
  const HostRun run =
      Simhost("heights '" + kFixtures + "plunge.ngc' --stock 0,0,-5,20,20,0 --cell 0.5 -o h.bin");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::optional<test_support::THeightsFile> grid =
      test_support::ParseHeightsFile(Read("h.bin"));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->CellsX, 40);
  ASSERT_EQ(grid->CellsY, 40);
  // The 6 mm flat tool plunged 2 mm at (10, 10): 2.5 from the axis is cut, 3.5 is not.
  EXPECT_EQ(grid->Nearest(10, 10, 0, 0), -2.0f);
  EXPECT_EQ(grid->Nearest(12.5, 10, 0, 0), -2.0f);
  EXPECT_EQ(grid->Nearest(10, 13.5, 0, 0), 0.0f);
  // The rapid ran 1 mm deep along Y4 from X4 to X16.
  EXPECT_EQ(grid->Nearest(4, 4, 0, 0), -1.0f);
  EXPECT_EQ(grid->Nearest(16, 2, 0, 0), -1.0f);
  EXPECT_EQ(grid->Nearest(18, 4, 0, 0), -1.0f);
  EXPECT_EQ(grid->Nearest(19.5, 4, 0, 0), 0.0f);
  EXPECT_EQ(grid->Nearest(10, 6.5, 0, 0), -1.0f);  // 2.5 from the rapid, 3.5 from the plunge
}

TEST_F(SimhostGcode, RapidsThroughMaterialAreWarnedWithLineAndDepth) {
  const HostRun run =
      Simhost("heights '" + kFixtures + "plunge.ngc' --stock 0,0,-5,20,20,0 --cell 0.5 -o h.bin");
  ASSERT_EQ(run.status, 0);
  const std::string path = kFixtures + "plunge.ngc";
  EXPECT_TRUE(
      HasLine(run.err, path + ":10: warning: rapid move (G0) cuts 1 mm deep into the stock"))
      << run.err;
  EXPECT_TRUE(
      HasLine(run.err, path + ":11: warning: rapid move (G0) cuts 1 mm deep into the stock"))
      << run.err;
  EXPECT_EQ(run.err.find(":7: warning"), std::string::npos);  // the plunge is a feed
}

TEST_F(SimhostGcode, ConvertedStreamSimulatesTheSame) {
  ASSERT_EQ(Simhost("gcode '" + kFixtures + "plunge.ngc' -o plunge.sim").status, 0);
  ASSERT_EQ(Simhost("heights plunge.sim --stock 0,0,-5,20,20,0 --count 80 -o a.bin").status, 0);
  ASSERT_EQ(
      Simhost("heights '" + kFixtures + "plunge.ngc' --stock 0,0,-5,20,20,0 --count 80 -o b.bin")
          .status,
      0);
  EXPECT_EQ(Read("a.bin"), Read("b.bin"));
  // Described, the stream and the program hold the same galaxy.
  const HostRun stream = Simhost("describe plunge.sim");
  const HostRun program = Simhost("describe '" + kFixtures + "plunge.ngc'");
  ASSERT_EQ(stream.status, 0);
  ASSERT_EQ(program.status, 0);
  ASSERT_GE(program.out.size(), stream.out.size());
  EXPECT_EQ(program.out.substr(program.out.size() - stream.out.size()), stream.out);
}

TEST_F(SimhostGcode, ContentDecidesNotTheName) {
  Copy("plunge.ngc", "program.sim");
  ASSERT_EQ(Simhost("gcode program.sim -o stream.nc").status, 0);
  const HostRun asProgram = Simhost("describe program.sim");
  EXPECT_EQ(asProgram.status, 0);
  EXPECT_TRUE(HasLine(asProgram.out, "feed length: 7 mm")) << asProgram.out;
  const HostRun asStream = Simhost("describe stream.nc");
  EXPECT_EQ(asStream.status, 0);
  EXPECT_EQ(asStream.out.find("feed length"), std::string::npos);
}

TEST_F(SimhostGcode, ProgramErrorsExitSixWithFileAndLine) {
  const std::string path = kFixtures + "bad_arc.ngc";
  const std::string expected =
      path + ":4: G2 radius to the end (6.0000) differs from radius to the start (4.0000)\n";
  for (const std::string& command :
       {"describe '" + path + "'", "gcode '" + path + "' -o x.sim",
        "heights '" + path + "' --stock 0,0,-5,20,20,0 --count 40 -o h.bin"}) {
    const HostRun run = Simhost(command);
    EXPECT_EQ(run.status, 6) << command;
    EXPECT_EQ(run.err, expected) << command;
  }
}

TEST_F(SimhostGcode, AutoStockAndTheDefaultTool) {
  const HostRun run =
      Simhost("heights '" + kFixtures + "slot.ngc' --stock auto --cell 0.5 -o h.bin");
  ASSERT_EQ(run.status, 0) << run.err;
  // The slot X10..30 at Y15 and Z-2, grown by the 1.5 mm radius of the default
  // tool, then by 5 %: X 8.5..31.5 is 23 wide (margin 1.15), Y 13.5..16.5 is 3 (0.15).
  EXPECT_TRUE(HasLine(run.err, "simhost heights: --stock auto: 7.35,13.35,-3,32.65,16.65,0 mm"))
      << run.err;
  EXPECT_TRUE(HasLine(
      run.err, kFixtures +
                   "slot.ngc: note: tool T2 has no shape given: a flat end mill of 3 mm is used "
                   "(set it with --tool 2:D=..,C=.. or --tools FILE)"))
      << run.err;
}

TEST_F(SimhostGcode, ToolsFromTheCommandLineAndAFile) {
  const std::string slot = "'" + kFixtures + "slot.ngc'";
  const HostRun file = Simhost("describe " + slot + " --tools '" + kFixtures + "tools.txt'");
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(HasLine(file.out, "  T2: D=6 mm C=0 mm A=0° H=20 mm (from the tools file)"))
      << file.out;
  const HostRun line = Simhost("describe " + slot + " --tool 2:D=8,C=4,H=25 --rapid-rate 1000");
  ASSERT_EQ(line.status, 0) << line.err;
  EXPECT_TRUE(HasLine(line.out, "  T2: D=8 mm C=4 mm A=0° H=25 mm (from the command line)"))
      << line.out;
  // The tool starts at the safe height 15 above X10 Y15. Rapids: 10 down to Z5 + 7
  // up = 17 mm at 1000 mm/min; feeds 7 + 20 mm at 300: 0.017 + 0.090 minutes.
  EXPECT_TRUE(HasLine(line.out, "feed length: 27 mm")) << line.out;
  EXPECT_TRUE(HasLine(line.out, "rapid length: 17 mm")) << line.out;
  EXPECT_TRUE(HasLine(line.out, "run time: 0.11 min (rapids at 1000 mm/min)")) << line.out;
  EXPECT_TRUE(HasLine(line.out, "program extents: X 10 to 30, Y 15 to 15, Z -2 to 15 mm"))
      << line.out;
  const HostRun bad = Simhost("describe " + slot + " --tool D=6,C=9");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--tool D=6,C=9: C must lie from 0 to D/2"), std::string::npos) << bad.err;
}

// A subroutine the program calls without defining is NAME.ngc beside the
// program (not in the folder simhost runs in), as LinuxCNC finds it.
TEST_F(SimhostGcode, SubroutineFileBesideTheProgram) {
  const std::filesystem::path parts = folder_.Work() / "parts";
  std::filesystem::create_directories(parts);
  host_test::WriteText(parts / "slot.ngc", "G21 G90 F100\nG0 X0 Y0 Z1\no<cut> call [12]\nM2\n");
  host_test::WriteText(parts / "cut.ngc",
                       "(not run)\nG0 X99\no<cut> sub\nG1 Z-1\nX#1\no<cut> endsub\nM2\n");
  const HostRun run = Simhost("describe parts/slot.ngc");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("program extents: X 0 to 12, Y 0 to 0, Z -1 to 11 mm"), std::string::npos)
      << run.out;
}

// Only a regular file is read: a link, a FIFO (which would block a reader
// for ever) and a folder are refused with the reason, and so is a name that
// is not a plain file name.
TEST_F(SimhostGcode, SubroutineFilesMustBePlainFiles) {
  const std::filesystem::path work = folder_.Work();
  host_test::WriteText(work / "outside.txt", "o<linked> sub\no<linked> endsub\n");
  std::filesystem::create_symlink(work / "outside.txt", work / "linked.ngc");
  ASSERT_EQ(mkfifo((work / "piped.ngc").c_str(), 0600), 0);
  std::filesystem::create_directory(work / "folder.ngc");
  struct TCase {
    const char* Name;
    const char* Reason;
  };
  for (const TCase& c : {TCase{"linked", "linked.ngc beside the program cannot be read: "},
                         TCase{"piped", "piped.ngc beside the program cannot be read: "},
                         TCase{"folder", "folder.ngc beside the program cannot be read: "},
                         TCase{"../outside", "its name cannot be looked up as a file"}}) {
    host_test::WriteText(work / "p.ngc", std::string("G0 X1\no<") + c.Name + "> call\n");
    const HostRun run = Simhost("describe p.ngc");
    EXPECT_EQ(run.status, 6) << c.Name;
    EXPECT_NE(run.err.find(std::string("p.ngc:2: subroutine o<") + c.Name +
                           "> is not defined (" + c.Reason),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
