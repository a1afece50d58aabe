#include "game/services/progress/application_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace skidlane {
namespace {

// >> state

struct ModelState {
  // Catalogues, in the order they are built.
  std::vector<std::string> LevelNameLst;
  std::map<int, std::string> SkinNameDic;
  std::vector<int> SkinCostIdLst;
  std::vector<int> SkinProgressIdLst;
  std::vector<int> SkinSceneIdLst;
  std::vector<int> SkinJingXiIdLst;
  std::map<int, std::string> TrailNameDic;
  std::vector<int> TrailIdLst;
  std::vector<int> SkinCostCoinLst;

  // Progress, in declaration order.
  int CurrentLevel = 0;
  int IsMusicOn = 1;
  int IsVibrated = 1;
  int CurrentSkinId = 0;
  int CurrentTrailId = 0;
  std::vector<int> SkinCostGotLst{0};
  int CurrentSkinProgress = 0;
  std::vector<int> SkinProgressGotLst;
  std::vector<int> SkinSceneGotLst;
  std::vector<int> SkinJingXiGotLst;
  int CurrentCoin = 0;
  std::vector<int> TrailGotLst{0};
  int CurrentSkinProgressAdd = 40;
  int CurrentParkIndex = 0;
  int CurrentParkCnt = 0;
  int JingXiLevel = 0;
};

struct ModelSlot {
  std::unique_ptr<ModelState> model;
};

std::vector<int> IdRange(int first, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(first + i);
  return ids;
}

void BuildCatalogues(ModelState& m) {
  for (int w = 1; w <= 10; ++w) {
    const std::string scene = std::to_string(w);
    for (const char* position : {"_1", "_2", "_3", "_4", "_5_2pac"})
      m.LevelNameLst.push_back("Level" + scene + position);
    m.LevelNameLst.push_back("Coin_Level_" + scene);
    for (const char* position : {"_7", "_8", "_9"})
      m.LevelNameLst.push_back("Level" + scene + position);
    m.LevelNameLst.push_back("BossLevel_" + scene);
  }
  // Resource numbers are not in id order: scene cars are Skin_10..18, progress cars Skin_19..27.
  const auto add_family = [&](int first_id, int first_resource) {
    for (int i = 0; i < 9; ++i)
      m.SkinNameDic[first_id + i] = "Skin_" + std::to_string(first_resource + i);
  };
  add_family(0, 1);
  add_family(100, 19);
  add_family(200, 10);
  add_family(300, 28);
  m.SkinCostIdLst = IdRange(0, 9);
  m.SkinProgressIdLst = IdRange(100, 9);
  m.SkinSceneIdLst = IdRange(200, 9);
  m.SkinJingXiIdLst = IdRange(300, 9);
  for (int id = 0; id < 9; ++id) m.TrailNameDic[id] = "Trail_" + std::to_string(id + 1);
  m.TrailIdLst = IdRange(0, 9);
  m.SkinCostCoinLst = {0, 1200, 1500, 1800, 1900, 2100, 2300, 2500, 5000};
}

platform::SettingsStore& Store() {
  return platform::Services::Current().GetStore();
}

void ReadInt(const char* key, int& value) {
  if (std::optional<int> stored = Store().GetInt(key)) value = *stored;
}

void ReadList(const char* key, std::vector<int>& list) {
  if (std::optional<std::vector<int>> stored =
          ApplicationModel::ParseListText(Store().GetText(key)))
    list = std::move(*stored);
}

// Reads the save over the first-run defaults; writes nothing back.
void loadOrInit(ModelState& m) {
  ReadInt("CurrentLevel", m.CurrentLevel);
  ReadInt("IsMusicOn", m.IsMusicOn);
  ReadInt("IsVibrated", m.IsVibrated);
  ReadInt("CurrentSkinId", m.CurrentSkinId);
  ReadInt("CurrentTrailId", m.CurrentTrailId);
  ReadList("SkinCostGotLst", m.SkinCostGotLst);
  ReadList("SkinProgressGotLst", m.SkinProgressGotLst);
  ReadList("SkinSceneGotLst", m.SkinSceneGotLst);
  ReadList("SkinJingXiGotLst", m.SkinJingXiGotLst);
  ReadList("TrailGotLst", m.TrailGotLst);
  ReadInt("CurrentSkinProgress", m.CurrentSkinProgress);
  ReadInt("CurrentSkinProgressAdd", m.CurrentSkinProgressAdd);
  ReadInt("CurrentCoin", m.CurrentCoin);
  // Values no operation can produce come from a damaged save; they read like missing keys,
  // so the car and trail loaders and the level list always get something that exists.
  if (m.CurrentLevel < 0) m.CurrentLevel = 0;
  if (m.CurrentLevel > ApplicationModel::kMaxLevel) {
    platform::Log::Error("the saved CurrentLevel " + std::to_string(m.CurrentLevel) +
                         " is beyond the last level index " +
                         std::to_string(ApplicationModel::kMaxLevel) +
                         " and cannot come from play; the game starts again from level 1");
    m.CurrentLevel = 0;
  }
  if (!m.SkinNameDic.contains(m.CurrentSkinId)) m.CurrentSkinId = 0;
  if (!m.TrailNameDic.contains(m.CurrentTrailId)) m.CurrentTrailId = 0;
  m.CurrentSkinProgress = std::clamp(m.CurrentSkinProgress, 0, 100);
  m.JingXiLevel = m.CurrentLevel + 1;
}

ModelState& Model() {
  ModelSlot& slot = platform::Engine::Current().State<ModelSlot>();
  if (!slot.model) {
    auto built = std::make_unique<ModelState>();
    BuildCatalogues(*built);
    loadOrInit(*built);
    slot.model = std::move(built);
  }
  return *slot.model;
}

// >> helpers

// Coin and level counts saturate instead of wrapping around.
int SaturatingAdd(int a, std::int64_t b) {
  const std::int64_t sum = a + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Remainder in [0, n) for any value; equals value % n for the non-negative indices the game uses.
int Wrap(int value, int n) {
  const int r = value % n;
  return r < 0 ? r + n : r;
}

bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void StoreInt(const char* key, int value) {
  Store().SetInt(key, value);
}

void StoreList(const char* key, const std::vector<int>& list) {
  Store().SetText(key, ApplicationModel::ListText(list));
}

}  // namespace

void SavedInt::Set(int value) const {
  *value_ = value;
  StoreInt(key_, value);
}

void SavedList::Set(std::vector<int> list) const {
  *list_ = std::move(list);
  StoreList(key_, *list_);
}

void SavedList::Add(int id) const {
  list_->push_back(id);
  StoreList(key_, *list_);
}

namespace {

EventManager* Hub() {
  return EventManager::Instance();
}

int NextId(const std::vector<int>& catalogue, const std::vector<int>& owned, bool count_rule) {
  if (catalogue.empty()) return -1;
  if (count_rule && owned.size() >= catalogue.size()) return -1;
  // Without an id left to hand out the draw below would never end.
  if (std::all_of(catalogue.begin(), catalogue.end(), [&](int id) { return Contains(owned, id); }))
    return -1;
  platform::Random& random = platform::Engine::Current().GetRandom();
  for (;;) {
    const int id = catalogue[random.Range(0, static_cast<int>(catalogue.size()))];
    if (!Contains(owned, id)) return id;
  }
}

int AddToMeter(ModelState& m, int amount) {
  m.CurrentSkinProgress = std::min(SaturatingAdd(m.CurrentSkinProgress, amount), 100);
  StoreInt("CurrentSkinProgress", m.CurrentSkinProgress);
  return m.CurrentSkinProgress;
}

}  // namespace

// >> values

SavedInt ApplicationModel::CurrentLevel() {
  return {Model().CurrentLevel, "CurrentLevel"};
}
SavedInt ApplicationModel::IsMusicOn() {
  return {Model().IsMusicOn, "IsMusicOn"};
}
SavedInt ApplicationModel::IsVibrated() {
  return {Model().IsVibrated, "IsVibrated"};
}
SavedInt ApplicationModel::CurrentSkinId() {
  return {Model().CurrentSkinId, "CurrentSkinId"};
}
SavedInt ApplicationModel::CurrentTrailId() {
  return {Model().CurrentTrailId, "CurrentTrailId"};
}
SavedList ApplicationModel::SkinCostGotLst() {
  return {Model().SkinCostGotLst, "SkinCostGotLst"};
}
SavedInt ApplicationModel::CurrentSkinProgress() {
  return {Model().CurrentSkinProgress, "CurrentSkinProgress"};
}
SavedList ApplicationModel::SkinProgressGotLst() {
  return {Model().SkinProgressGotLst, "SkinProgressGotLst"};
}
SavedList ApplicationModel::SkinSceneGotLst() {
  return {Model().SkinSceneGotLst, "SkinSceneGotLst"};
}
SavedList ApplicationModel::SkinJingXiGotLst() {
  return {Model().SkinJingXiGotLst, "SkinJingXiGotLst"};
}
SavedInt ApplicationModel::CurrentCoin() {
  return {Model().CurrentCoin, "CurrentCoin"};
}
SavedList ApplicationModel::TrailGotLst() {
  return {Model().TrailGotLst, "TrailGotLst"};
}
SavedInt ApplicationModel::CurrentSkinProgressAdd() {
  return {Model().CurrentSkinProgressAdd, "CurrentSkinProgressAdd"};
}
int& ApplicationModel::CurrentParkIndex() {
  return Model().CurrentParkIndex;
}
int& ApplicationModel::CurrentParkCnt() {
  return Model().CurrentParkCnt;
}
int& ApplicationModel::JingXiLevel() {
  return Model().JingXiLevel;
}

// >> catalogues

const std::vector<std::string>& ApplicationModel::LevelNameLst() {
  return Model().LevelNameLst;
}
const std::map<int, std::string>& ApplicationModel::SkinNameDic() {
  return Model().SkinNameDic;
}
const std::vector<int>& ApplicationModel::SkinCostIdLst() {
  return Model().SkinCostIdLst;
}
const std::vector<int>& ApplicationModel::SkinProgressIdLst() {
  return Model().SkinProgressIdLst;
}
const std::vector<int>& ApplicationModel::SkinSceneIdLst() {
  return Model().SkinSceneIdLst;
}
const std::vector<int>& ApplicationModel::SkinJingXiIdLst() {
  return Model().SkinJingXiIdLst;
}
const std::map<int, std::string>& ApplicationModel::TrailNameDic() {
  return Model().TrailNameDic;
}
const std::vector<int>& ApplicationModel::TrailIdLst() {
  return Model().TrailIdLst;
}
const std::vector<int>& ApplicationModel::SkinCostCoinLst() {
  return Model().SkinCostCoinLst;
}

// >> level

void ApplicationModel::NextLevel() {
  ModelState& m = Model();
  m.CurrentLevel = std::min(m.CurrentLevel + 1, ApplicationModel::kMaxLevel);
  StoreInt("CurrentLevel", m.CurrentLevel);
}

int ApplicationModel::GetMaxScene() {
  return static_cast<int>(Model().LevelNameLst.size() / 10);
}

int ApplicationModel::GetCurrentScene() {
  const int scene = Model().CurrentLevel / 10;
  const int max = GetMaxScene();
  return max == 0 ? scene : Wrap(scene, max);
}

std::string ApplicationModel::GetCurrentLevelName() {
  const ModelState& m = Model();
  return m.LevelNameLst[Wrap(m.CurrentLevel, static_cast<int>(m.LevelNameLst.size()))];
}

bool ApplicationModel::IsChestLevel() {
  const int p = Wrap(Model().CurrentLevel, 10);
  return p == 7 || p == 3;
}

bool ApplicationModel::IsSceneChangeLevel() {
  return Wrap(Model().CurrentLevel, 10) == 9;
}

bool ApplicationModel::IsCoinLevel() {
  return Wrap(Model().CurrentLevel, 10) == 5;
}

bool ApplicationModel::IsrRewardLevel() {
  const int p = Wrap(Model().CurrentLevel, 10);
  return p == 2 || p == 5;
}

// >> coins

void ApplicationModel::ObtainCoin(int add) {
  ModelState& m = Model();
  m.CurrentCoin = SaturatingAdd(m.CurrentCoin, add);
  StoreInt("CurrentCoin", m.CurrentCoin);
  if (EventManager* hub = Hub()) hub->OnCoinChange.Raise(m.CurrentCoin);
}

void ApplicationModel::ConsumeCoin(int cons) {
  ModelState& m = Model();
  m.CurrentCoin = SaturatingAdd(m.CurrentCoin, -static_cast<std::int64_t>(cons));
  StoreInt("CurrentCoin", m.CurrentCoin);
  if (EventManager* hub = Hub()) hub->OnCoinChange.Raise(m.CurrentCoin);
}

int ApplicationModel::GetCurrentSkinCost() {
  const ModelState& m = Model();
  const std::size_t index = m.SkinCostGotLst.size();
  return index < m.SkinCostCoinLst.size() ? m.SkinCostCoinLst[index] : kAllOwnedPrice;
}

bool ApplicationModel::IsCarCanBuy() {
  return Model().CurrentCoin >= GetCurrentSkinCost();
}

// >> cars and trails

void ApplicationModel::ChangeSkin(int id) {
  ModelState& m = Model();
  if (!m.SkinNameDic.contains(id)) return;
  m.CurrentSkinId = id;
  if (EventManager* hub = Hub()) hub->OnSkinChange.Raise(id);
  StoreInt("CurrentSkinId", m.CurrentSkinId);
}

namespace {

// An id outside the catalogue would otherwise append the car that stays equipped.
void AddSkin(int id, std::vector<int>& owned, const char* key, bool once) {
  if (!Model().SkinNameDic.contains(id)) return;
  ApplicationModel::ChangeSkin(id);
  if (once && Contains(owned, id)) return;
  owned.push_back(Model().CurrentSkinId);
  StoreList(key, owned);
}

}  // namespace

void ApplicationModel::AddCostSkin(int id) {
  AddSkin(id, Model().SkinCostGotLst, "SkinCostGotLst", true);
}

void ApplicationModel::AddJingXiSkin(int id) {
  AddSkin(id, Model().SkinJingXiGotLst, "SkinJingXiGotLst", true);
}

void ApplicationModel::AddProgressSkin(int id) {
  AddSkin(id, Model().SkinProgressGotLst, "SkinProgressGotLst", false);
}

void ApplicationModel::AddSceneSkin(int id) {
  AddSkin(id, Model().SkinSceneGotLst, "SkinSceneGotLst", false);
}

void ApplicationModel::ChangeTrail(int id) {
  ModelState& m = Model();
  if (!m.TrailNameDic.contains(id)) return;
  m.CurrentTrailId = id;
  StoreInt("CurrentTrailId", m.CurrentTrailId);
  if (EventManager* hub = Hub()) hub->OnPlayerWheelEffChange.Raise(id);
}

void ApplicationModel::AddTrail(int id) {
  ModelState& m = Model();
  if (!m.TrailNameDic.contains(id)) return;
  ChangeTrail(id);
  if (Contains(m.TrailGotLst, id)) return;
  m.TrailGotLst.push_back(id);
  StoreList("TrailGotLst", m.TrailGotLst);
}

bool ApplicationModel::IsGotMember(SingleType singleType, int id) {
  const ModelState& m = Model();
  switch (singleType) {
    case SingleType::_Trail:
      return Contains(m.TrailGotLst, id);
    case SingleType::_Skin:
      if (Contains(m.SkinCostGotLst, id) || Contains(m.SkinProgressGotLst, id) ||
          Contains(m.SkinSceneGotLst, id))
        return true;
      return Contains(m.SkinJingXiGotLst, id);
  }
  return false;
}

const std::vector<std::string>& ApplicationModel::ProgressKeys() {
  static const std::vector<std::string> keys = {
      "CurrentLevel",        "CurrentSkinId",      "CurrentTrailId",        "SkinCostGotLst",
      "CurrentSkinProgress", "SkinProgressGotLst", "SkinSceneGotLst",       "SkinJingXiGotLst",
      "CurrentCoin",         "TrailGotLst",        "CurrentSkinProgressAdd"};
  return keys;
}

bool ApplicationModel::StartOver() {
  platform::SettingsStore& store = Store();
  bool deleted = true;
  for (const std::string& key : ProgressKeys()) deleted = store.DeleteKey(key) && deleted;
  const bool copied = store.ReplaceGoodCopy();
  platform::Engine::Current().State<ModelSlot>().model.reset();
  if (!deleted || !copied)
    platform::Log::Error(
        "starting over: the save could not be changed everywhere yet; it is "
        "written again once saving works");
  return deleted && copied;
}

void ApplicationModel::allSkinGot() {
  ModelState& m = Model();
  m.SkinCostGotLst = m.SkinCostIdLst;
  m.SkinSceneGotLst = m.SkinSceneIdLst;
  m.SkinProgressGotLst = m.SkinProgressIdLst;
  m.TrailGotLst = m.TrailIdLst;
  m.SkinJingXiGotLst = m.SkinJingXiIdLst;
}

// >> next ids

int ApplicationModel::GetSkinProgressNextId() {
  return NextId(Model().SkinProgressIdLst, Model().SkinProgressGotLst, false);
}

int ApplicationModel::GetSkinSceneNextId() {
  return NextId(Model().SkinSceneIdLst, Model().SkinSceneGotLst, true);
}

int ApplicationModel::GetSkinJingXiNextId() {
  return NextId(Model().SkinJingXiIdLst, Model().SkinJingXiGotLst, true);
}

int ApplicationModel::GetTrailNextId() {
  return NextId(Model().TrailIdLst, Model().TrailGotLst, false);
}

// >> skin progress

int ApplicationModel::SkinProgressAdd() {
  ModelState& m = Model();
  return AddToMeter(m, m.CurrentSkinProgressAdd);
}

void ApplicationModel::SkinProgressAdd(int add) {
  AddToMeter(Model(), add);
}

void ApplicationModel::RestSkinProgress() {
  ModelState& m = Model();
  m.CurrentSkinProgress = 0;
  StoreInt("CurrentSkinProgress", m.CurrentSkinProgress);
  m.CurrentSkinProgressAdd = m.CurrentSkinProgressAdd == 40   ? 20
                             : m.CurrentSkinProgressAdd == 20 ? 15
                                                              : 10;
  StoreInt("CurrentSkinProgressAdd", m.CurrentSkinProgressAdd);
}

// >> switches

void ApplicationModel::ChangeMusic() {
  ModelState& m = Model();
  m.IsMusicOn = m.IsMusicOn == 0 ? 1 : 0;
  StoreInt("IsMusicOn", m.IsMusicOn);
}

void ApplicationModel::ChangeVibrate() {
  ModelState& m = Model();
  m.IsVibrated = m.IsVibrated == 0 ? 1 : 0;
  StoreInt("IsVibrated", m.IsVibrated);
}

bool ApplicationModel::MusicOn() {
  return Model().IsMusicOn == 1;
}

bool ApplicationModel::VibrateOn() {
  return Model().IsVibrated == 1;
}

// >> resources

platform::Result<const platform::TemplateNode*> ApplicationModel::GetSkinById(int id) {
  const ModelState& m = Model();
  const auto found = m.SkinNameDic.find(id);
  if (found == m.SkinNameDic.end())
    return platform::Error{"no car with id " + std::to_string(id) + " in the catalogue"};
  return platform::Engine::Current().GetResources().LoadTemplate("Skin/" + found->second);
}

platform::Result<const platform::TemplateNode*> ApplicationModel::GetCurrentSkin() {
  return GetSkinById(Model().CurrentSkinId);
}

platform::Result<const platform::TemplateNode*> ApplicationModel::GetCurrentTrail() {
  const ModelState& m = Model();
  const auto found = m.TrailNameDic.find(m.CurrentTrailId);
  if (found == m.TrailNameDic.end())
    return platform::Error{"no trail with id " + std::to_string(m.CurrentTrailId) +
                           " in the catalogue"};
  return platform::Engine::Current().GetResources().LoadTemplate("trails/" + found->second);
}

// >> saved lists

}  // namespace skidlane
