/*
 * Checks touch scripts from their text to the input a game reads. A script is parsed into timed
 * steps, or refused with the file and line at fault; a headless runner then plays the steps with a
 * fixed frame time, feeding the pointer, keys and stick. The playback tests run one frame at a
 * time and compare the whole input state with a table, so a step that arrives a frame early or
 * late shows up at once.
 */
#include "platform/core/touch_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"

using namespace platform;

namespace {

TEST(TouchScript, ReadsStepsWithCommentsBlanksAndAnOptionalReleasePoint) {
  Result<TouchScript> script = TouchScript::Parse(
      "# start, then aim right\n"
      "\n"
      "0.5 press 0.5 0.55   # centre\n"
      "  0.6\trelease\r\n"
      "1 press 0.5 0.55\n"
      "1.25 move 1 0\n"
      "1.25 release 0 1\n",
      "aim.txt");
  ASSERT_TRUE(script) << script.error();
  const std::vector<TouchStep>& steps = script->Steps();
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].action, TouchAction::kPress);
  EXPECT_DOUBLE_EQ(steps[0].time, 0.5);
  EXPECT_EQ(steps[0].at, Vector2(0.5f, 0.55f));
  EXPECT_EQ(steps[1].action, TouchAction::kRelease);
  // A release without coordinates is marked as such, so that playback can lift the finger where it
  // already is. The last step gives its own point.
  EXPECT_FALSE(steps[1].has_position);
  EXPECT_EQ(steps[3].action, TouchAction::kMove);
  EXPECT_TRUE(steps[4].has_position);
  EXPECT_EQ(steps[4].line, 7);
  // The length is the time of the last step. The two steps at 1.25 also show that equal times are
  // accepted; a time earlier than the step before is not.
  EXPECT_DOUBLE_EQ(script->Length(), 1.25);
}

TEST(TouchScript, BadLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;  // a part of the message after "bad.txt:"
  };
  const Case cases[] = {
      {"soon press 0.5 0.5", "1: expected a time in seconds (0 or more), found 'soon'"},
      {"-1 press 0.5 0.5", "1: expected a time"},
      {"0.5 press 0.5 0.5\n0.4 release", "2: time 0.4 is earlier than the step before it (0.5)"},
      {"0.5", "1: expected an action after the time"},
      {"# header\n0.5 tap 0.5 0.5",
       "2: unknown action 'tap'; expected press, move, release, key, keydown, keyup or stick"},
      {"0.5 press", "1: press needs x and y"},
      {"0.5 press 0.5", "1: expected both x and y after press"},
      {"0.5 press 0.5 0.5 0.5", "1: too much on the line"},
      {"0.5 press left 0.5", "1: x 'left' is not a number"},
      {"0.5 move 0.5 1.5", "1: y 1.5 is off the screen"},
      {"0.5 press 0.5 0.5\n0.6 press 0.5 0.5", "2: press while the finger is already down"},
      {"0.5 release", "1: release without a press"},
      {"0.5 press 0.5 0.5\n0.6 release\n0.7 release", "3: release without a press"},
      {"0.5 key", "1: key needs one key name"},
      {"0.5 key space", "1: unknown key 'space'; expected left, right"},
      {"0.5 keydown left right", "1: keydown needs one key name"},
      {"0.5 stick 1.5", "1: stick '1.5' is not a number from -1 to 1"},
      {"0.5 stick", "1: stick needs one value from -1 to 1"},
  };
  for (const Case& c : cases) {
    Result<TouchScript> script = TouchScript::Parse(c.text, "bad.txt");
    ASSERT_FALSE(script) << c.text;
    // A search is used because some rows give just the start of the message.
    EXPECT_NE(script.error().find(std::string("bad.txt:") + c.expected), std::string::npos)
        << c.text << "\n  gave: " << script.error();
  }
  Result<TouchScript> empty = TouchScript::Parse("# nothing\n\n", "empty.txt");
  // Comments and blanks alone make an error without a line number, as no single line is at fault.
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), "empty.txt: the script has no steps");
}

TEST(TouchScript, AMissingFileIsNamed) {
  Result<TouchScript> script = TouchScript::Load("/no/such/dir/aim.txt");
  ASSERT_FALSE(script);
  EXPECT_NE(script.error().find("/no/such/dir/aim.txt"), std::string::npos) << script.error();
}

TEST(TouchScript, ScreenFractionsFromTheTopLeftBecomePixelsFromTheBottomLeft) {
  struct Case {
    Vector2 fraction, expected;
  };
  // The y axis is flipped as well as scaled: 0.75 down a height of 1920 is (1 - 0.75) * 1920 = 480
  // from the bottom.
  const Case cases[] = {{{0, 0}, {0, 1920}}, {{1, 1}, {1080, 0}}, {{0.25f, 0.75f}, {270, 480}}};
  for (const Case& c : cases)
    EXPECT_EQ(TouchScript::ToPixels(c.fraction, {1080, 1920}), c.expected)
        << c.fraction.x << "," << c.fraction.y;
}

// What the game reads frame by frame while a script plays through the headless runner.
TEST(TouchScript, EachStepReachesThePointerInTheFrameItsTimeComesDue) {
  Engine engine;
  HeadlessRunner run(engine, 0.1f);
  run.SetScreenSize({1000, 2000});
  Result<TouchScript> script = TouchScript::Parse(
      "0.2 press 0.5 0.25\n"
      "0.3 move 0.75 0.25\n"
      "0.5 release\n"
      "0.7 press 0.1 0.1\n"
      "0.7 release 0.2 0.1\n",
      "steps");
  ASSERT_TRUE(script) << script.error();
  // The script is moved into the runner, so from here on it is reached through run.Script().
  run.PlayScript(std::move(*script));
  struct Frame {
    bool pressed, held, released;
    Vector2 position;
  };
  // Frame k starts at k * 0.1 s.
  const Frame expected[] = {
      {false, false, false, {0, 0}},       // 0.0
      {false, false, false, {0, 0}},       // 0.1
      {true, true, false, {500, 1500}},    // 0.2 press
      {false, true, false, {750, 1500}},   // 0.3 move
      {false, true, false, {750, 1500}},   // 0.4
      {false, false, true, {750, 1500}},   // 0.5 release where the finger is
      {false, false, false, {750, 1500}},  // 0.6
      {true, true, false, {200, 1800}},    // 0.7 a tap within one frame: held for it
      {false, false, true, {200, 1800}},   // 0.8 and released in the next
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // This is read before frame i runs. The script is finished once frame 7 has taken its last
    // steps, although the pointer shows that release one frame later, in frame 8.
    EXPECT_EQ(run.Script()->Finished(), i >= 8);
    run.Frame();
    const PointerState& p = engine.GetInput().Pointer();
    EXPECT_EQ(p.pressed_this_frame, expected[i].pressed);
    EXPECT_EQ(p.held, expected[i].held);
    EXPECT_EQ(p.released_this_frame, expected[i].released);
    // The position keeps its last value after a release. In frame 7 both the press at x 100 and
    // the release at x 200 come due, so the later point already shows while the finger counts as
    // held.
    EXPECT_EQ(p.position, expected[i].position);
  }
  EXPECT_TRUE(run.Script()->Finished());
}

// Keys and the stick go through the same input as a desktop's keyboard and controller: a tap
// is one press, a held key presses once until it is let go, and the stick stays where it is put.
TEST(TouchScript, KeysAndTheStickReachTheInputInTheirFrames) {
  Engine engine;
  HeadlessRunner run(engine, 0.1f);
  Result<TouchScript> script = TouchScript::Parse(
      "0.1 key left\n"
      "0.2 keydown confirm\n"
      "0.4 keyup confirm\n"
      "0.4 stick -0.5\n"
      "0.5 key back\n"
      "0.5 key back\n",
      "keys");
  ASSERT_TRUE(script) << script.error();
  run.PlayScript(std::move(*script));
  struct Frame {
    bool left_pressed, confirm_pressed, confirm_held, back_pressed;
    float axis;
  };
  // A tap gives a press without a hold, while keydown gives one press and then holds until keyup.
  // Frame 4 takes two steps of the same time, the keyup and the stick.
  const Frame expected[] = {
      {false, false, false, false, 0},      // 0.0
      {true, false, false, false, 0},       // 0.1 tap: pressed, not held
      {false, true, true, false, 0},        // 0.2 down
      {false, false, true, false, 0},       // 0.3 still held, pressed once
      {false, false, false, false, -0.5f},  // 0.4 up; the stick moves
      {false, false, false, true, -0.5f},   // 0.5 two taps in one frame: one press
      {false, false, false, false, -0.5f},  // 0.6 the stick stays
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    run.Frame();
    const Input& input = engine.GetInput();
    EXPECT_EQ(input.KeyPressed(Key::kLeft), expected[i].left_pressed);
    EXPECT_EQ(input.KeyPressed(Key::kConfirm), expected[i].confirm_pressed);
    EXPECT_EQ(input.KeyHeld(Key::kConfirm), expected[i].confirm_held);
    EXPECT_EQ(input.KeyPressed(Key::kBack), expected[i].back_pressed);
    // The stick is a level and not an event: -0.5 stays until another step changes it.
    EXPECT_EQ(input.AimAxis(), expected[i].axis);
  }
  // A key fed between frames counts as pressed in the next frame. Consuming it clears the press,
  // so that later readers don't act on it too, but the key remains held.
  engine.GetInput().FeedKey(Key::kRight, true);
  run.Frame();
  engine.GetInput().ConsumeKey(Key::kRight);
  EXPECT_FALSE(engine.GetInput().KeyPressed(Key::kRight));
  EXPECT_TRUE(engine.GetInput().KeyHeld(Key::kRight));
}

}  // namespace
