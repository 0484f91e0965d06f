// The bundled sample toolpaths, run through simhost as a user would: the
// stored files are what their builders write, the heights simhost reports
// are the stored expected ones, and the pictures of the real offscreen
// context show the stock and its cuts.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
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
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "sample_catalogue.h"
#include "shared/geometry_defaults.h"
#include "shared/settings.h"
#include "support/heights_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace examples {
void PrintTo(const TSample& sample, std::ostream* out) { *out << sample.FileName; }
}  // namespace examples

namespace simulation {
namespace {

namespace fs = std::filesystem;
using examples::TSample;

// Runs build/bin/simhost with the arguments, the settings folder windowsDir
// and Qt's offscreen platform; returns its exit status.
int RunSimhost(const std::vector<std::string>& arguments, const fs::path& windowsDir) {
  host_test::ProgramSetting setting;
  setting.variables = {{"WINDIR", windowsDir.string()}, {"QT_QPA_PLATFORM", "offscreen"}};
  return host_test::RunProgram(std::string(TORVIX_BIN_DIR) + "/simhost", arguments, setting).status;
}

std::string StockArgument(const TSample& s) {
  std::string text;
  for (double v :
       {s.StockMin.x, s.StockMin.y, s.StockMin.z, s.StockMax.x, s.StockMax.y, s.StockMax.z}) {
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

// What the fixture tests/fixtures/heights/expected_heights.txt expects of
// one sample: the digest of its heights file, its lowest sample and some
// samples by column and row.
struct TExpectedSample {
  int32_t Column = 0;
  int32_t Row = 0;
  float Height = 0;
};

struct TExpectedHeights {
  std::string Digest;
  bool HasLowest = false;
  float Lowest = 0;
  std::vector<TExpectedSample> Samples;
};

bool ParseFloat(const std::string& text, float& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The lines of the fixture that name fileName; a line it cannot read fails
// the test.
TExpectedHeights ExpectedHeights(const std::string& fileName) {
  std::ifstream in(std::string(TORVIX_FIXTURES) + "/heights/expected_heights.txt");
  EXPECT_TRUE(in.good()) << "no expected heights";
  TExpectedHeights expected;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, file;
    fields >> kind >> file;
    if (file != fileName) continue;
    if (kind == "digest") {
      fields >> expected.Digest;
    } else if (kind == "lowest") {
      std::string text;
      fields >> text;
      expected.HasLowest = ParseFloat(text, expected.Lowest);
      EXPECT_TRUE(expected.HasLowest) << line;
    } else if (kind == "sample") {
      TExpectedSample sample;
      std::string text;
      fields >> sample.Column >> sample.Row >> text;
      EXPECT_TRUE(fields && ParseFloat(text, sample.Height)) << line;
      expected.Samples.push_back(sample);
    } else {
      ADD_FAILURE() << "unknown line: " << line;
    }
  }
  return expected;
}

std::string Sha256(const std::string& bytes) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
      QCryptographicHash::Sha256);
  return digest.toHex().toStdString();
}

class ExamplesTest : public ::testing::TestWithParam<TSample> {
 protected:
  void SetUp() override {
    // The in-process builds see the same settings and default records as
    // the library's start-up gives simhost.
    ASSERT_FALSE(fs::path(windows_.Path()).empty());
    WriteSettings(fs::path(windows_.Path()));
    setenv("WINDIR", fs::path(windows_.Path()).c_str(), 1);
    shared::InitGeometryDefaults();
    shared::InitSettings();
  }
  TempDir windows_;
};

TEST_P(ExamplesTest, StoredFileIsWhatItsBuilderWrites) {
  const TSample& sample = GetParam();
  const fs::path written = fs::path(windows_.Path()) / sample.FileName;
  ASSERT_TRUE(objects::WriteToolpath(written.string(), *sample.Build()));
  const std::string stored = ReadBytes(ExampleFile(sample));
  ASSERT_FALSE(stored.empty()) << ExampleFile(sample);
  EXPECT_TRUE(stored == ReadBytes(written)) << "run make_examples to refresh " << sample.FileName;
}

// The heights were worked out once and stored (see the fixture's README):
// the digest covers every sample, the listed samples say where a difference
// lies.
TEST_P(ExamplesTest, SimhostHeightsAreTheStoredOnes) {
  const TSample& sample = GetParam();
  const fs::path output = fs::path(windows_.Path()) / "heights.bin";
  ASSERT_EQ(RunSimhost({"heights", ExampleFile(sample).string(), "--stock", StockArgument(sample),
                        "--count", CountArgument(sample), "-o", output.string()},
                       fs::path(windows_.Path())),
            0);
  const std::optional<test_support::THeightsFile> file = test_support::ReadHeightsFile(output);
  ASSERT_TRUE(file);
  const test_support::THeightsFile& reported = *file;
  const TExpectedHeights expected = ExpectedHeights(sample.FileName);
  ASSERT_EQ(expected.Digest.size(), 64u) << "no digest for " << sample.FileName;
  ASSERT_TRUE(expected.HasLowest);
  ASSERT_FALSE(expected.Samples.empty());
  for (const TExpectedSample& s : expected.Samples) {
    ASSERT_LE(s.Column, reported.CellsX);
    ASSERT_LE(s.Row, reported.CellsY);
    EXPECT_EQ(reported.At(s.Column, s.Row), s.Height) << "column " << s.Column << ", row " << s.Row;
  }
  const float low = *std::min_element(reported.Samples.begin(), reported.Samples.end());
  EXPECT_EQ(low, expected.Lowest);
  EXPECT_EQ(Sha256(ReadBytes(output)), expected.Digest) << sample.FileName;
  // The sample cuts, and nowhere through the floor.
  EXPECT_LT(low, static_cast<float>(sample.StockMax.z));
  EXPECT_GT(low, static_cast<float>(sample.StockMin.z));
  EXPECT_FALSE(fs::exists(MailFile(fs::path(windows_.Path()))));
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
    ASSERT_FALSE(fs::path(windows_.Path()).empty());
    WriteSettings(fs::path(windows_.Path()));
  }
  // Renders the toolpath over the pocket sample's stock and grid; checks
  // that simhost succeeded and that the library removed mail.sim.
  QImage Render(const fs::path& toolpath) {
    const TSample& pocket = examples::Samples()[0];
    const fs::path picture = fs::path(windows_.Path()) / (toolpath.stem().string() + ".png");
    EXPECT_EQ(RunSimhost({"render", toolpath.string(), "--stock", StockArgument(pocket), "--count",
                          CountArgument(pocket), "-o", picture.string(), "--size", "320x240",
                          "--view", GetParam()},
                         fs::path(windows_.Path())),
              0);
    EXPECT_FALSE(fs::exists(MailFile(fs::path(windows_.Path()))));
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
  const fs::path circles = fs::path(windows_.Path()) / "circles.sim";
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
