/*
 * Mirrors a gradation's stops and moves its selected stop, working purely on the gradation and
 * editor objects passed in. Either edit can reorder a stop list, so the editor's selected index is
 * rewritten in the same call. Reversing runs one template over both lists, while a move takes its
 * new index from the gradation's own reposition call.
 */
#include "panels/gradation/gradation_panel_model.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace GradationPanelModel {

namespace {

// Reverses and sorts the stops; the selected index (kNone stays kNone) follows.
template <class Stop>
void ReverseStops(std::vector<Stop>& stops, std::size_t& selected) {
  for (Stop& s : stops) s.Position = std::uint8_t(255 - s.Position);
  std::vector<std::size_t> order(stops.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  // Sorting indices instead of stops keeps each stop's old index at hand for the selection.
  // Positions 0, 100, 255 become 255, 155, 0, the order is 2, 1, 0, and a selected 0 becomes 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return stops[a].Position < stops[b].Position; });
  std::vector<Stop> sorted;
  sorted.reserve(stops.size());
  std::size_t follow = selected < stops.size() ? GradationEdit::kNone : selected;
  for (std::size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(stops[order[i]]);
    if (order[i] == selected) follow = i;
  }
  stops.swap(sorted);
  selected = follow;
}

}  // namespace

void Reverse(Painter::cGradation& gradation, GradationEdit::cEditor& editor) {
  std::size_t none = GradationEdit::kNone;
  // An editor showing another gradation keeps its indices; the throwaway index takes their place.
  const bool shown = editor.gradation == &gradation;
  ReverseStops(gradation.AlphaPoints, shown ? editor.alphaIndex : none);
  ReverseStops(gradation.ColorPoints, shown ? editor.colorIndex : none);
}

bool MoveSelectedStop(GradationEdit::cEditor& editor, std::uint8_t position) {
  if (editor.AlphaSelected()) {
    editor.alphaIndex = editor.gradation->RepositionAlphaStop(editor.alphaIndex, position);
    return true;
  }
  if (editor.ColorSelected()) {
    editor.colorIndex = editor.gradation->RepositionColorStop(editor.colorIndex, position);
    return true;
  }
  return false;
}

}  // namespace GradationPanelModel
