// The stored form of the owned lists: a compact JSON array of ints, "[0,3,5]".
#include <limits>
#include <nlohmann/json.hpp>

#include "game/services/progress/application_model.h"

namespace skidlane {
namespace {

// Reads a list text event by event, so a hostile text (deep nesting, a megabyte of digits) is
// refused at its first wrong token without building anything.
class ListReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<int> list;
  bool is_null = false;
  bool closed = false;

  bool null() override {
    if (depth_ != 0) return false;
    is_null = true;
    return true;
  }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override {
    return value <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max()) &&
           Add(static_cast<number_integer_t>(value));
  }
  bool number_float(number_float_t, const string_t&) override { return false; }
  bool string(string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return false; }
  bool key(string_t&) override { return false; }
  bool end_object() override { return false; }
  bool start_array(std::size_t) override { return depth_++ == 0; }
  bool end_array() override {
    closed = --depth_ == 0;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Add(number_integer_t value) {
    if (depth_ != 1 || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
      return false;
    list.push_back(static_cast<int>(value));
    return true;
  }
  int depth_ = 0;
};

}  // namespace

std::string ApplicationModel::ListText(const std::vector<int>& list) {
  return nlohmann::json(list).dump();
}

std::optional<std::vector<int>> ApplicationModel::ParseListText(std::string_view text) {
  ListReader reader;
  if (!nlohmann::json::sax_parse(text, &reader) || reader.is_null || !reader.closed)
    return std::nullopt;
  return std::move(reader.list);
}

}  // namespace skidlane
