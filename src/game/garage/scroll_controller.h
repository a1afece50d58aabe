#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/garage/single_member.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasGroup;
class PageScrollView;
}  // namespace platform::ui

namespace skidlane {

// One paged item list of the garage (cars or trails): its cells by id, the page marks, the
// highlighted equipped item, and for the car list the random roll that wins a car.
class ScrollController : public platform::Component {
 public:
  static void Fields(platform::FieldSet<ScrollController>& f);

  std::vector<platform::SceneObject*> pageLst;
  platform::SceneObject* tailGroup = nullptr;  // may be absent: no page marks
  std::vector<platform::SceneObject*> tailLst;
  platform::ui::PageScrollView* snap = nullptr;
  SingleType singleType = SingleType::_Skin;
  platform::SceneObject* skinParent = nullptr;
  platform::ui::CanvasGroup* scrollCroup = nullptr;
  int pageIndex = 0;
  std::map<int, SingleMember*> singleMembersAll;
  int currentSelectId = 0;
  platform::SequenceHandle rollCoro;

  void Init();
  void Show();
  void Hide();
  void OnPageChangeBegin();
  void OnPageChange(int index);
  // Starts a roll for a car not yet bought; `callback` runs when it has ended. Does nothing
  // when every purchasable car is bought.
  void Roll(std::function<void()> callback);
  void OnSelectCall(int id);

  // The car the running (or last) roll grants, and its highlight order; for the screen and tests.
  int RollResult() const { return rollResult_; }
  const std::vector<int>& RollSequence() const { return rollSequence_; }

  std::string CheckFields() const override;

 private:
  SingleMember* member(int id) const;
  void popTail();
  void freshTail();
  platform::Sequence roll(std::deque<int> order, std::function<void()> callback);

  int rollResult_ = -1;
  std::vector<int> rollSequence_;
};

}  // namespace skidlane
