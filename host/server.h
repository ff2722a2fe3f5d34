// The site server: an HTTP/1.x server on a loopback listener over the embedded file set.
#pragma once

#include "http_date.h"
#include "lifetime.h"
#include "static_files.h"

#include <memory>
#include <string>

namespace velorin {

class Listener {
 public:
  // Opens a TCP listener; nothing when the port cannot be taken. Port 0 picks a free one.
  static std::unique_ptr<Listener> open(const std::string& address, unsigned short port);
  ~Listener();
  unsigned short port() const;
  // Ends serving (tests only: the program serves until the process ends).
  void stop();

  struct State;
  State& state() { return *state_; }

 private:
  explicit Listener(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Serves until the process ends (returns only when accepting fails for good, or once the
// listener is stopped). Every connection is served concurrently with keep-alive and no time
// limits; the activity signal is raised at the start of every request. Every answer carries the
// clock's time as its Date.
void serve(Listener& listener, ActivitySignal& activity, const Site& site,
           WallClock clock = [] { return std::chrono::system_clock::now(); });

}  // namespace velorin
