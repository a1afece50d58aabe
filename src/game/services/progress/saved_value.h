#pragma once

#include <cstddef>
#include <vector>

namespace skidlane {

// A saved value of the progress model: it reads like the value, and the only write is `Set`,
// which stores its key before it returns, so a write that saves nothing does not compile.
//   int level = ApplicationModel::CurrentLevel();     // a read
//   ApplicationModel::CurrentCoin().Set(1200);        // "CurrentCoin" stored
class SavedInt {
 public:
  SavedInt(int& value, const char* key) : value_(&value), key_(key) {}

  operator int() const { return *value_; }
  int Get() const { return *value_; }
  const char* Key() const { return key_; }
  // The new value, then its key stored.
  void Set(int value) const;
  // For what must not reach the save: the developer's level jump, the picture tools' staging.
  void SetForThisRun(int value) const { *value_ = value; }

 private:
  int* value_;
  const char* key_;
};

// A saved list of ids, read like a const vector; `Set` replaces it and stores its key.
class SavedList {
 public:
  SavedList(std::vector<int>& list, const char* key) : list_(&list), key_(key) {}

  operator const std::vector<int>&() const { return *list_; }
  const std::vector<int>& Get() const { return *list_; }
  const char* Key() const { return key_; }
  std::size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }
  std::vector<int>::const_iterator begin() const { return list_->begin(); }
  std::vector<int>::const_iterator end() const { return list_->end(); }
  int operator[](std::size_t index) const { return (*list_)[index]; }
  int back() const { return list_->back(); }
  friend bool operator==(const SavedList& saved, const std::vector<int>& list) {
    return *saved.list_ == list;
  }
  // The new list, then its key stored (the whole list, as every change stores it).
  void Set(std::vector<int> list) const;
  // One id appended, then stored.
  void Add(int id) const;

 private:
  std::vector<int>* list_;
  const char* key_;
};

}  // namespace skidlane
