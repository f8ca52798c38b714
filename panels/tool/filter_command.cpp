/*
 * Turns a filter index into a selection in the filter list or an immediate run on the document's
 * edit target. For a run it first swaps in a named copy, or an image made from a graphic, and
 * filters that. Should the filter fail, the swap is undone.
 */
#include "panels/tool/filter_command.h"

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {
constexpr std::int32_t kFilterCount = 68;
constexpr std::uint32_t kMessageYesNoQuestion = 0x24;
constexpr std::uint32_t kMessageOkError = 0x10;
constexpr std::int32_t kIdYes = 6;
}  // namespace

bool RunFilterCommand(cMvDoc* document, std::int32_t index, cFilterCommandSite& site) {
  if (index < 0 || index >= kFilterCount || !document) return false;
  Morlaven::cMvObject* target = document->GetEditTarget();
  if (!target) return false;
  cFilterCommandSite::cEntry entry;
  if (!site.GetEntry(index, entry)) return false;
  // False here means only that the document is unchanged; the list selection has moved.
  if (entry.hasDialog) {
    site.SelectInFilterList(index);
    if (!site.FilterListVisible()) site.ChangeTool(ID_FILTER_LIST);
    site.FocusFilterList();
    return false;
  }
  if (!entry.filter) return false;
  const char16_t* name = GetUIText(entry.textId);
  cMvDocHost* host = GetDocHost();
  const bool wasModified = document->IsModified();
  Morlaven::cMvObject* work = nullptr;
  if (dynamic_cast<Morlaven::cMvImage*>(target)) {
    work = document->ReplaceWithCopy(target, name);
  } else if (dynamic_cast<Morlaven::cMvGraphic*>(target)) {
    // Without a host nobody can be asked, which counts as a refusal.
    if (!host || host->ShowMessageBox(GetUIText(IDS_RASTERIZE_QUESTION), kMessageYesNoQuestion) != kIdYes) return false;
    work = document->ReplaceWithImage(target, name);
  }
  if (!work) return false;
  if (document->ApplyFilter(work, *entry.filter)) return true;
  // The copy was recorded under the filter's name for a change that did not happen.
  document->Undo();
  // Undo would otherwise leave the unfiltered copy open to redo.
  document->GetHistory().ClearRedo();
  document->SetModified(wasModified);
  if (host) host->ShowMessageBox(GetUIText(IDS_FILTER_NOT_APPLIED), kMessageOkError);
  return false;
}
