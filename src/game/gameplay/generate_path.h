#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace skidlane {

// The aim preview: a pool of triangle dots (and grey dots for the home screen's hint) placed
// along the shot's model trajectory. Dots are shown and hidden, never created while aiming.
class GeneratePath : public platform::Component {
 public:
  static constexpr int kPoolSize = 30;  // the most dots an aim asks for (at +-45 degrees)

  static void Fields(platform::FieldSet<GeneratePath>& f);

  std::string triangleDot = "Effects/TriangleDot";  // dot template
  std::string greyDot = "Effects/GreyDot";
  std::vector<platform::SceneObject*> dotTransLst;
  std::vector<platform::SceneObject*> dotGreyLst;

  void Init();
  void FreshDot(int index, platform::Vector3 pos, float lookAt);
  void FreshOthers(int index);
  void Close();
  // The grey overloads; the text only selects them.
  void FreshDot(int index, platform::Vector3 pos, float lookAt, std::string_view grey);
  void FreshOthers(int index, std::string_view grey);
  void Close(std::string_view grey);

  bool PoolBuilt() const { return built_; }

 private:
  static void Place(platform::SceneObject& dot, platform::Vector3 pos, float lookAt);
  bool built_ = false;
};

}  // namespace skidlane
