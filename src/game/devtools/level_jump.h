#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class Text;
}

namespace skidlane {

// `skidlane --level N`: once the game scene runs, jumps to level index `level` through
// GameSelect, then removes itself. Only the developer's command line creates it.
class LevelJump : public platform::Component {
 public:
  static void Fields(platform::FieldSet<LevelJump>& f);

  int level = 0;

  void OnFrame() override;
};

// The developer level selector: removes itself the moment it is created.
class TestButton;
class TestLevelSelector : public platform::Component {
 public:
  static void Fields(platform::FieldSet<TestLevelSelector>& f);

  static TestLevelSelector* Instance;  // nothing sets it
  platform::SceneObject* father = nullptr;
  TestButton* buttonSingle = nullptr;
  platform::SceneObject* rollBtn = nullptr;

  void OnCreate() override;
};

class TestButton : public platform::Component {
 public:
  static void Fields(platform::FieldSet<TestButton>& f);

  platform::ui::Text* levelText = nullptr;

  int Level() const { return level; }
  // Labels the button with the level's number, so level 0 reads "1".
  void Level(int value);

 private:
  int level = 0;
};

}  // namespace skidlane
