#include "game/screens/game_ui_manager.h"

#include <nlohmann/json.hpp>

#include "game/screens/game_top_level.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/screens/ui_base.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/services/services.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"

namespace skidlane {

SKIDLANE_COMPONENT(GameUIManager);

using UIType = GameUIManager::UIType;

void GameUIManager::Fields(platform::FieldSet<GameUIManager>& f) {
  f.Field("m_UIInfo", &GameUIManager::m_UIInfo)
      .Field("screen_layouts", &GameUIManager::screen_layouts)
      .Field("overlay_layouts", &GameUIManager::overlay_layouts)
      .Field("gameTopLevel", &GameUIManager::gameTopLevel)
      .Field("newSkinPage", &GameUIManager::newSkinPage)
      .Field("jingXiPopUp", &GameUIManager::jingXiPopUp)
      .Field("setting", &GameUIManager::setting);
}

GameUIManager* GameUIManager::Instance() {
  return platform::SingleInstance<GameUIManager>::Get();
}

void GameUIManager::OnCreate() {
  platform::SingleInstance<GameUIManager>::Claim(this);
  platform::SingleInstance<ScreenSwitch>::Claim(this);
  // The keyboard focus ring in the buttons' rounded shape.
  if (platform::Result<platform::ui::Sprite> ring =
          platform::ui::FindSprite(GetEngine(), "sprites/focus_ring"))
    GetEngine().System<platform::ui::UiSystem>().SetFocusRingSprite(*ring);
  for (const UILayout& entry : std::vector<UILayout>(screen_layouts))
    (void)LoadUI(entry.type, entry.layout);
  for (const std::string& layout : std::vector<std::string>(overlay_layouts)) loadOverlay(layout);
}

void GameUIManager::loadOverlay(const std::string& layout) {
  platform::Result<platform::SceneObject*> made = GetEngine().Instantiate(layout, &Object());
  if (!made) {
    platform::Log::Error("overlay layout " + layout + " failed to load: " + made.error());
    return;
  }
  platform::SceneObject& root = **made;
  if (!gameTopLevel) gameTopLevel = root.GetComponent<GameTopLevel>();
  if (!newSkinPage) newSkinPage = root.GetComponent<NewSkinPageView>();
  if (!jingXiPopUp) jingXiPopUp = root.GetComponent<JingXiPopUpView>();
  if (!setting) setting = root.GetComponent<SettingPopUpController>();
}

void GameUIManager::OnFirstFrame() {
  InitUI();
  ShowUI(UIType::_MENU);
}

void GameUIManager::OnDestroy() {
  platform::SingleInstance<GameUIManager>::Release(this);
  platform::SingleInstance<ScreenSwitch>::Release(this);
}

void GameUIManager::RegisterUI(UIType type, UIBase* ui) {
  m_UIInfo.push_back({type, ui});
}

platform::Result<UIBase*> GameUIManager::LoadUI(UIType type, std::string_view layout,
                                                platform::SceneObject* parent) {
  platform::Result<platform::SceneObject*> made =
      GetEngine().Instantiate(layout, parent ? parent : &Object());
  if (!made) {
    platform::Log::Error("screen layout " + std::string(layout) +
                         " failed to load: " + made.error());
    return platform::Error{made.error()};
  }
  UIBase* ui = (*made)->GetComponent<UIBase>();
  if (!ui) {
    const std::string message =
        std::string(layout) + ": the root object carries no screen (UIBase) component";
    platform::Log::Error("screen layout " + message);
    GetEngine().Destroy(**made);
    return platform::Error{message};
  }
  RegisterUI(type, ui);
  return ui;
}

UIBase* GameUIManager::GetUI(UIType type) const {
  for (const UIInfo& info : m_UIInfo)
    if (info.type == type) return info.ui;
  return nullptr;
}

UIType GameUIManager::GetType(const UIBase* ui) const {
  for (const UIInfo& info : m_UIInfo)
    if (info.ui == ui) return info.type;
  return UIType::_NONE;
}

void GameUIManager::InitUI() {
  for (const UIInfo& info : std::vector<UIInfo>(m_UIInfo)) {
    if (!info.ui) continue;
    if (info.type == UIType::_MENU)
      ShowUI(UIType::_MENU);
    else
      info.ui->Object().SetActive(false);
  }
}

void GameUIManager::ShowUI(UIType type) {
  if (type == m_CurrentType) return;
  // A type without a screen would leave nothing current and the old screen hidden.
  if (type != UIType::_NONE && !GetUI(type)) return;
  if (m_CurrentType != UIType::_NONE)
    if (UIBase* current = GetUI(m_CurrentType)) current->HideUI();
  // A request from inside a show hook shows nothing and leaves the outer request to finish.
  if (m_NextType != UIType::_NONE) return;
  if (type != UIType::_NONE) {
    m_NextType = type;
    GetUI(type)->ShowUI();
  }
  m_CurrentType = m_NextType;
  m_NextType = UIType::_NONE;
  // A screen change is a moment when the saved state is whole (a level won, a retry, a menu).
  platform::Services::Of(GetEngine()).GetStore().SafePoint();
}

void GameUIManager::ShowPopUp(UIType type) {
  if (type == UIType::_NONE) return;
  if (UIBase* ui = GetUI(type)) ui->ShowUI();
}

// >> overlays

void GameUIManager::GameTopLevelShow() {
  if (gameTopLevel) gameTopLevel->Show();
}

void GameUIManager::GameTopLevelHide() {
  if (gameTopLevel) gameTopLevel->Hide();
}

void GameUIManager::NewSkinPageShow(int type) {
  if (newSkinPage) newSkinPage->Show(type);
}

void GameUIManager::NewSkinPageHide() {
  if (newSkinPage) newSkinPage->Hide();
}

void GameUIManager::SettingPopUpHomeShow() {
  if (setting) setting->HomeShow();
}

void GameUIManager::SettingPopUpInGameShow() {
  if (setting) setting->InGameShow();
}

void GameUIManager::JingXiPopUpTry(std::function<void()> callBack) {
  if (jingXiPopUp) {
    jingXiPopUp->TryShowJingXi(std::move(callBack));
    return;
  }
  // Without a surprise-car pop-up there is no offer to make: the flow goes on at once.
  if (callBack) callBack();
}

}  // namespace skidlane

namespace platform {

using skidlane::GameUIManager;

std::string FieldReader<GameUIManager::UIInfo>::Read(const nlohmann::json& value,
                                                     GameUIManager::UIInfo& out,
                                                     ReferenceResolver& resolver) {
  if (!value.is_object() || !value.contains("type") || !value.contains("ui"))
    return "a screen entry is {\"type\": \"_MENU\", \"ui\": \"path\"}";
  for (const auto& [key, item] : value.items())
    if (key != "type" && key != "ui") return "screen entry: unknown key '" + key + "'";
  if (std::string error = detail::ReadValue(value["type"], out.type, resolver); !error.empty())
    return "screen entry 'type': " + error;
  if (std::string error = detail::ReadValue(value["ui"], out.ui, resolver); !error.empty())
    return "screen entry 'ui': " + error;
  return {};
}

std::string FieldReader<GameUIManager::UILayout>::Read(const nlohmann::json& value,
                                                       GameUIManager::UILayout& out,
                                                       ReferenceResolver& resolver) {
  if (!value.is_object() || !value.contains("type") || !value.contains("layout") ||
      !value["layout"].is_string())
    return "a screen layout entry is {\"type\": \"_MENU\", \"layout\": \"ui/Home\"}";
  for (const auto& [key, item] : value.items())
    if (key != "type" && key != "layout") return "screen layout entry: unknown key '" + key + "'";
  if (std::string error = detail::ReadValue(value["type"], out.type, resolver); !error.empty())
    return "screen layout entry 'type': " + error;
  out.layout = value["layout"].get<std::string>();
  if (Status name = Resources::CheckName(out.layout); !name)
    return "screen layout entry: " + name.error();
  return {};
}

}  // namespace platform
