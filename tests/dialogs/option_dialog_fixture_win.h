#pragma once
// What the option dialog needs around it, for its tests and its bench: the skin, the
// window classes and control links, the English texts, the application's module, an
// owner window, an empty page table and an option host that reads one settings record.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialogs/dialog_world_win.h"
#include "dialogs/option_dialog.h"
#include "settings/program_settings.h"

class OptionDialogFixture : public DialogWorld {
 protected:
  // The owner window at the rectangle with the style; a fatal failure when it cannot be made.
  void MakeWorld(const cRect& ownerRect, std::uint32_t ownerStyle) {
    MakeDialogWorld(ownerRect, ownerStyle, {16, true});
    if (HasFatalFailure()) return;
    ResetOptionPageTable();
    OptionHost() = cOptionHost{};
    OptionHost().settings = &settings;
  }
  void TearDown() override {
    OptionHost() = cOptionHost{};
    ResetOptionPageTable();
    DialogWorld::TearDown();
  }

  cProgramSettings settings;
};
