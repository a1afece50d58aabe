#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/progress/saved_value.h"
#include "platform/core/resources.h"
#include "platform/core/result.h"

namespace skidlane {

// Selects cars or trails where both can be asked for.
enum class SingleType { _Skin = 0, _Trail = 1 };

// The player's progress and the fixed catalogues, one set per game (engine), built on first use:
// catalogues first, then the saved values from the settings store. Every operation that changes a
// saved value writes it to the store before it returns; a saved value reads like its type and is
// written only through `Set`, which stores it (saved_value.h).
//   ApplicationModel::ObtainCoin(120);
//   ApplicationModel::CurrentSkinProgress().Set(80);   // stored
//   ApplicationModel::CurrentParkIndex() += 1;           // unsaved counters are set directly
//   if (ApplicationModel::IsChestLevel()) ...
class ApplicationModel {
 public:
  static constexpr int kAllOwnedPrice = 999999;

  // >> values, in declaration order
  static SavedInt CurrentLevel();
  // The last level index the game plays to (level number 1,000,000). A player finishing a
  // level every ten seconds without a break would need four months to reach it, and the top
  // bar's label still holds the number; anything larger in a save is damage.
  static constexpr int kMaxLevel = 999'999;
  static SavedInt IsMusicOn();
  static SavedInt IsVibrated();
  static SavedInt CurrentSkinId();
  static SavedInt CurrentTrailId();
  static SavedList SkinCostGotLst();
  static SavedInt CurrentSkinProgress();
  static SavedList SkinProgressGotLst();
  static SavedList SkinSceneGotLst();
  static SavedList SkinJingXiGotLst();
  static SavedInt CurrentCoin();
  static SavedList TrailGotLst();
  static SavedInt CurrentSkinProgressAdd();
  static int& CurrentParkIndex();  // not saved
  static int& CurrentParkCnt();    // not saved
  static int& JingXiLevel();       // not saved; CurrentLevel + 1 at load

  // >> catalogues
  static const std::vector<std::string>& LevelNameLst();
  static const std::map<int, std::string>& SkinNameDic();
  static const std::vector<int>& SkinCostIdLst();
  static const std::vector<int>& SkinProgressIdLst();
  static const std::vector<int>& SkinSceneIdLst();
  static const std::vector<int>& SkinJingXiIdLst();
  static const std::map<int, std::string>& TrailNameDic();
  static const std::vector<int>& TrailIdLst();
  static const std::vector<int>& SkinCostCoinLst();

  // >> level
  static void NextLevel();
  static int GetMaxScene();
  static int GetCurrentScene();
  static std::string GetCurrentLevelName();
  static bool IsChestLevel();
  static bool IsSceneChangeLevel();
  static bool IsCoinLevel();
  static bool IsrRewardLevel();

  // >> coins
  static void ObtainCoin(int add);
  static void ConsumeCoin(int cons);
  static int GetCurrentSkinCost();
  static bool IsCarCanBuy();

  // >> cars and trails
  static void ChangeSkin(int id);
  static void AddCostSkin(int id);
  static void AddJingXiSkin(int id);
  static void AddProgressSkin(int id);
  static void AddSceneSkin(int id);
  static void ChangeTrail(int id);
  static void AddTrail(int id);
  static bool IsGotMember(SingleType singleType, int id);
  // Developer shortcut: owns every car and trail, in memory only.
  static void allSkinGot();

  // >> next ids; -1 once every id of the family is owned
  static int GetSkinProgressNextId();
  static int GetSkinSceneNextId();
  static int GetSkinJingXiNextId();
  static int GetTrailNextId();

  // >> skin progress
  static int SkinProgressAdd();
  static void SkinProgressAdd(int add);
  static void RestSkinProgress();

  // >> switches
  static void ChangeMusic();
  static void ChangeVibrate();
  static bool MusicOn();
  static bool VibrateOn();

  // >> resources: "Skin/<name>" and "trails/<name>"; an id outside the catalogue is an error
  static platform::Result<const platform::TemplateNode*> GetCurrentSkin();
  static platform::Result<const platform::TemplateNode*> GetSkinById(int id);
  static platform::Result<const platform::TemplateNode*> GetCurrentTrail();

  // >> starting over
  // The saved keys that make up the player's progress; sound, vibration, the language and the
  // render quality are settings and are not among them.
  static const std::vector<std::string>& ProgressKeys();
  // Deletes the progress from the save and from its last good copy, then forgets the values
  // held here, so the next read starts from the first-run defaults. False (logged) when the
  // save could not be changed; the values held here are forgotten either way.
  static bool StartOver();

  // >> saved lists: the text form "[0,3,5]"; a text that is not an array of 32-bit integers
  // reads as nothing (the caller then uses the first-run default)
  static std::string ListText(const std::vector<int>& list);
  static std::optional<std::vector<int>> ParseListText(std::string_view text);
};

}  // namespace skidlane
