/*
 * Maps command ids to an action and a state function, and walks the main window's routing chains.
 * Run and UpdateState both go through Find, which tries the single ids first and then the ranges.
 * RouteCommand and RouteState hold no table themselves: they call the stages they are given in
 * order until one returns true.
 */
#include "frame/command_table.h"

#include "resources/resource_ids.h"

void cCommandTable::Register(std::uint32_t id, Execute execute, State state) {
  // A new id starts with both parts empty, and Find skips an empty part.
  cEntry& entry = m_ids[id];
  if (execute) entry.execute = std::move(execute);
  if (state) entry.state = std::move(state);
}

void cCommandTable::Register(std::initializer_list<std::uint32_t> ids, const Execute& execute, const State& state) {
  for (std::uint32_t id : ids) Register(id, execute, state);
}

void cCommandTable::RegisterRange(std::uint32_t first, std::uint32_t last, Execute execute, State state) {
  m_ranges.push_back(cRange{first, last, cEntry{std::move(execute), std::move(state)}});
}

void cCommandTable::Unregister(std::uint32_t id) { m_ids.erase(id); }

// The wanted part decides the match, so a single id that has only a state still lets a range
// supply its action.
const cCommandTable::cEntry* cCommandTable::Find(std::uint32_t id, bool wantExecute) const {
  auto it = m_ids.find(id);
  if (it != m_ids.end() && (wantExecute ? bool(it->second.execute) : bool(it->second.state))) return &it->second;
  for (const cRange& range : m_ranges)
    if (id >= range.first && id <= range.last &&
        (wantExecute ? bool(range.entry.execute) : bool(range.entry.state)))
      return &range.entry;
  return nullptr;
}

bool cCommandTable::Run(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) const {
  const cEntry* entry = Find(id, true);
  return entry && entry->execute(id, code, sender);
}

bool cCommandTable::UpdateState(Window::cControlModifier& modifier) const {
  const cEntry* entry = Find(std::uint32_t(modifier.id), false);
  return entry && entry->state(modifier);
}

bool cCommandTable::HasCommand(std::uint32_t id) const { return Find(id, true) != nullptr; }

bool StateEnabled(Window::cControlModifier& modifier) {
  modifier.Enable(true);
  return true;
}

bool StateEnabledRadio(Window::cControlModifier& modifier, bool radio) {
  modifier.Enable(true);
  modifier.CheckRadio(radio);
  return true;
}

bool StateEnabledCheck(Window::cControlModifier& modifier, bool checked) {
  modifier.Enable(true);
  modifier.Check(checked);
  return true;
}

bool RouteCommand(const cCommandChain& chain, std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  const bool handled = (chain.child && chain.child(id, code, sender)) ||
                       (chain.frame && chain.frame(id, code, sender)) || (chain.app && chain.app(id, code, sender));
  // The window is closing after ID_APP_EXIT; nothing to refresh.
  if (handled && id != ID_APP_EXIT && chain.refresh) chain.refresh();
  return handled;
}

bool RouteState(const cStateChain& chain, Window::cControlModifier& modifier) {
  // An answer from the base is final: runs is not asked about it.
  if (chain.base && chain.base(modifier)) return true;
  if ((chain.frame && chain.frame(modifier)) || (chain.app && chain.app(modifier))) {
    // Comes after the stage has set its state, so disabling has the last word.
    if (chain.runs && !chain.runs(std::uint32_t(modifier.id))) modifier.Enable(false);
    return true;
  }
  // 0xCFFF is disabled here, while 0xD000 is left as it was.
  if (std::uint32_t(modifier.id) < kKeepStateFrom) modifier.Enable(false);
  return false;
}
