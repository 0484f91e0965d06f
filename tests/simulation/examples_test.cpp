// The bundled sample toolpaths, run through simhost as a user would: the
// stored files are what their builders write, the heights simhost reports
// equal those of a cutter walked here step by step, and the pictures of the
// real offscreen context show the stock and its cuts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "geometry/kernel/arc_approximation.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/stream_loader.h"
#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "sample_catalogue.h"
#include "shared/geometry_defaults.h"
#include "shared/settings.h"
#include "simulation/driver.h"
#include "simulation/stock.h"
#include "simulation/tool_geometry.h"

extern char** environ;

namespace examples {
void PrintTo(const TSample& sample, std::ostream* out) { *out << sample.FileName; }
}  // namespace examples

namespace simulation {
namespace {

namespace fs = std::filesystem;
using examples::TSample;
using shared::TPoint3F;

// A fresh folder under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "examples_test.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs build/bin/simhost with the arguments, the settings folder windowsDir
// and Qt's offscreen platform; returns its exit status (-1 when it did not
// exit normally).
int RunSimhost(const std::vector<std::string>& arguments, const fs::path& windowsDir) {
  const std::string program = std::string(TORVIX_BIN_DIR) + "/simhost";
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env{"WINDIR=" + windowsDir.string(), "QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "WINDIR=", 7) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
      env.push_back(*e);
  }
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(args), envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string StockArgument(const TSample& s) {
  std::string text;
  for (double v : {s.StockMin.x, s.StockMin.y, s.StockMin.z, s.StockMax.x, s.StockMax.y,
                   s.StockMax.z}) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, v);
    if (!text.empty()) text += ",";
    text.append(digits, written.ptr);
  }
  return text;
}

std::string CountArgument(const TSample& s) {
  return std::to_string(s.CountX) + "," + std::to_string(s.CountY);
}

fs::path ExampleFile(const TSample& s) { return fs::path(TORVIX_EXAMPLES_DIR) / s.FileName; }

// A settings folder whose settings file puts the mail directory inside it,
// so that nothing lands in the working directory of the run.
void WriteSettings(const fs::path& windowsDir) {
  std::ofstream(windowsDir / "torvix5.ini")
      << "[Directories]\nMail=" << (windowsDir / "mail").string() << "\n";
}

fs::path MailFile(const fs::path& windowsDir) { return windowsDir / "mail" / "mail.sim"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct THeights {
  int32_t CellsX = 0;
  int32_t CellsY = 0;
  double Cell = 0;
  std::vector<float> Samples;
};

// Reads a height file; false when its size does not fit its header.
bool ReadHeights(const fs::path& path, THeights& grid) {
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 16) return false;
  std::memcpy(&grid.CellsX, bytes.data(), 4);
  std::memcpy(&grid.CellsY, bytes.data() + 4, 4);
  std::memcpy(&grid.Cell, bytes.data() + 8, 8);
  const size_t count = size_t(grid.CellsX + 1) * size_t(grid.CellsY + 1);
  if (grid.CellsX < 1 || grid.CellsY < 1 || bytes.size() != 16 + 4 * count) return false;
  grid.Samples.resize(count);
  std::memcpy(grid.Samples.data(), bytes.data() + 16, 4 * count);
  return true;
}

// The cutter walked directly on a stock: chains reset the last position to
// a far point, sub-chains come before a chain's own entities, a line is cut
// from its end back to its start with no stamp at an end where the tool
// already stands, and an arc is cut as a chain of its chords.
class ChordList : public kernel::TLineSink {
 public:
  void AppendLine(const TPoint3F& from, const TPoint3F& to) override {
    chords.push_back({from, to});
  }
  std::vector<std::pair<TPoint3F, TPoint3F>> chords;
};

class DirectCutter {
 public:
  DirectCutter(TStock& stock, double cell) : stock_(stock), cell_(cell) {}

  void Chain(const objects::TCommonChain& chain) {
    last_ = {1e30f, 1e30f, 1e30f};
    for (int i = 0; i < chain.SubChains.Count(); ++i) Chain(*chain.SubChain(i));
    for (int i = 0; i < chain.Entities.Count(); ++i)
      Entity(*objects::TCommonChain::EntityAt(chain.Entities, i));
  }

 private:
  void Entity(objects::TCommonGraphObj& entity) {
    if (entity.Kind == objects::kKindLine) {
      TPoint3F s, e;
      entity.GetStartPoint(s);
      entity.GetEndPoint(e);
      Line(s, e);
    } else if (entity.Kind == objects::kKindArc) {
      const auto& arc = dynamic_cast<const objects::TCommonArc&>(entity);
      ChordList list;
      kernel::AddBulgeSegment(list, arc.StartPoint.x, arc.StartPoint.y, arc.EndPoint.x,
                              arc.EndPoint.y, arc.StartPoint.z, arc.Bulge, cell_, cell_);
      last_ = {1e30f, 1e30f, 1e30f};
      for (const auto& [from, to] : list.chords) Line(from, to);
    }
  }

  void Line(const TPoint3F& s, const TPoint3F& e) {
    const bool standing = std::fabs(double(last_.x) - e.x) < 0.0001 &&
                          std::fabs(double(last_.y) - e.y) < 0.0001 &&
                          std::fabs(double(last_.z) - e.z) < 0.0001;
    if (!standing) stock_.Stamp(e.x, e.y, e.z);
    stock_.MoveTo(s.x, s.y, s.z);
    last_ = s;
  }

  TStock& stock_;
  const double cell_;
  TPoint3F last_{};
};

THeights CutDirectly(const TSample& sample) {
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  EXPECT_EQ(objects::LoadToolpath(ExampleFile(sample).string(), galaxy, true),
            objects::kLoadSucceeded);
  const TSimulationRequest request{sample.CountX, sample.CountY, sample.StockMin,
                                   sample.StockMax};
  TGrid grid;
  EXPECT_EQ(ComputeGrid(request, grid), TGridRefusal::None);
  std::unique_ptr<TStock> stock =
      TStock::Create(sample.StockMin, sample.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  THeights result;
  if (!galaxy || !stock) {
    ADD_FAILURE() << "no galaxy or no stock";
    return result;
  }
  DirectCutter cutter(*stock, grid.Cell);
  for (int i = 0; i < galaxy->Groups.Count(); ++i) {
    const objects::TCommonGroup& group = *galaxy->Group(i);
    TToolGeometry tool(0, 0, 0, 0, 0, 0, "", "");
    tool.Assign(group.Tool);
    stock->SetTool(tool);
    cutter.Chain(*group.RootChain);
  }
  result.CellsX = stock->GetCellsX();
  result.CellsY = stock->GetCellsY();
  result.Cell = stock->GetCell();
  result.Samples.assign(stock->GetHeights().begin(), stock->GetHeights().end());
  return result;
}

class ExamplesTest : public ::testing::TestWithParam<TSample> {
 protected:
  void SetUp() override {
    // The in-process loads see the same settings and default records as
    // the library's start-up gives simhost.
    ASSERT_FALSE(windows_.path().empty());
    WriteSettings(windows_.path());
    setenv("WINDIR", windows_.path().c_str(), 1);
    shared::InitGeometryDefaults();
    shared::InitSettings();
  }
  TempDir windows_;
};

TEST_P(ExamplesTest, StoredFileIsWhatItsBuilderWrites) {
  const TSample& sample = GetParam();
  const fs::path written = windows_.path() / sample.FileName;
  ASSERT_TRUE(objects::WriteToolpath(written.string(), *sample.Build()));
  const std::string stored = ReadBytes(ExampleFile(sample));
  ASSERT_FALSE(stored.empty()) << ExampleFile(sample);
  EXPECT_TRUE(stored == ReadBytes(written)) << "run make_examples to refresh " << sample.FileName;
}

TEST_P(ExamplesTest, SimhostHeightsEqualTheDirectCutSampleForSample) {
  const TSample& sample = GetParam();
  const fs::path output = windows_.path() / "heights.bin";
  ASSERT_EQ(RunSimhost({"heights", ExampleFile(sample).string(), "--stock",
                        StockArgument(sample), "--count", CountArgument(sample), "-o",
                        output.string()},
                       windows_.path()),
            0);
  THeights reported;
  ASSERT_TRUE(ReadHeights(output, reported));
  const THeights expected = CutDirectly(sample);
  ASSERT_EQ(reported.CellsX, expected.CellsX);
  ASSERT_EQ(reported.CellsY, expected.CellsY);
  ASSERT_EQ(reported.Cell, expected.Cell);
  ASSERT_EQ(reported.Samples.size(), expected.Samples.size());
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < expected.Samples.size(); ++i) {
    if (std::memcmp(&reported.Samples[i], &expected.Samples[i], sizeof(float)) != 0) {
      if (differing++ == 0) first = i;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at sample " << first << ": " << reported.Samples[first]
                           << " instead of " << expected.Samples[first];
  // The sample cuts, and nowhere through the floor.
  const float low = *std::min_element(expected.Samples.begin(), expected.Samples.end());
  EXPECT_LT(low, static_cast<float>(sample.StockMax.z));
  EXPECT_GT(low, static_cast<float>(sample.StockMin.z));
  EXPECT_FALSE(fs::exists(MailFile(windows_.path())));
}

std::string SampleName(const ::testing::TestParamInfo<TSample>& info) {
  std::string name = info.param.FileName;
  name = name.substr(0, name.find('.'));
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, ExamplesTest, ::testing::ValuesIn(examples::Samples()),
                         SampleName);

// Distinct colours and the share of pixels that differ from the corner,
// where only the background shows.
struct TPictureSummary {
  size_t Colours = 0;
  double Covered = 0;
};

TPictureSummary Summarise(const QImage& image) {
  std::set<QRgb> colours;
  size_t covered = 0;
  const QRgb background = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      colours.insert(image.pixel(x, y));
      if (image.pixel(x, y) != background) ++covered;
    }
  }
  return {colours.size(), double(covered) / (double(image.width()) * image.height())};
}

double ShareDiffering(const QImage& a, const QImage& b) {
  size_t differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return double(differing) / (double(a.width()) * a.height());
}

class RenderTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(windows_.path().empty());
    WriteSettings(windows_.path());
  }
  // Renders the toolpath over the pocket sample's stock and grid; checks
  // that simhost succeeded and that the library removed mail.sim.
  QImage Render(const fs::path& toolpath) {
    const TSample& pocket = examples::Samples()[0];
    const fs::path picture = windows_.path() / (toolpath.stem().string() + ".png");
    EXPECT_EQ(RunSimhost({"render", toolpath.string(), "--stock", StockArgument(pocket), "--count",
                          CountArgument(pocket), "-o", picture.string(), "--size", "320x240",
                          "--view", GetParam()},
                         windows_.path()),
              0);
    EXPECT_FALSE(fs::exists(MailFile(windows_.path())));
    return QImage(QString::fromStdString(picture.string()));
  }
  TempDir windows_;
};

TEST_P(RenderTest, CutStockDiffersFromTheUncutBox) {
  ASSERT_STREQ(examples::Samples()[0].FileName, "pocket.sim");
  // Circles are not cut: this toolpath leaves the box as it was.
  objects::TToolpathBuilder builder;
  builder.BeginGroup("Circles", 1, objects::MakeTool(1, 25, 0, 0, 8, 2, "Flat 8"));
  builder.BeginChain().Circle({30, 35, -6}, 10).Circle({70, 35, -3}, 5).EndChain();
  const fs::path circles = windows_.path() / "circles.sim";
  ASSERT_TRUE(objects::WriteToolpath(circles.string(), *builder.Build()));

  const QImage uncut = Render(circles);
  const QImage cut = Render(ExampleFile(examples::Samples()[0]));
  ASSERT_FALSE(uncut.isNull());
  ASSERT_FALSE(cut.isNull());
  ASSERT_EQ(uncut.size(), QSize(320, 240));
  ASSERT_EQ(cut.size(), uncut.size());
  for (const QImage* image : {&uncut, &cut}) {
    const TPictureSummary summary = Summarise(*image);
    EXPECT_GT(summary.Colours, 1u);
    EXPECT_GT(summary.Covered, 0.3);  // the stock fills much of the picture
  }
  // The pocket takes up about half of the stock's top.
  EXPECT_GT(ShareDiffering(uncut, cut), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Views, RenderTest, ::testing::Values("iso", "top"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace simulation
