// The program's options that need no display: phone presets, touch scripts, headless play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "screenshots/screenshot_support.h"

using namespace testing_support;

namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("skidlane_cli_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::string& arguments) {
    const int code = RunProgram(arguments, dir_ / "out.txt", false);
    output_ = ReadText(dir_ / "out.txt");
    return code;
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  fs::path dir_;
  std::string output_;
};

TEST_F(CommandLine, HelpListsThePhonePresets) {
  ASSERT_EQ(Run("--help"), 0) << output_;
  for (const char* name : {"--device", "iphone-se", "iphone-x", "pixel-5", "tablet", "--script"})
    EXPECT_NE(output_.find(name), std::string::npos) << name;
}

TEST_F(CommandLine, AnUnknownPhoneIsOneLineNamingTheKnownOnes) {
  EXPECT_EQ(Run("--headless --device phablet"), 2);
  EXPECT_EQ(output_,
            "skidlane: --device: unknown device 'phablet'; known devices: iphone-se, iphone-x, "
            "pixel-5, tablet\n");
}

TEST_F(CommandLine, ABadScriptNamesItsFileAndLine) {
  const fs::path bad = Write("bad.txt", "0.3 press 0.5 0.5\n# aim\n0.5 drag 0.7 0.5\n");
  EXPECT_EQ(Run("--headless --script " + Quoted(bad)), 2);
  EXPECT_EQ(output_, "skidlane: --script: " + bad.string() +
                         ":3: unknown action 'drag'; expected press, move, release, key, keydown, "
                         "keyup or stick\n");
  EXPECT_EQ(Run("--script " + Quoted(dir_ / "none.txt")), 2);
  EXPECT_NE(output_.find((dir_ / "none.txt").string()), std::string::npos) << output_;
}

TEST_F(CommandLine, AScriptPlaysALevelHeadlessOnAnyPhone) {
  // The fixture level stands in for the first level.
  const fs::path content = dir_ / "content";
  fs::copy(SKIDLANE_SOURCE_CONTENT, content, fs::copy_options::recursive);
  fs::create_directories(content / "Level");
  fs::copy_file(fs::path(SKIDLANE_TESTS_DIR) / "fixtures" / "Level" / "Fixture_One.json",
                content / "Level" / "Level1_1.json", fs::copy_options::overwrite_existing);
  struct Case {
    const char* device;
    float x;
    const char* result;
  };
  const Case cases[] = {
      {"iphone-x", 0.5f, "success"}, {"tablet", 0.5f, "success"}, {"pixel-5", 0.2f, "fail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    const fs::path data = dir_ / (std::string("data_") + c.device);
    const fs::path script = Write("shot.txt",
                                  "0.3 press 0.5 0.55\n0.4 release\n"
                                  "1.0 press 0.5 0.55\n1.3 move " +
                                      std::to_string(c.x) + " 0.55\n1.4 release\n");
    ASSERT_EQ(Run("--headless --frames 360 --content " + Quoted(content) + " --data-dir " +
                  Quoted(data) + " --device " + c.device + " --script " + Quoted(script)),
              0)
        << output_;
    const std::string events = ReadText(data / "analytics.jsonl");
    EXPECT_NE(events.find("\"game_start\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"game_finish\""), std::string::npos) << events;
    EXPECT_NE(events.find(std::string("\"") + c.result + "\""), std::string::npos) << events;
  }
}

TEST_F(CommandLine, AScriptLongerThanTheRunSaysSo) {
  const fs::path script = Write("long.txt", "0.5 press 0.5 0.5\n20 release\n");
  ASSERT_EQ(Run("--headless --frames 60 --script " + Quoted(script)), 0) << output_;
  EXPECT_NE(output_.find("the touch script runs to 20.00 s, past the end of this run"),
            std::string::npos)
      << output_;
}

TEST_F(CommandLine, WindowOnlyOptionsAreRefusedHeadless) {
  EXPECT_EQ(Run("--headless --screenshot " + Quoted(dir_ / "x.png")), 2);
  EXPECT_NE(output_.find("need the window"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(CommandLine, FrameTimeProfilesPaceAHeadlessRunAndBadOnesAreRefused) {
  ASSERT_EQ(Run("--headless --frames 20 --frame-times steady:0.09"), 0) << output_;
  EXPECT_NE(output_.find("ran 20 frames headless (1.80 s of game time)"), std::string::npos)
      << output_;
  EXPECT_EQ(Run("--headless --frame-times steady:fast"), 2);
  EXPECT_NE(output_.find("skidlane: --frame-times: 'fast' in 'steady:fast' is not a number of "
                         "seconds"),
            std::string::npos)
      << output_;
  EXPECT_EQ(Run("--frame-times steady:0.09"), 2);
  EXPECT_NE(output_.find("--frame-times paces headless runs"), std::string::npos) << output_;
  ASSERT_EQ(Run("--help"), 0);
  EXPECT_NE(output_.find("jitter:MIN-MAX[:SEED]"), std::string::npos) << output_;
}

TEST_F(CommandLine, LevelNumbersBeyondTheGameAreRefused) {
  for (const std::string level : {"0", "1000001", "2147483647"}) {
    EXPECT_EQ(Run("--headless --frames 5 --level " + level), 2) << level;
    EXPECT_EQ(output_, "skidlane: --level " + level +
                           ": level numbers run from 1 to 1000000 (skidlane --help lists the "
                           "options)\n");
  }
  EXPECT_EQ(Run("--headless --frames 5 --level 1000000"), 0) << output_;
}

TEST_F(CommandLine, StatsWorkHeadless) {
  ASSERT_EQ(Run("--headless --frames 30 --stats"), 0) << output_;
  EXPECT_NE(output_.find("first frame simulated"), std::string::npos) << output_;
  EXPECT_NE(output_.find("then over 29 frames: simulation"), std::string::npos) << output_;
}

}  // namespace
