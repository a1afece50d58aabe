#include "game/screens/ui_base.h"

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_tweens.h"

namespace skidlane {

namespace {
constexpr float kTransitionSeconds = 0.2f;

float ScreenX(const platform::SceneObject& object) {
  return platform::ui::ScreenPosition(object).x;
}

void SetScreenX(platform::SceneObject& object, float x) {
  platform::Vector2 at = platform::ui::ScreenPosition(object);
  at.x = x;
  platform::ui::SetScreenPosition(object, at);
}
}  // namespace

void UIBase::OnCreate() {
  m_Transform = &GetTransform();
  const platform::Vector2 at = platform::ui::ScreenPosition(Object());
  m_DefaultPos = {at.x, at.y, 0};
}

void UIBase::OnFirstFrame() {
  InitSuper();
}

void UIBase::InitSuper() {
  if (m_Inited) return;
  m_Inited = true;
  m_CanvasGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  if (!m_CanvasGroup) {
    m_CanvasGroup = &Object().AddComponent<platform::ui::CanvasGroup>();
    m_CanvasGroup->alpha = 1;
    m_CanvasGroup->ignore_parent_groups = false;
    m_CanvasGroup->interactable = false;
    m_CanvasGroup->blocks_touches = false;
  }
  Object().SetActive(true);
  DidInitUI();
}

void UIBase::ShowUI() {
  if (m_SelfShowed) return;
  InitSuper();
  DidShowUI();
}

void UIBase::HideUI() {
  if (!m_SelfShowed) return;
  InitSuper();
  DidHideUI();
}

// A transition that starts ends the one still running: a close finishing after a reopen
// would otherwise switch the reopened screen off, and an open finishing during a close
// would make the closing screen take taps again.
void UIBase::StopFade() {
  if (m_CanvasGroup) GetEngine().Tweens().Kill(m_CanvasGroup);
}

void UIBase::StopSlide() {
  GetEngine().Tweens().Kill(&Object());
}

void UIBase::OpenFadeActivity() {
  m_SelfShowed = true;
  if (!m_CanvasGroup) InitSuper();
  StopFade();
  platform::ui::CanvasGroup* group = m_CanvasGroup;
  group->alpha = 0;
  group->interactable = false;
  Object().SetActive(true);
  platform::ui::TweenAlpha(GetEngine().Tweens(), *group, 1, kTransitionSeconds).OnComplete([group] {
    group->interactable = true;  // the tween dies with the group, so it is alive here
  });
}

void UIBase::CloseFadeActivity() {
  m_SelfShowed = false;
  if (!m_CanvasGroup) InitSuper();
  StopFade();
  platform::ui::CanvasGroup* group = m_CanvasGroup;
  group->interactable = false;
  platform::Ref<platform::SceneObject> screen(&Object());
  platform::ui::TweenAlpha(GetEngine().Tweens(), *group, 0, kTransitionSeconds)
      .OnComplete([screen] {
        if (platform::SceneObject* object = screen.get()) object->SetActive(false);
      });
}

void UIBase::OpenSideActivity() {
  m_SelfShowed = true;
  StopSlide();
  Object().SetActive(true);
  const float width = GetEngine().GetInput().ScreenSize().x;
  platform::SceneObject& screen = Object();
  platform::ui::SetScreenPosition(screen, {m_DefaultPos.x + width, m_DefaultPos.y});
  GetEngine().Tweens().To(
      &screen, [&screen] { return ScreenX(screen); }, [&screen](float x) { SetScreenX(screen, x); },
      m_DefaultPos.x, kTransitionSeconds);
}

void UIBase::CloseSideActivity() {
  m_SelfShowed = false;
  StopSlide();
  const float width = GetEngine().GetInput().ScreenSize().x;
  platform::SceneObject& screen = Object();
  GetEngine()
      .Tweens()
      .To(
          &screen, [&screen] { return ScreenX(screen); },
          [&screen](float x) { SetScreenX(screen, x); }, ScreenX(screen) - width,
          kTransitionSeconds)
      .OnComplete([&screen] { screen.SetActive(false); });
}

}  // namespace skidlane
