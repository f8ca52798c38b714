#pragma once
// The script of the test build's hook: one step a line, run once the program is up.
//   post <command>   posts WM_COMMAND with the number to the main window
//   key <virtual key> sends a key press and release to the focused window
//   idle             handles every waiting message
//   dump             writes the settings and the window placement to the log
//   quit             closes the main window
//   open <path>      File > Open with the open dialog filled with the path
//   drop <path>      drops the file on the main window (a file-list data object)
//   wheel <delta>    Ctrl+wheel at the middle of the active editing view
//   scroll <delta>   the plain wheel there (it scrolls unless the wheel zooms)
//   ctrlkey <vk>     a key press with Ctrl held
//   pump             handles the waiting messages for a moment (bounded, unlike idle)
//   press, move, release, rclick <x> <y>
//                    the left button down, a move with it held, its release, a right
//                    click, at a client point of the active editing view (the window
//                    under it, or the one holding the capture, gets the message)
// Blank lines and lines starting with '#' are skipped; anything else is an error.
#include <cstdint>
#include <string>
#include <vector>

enum class TestStep : std::uint8_t { Post, Key, Idle, Dump, Quit, Open, Drop, Wheel, Scroll, CtrlKey, Pump,
                                      Press, Move, Release, RClick };

struct cTestStep {
  TestStep kind;
  std::uint32_t value = 0;
  std::int32_t delta = 0;  // wheel and scroll
  std::u16string path;     // open and drop
  std::int32_t x = 0, y = 0;  // the pointer steps
};

// False with the 1-based line of the first bad step; the steps before it stay.
bool ParseTestScript(std::u16string_view text, std::vector<cTestStep>& steps, int& badLine);
