// A settings store that keeps every write in order, over an in-memory SQLite store, so tests can
// see which keys an operation wrote, in which order, and that a load wrote nothing.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace testing_support {

using StoredValue = std::variant<int, std::string>;
using StoredEntries = std::map<std::string, StoredValue>;

struct StoreWrite {
  std::string key;
  StoredValue value;
  bool operator==(const StoreWrite&) const = default;
};

inline void PrintTo(const StoreWrite& write, std::ostream* out) {
  *out << write.key << "=";
  if (const int* number = std::get_if<int>(&write.value))
    *out << *number;
  else
    *out << '"' << std::get<std::string>(write.value) << '"';
}

class RecordingStore final : public platform::SettingsStore {
 public:
  RecordingStore() : inner_(platform::SqliteStore::OpenInMemory()) {}

  std::optional<int> GetInt(std::string_view key) const override { return inner_->GetInt(key); }
  std::string GetText(std::string_view key) const override { return inner_->GetText(key); }
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  bool SetInt(std::string_view key, int value) override {
    writes.push_back({std::string(key), value});
    return inner_->SetInt(key, value);
  }
  bool SetText(std::string_view key, std::string_view value) override {
    writes.push_back({std::string(key), std::string(value)});
    return inner_->SetText(key, value);
  }
  bool DeleteKey(std::string_view key) override { return inner_->DeleteKey(key); }
  bool DeleteAll() override { return inner_->DeleteAll(); }
  bool Flush() override {
    ++flushes;
    return inner_->Flush();
  }
  bool persistent() const override { return false; }

  // Puts an entry in place without recording it: the save a test starts from.
  void Seed(std::string_view key, const StoredValue& value) {
    if (const int* number = std::get_if<int>(&value))
      inner_->SetInt(key, *number);
    else
      inner_->SetText(key, std::get<std::string>(value));
  }
  StoredEntries Entries() const {
    StoredEntries entries;
    for (const std::string& key : inner_->Keys()) {
      if (std::optional<int> number = inner_->GetInt(key))
        entries[key] = *number;
      else
        entries[key] = inner_->GetText(key);
    }
    return entries;
  }

  std::vector<StoreWrite> writes;
  int flushes = 0;

 private:
  std::unique_ptr<platform::SqliteStore> inner_;
};

}  // namespace testing_support
