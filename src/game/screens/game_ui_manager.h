#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/screen_switch.h"
#include "game/screens/garage_views.h"
#include "platform/core/component.h"
#include "platform/core/result.h"
#include "platform/core/template.h"

namespace platform {
class SceneObject;
}

namespace skidlane {

class UIBase;
class GameTopLevel;
class SettingPopUpController;

// The screen manager: the only way screens are switched. At most one screen is current;
// pop-ups show over it, and the overlays that are not screens are reached through it.
//
// The screen table comes from the layout ("m_UIInfo": entries naming screens inside the same
// layout; "screen_layouts": screen layouts it loads under its own object when created) and
// from code (RegisterUI, LoadUI). A screen layout that fails to load is reported once and left
// out; a request for a type without a screen is ignored. Overlays are children of the layout or
// come from "overlay_layouts" (loaded after the screens, so they draw on top).
class GameUIManager : public ScreenSwitch {
 public:
  struct UIInfo {
    UIType type = UIType::_NONE;
    UIBase* ui = nullptr;
  };

  struct UILayout {
    UIType type = UIType::_NONE;
    std::string layout;  // resource name, e.g. "ui/Home"
  };

  static void Fields(platform::FieldSet<GameUIManager>& f);
  static GameUIManager* Instance();

  std::vector<UIInfo> m_UIInfo;
  UIType m_CurrentType = UIType::_NONE;
  UIType m_NextType = UIType::_NONE;
  // Overlays reached by the forwarding calls; a missing one is skipped.
  GameTopLevel* gameTopLevel = nullptr;
  NewSkinPageView* newSkinPage = nullptr;
  SettingPopUpController* setting = nullptr;
  JingXiPopUpView* jingXiPopUp = nullptr;

  std::vector<UILayout> screen_layouts;
  // Overlay layouts loaded after the screens, so they draw over them; an overlay reference left
  // unset is filled from the root component of the overlay that carries one.
  std::vector<std::string> overlay_layouts;

  UIType CurrentType() const override { return m_CurrentType; }
  void ShowUI(UIType type) override;
  // Whether the table holds a screen for the type (the garage comes with its own layout).
  bool HasUI(UIType type) const { return GetUI(type) != nullptr; }
  void ShowPopUp(UIType type) override;

  void GameTopLevelShow();
  void GameTopLevelHide();
  void NewSkinPageShow(int type);
  void NewSkinPageHide();
  void SettingPopUpHomeShow();
  void SettingPopUpInGameShow();
  void JingXiPopUpTry(std::function<void()> callBack) override;

  // >> building the table from code
  void RegisterUI(UIType type, UIBase* ui);
  // Copies a screen layout under `parent` (this manager's object when null) and registers the
  // UIBase on its root; a failure is logged once and returned, and the table stays as it was.
  platform::Result<UIBase*> LoadUI(UIType type, std::string_view layout,
                                   platform::SceneObject* parent = nullptr);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void loadOverlay(const std::string& layout);
  UIBase* GetUI(UIType type) const;
  UIType GetType(const UIBase* ui) const;
  void InitUI();
};

}  // namespace skidlane

namespace platform {

template <>
struct EnumNames<skidlane::GameUIManager::UIType> {
  static std::vector<std::string_view> Get() {
    return {"_NONE",          "_MENU",      "_INGAME", "_SKIN",        "_PARKINGCOMPLETE",
            "_LEVELCOMPLETE", "_LEVELFAIL", "_CARGET", "_SCENECHANGE", "_DAILY",
            "_CHEST"};
  }
};

template <>
struct FieldReader<skidlane::GameUIManager::UIInfo> {
  static std::string Read(const nlohmann::json& value, skidlane::GameUIManager::UIInfo& out,
                          ReferenceResolver& resolver);
};

template <>
struct FieldReader<skidlane::GameUIManager::UILayout> {
  static std::string Read(const nlohmann::json& value, skidlane::GameUIManager::UILayout& out,
                          ReferenceResolver& resolver);
};

}  // namespace platform
