#pragma once
// Commands and their states as a table keyed by command id. The main frame registers
// the commands it carries out itself; later subsystems register theirs into the same
// table (or the application's) when they arrive, so an id with no entry stays grey.
//
// The routing order of the main window also lives here, free of the platform, so the
// order and the disable rule are the same wherever they run.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "toolkit/core/control_modifier.h"

namespace Window {
class cWindow;
}

class cCommandTable {
 public:
  // Carries the command out; false when it did not take it after all.
  using Execute = std::function<bool(std::uint32_t id, std::uint32_t code, Window::cWindow* sender)>;
  // Sets the state through the modifier; false when it does not answer for the id.
  using State = std::function<bool(Window::cControlModifier& modifier)>;

  // Each part given replaces the id's earlier one; an empty part leaves it, so what a
  // command does and its state can be registered apart.
  void Register(std::uint32_t id, Execute execute, State state);
  void Register(std::initializer_list<std::uint32_t> ids, const Execute& execute, const State& state);
  // A range first..last (inclusive), tried after the single ids, in registration order.
  void RegisterRange(std::uint32_t first, std::uint32_t last, Execute execute, State state);
  void Unregister(std::uint32_t id);

  bool Run(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) const;
  bool UpdateState(Window::cControlModifier& modifier) const;
  bool HasCommand(std::uint32_t id) const;

 private:
  struct cEntry {
    Execute execute;
    State state;
  };
  struct cRange {
    std::uint32_t first, last;
    cEntry entry;
  };
  const cEntry* Find(std::uint32_t id, bool wantExecute) const;

  std::map<std::uint32_t, cEntry> m_ids;
  std::vector<cRange> m_ranges;
};

// State helpers for table entries.
bool StateEnabled(Window::cControlModifier& modifier);
bool StateEnabledRadio(Window::cControlModifier& modifier, bool radio);
bool StateEnabledCheck(Window::cControlModifier& modifier, bool checked);

// Ids from here up that nobody answered keep their state (recent files, filters);
// below it they are disabled.
constexpr std::uint32_t kKeepStateFrom = 0xD000;

// The main window's command chain: the active child (through the MDI base), the
// frame's own table, then the application. After a handled command other than
// ID_APP_EXIT the command states are refreshed once.
struct cCommandChain {
  std::function<bool(std::uint32_t, std::uint32_t, Window::cWindow*)> child, frame, app;
  std::function<void()> refresh;
};
bool RouteCommand(const cCommandChain& chain, std::uint32_t id, std::uint32_t code, Window::cWindow* sender);

// The state chain: the MDI base (active child, then bars), the frame's own table, the
// application; unanswered ids below kKeepStateFrom are disabled. A state the frame or
// the application answers for an id that neither carries out (runs answers false) is
// grey: nothing is enabled that cannot run. True when a stage answered.
struct cStateChain {
  std::function<bool(Window::cControlModifier&)> base, frame, app;
  std::function<bool(std::uint32_t)> runs;
};
bool RouteState(const cStateChain& chain, Window::cControlModifier& modifier);
