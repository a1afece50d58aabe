// Typed multicast events whose handlers are (receiver, member function) pairs.
//
//   Event<void(int, int)> OnParkChange;
//   OnParkChange.Add(this, &GameTopLevel::onParkChange);     // may be added more than once
//   OnParkChange.Raise(0, 3);                                 // in order of addition
//   OnParkChange.Remove(this, &GameTopLevel::onParkChange);  // takes out the last addition
//
// A raise works on the handler list as it was when it began, so handlers may subscribe and
// unsubscribe freely. Subscriptions pairs additions with their removal in one place:
//   void OnActivate() override { subscriptions_.Add(hub.OnParkChange, this, &X::onParkChange); }
//   void OnDeactivate() override { subscriptions_.Clear(); }
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace platform {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  template <class R>
  void Add(R* receiver, void (R::*method)(Args...)) {
    handlers_.push_back(MakeHandler(receiver, method));
  }

  // Removes the last matching addition; does nothing if there is none.
  template <class R>
  void Remove(R* receiver, void (R::*method)(Args...)) {
    const Handler probe = MakeHandler(receiver, method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->Matches(probe)) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& handler : snapshot) handler.call(args...);
  }

  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }
  std::weak_ptr<char> Watch() const { return alive_; }

 private:
  struct Handler {
    const void* receiver = nullptr;
    std::type_index type = typeid(void);
    unsigned char method[2 * sizeof(void*)] = {};
    std::function<void(Args...)> call;
    bool Matches(const Handler& other) const {
      return receiver == other.receiver && type == other.type &&
             std::memcmp(method, other.method, sizeof(method)) == 0;
    }
  };

  template <class R>
  static Handler MakeHandler(R* receiver, void (R::*method)(Args...)) {
    static_assert(sizeof(method) <= sizeof(Handler::method), "member function pointer too large");
    Handler handler;
    handler.receiver = receiver;
    handler.type = typeid(R);
    std::memcpy(handler.method, &method, sizeof(method));
    handler.call = [receiver, method](Args... args) { (receiver->*method)(args...); };
    return handler;
  }

  std::vector<Handler> handlers_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// Additions to undo together; Clear() (or destruction) removes each one.
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { Clear(); }

  template <class R, class... Args>
  void Add(Event<void(Args...)>& event, R* receiver, void (R::*method)(Args...)) {
    event.Add(receiver, method);
    undo_.push_back([&event, alive = event.Watch(), receiver, method] {
      if (!alive.expired()) event.Remove(receiver, method);
    });
  }

  void Clear() {
    auto undo = std::move(undo_);
    undo_.clear();
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
  }
  bool Empty() const { return undo_.empty(); }

 private:
  std::vector<std::function<void()>> undo_;
};

}  // namespace platform
