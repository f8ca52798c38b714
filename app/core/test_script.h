#pragma once
// The script of the test build's hook: one step a line, run once the program is up.
//   post <command>   posts WM_COMMAND with the number to the main window
//   key <virtual key> sends a key press and release to the focused window
//   idle             handles every waiting message
//   dump             writes the settings and the window placement to the log
//   dump state       writes what a user can see change: the documents with their
//                    history labels and modified flags, the zoom, the child frames,
//                    the bars, the current tool, the clipboard, the windows shown
//                    since the last such dump, and the settings (no timings)
//   quit             closes the main window
//   open <path>      File > Open with the open dialog filled with the path
//   drop <path>      drops the file on the main window (a file-list data object)
//   wheel <delta>    Ctrl+wheel at the middle of the active editing view
//   scroll <delta>   the plain wheel there (it scrolls unless the wheel zooms)
//   ctrlkey <vk>     a key press with Ctrl held
//   shiftkey <vk>    a key press with Shift held
//   pump             handles the waiting messages for a moment (bounded, unlike idle)
//   menu             writes every item of the main menu (menu 100) with its id, text
//                    and state, and every button of the main tool bar, to the log
//   cancel           from here on each dialog or modal window the program opens is
//                    noted and closed a moment later by its Cancel
//   reset [path]     settles, puts the bars back as the first reset found them and
//                    closes the windows a command left up, discards every document
//                    unasked and closes the child frames, then opens the file for
//                    editing when a path is given
//   press, move, release, rclick <x> <y>
//                    the left button down, a move with it held, its release, a right
//                    click, at a client point of the active editing view (the window
//                    under it, or the one holding the capture, gets the message)
//   viewdrop <path>  drops the file on the active editing view's drop target at the
//                    middle of the view (a file-list data object)
//   snapmove <dx> <dy> moves the active document's selected objects (every layer
//                    but the background without a selection) by the offset as a
//                    snapping drag would, and puts their alignment lines in the
//                    document's snap-line list, which the view draws
//   view <n>         the pointer steps and send go to the view of document n from
//                    here on (to the window itself, as a user's click on it would);
//                    view -1 goes back to the active editing view
//   testtool <0|1>   puts a recording tool in the text tool's place and makes it
//                    current (1: it edits text); the dump writes what it saw
//   keydown, keyup <vk> <scan>
//                    posts only the key's down or up message, with its scan code
//   send <message> <wParam> <lParam>
//                    sends the message to that view
//   region <x> <y> <w> <h>
//                    gives the active document a rectangular region, as the region
//                    tool would, and tells its views (update hint 0x40)
//   watch            from here on the commands reaching the main window are noted
//                    (the dump writes and clears them)
//   viewopen <path>  shows the file in the view frame (as a file argument without "/e")
//                    and notes the answer for the next dump
//   filterdrag <row> <from> <to> <count>
//                    types count values from..to into the number row (0 = first) of
//                    the filter dialog on show, one every 16 ms as a slider drag at 60
//                    changes a second gives them, handling messages in between; the
//                    dump writes the UI thread's time per change
//   controldrag <id> <count>
//                    drags with the mouse in the control of that id of the filter dialog
//                    on show: a move without the button at the client middle, the press
//                    there, count moves 16 ms apart to (3/4 width, 1/4 height), the
//                    release; the dump writes the UI thread's time per move
//   texttrace <count> puts a 2,000-character text of 40 paragraphs in the active
//                    document, makes the text tool current and types count characters
//                    into its middle; the dump writes the time from each to the repainted view,
//                    and each key's handling and repaint times ("texttrace-keys")
//   answer <id>      as cancel, but a window with a button of that id (IDNO 7 of a
//                    save question) is closed by that button instead of its Cancel
//   optiontrace <0|1> opens the option dialog, switches to the View page and chooses the
//                    Skin page's "Gray" preset, then closes it with OK (1) or Cancel (0);
//                    the dump writes the time to the first painted frame and of each step
//                    optiontrace 2 opens it on the Program page, shoots its language box
//                    as shown and with each item (option-language-*.bmp beside the log),
//                    chooses the start screen "Browse" and closes with OK; the dump
//                    writes what the box showed and the dialog's caption in the language now
//   listfocus <path> the file's item becomes the selected and current item of the clip
//                    panel's list or the docked browse list (browsed to its folder when
//                    neither shows it) and that list takes the focus; the dump writes it
//                    and the batch list's files
//   aim view | main | class <name> [n] | id <control id> [n] | button <command> | bar <id>
//                    the window the mouse steps and shot aim at: the pointer view, the
//                    main window, the n-th (0 = first) visible window of the class or
//                    of the control id, the tool-bar button of the command (its face),
//                    a control bar of the main window (one not shown yet is waited for,
//                    about five seconds at most); the log notes one not found
//   mouse <move|down|up|click|rdown|rup|rclick|dclick> <x> <y>
//                    real pointer input (SendInput) at a point of the aimed area, a
//                    negative coordinate counting from its right or bottom edge; from
//                    the first right press on, pop-up menus close unchosen (the log
//                    notes each one's item count)
//   wait <ms>        handles messages for that long (tool tips, timers)
//   tap <vk> [shift|ctrl|alt ...]
//                    a real key press and release, the modifiers held around it
//   type <text>      real key presses typing the text (Unicode input for what no key gives)
//   shot <name>      copies the aimed area from the screen to <name>.png in the folder
//                    MORLAVEN_TEST_SHOTS names (else beside the log); the log gives the
//                    area's screen rectangle
//   tips             writes every tool tip on show, its screen rectangle and text
//   textfit <label>  measures the text of every static, button, check box, number box
//                    and column header on show with the font it is drawn in and writes a "cut" line
//                    for each that does not fit; "textfit templates" makes every dialog
//                    template hidden with the language's texts and measures those;
//                    "textfit menu" sends every enabled main-menu command whose text
//                    ends in "..." and measures each window it opens, then cancels it;
//                    a label starting "seen" counts a report tree's text past the tree's
//                    right edge as cut even when the rows scroll sideways
//   seams            writes every seam the subsystems offer (and every tool kind's
//                    maker), each "filled" or "empty", between "seams" and "end"
//   settle           handles messages until none is posted any more (a dialog a
//                    command opens by a posted message comes and goes here), at most
//                    about a second; reset settles first too
//   click <id>       a left click at the middle of the visible control of that id in the
//                    main window (the palette's boxes and pictures, a strip's button)
//   dock <bar> <side> docks the bar of that id on the side (1 top, 2 bottom, 3 left, 4 right)
//   where            writes where a user sees things, in screen pixels: each visible bar
//                    ("bar <id> l t r b"), each shown command button of every visible
//                    tool window ("button <command> l t r b <state bits>"), the active
//                    editing view's client area ("view l t r b"), the cells of the first four
//                    rows of each report list ("listcell <id> <row> <column> l t r b"),
//                    then "where-end"
//   screen <path>    repaints the program's windows at once and saves what the screen
//                    shows as a 32-bit top-down BMP file
//   repaint          every window of the program drawn again from nothing (all of it
//                    invalidated, erased and painted now): what a screen shows after
//                    it is what the windows' state draws, whatever was left unpainted
//   texts            writes every visible window of the program with its class, screen
//                    rectangle and text, and every item text of the menu bar, to the log
//   closewatch [<path>]
//                    with a path: notes in that file (UTF-8) each MDI child drawn while it
//                    stands on the screen ("drawn <how> \"<title>\" maximised 0|1") and,
//                    at each child's end, how many pixels of the MDI client's area on the
//                    screen differ from before ("end \"<title>\" screen-changed <n>");
//                    without one the watch stops
//   snap <path>      saves the screen as a picture file (the file's extension names the
//                    format), as a user would see it now
//   snapnext <path>  the next window the cancel step closes is first drawn and saved
//                    with the screen to the path, and its texts go to the next "texts"
//   treedrop <folder>|<file>
//                    drops the file (a file-list data object, no keys held) on the
//                    folder's row of the docked browse tree, as a mouse drop there does;
//                    the folder is opened in the tree first (its parent expanded)
//   batchdrop <path> drops the file or folder on the batch list's drop target at the
//                    middle of the list
//   hold <vk> <down|up>
//                    a real key press, or its release, alone: the key stays held for the
//                    mouse steps in between (Space held over a drag)
//   saveas <path>    File > Save As with the save dialog filled with the path
//   memory <bytes>   from here on every single allocation above the bytes fails, as on
//                    a machine short of memory; memory 0 lifts the limit
//   clock [label]    writes the milliseconds since the program started and the
//                    process's working set and its peak, in MB ("clock [label] <ms> ws
//                    <MB> peak <MB>"), so a script can time and weigh the steps between
//                    two clocks
//   switchtrace <count> real clicks on the edit tool bar's buttons, the brush and the tool
//                    current at the start by turns, count switches; the log gets the
//                    milliseconds from each press to the end of its repaint, and the
//                    windows painted after the presses by class with their WM_PAINT,
//                    WM_ERASEBKGND and WM_NCPAINT counts; `switchtrace <count> timed` also
//                    times every message by window class ("switchtrace-time" lines, the
//                    hooks' own cost included) and writes each switch's messages taken
//                    from the queue, when each started after the press and how long it
//                    took ("switchtrace-timeline"); both write "switchtrace-split-us", the
//                    medians of giving the input, handling the messages taken and waiting
//                    between them, up to the last paint, and "switchtrace-painted-ms", each
//                    press to the end of the last message that painted (not of the pass
//                    that handled it, which may go on with a tool tip's timer), and
//                    "switchtrace-paint-pretranslate-sent", the messages sent while the
//                    program pre-translated the paints and timers taken, all switches;
//                    `switchtrace <count> bare` installs no hooks (each message sent
//                    costs Wine a server call while one is installed): the times only,
//                    a switch's paints being the WM_PAINT taken from the queue outside
//                    the shared tool tip, no paint, sent or erase counts
//   clicktrace <x> <y> [timed]
//                    a real left click at the point of the aimed area (as "mouse"), then
//                    the messages until nothing has waited for 100 ms: the log gets the
//                    milliseconds from the press to the end of the last messages that
//                    painted ("clicktrace-ms"); `timed` also times every message by window
//                    class ("clicktrace-time", the hooks' own cost included: under Wine
//                    they add a server call or two to every message) and counts the
//                    windows painted ("clicktrace-paints")
// Blank lines and lines starting with '#' are skipped; anything else is an error.
#include <cstdint>
#include <string>
#include <vector>

enum class TestStep : std::uint8_t { Post, Key, Idle, Dump, Quit, Open, Drop, Wheel, Scroll, CtrlKey, Pump,
                                      DumpState, Menu, Cancel, Reset, Press, Move, Release, RClick,
                                      ShiftKey, View, TestTool, KeyDown, KeyUp, Send, Watch, Region, SnapMove, ViewDrop,
                                      FilterDrag, ControlDrag, ViewOpen, TextTrace, Answer, OptionTrace, ListFocus,
                                      Seams, Settle, Aim, Mouse, Wait, Tap, Type, Shot, Tips, TextFit, Click, Dock, Where, Screen, Texts, Snap, SnapNext, TreeDrop, BatchDrop, Hold, SaveAs, Memory, Clock, SwitchTrace, Repaint, ClickTrace, PostTrace, CloseWatch };

struct cTestStep {
  TestStep kind;
  std::uint32_t value = 0;
  std::int32_t delta = 0;  // wheel and scroll
  std::u16string path;     // open, drop and reset
  std::int32_t x = 0, y = 0;  // the pointer steps; view (x); the scan code (x); send's parameters
  std::int32_t width = 0, height = 0;  // region; filterdrag's last value and count
};

// False with the 1-based line of the first bad step; the steps before it stay.
bool ParseTestScript(std::u16string_view text, std::vector<cTestStep>& steps, int& badLine);
