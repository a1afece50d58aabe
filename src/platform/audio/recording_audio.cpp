/*
 * Appends each play or stop request to one list, stamped by the clock, and answers time queries by
 * scanning that list.
 */
#include "platform/audio/recording_audio.h"

namespace platform {

void RecordingAudio::Record(AudioRequest::Kind kind, std::string_view name) {
  requests_.push_back({kind, std::string(name), clock_ ? clock_() : 0.0});
}

// Kind and name must both match exactly; a name never requested gives an empty vector.
std::vector<double> RecordingAudio::Times(AudioRequest::Kind kind, std::string_view name) const {
  std::vector<double> times;
  for (const AudioRequest& request : requests_) {
    if (request.kind == kind && request.name == name) times.push_back(request.time);
  }
  return times;
}

std::vector<double> RecordingAudio::PlayTimes(std::string_view name) const {
  return Times(AudioRequest::Kind::kPlay, name);
}

std::vector<double> RecordingAudio::StopTimes(std::string_view name) const {
  return Times(AudioRequest::Kind::kStopAll, name);
}

}  // namespace platform
