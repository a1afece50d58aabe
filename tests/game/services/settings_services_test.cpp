// The settings pop-up and panel, the rating request, the screen adaptation and the loading
// scene, on the real game headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "game/app/game_app.h"
#include "game/devtools/level_jump.h"
#include "game/devtools/test_for_game.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/garage/suprise_gift.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/screens/ui_base.h"
#include "game/services/canvas_screen_auto_fix.h"
#include "game/services/game_scene_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/rate_us.h"
#include "game/services/safe_area.h"
#include "game/services/setting.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/debug/debug_gui.h"
#include "platform/device/device_presets.h"
#include "platform/device/fixed_device.h"
#include "platform/render/ui_mesh.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

namespace {

using platform::RatingAction;
using platform::ScreenRect;
using platform::Services;
using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using skidlane::SettingPopUpController;
using testing_support::GameHarness;

// Valid only while a harness with a built game scene is alive: the instance is used without a null
// check, so a reference taken from here must not outlive that harness.
SettingPopUpController& PopUp() {
  return *GameUIManager::Instance()->setting;
}

// Local x, so the value compares directly with kKnobOnX and kKnobOffX wherever the pop-up itself
// sits on the screen.
float KnobX(platform::SceneObject* knob) {
  return knob->GetTransform().LocalPosition().x;
}

// >> settings pop-up
TEST(SettingPopUp, TwoQuickPressesFlipTheStoredValueTwiceAndEachSlidesToItsTarget) {
  GameHarness game("Fixture_One");
  // Stored before the pop-up shows, because opening it draws the switch from the stored value.
  ApplicationModel::IsMusicOn().Set(1);
  GameUIManager::Instance()->SettingPopUpHomeShow();
  SettingPopUpController& popUp = PopUp();
  EXPECT_TRUE(popUp.Object().ActiveInHierarchy());
  // The home variant hides the continue button; the in-game variant, tested further down, shows
  // it.
  EXPECT_FALSE(popUp.ContinueBtn->ActiveInHierarchy());
  popUp.OnSoundButtonClick();
  EXPECT_EQ(ApplicationModel::IsMusicOn(), 0);
  // Read again through the raw key, so the flip must have reached the store itself. This also pins
  // the key's name: renaming it would lose the players' saved choice.
  EXPECT_EQ(Services::Of(game.GetEngine()).GetStore().GetInt("IsMusicOn"), 0);
  // Three frames are shorter than the slide, so the second press meets a knob that is still on its
  // way to the off side.
  game.Run().Frames(3);
  popUp.OnSoundButtonClick();  // mid-slide
  EXPECT_EQ(ApplicationModel::IsMusicOn(), 1);
  EXPECT_EQ(popUp.SoundImage->sprite.name, popUp.SoundOnSprite.name);
  // Half a second outlasts both slides. A tween left over from the first press would pull the knob
  // or the background's alpha toward the off state and show up in the two checks below.
  game.Run().Seconds(0.5f);
  EXPECT_FLOAT_EQ(KnobX(popUp.SoundCircle), SettingPopUpController::kKnobOnX);
  EXPECT_FLOAT_EQ(popUp.SoundBg->color.a, 1);
}

// The two switches are stored with opposite values, so a pop-up that mixed them up or drew a
// default would fail on one of them. No frame runs between showing and checking: the state has to
// be right at once.
TEST(SettingPopUp, OpensWithSoundOffShowingTheOffStateAtOnce) {
  GameHarness game("Fixture_One");
  ApplicationModel::IsMusicOn().Set(0);
  ApplicationModel::IsVibrated().Set(1);
  GameUIManager::Instance()->SettingPopUpHomeShow();
  SettingPopUpController& popUp = PopUp();
  EXPECT_EQ(popUp.SoundImage->sprite.name, popUp.SoundOffSprite.name);
  EXPECT_FLOAT_EQ(popUp.SoundBg->color.a, 0);
  EXPECT_FLOAT_EQ(KnobX(popUp.SoundCircle), SettingPopUpController::kKnobOffX);
  EXPECT_FLOAT_EQ(KnobX(popUp.VibrateCircle), SettingPopUpController::kKnobOnX);
  // With no tween on the knob, the off position was set directly and not reached by an animation.
  EXPECT_EQ(game.GetEngine().Tweens().CountActive(popUp.SoundCircle), 0);
}

// The two waits bracket the delay of 0.1 s: at 0.08 s the gate is still closed, at 0.08 + 0.04 =
// 0.12 s it is open. A change of the delay by more than about 0.02 s fails here.
TEST(SettingPopUp, ContinueReleasesAimingAfterATenthOfASecondAndNotBefore) {
  GameHarness game("Fixture_One");
  game.Touch(540, 3);  // starts the level
  // Asserted because the next check of the flag means something only if the gate was open before
  // the pop-up closed it.
  ASSERT_FALSE(game.Game().IsBlockTouch);
  GameUIManager::Instance()->SettingPopUpInGameShow();
  EXPECT_TRUE(game.Game().IsBlockTouch);
  EXPECT_TRUE(PopUp().ContinueBtn->ActiveInHierarchy());
  PopUp().OnContinueButtonClick();
  game.Run().Seconds(0.08f);
  EXPECT_TRUE(game.Game().IsBlockTouch);
  game.Run().Seconds(0.04f);
  EXPECT_FALSE(game.Game().IsBlockTouch);
  // The pop-up's object goes inactive later than the gate opens, so it is looked at only after
  // 0.42 s in all.
  game.Run().Seconds(0.3f);
  EXPECT_FALSE(PopUp().Object().ActiveInHierarchy());
}

// The counterpart of the test above: the same calls, but the gate is already closed when the
// pop-up opens. Continue has to put back the state found at opening; clearing the flag outright
// would allow aiming while a shot is still under way.
TEST(SettingPopUp, APauseDuringADriveDoesNotOpenTheGateOnContinue) {
  GameHarness game("Fixture_One");
  game.Touch(540, 3);
  game.Game().IsBlockTouch = true;  // a shot on its way
  GameUIManager::Instance()->SettingPopUpInGameShow();
  PopUp().OnContinueButtonClick();
  // Three times the release delay, so a late opening of the gate would be caught.
  game.Run().Seconds(0.3f);
  EXPECT_TRUE(game.Game().IsBlockTouch);
}

// Opening the pop-up closes the gate, and leaving through home skips the continue path that
// reopens it. The second touch proves that the way home leaves the gate open as well and that the
// level can start again.
TEST(SettingPopUp, HomeLeadsBackToTheHomeScreenOfTheLevelAndTheNextTouchAims) {
  GameHarness game("Fixture_One");
  game.Touch(540, 3);
  GameUIManager::Instance()->SettingPopUpInGameShow();
  PopUp().OnHomeButtonClick();
  game.Run().Seconds(0.5f);
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_MENU);
  game.Touch(540, 3);
  EXPECT_FALSE(game.Game().IsBlockTouch);
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_INGAME);
}

// Both switches are turned off through the pop-up's own buttons, then a whole shot is played and
// nothing new may be requested from either recorder.
TEST(SettingPopUp, SwitchedOffThereIsNoSoundAndNoRumble) {
  GameHarness game("Fixture_One");
  ApplicationModel::IsMusicOn().Set(1);
  ApplicationModel::IsVibrated().Set(1);
  GameUIManager::Instance()->SettingPopUpHomeShow();
  PopUp().OnSoundButtonClick();    // the click is still heard: sound was on
  PopUp().OnVibrateButtonClick();  // and no pulse for the vibration switch itself
  platform::RecordingAudio& audio = *Services::Of(game.GetEngine()).AudioRecorder();
  platform::RecordingHaptics& haptics = *Services::Of(game.GetEngine()).HapticsRecorder();
  // The baseline is taken after the two presses, because the sound press is itself still heard.
  // Only requests made from here on count against the test.
  const std::size_t heard = audio.requests().size();
  haptics.Clear();
  PopUp().OnCloseButtonClick();  // the close click is silent now
  game.Run().Seconds(0.5f);
  game.Touch(540, 3);
  const testing_support::ShotResult shot = game.Shoot(0);
  // A shot that never reached an outcome would be quiet for the wrong reason, so an unfinished one
  // is rejected.
  EXPECT_NE(shot.outcome, testing_support::ShotOutcome::kUnfinished);
  // Two more seconds let late sounds and pulses that follow the outcome arrive before the
  // recorders are read.
  game.Run().Seconds(2);
  EXPECT_EQ(audio.requests().size(), heard);
  EXPECT_TRUE(haptics.pulse_times().empty());
}

TEST(SettingPanel, ShowsTheSwitchesAndClicksOnlyWhenSoundComesOn) {
  GameHarness game("Fixture_One");
  platform::Result<platform::SceneObject*> made =
      game.GetEngine().Instantiate("ui/SettingPanel", &GameUIManager::Instance()->Object());
  // Stops with the loader's message before the result is dereferenced two levels deep on the next
  // line.
  ASSERT_TRUE(made) << made.error();
  skidlane::Setting& panel = *(*made)->GetComponent<skidlane::Setting>();
  ApplicationModel::IsMusicOn().Set(0);
  // Called by hand after the value is stored, so the panel picks up 0 and shows entry 0 of the
  // sprite list; entry 1 is the on picture.
  panel.Init();
  EXPECT_EQ(panel.sound->sprite.name, panel.soundSpriteLst[0].name);
  platform::RecordingAudio& audio = *Services::Of(game.GetEngine()).AudioRecorder();
  // The press turns 0 into 1, and sound is on by the time the click is requested, so one click is
  // counted. The second press turns 1 into 0 and the count stays at 1.
  panel.OnSoundBtnClick();
  EXPECT_EQ(panel.sound->sprite.name, panel.soundSpriteLst[1].name);
  EXPECT_EQ(audio.PlayTimes("common_click").size(), 1u);
  panel.OnSoundBtnClick();
  EXPECT_EQ(audio.PlayTimes("common_click").size(), 1u);
}

// >> rating request
TEST(RatingRequest, PostponeKeepsRequestsAndTheOtherAnswersEndThem) {
  struct Case {
    RatingAction answer;
    bool disabled;
  };
  for (const Case& c : {Case{RatingAction::kPostpone, false}, Case{RatingAction::kRefuse, true},
                        Case{RatingAction::kFeedback, true}, Case{RatingAction::kRate, true}}) {
    // Each answer gets a game of its own. An answer that disables requests, or the record that
    // this version has already asked, would otherwise carry over and fail the request count of the
    // next case.
    GameHarness game("Fixture_One");
    platform::StoreReview& review = Services::Of(game.GetEngine()).GetReview();
    skidlane::RateUs::Instance()->TryRateUS();
    ASSERT_EQ(review.RequestCount(), 1);
    review.Answer(c.answer);
    EXPECT_EQ(review.RatingDisabled(), c.disabled) << static_cast<int>(c.answer);
    const std::vector<std::string> opened = *review.OpenedUrls();
    if (c.answer == RatingAction::kFeedback) {
      // The feedback answer opens a mail link with the subject percent-encoded, the blank as %20.
      // The other answers leave the list of opened links empty.
      EXPECT_EQ(opened, std::vector<std::string>{"mailto:" + review.Config().support_address +
                                                 "?subject=Skidlane%20feedback"});
    } else {
      EXPECT_TRUE(opened.empty()) << "the desktop opens no store page";
    }
    // One request per version: a postponed request waits for the next version.
    EXPECT_FALSE(review.CanRequestRating());
    // Removing the record of the asked version stands for an update of the game. What is left to
    // decide is the answer alone: true after postpone, false after the other three.
    Services::Of(game.GetEngine()).GetStore().DeleteKey(platform::StoreReview::kAskedVersionKey);
    EXPECT_EQ(review.CanRequestRating(), !c.disabled);
  }
}

// The harness has already run one GameInit while starting, which is why the count is 0 at first
// and the call made by hand brings it to 1.
TEST(RatingRequest, AskedOnlyWhenTheSecondLevelIsSetUpAfterStartUp) {
  GameHarness game("Fixture_One", {1080, 1920}, 1);
  platform::StoreReview& review = Services::Of(game.GetEngine()).GetReview();
  EXPECT_EQ(review.RequestCount(), 0);  // the start-up GameInit does not ask
  game.Game().GameInit(true);
  EXPECT_EQ(review.RequestCount(), 1);
  ApplicationModel::CurrentLevel().Set(2);
  // Postpone is the one answer that does not disable later requests, so the unchanged count below
  // does not come from a refusal.
  review.Answer(RatingAction::kPostpone);
  game.Game().GameInit(true);
  EXPECT_EQ(review.RequestCount(), 1);
}

TEST(RatingRequest, TheDialogHandsItsAnswerOver) {
  GameHarness game("Fixture_One");
  platform::StoreReview& review = Services::Of(game.GetEngine()).GetReview();
  // Set before the request, since the request goes to whichever presenter is installed at that
  // moment. Here it builds the real dialog, and the answer comes from its button and not from a
  // direct call of Answer.
  review.SetPresenter(platform::ShowRatingDialog);
  skidlane::RateUs::Instance()->TryRateUS();
  game.Run().Seconds(0.3f);
  platform::SceneObject* no = game.GetEngine().FindObject("No");
  ASSERT_NE(no, nullptr);
  EXPECT_TRUE(no->GetComponent<platform::ui::Button>()->Click());
  // One frame passes between the click and the check that the dialog's object is gone.
  game.Run().Frame();
  EXPECT_TRUE(review.RatingDisabled());
  EXPECT_EQ(game.GetEngine().FindObject("RatingDialog"), nullptr);
}

// The good addresses mark what must stay allowed: dots and a plus before the at sign, and a domain
// with more than one dot. Tightening the rule must not lose these.
TEST(MailAddress, OnlyPlainAddressesPass) {
  for (const char* good : {"support@skidlane.example", "a.b+c@mail.example.org", "x@y.io"})
    EXPECT_TRUE(platform::IsValidMailAddress(good)) << good;
  // The entries cover different rules: empty text, a missing or doubled at sign, a domain without
  // a dot, empty parts, a label starting with a hyphen, a trailing dot, blanks, quotes, a
  // semicolon and a line break. The ones with ? and & matter because those characters would start
  // or extend the query of a mail link.
  for (const char* bad :
       {"", "no-at.example", "a@b", "@b.example", "a@@b.example", "a@b.example?cc=x@y.example",
        "a;rm -rf@b.example", "a b@c.example", "-x@b.example.", "a@-b.example", "a..b@c.example",
        "a@b..example", "a@b.example&body=x", "\"q\"@b.example", "a@b.example\n"})
    EXPECT_FALSE(platform::IsValidMailAddress(bad)) << bad;
  // An address that fails the check gives no link at all, so the caller has to test the result
  // before opening it.
  EXPECT_FALSE(platform::MailToUrl("x;y@z", "s"));
}

// Starts a real process with a small script as the opener and compares the arguments the script
// received with the link that was sent.
TEST(MailAddress, TheMailerRunsWithTheLinkAsItsOnlyArgument) {
  // A stand-in for xdg-open that writes its arguments, one a line.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skidlane-mailer-" + std::to_string(::getpid()));
  // The process id in the name keeps test runs going on at the same time from writing into each
  // other's argument file.
  std::filesystem::create_directories(dir);
  const std::filesystem::path out = dir / "args.txt", program = dir / "fake-open";
  {
    // The inner scope closes the stream before the program is started: the text must be flushed,
    // and Linux refuses to execute a file that is still open for writing.
    std::ofstream script(program);
    // Quoting "$@" keeps each argument whole, and each is written on a line of its own. A link
    // split on its way would therefore show as several lines.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string()
           << "'; done\n";
  }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  platform::SpawnUrlOpener opener(program.string());
  const std::string url = "mailto:support@skidlane.example?subject=a%20b";
  ASSERT_TRUE(opener.Open(url));
  // The script runs in a process of its own, so its output is waited for: up to 200 tries of 10
  // ms, about two seconds, ending as soon as the file exists.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream written(out);
  std::string line, all;
  while (std::getline(written, line)) all += line + "|";
  // Each line read is followed by a bar, so a single argument gives the link and one bar; a second
  // argument would add more text and another bar.
  EXPECT_EQ(all, url + "|");
  // Text starting with a dash would be read by the program as an option and not as a link, so it
  // is refused. The next line checks that a program that does not exist is reported as a failure
  // too.
  EXPECT_FALSE(opener.Open("--help"));
  EXPECT_FALSE(platform::SpawnUrlOpener("/nonexistent/opener").Open(url));
  std::filesystem::remove_all(dir);
}

// >> screen adaptation
TEST(ScreenAdaptation, CanvasScaleFollowsTheSmallerRatio) {
  struct Case {
    platform::Vector2 screen;
    float ratio;
  };
  // The ratio is the smaller of width / 1080 and height / 1920. For 1440x3120 these are 1.333 and
  // 1.625, so 1.333 wins; for 1920x1080 they are 1.778 and 0.5625, so the height decides.
  for (const Case& c :
       {Case{{1080, 1920}, 1}, Case{{720, 1280}, 720.0f / 1080}, Case{{1440, 3120}, 1440.0f / 1080},
        Case{{1440, 2560}, 4.0f / 3}, Case{{1080, 2340}, 1}, Case{{1920, 1080}, 1080.0f / 1920}}) {
    platform::Engine engine;
    platform::HeadlessRunner run(engine);
    run.SetScreenSize(c.screen);
    platform::SceneObject& canvas = engine.CreateObject("Canvas");
    auto& scaler = canvas.AddComponent<platform::ui::CanvasScaler>();
    platform::SceneObject& chest = engine.CreateObject("CanvasChest");
    auto& chest_scaler = chest.AddComponent<platform::ui::CanvasScaler>();
    platform::SceneObject& fix_object = engine.CreateObject("Fix");
    // Kept inactive, and no frame is run, so that the direct call of ResizeCanvas below, made once
    // the list is filled, is what gets tested.
    fix_object.SetActive(false);
    auto& fix = fix_object.AddComponent<skidlane::CanvasScreenAutoFix>();
    fix.CanvasLst = {&scaler, &chest_scaler};
    fix.ResizeCanvas();
    EXPECT_FLOAT_EQ(fix.scaleRatio, c.ratio) << c.screen.x << "x" << c.screen.y;
    // The skip depends on the exact screen size and not on the ratio: 1080x2340 also has ratio 1,
    // and there the factors are checked.
    if (c.screen == platform::Vector2(1080, 1920)) continue;  // left as the layout has them
    EXPECT_FLOAT_EQ(scaler.scale_factor, c.ratio);
    // The chest canvas is scaled 1.45 times further than the other one: at 720x1280 that is 0.6667
    // * 1.45, about 0.967.
    EXPECT_FLOAT_EQ(chest_scaler.scale_factor, c.ratio * 1.45f);
  }
}

TEST(ScreenAdaptation, NotchAnswersFromEachPreset) {
  // The plug-in's arithmetic on its own, then the answer each preset gives.
  skidlane::NotchScreenCallback callback;
  // The cutout's 80 becomes the area's y and is taken off the height, 2340 - 80 = 2260. The 400
  // and 680 do not narrow the area, which keeps the full width of 1080.
  callback.onResult(true, {400, 680, 0, 80}, {1080, 2340});
  EXPECT_EQ(callback.Read().SafeArea, (ScreenRect{0, 80, 1080, 2260}));
  skidlane::NotchScreenCallback none;
  // Without a notch the numbers passed along are ignored, and the area stays empty instead of
  // becoming the whole screen. A reader must take the empty area as no answer.
  none.onResult(false, {1, 2, 3, 4}, {1080, 2340});
  EXPECT_FALSE(none.Read().HasNotch);
  EXPECT_EQ(none.Read().SafeArea, ScreenRect{});
}

TEST(ScreenAdaptation, TheNotchAnswerCutsTheDevicesOwnAreaOnlyWhereTheNotchReachesIntoIt) {
  struct Case {
    const char* preset;
    ScreenRect own;       // the device's own safe area, replacing the preset's
    ScreenRect expected;  // bottom-left origin, side insets equal
  };
  // On iphone-x the notch takes 90 off the top: 2436 - 90 = 2346. An own area ending at 102 + 2202
  // = 2304 lies below that and stays as it is. On pixel-5 the hole takes 120 off the top and,
  // being in a corner, 120 off each side: 1080 - 240 = 840 wide and 2340 - 120 = 2220 high, while
  // an area ending at 2204 is not touched.
  const Case cases[] = {
      {"iphone-x", {0, 0, 1125, 2436}, {0, 0, 1125, 2346}},      // the notch reaches in
      {"iphone-x", {0, 102, 1125, 2202}, {0, 102, 1125, 2202}},  // kept clear already
      {"pixel-5", {0, 0, 1080, 2340}, {120, 0, 840, 2220}},      // a corner hole: both sides
      {"pixel-5", {0, 0, 1080, 2204}, {0, 0, 1080, 2204}},
  };
  for (const Case& c : cases) {
    platform::Engine engine;
    platform::HeadlessRunner run(engine);
    platform::DeviceInfo device = *platform::FindDevicePreset(c.preset);
    // Only the safe area of the copied preset is replaced; the notch stays the preset's, so each
    // pair of cases differs in nothing else.
    device.safe_area = c.own;
    run.SetDevice(device);
    // The persistent objects are built before the scene, the same order as in the other tests that
    // build one. The device is set earlier still, so the first frames already run with its insets.
    skidlane::BuildPersistentObjects(engine);
    ASSERT_TRUE(skidlane::BuildGameScene(engine));
    run.Frames(3);
    EXPECT_EQ(skidlane::SafeAreaAdaptor::Instance()->SafeArea(), c.expected) << c.preset;
  }
}

TEST(ScreenAdaptation, EveryTopRowStaysInsideTheSafeAreaOnEveryPreset) {
  for (const platform::DevicePreset& preset : platform::DevicePresets()) {
    platform::Engine engine;
    platform::HeadlessRunner run(engine);
    run.SetDevice(preset.info);
    skidlane::BuildPersistentObjects(engine);
    ASSERT_TRUE(skidlane::BuildGameScene(engine));
    run.Frames(3);
    const ScreenRect safe = skidlane::SafeAreaAdaptor::Instance()->SafeArea();
    // The device's own safe area (bottom-left origin), which on these presets already keeps clear
    // of the notch; no insets: the whole window.
    const std::map<std::string, ScreenRect> expected = {{"iphone-se", {0, 0, 750, 1334}},
                                                        {"iphone-x", {0, 102, 1125, 2202}},
                                                        {"pixel-5", {0, 0, 1080, 2204}},
                                                        {"tablet", {0, 0, 1536, 2048}}};
    // Presets without an entry in the table skip the exact comparison, but they still go through
    // the row checks below.
    if (expected.count(preset.name)) {
      EXPECT_EQ(safe, expected.at(preset.name)) << preset.name;
    }
    const platform::ScreenRect notch = preset.info.notch;
    // Reads the draw list afresh at each call, so it is run again after every change of screen.
    // Items are picked by the name of their object: a new kind of top row has to be added to the
    // list of names to be covered.
    const auto check = [&](const char* what) {
      int seen = 0;
      for (const platform::ui::UiDrawItem& item : platform::ui::DrawList(engine)) {
        const std::string& name = item.object->Name();
        if (name != "Level" && name != "Setting" && name != "Button" && name != "Pause" &&
            name != "CoinGroup" && name != "CoinPos")
          continue;
        ++seen;
        const platform::ui::Rect& b = item.bounds;
        // Half a pixel of slack absorbs rounding in the layout. The lower edge of the safe area is
        // not compared, since these are rows at the top.
        EXPECT_GE(b.min.x, safe.x - 0.5f) << preset.name << " " << what << " " << name;
        EXPECT_LE(b.max.x, safe.Right() + 0.5f) << preset.name << " " << what << " " << name;
        EXPECT_LE(b.max.y, safe.Top() + 0.5f) << preset.name << " " << what << " " << name;
        if (!notch.Empty()) {
          // Two rectangles are apart when one lies wholly to one side of the other, so one true
          // comparison out of the four is enough. Edges that merely touch count as apart.
          const bool apart = b.max.x <= notch.x || b.min.x >= notch.Right() || b.max.y <= notch.y ||
                             b.min.y >= notch.Top();
          EXPECT_TRUE(apart) << preset.name << " " << what << " " << name << " under the notch";
        }
      }
      // Without this, renaming the objects would leave nothing to compare and the check would pass
      // with no item looked at.
      EXPECT_GT(seen, 0) << preset.name << " " << what;
    };
    check("home");
    skidlane::GameManager::Instance()->GameStart();
    run.Frames(20);
    check("in game");
    for (const auto& [type, what] : {std::pair{GameUIManager::UIType::_LEVELCOMPLETE, "complete"},
                                     std::pair{GameUIManager::UIType::_CHEST, "chest room"}}) {
      GameUIManager::Instance()->ShowUI(type);
      // Gives the screen forty frames to come in before its rows are measured.
      run.Frames(40);
      check(what);
    }
  }
}

// >> loading scene
TEST(LoadingScene, TheBarFollowsTheLoadAndTheGameSceneTakesOverAtNineTenths) {
  platform::Engine engine;
  platform::HeadlessRunner run(engine);
  run.SetScreenSize({1080, 1920});
  skidlane::BuildPersistentObjects(engine);
  ASSERT_TRUE(skidlane::BuildLoadingScene(engine));
  // A scripted load in its place: 0.1, 0.5, then ready.
  int step = 0;
  const auto wait = [](platform::Engine&, platform::SceneObject&) {
    return platform::Status::Ok();
  };
  // Registered after the loading scene is built but before the first frame, so the load that
  // starts later picks up these four steps in place of the real game scene under index 1.
  platform::SceneLoader::Of(engine).Register(1, {"Scripted", {wait, wait, wait, wait}});
  platform::ui::Image* bar = engine.FindObject("Fill")->GetComponent<platform::ui::Image>();
  std::vector<float> fills;
  for (step = 0; step < 12 && !skidlane::GameSceneManager::Instance()->IsSceneLoadDone(
                                  skidlane::SceneEnum::GameScene);
       ++step) {
    run.Frame();
    // The bar goes away with the loading scene, so its pointer is read only while the object can
    // still be found.
    if (engine.FindObject("Fill")) fills.push_back(bar->fill_amount);
  }
  // The bar shows each check's progress below 0.9 (it shows 0.99 in the frame it hands over).
  ASSERT_FALSE(fills.empty());
  for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  EXPECT_LT(fills.back(), 0.9f);
  EXPECT_TRUE(
      skidlane::GameSceneManager::Instance()->IsSceneLoadDone(skidlane::SceneEnum::GameScene));
  run.Frame();
  EXPECT_EQ(engine.FindObject("Loading"), nullptr);
  EXPECT_NE(engine.FindObject("EventManager"), nullptr);
}

// Content arriving while the loading scene shows (the browser's download): every frame draws
// the bar at the bytes here in that frame, not at those of the frame before, then the build
// fills the rest; the loading scene stays until both are done.
TEST(LoadingScene, TheBarDrawsTheArrivalOfEachFrameThenTheBuild) {
  platform::Engine engine;
  platform::HeadlessRunner run(engine);
  run.SetScreenSize({1080, 1920});
  // The function captures the variable by reference, so the loader sees whatever value the test
  // has set last.
  float arrived = 0;
  platform::SceneLoader& loader = platform::SceneLoader::Of(engine);
  loader.SetArrival([&arrived] { return arrived; });
  skidlane::BuildPersistentObjects(engine);
  ASSERT_TRUE(skidlane::BuildLoadingScene(engine));
  const auto step = [](platform::Engine&, platform::SceneObject&) {
    return platform::Status::Ok();
  };
  loader.Register(1, {"Scripted", {step, step}});
  const platform::ui::Image* bar = engine.FindObject("Fill")->GetComponent<platform::ui::Image>();
  const auto* ui_system = engine.FindSystem<platform::ui::UiSystem>();
  ASSERT_NE(ui_system, nullptr);
  // The drawn fill's width as a share of the bar's.
  const auto drawn = [&] {
    // Minus one means the bar was not among the drawn items. Starting at 0 would let a missing bar
    // pass as an empty one in the first cases.
    float share = -1;
    ui_system->ForEachDrawItem([&](const platform::ui::UiDrawItem& item) {
      if (item.image != bar) return;
      std::vector<platform::UiVertex> vertices;
      platform::AppendImageTriangles(item, vertices);
      // Starts at the left edge, so a bar that yields no triangles counts as 0. Otherwise the
      // rightmost vertex decides: 50 pixels in on a bar 200 wide gives 0.25.
      float right = item.bounds.min.x;
      for (const platform::UiVertex& v : vertices) right = std::max(right, v.position.x);
      share = (right - item.bounds.min.x) / item.bounds.Width();
    });
    return share;
  };
  // The part of the bar that the arriving content can fill; the build steps fill the stretch from
  // here up to kReady.
  const float share = platform::SceneLoader::kReady * platform::SceneLoader::kArrivalShare;
  struct Case {
    float arrived;
    float bar;  // as drawn in that frame
  };
  const Case cases[] = {
      {0.0f, 0.0f},
      {0.0f, 0.0f},  // the load starts in the sequence's second frame
      {0.17f, share * 0.17f},
      {0.4f, share * 0.4f},
      {0.41f, share * 0.41f},
      {0.999f, share * 0.999f},
      {1.0f, share},  // all here: the build starts this frame's end
      // the first of two steps built
      {1.0f, platform::SceneLoader::kReady * (platform::SceneLoader::kArrivalShare +
                                              (1 - platform::SceneLoader::kArrivalShare) * 0.5f)},
  };
  for (const Case& c : cases) {
    // Changed just before the frame, so a bar that showed the previous frame's value would fail.
    // The step from 0.17 to 0.4 makes such a lag plain.
    arrived = c.arrived;
    run.Frame();
    ASSERT_NE(engine.FindObject("Loading"), nullptr) << "arrived " << c.arrived;
    EXPECT_NEAR(bar->fill_amount, c.bar, 1e-5f) << "arrived " << c.arrived;
    // The tolerance is wider than for the fill amount because the share is worked out from vertex
    // positions.
    EXPECT_NEAR(drawn(), c.bar, 1e-3f) << "arrived " << c.arrived;
  }
  // Up to four more frames cover the second build step and the change of scene.
  for (int frame = 0; frame < 4 && engine.FindObject("Loading"); ++frame) run.Frame();
  EXPECT_EQ(engine.FindObject("Loading"), nullptr);
}

// The screens the game scene hides in its first frame were drawn once when it took over (every
// screen's pictures uploaded at once); from its first drawn frame only the shown one draws.
TEST(LoadingScene, TheGameSceneDrawsNoHiddenScreenFromItsFirstFrame) {
  platform::Engine engine;
  platform::HeadlessRunner run(engine);
  run.SetScreenSize({1080, 1920});
  skidlane::BuildPersistentObjects(engine);
  ASSERT_TRUE(skidlane::BuildLoadingScene(engine));
  int checked = 0;
  for (int frame = 0; frame < 40 && checked < 3; ++frame) {
    run.Frame();
    GameUIManager* screens = GameUIManager::Instance();
    // There is no screen manager while the loading scene still shows; those frames use up the
    // limit of 40 but are not counted as checked.
    if (!screens) continue;
    ++checked;
    std::vector<const platform::SceneObject*> hidden;
    for (const GameUIManager::UIInfo& info : screens->m_UIInfo)
      if (info.ui && info.type != screens->CurrentType()) hidden.push_back(&info.ui->Object());
    // With no hidden screens the count below would be 0 whatever was drawn.
    ASSERT_FALSE(hidden.empty());
    int drawn_hidden = 0, drawn = 0;
    const platform::ui::UiSystem* ui_system = engine.FindSystem<platform::ui::UiSystem>();
    ASSERT_NE(ui_system, nullptr);
    ui_system->ForEachDrawItem([&](const platform::ui::UiDrawItem& item) {
      if (item.color.a <= 0) return;
      ++drawn;
      // Walks up from the drawn object, because a screen's pictures belong to its descendants. It
      // returns at the first hidden ancestor, so an item is counted once.
      for (const platform::SceneObject* o = item.object; o; o = o->Parent())
        if (std::find(hidden.begin(), hidden.end(), o) != hidden.end()) {
          ++drawn_hidden;
          return;
        }
    });
    EXPECT_EQ(drawn_hidden, 0) << "game scene frame " << checked << " of " << drawn << " items";
  }
  // Fails if the game scene never took over within the 40 frames, in which case nothing would have
  // been compared.
  EXPECT_EQ(checked, 3);
}

TEST(LoadingScene, ProgressSequenceAndRequests) {
  platform::Engine engine;
  platform::HeadlessRunner run(engine);
  skidlane::GameSceneManager& scenes =
      engine.CreateObject("GameSceneManager").AddComponent<skidlane::GameSceneManager>();
  // Ten slices: 0.09 a slice, so the checks see roughly 0.1, 0.5 and then 0.9.
  std::vector<platform::SceneBuildStep> steps(
      10, [](platform::Engine&, platform::SceneObject&) { return platform::Status::Ok(); });
  platform::SceneLoader::Of(engine).Register(1, {"Game", steps});
  // A scene that was never requested answers 0 and not done, without an error.
  EXPECT_FLOAT_EQ(scenes.GetSceneLoadProgress(skidlane::SceneEnum::SkinScene), 0);
  EXPECT_FALSE(scenes.IsSceneLoadDone(skidlane::SceneEnum::SkinScene));
  scenes.AsyncLoadScene(skidlane::SceneEnum::GameScene, false);
  // Copied out before the second request, which puts a new load under the same key.
  auto first = scenes.asyncGameSceneDic[skidlane::SceneEnum::GameScene];
  scenes.AsyncLoadScene(skidlane::SceneEnum::GameScene, false);
  // One entry shows that the second request replaced the first, and also that asking about
  // SkinScene added none.
  EXPECT_EQ(scenes.asyncGameSceneDic.size(), 1u);
  EXPECT_NE(scenes.asyncGameSceneDic[skidlane::SceneEnum::GameScene], first);
  run.Frame();
  EXPECT_NEAR(scenes.GetSceneLoadProgress(skidlane::SceneEnum::GameScene), 0.09f, 1e-6f);
  // Five frames in all at one slice each: 5 * 0.09 = 0.45.
  run.Frames(4);
  EXPECT_NEAR(scenes.GetSceneLoadProgress(skidlane::SceneEnum::GameScene), 0.45f, 1e-6f);
  // Fifteen frames in all, more than the ten slices need, yet the progress stops at 0.9 because
  // the load was requested with false and waits for ShowScene.
  run.Frames(10);
  EXPECT_FLOAT_EQ(scenes.GetSceneLoadProgress(skidlane::SceneEnum::GameScene), 0.9f);
  EXPECT_FALSE(scenes.IsSceneLoadDone(skidlane::SceneEnum::GameScene));  // withheld
  scenes.ShowScene(skidlane::SceneEnum::GameScene);
  run.Frame();
  EXPECT_TRUE(scenes.IsSceneLoadDone(skidlane::SceneEnum::GameScene));
  // Once the scene is shown, no object may be left under the name used while it was being built.
  EXPECT_EQ(engine.FindObject("Game (loading)"), nullptr);
}

}  // namespace

// >> developer tools
namespace {

// Records what would be drawn and answers every button with the same press value, so a test clicks
// by setting press before a draw. The labels pile up over several draws, while last holds only the
// newest rectangle.
class PressingPainter final : public platform::DebugGuiPainter {
 public:
  bool Button(std::string_view label, platform::GuiRect rect) override {
    seen.push_back(std::string(label));
    last = rect;
    return press;
  }
  bool press = false;
  std::vector<std::string> seen;
  platform::GuiRect last;
};

// The first draw, with press false, checks only the label and the width; the second reports a
// click and sets the bench moving. The marker is on while the bench travels and off again once it
// has arrived at x 200.
TEST(DevTools, TheDebugButtonSendsTheBenchAcrossAndATapShowsTheGiftBox) {
  GameHarness game("Fixture_One");
  platform::Engine& engine = game.GetEngine();
  platform::SceneObject& bench = engine.CreateObject("TestForGame");
  platform::SceneObject& marker = engine.CreateObject("Marker", &bench);
  marker.SetActive(false);
  bench.AddComponent<skidlane::TestForGame>();
  PressingPainter painter;
  platform::DebugGui::Of(engine).Draw(painter);
  EXPECT_EQ(painter.seen, std::vector<std::string>{"next part"});
  EXPECT_FLOAT_EQ(painter.last.width, 330);
  painter.press = true;
  platform::DebugGui::Of(engine).Draw(painter);
  EXPECT_TRUE(marker.ActiveSelf());
  EXPECT_FLOAT_EQ(bench.GetTransform().LocalPosition().z, -1000);
  game.Run().Seconds(5.2f);
  EXPECT_NEAR(bench.GetTransform().LocalPosition().x, 200, 1e-3f);
  EXPECT_FALSE(marker.ActiveSelf());

  skidlane::SupriseGift* gift = engine.FindComponent<skidlane::SupriseGift>(true);
  ASSERT_NE(gift, nullptr);
  // Hidden by hand first, so that its being active afterwards can only come from the tap.
  gift->Object().SetActive(false);
  game.Run().Tap({540, 960});
  EXPECT_TRUE(gift->Object().ActiveSelf());
  // Gone with its object: no drawer is left behind.
  engine.Destroy(bench);
  game.Run().Frame();
  // A drawer that stayed registered would be called at the next draw for a component that no
  // longer exists.
  EXPECT_EQ(platform::DebugGui::Of(engine).DrawerCount(), 0u);
}

// What the window does with each pointer event: the debug interface first, the game only
// with what it leaves. Positions in window pixels from the top-left.
void FeedThroughDebugGui(GameHarness& game, platform::DebugGui::PointerPhase phase,
                         platform::Vector2 at) {
  // An event the debug interface takes ends here, so the game never learns of it.
  if (platform::DebugGui::Of(game.GetEngine()).TakesPointer(phase, at)) return;
  // The debug interface counts y from the top and the runner from the bottom. On a window 1920
  // high, y 75 becomes 1845.
  const platform::Vector2 pixels(at.x, game.Run().ScreenSize().y - at.y);
  using Phase = platform::DebugGui::PointerPhase;
  if (phase == Phase::kDown) game.Run().Press(pixels);
  if (phase == Phase::kMove) game.Run().MoveTo(pixels);
  if (phase == Phase::kUp) game.Run().Release();
}

// Whoever gets the press keeps the whole gesture: first one that starts on the button and moves
// within it, then one that starts beside it and is released over it.
TEST(DevTools, ATapOnTheDebugButtonNeverReachesTheGame) {
  using Phase = platform::DebugGui::PointerPhase;
  GameHarness game("Fixture_One");
  platform::Engine& engine = game.GetEngine();
  platform::SceneObject& bench = engine.CreateObject("TestForGame");
  engine.CreateObject("Marker", &bench).SetActive(false);
  bench.AddComponent<skidlane::TestForGame>();
  platform::DebugGui& gui = platform::DebugGui::Of(engine);
  gui.enabled = true;
  PressingPainter painter;
  gui.Draw(painter);  // the button is on the screen: x 300..630, y 0..150
  // A tap on it, held long enough to aim and fire, with a drag inside the button.
  FeedThroughDebugGui(game, Phase::kDown, {465, 75});
  game.Run().Seconds(0.3f);
  FeedThroughDebugGui(game, Phase::kMove, {600, 100});
  game.Run().Seconds(0.1f);
  // True for a single draw, so the bench gets exactly one click, reported before the pointer is
  // lifted.
  painter.press = true;  // ImGui reports the click
  gui.Draw(painter);
  painter.press = false;
  FeedThroughDebugGui(game, Phase::kUp, {600, 100});
  game.Run().Seconds(0.5f);
  EXPECT_TRUE(bench.Child(0)->ActiveSelf());    // the button did its work
  EXPECT_FALSE(game.Game().isLevelFirstTouch);  // the game saw no touch: no start, no shot
  EXPECT_FALSE(game.Car()->IsDrifting());
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_MENU);

  // A press that lands beside the button is the game's, even when it lifts over the button.
  FeedThroughDebugGui(game, Phase::kDown, {540, 1056});  // where the harness touches
  game.Run().Seconds(0.3f);
  // This point lies inside the button (x 300..630, y 0..150), yet the move and the release still
  // reach the game, because the press did.
  FeedThroughDebugGui(game, Phase::kMove, {540, 75});
  FeedThroughDebugGui(game, Phase::kUp, {540, 75});
  game.Run().Seconds(0.1f);
  EXPECT_TRUE(game.Game().isLevelFirstTouch);
  EXPECT_TRUE(game.Car()->IsDrifting());
  // Nothing drawn, nothing taken: without the debug interface every press is the game's.
  gui.enabled = false;
  // The same point that was taken in the first gesture is left to the game once the interface is
  // disabled.
  EXPECT_FALSE(gui.TakesPointer(Phase::kDown, {465, 75}));
}

TEST(DevTools, TheLevelSelectorRemovesItselfAndTheLevelJumpGoesThroughGameSelect) {
  GameHarness game("Fixture_One");
  // Gives the jump a level 6 to land on, made from the same fixture.
  game.AddLevel("Fixture_One", 6);
  platform::Result<platform::SceneObject*> selector =
      game.GetEngine().Instantiate("ui/TestLevelSelector", &GameUIManager::Instance()->Object());
  ASSERT_TRUE(selector) << selector.error();
  game.Run().Frame();
  EXPECT_EQ(game.GetEngine().FindObject("TestLevelSelector"), nullptr);

  platform::SceneObject& jump = game.GetEngine().CreateObject("LevelJump");
  // The level is set after the component is added but before any frame runs, so the jump already
  // finds 6 when it acts.
  jump.AddComponent<skidlane::LevelJump>().level = 6;
  game.Run().Frames(3);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 6);
  EXPECT_EQ(game.GetEngine().FindObject("LevelJump"), nullptr);
  // After the jump the game waits on the home screen of the new level; it does not start playing
  // by itself.
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_MENU);
}

}  // namespace
