/*
 * Builds the dialogs for pattern, sketch, glow and photo filters, mostly as tables that pair a
 * row's label, range and starting value with a filter member. Showing and storing those rows is
 * left to cFieldsDialog. The pattern dialogs also preset their colour rows from the tool colours.
 * The pencil and dots sketches share a hand-written dialog that finds the radius in whichever
 * filter is attached, and the colour sketch adds a set of radio buttons that it keeps in step with
 * the filter itself.
 */
#include <windows.h>

#include <algorithm>

#include "editor/tools/tool_registry.h"
#include "filterui/dialogs/render_dialogs.h"
#include "resources/resource_ids.h"

using FilterRows::cRowDef;
using FilterRows::IntRow;
using namespace Morlaven;

namespace {

// The value of EN_CHANGE, the edit control's report that its text has changed.
constexpr std::uint32_t kEditChanged = 0x300;

// A row that shows the range only; the filter's value follows at once.
cRowDef RangeRow(std::int32_t label, double min, double max) { return IntRow(label, min, max, min); }

// The colour rows of the pattern dialogs start as the two tool colours.
template <class D>
void ShowToolColors(D& dialog) {
  // Colour row 0 takes tool colour 0 and row 1 takes tool colour 1. The same two indexes serve the
  // cloud dialog, whose colours come first, and the checker board, whose colours follow two size
  // rows, so ColorRow has to count colour rows alone. An index without a colour row is skipped.
  const cToolColors& colors = ToolColors();
  for (std::size_t i = 0; i < 2; ++i)
    if (cMvColorBoxProperty* row = dialog.ColorRow(i)) row->box.SetColor(colors.color[i]);
}

}  // namespace

// --- render ---

cRenderCloudDialog::cRenderCloudDialog()
    : cFieldsDialog(IDD_FILTER_RENDER_CLOUD,
                    {Color(IDS_COLOR_, &cCloudFilter::color1), Color(IDS_SECOND_COLOR_, &cCloudFilter::color2)}) {}

// Sets the boxes only and writes nothing to a filter, so the tool colours last just until a
// filter's own colours are shown.
void cRenderCloudDialog::SetUpExtraRows() { ShowToolColors(*this); }

cRenderCheckerBoardDialog::cRenderCheckerBoardDialog()
    : cFieldsDialog(IDD_FILTER_RENDER_CHECKER_BOARD,
                    {Alone(IntRow(IDS_WIDTH_, 1, 2048, 64, 7), &cRenderCheckerBoardFilter::cellWidth),
                     Alone(IntRow(IDS_HEIGHT_, 1, 2048, 64, 7), &cRenderCheckerBoardFilter::cellHeight),
                     Color(IDS_COLOR_, &cRenderCheckerBoardFilter::color1),
                     Color(IDS_SECOND_COLOR_, &cRenderCheckerBoardFilter::color2)}) {}

void cRenderCheckerBoardDialog::SetUpExtraRows() { ShowToolColors(*this); }

// --- sketches and group ---

cPencilSketchDialog::cPencilSketchDialog(std::int32_t id) : cFilterDialog(id) {}

// The two sketch filters are separate types with a radius each, so the attached filter's real type
// decides, not the template id. The result points into the filter: writing through it changes the
// filter, and it must be fetched again for each use because the filter can be replaced. It is null
// for no filter or any other type.
float* cPencilSketchDialog::Radius() const {
  if (editedFilter == nullptr) return nullptr;
  if (auto* pencil = dynamic_cast<cPencilSketchFilter*>(editedFilter)) return &pencil->radius;
  if (auto* dots = dynamic_cast<cDotsSketchFilter*>(editedFilter)) return &dots->radius;
  return nullptr;
}

// Clearing the attached filter first makes Radius() return null, so edit reports raised while the
// row is created and given its range are dropped instead of being stored as a radius.
bool cPencilSketchDialog::OnInitDialog() {
  editedFilter = nullptr;
  radius = std::make_unique<Window::cNumberProperty>();
  radius->Create(IDS_RADIUS_, IDC_FILTER_VALUE_1, 0, FilterRows::kSpinSlider, this);
  const bool result = cFilterDialog::OnInitDialog();
  FilterRows::SetUp(radius->box, IntRow(IDS_RADIUS_, 1, 100, 1), 1);
  return result;
}

// The row holds whole numbers while the filter holds a float, so the fraction is cut off for
// display: 2.7 shows as 2. Before the row exists, only the base call has an effect.
void cPencilSketchDialog::SetFilter(cFilter* f) {
  cFilterDialog::SetFilter(f);
  if (float* r = Radius(); r && radius) FilterRows::ShowInt(radius->box, FilterRows::Truncate(*r));
}

// Without a sketch filter or before the row exists, the command is left unhandled and doesn't
// reach the base either.
bool cPencilSketchDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  float* r = Radius();
  if (r == nullptr || !radius) return false;
  if (code == kEditChanged && sender == &radius->box) {
    *r = float(radius->box.intValue);
    // Comes after the store, so that whatever reacts to the change reads the new radius.
    ParameterChanged();
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

// Both rows start at the low end of their range, softness at 1 and opacity at 0, until the
// filter's values are shown.
cColorSketchDialog::cColorSketchDialog()
    : cFieldsDialog(IDD_FILTER_COLOR_SKETCH, {{RangeRow(IDS_SOFTNESS_, 1, 20), &cColorSketchFilter::softness},
                                              {RangeRow(IDS_OPACITY_, 0, 255), &cColorSketchFilter::opacity}}) {}

// The position in this list is the number stored in the filter: default is 0, burn 1 and light 2.
// Reordering the ids would change the meaning of stored types. BS_RADIOBUTTON, unlike the
// automatic style, leaves the marks to the program, which is why CheckType exists.
void cColorSketchDialog::CreateExtraRows() {
  static const std::int32_t ids[] = {IDC_TYPE_DEFAULT, IDC_TYPE_BURN, IDC_TYPE_LIGHT};
  types = std::make_unique<Window::cWholeRowButtonsProperty>();
  types->Create(0, ids, 3, BS_RADIOBUTTON, this);
}

// Sets every button, not just the chosen one, so the old mark is cleared as well. A type outside 0
// to 2 leaves all three unmarked.
void cColorSketchDialog::CheckType(std::int32_t type) {
  if (!types) return;
  for (std::size_t i = 0; i < types->buttons.size(); ++i) types->buttons[i]->SetCheck(std::int32_t(i) == type ? 1 : 0);
}

void cColorSketchDialog::ShowExtra(cColorSketchFilter& f) { CheckType(f.type); }

// Finds the clicked button by address and stores its position, so a click on the third one gives
// type 2. The mark has to be moved by hand before the change is reported, since Windows doesn't do
// it for this button style.
bool cColorSketchDialog::OnOtherCommand(cColorSketchFilter& f, std::uint32_t, std::uint32_t code,
                                        Window::cWindow* sender) {
  if (code != 0 || !types) return false;
  for (std::size_t i = 0; i < types->buttons.size(); ++i) {
    if (sender != types->buttons[i]) continue;
    f.type = std::int32_t(i);
    CheckType(f.type);
    ParameterChanged();
    // The command goes on to the base handling as well.
    return false;
  }
  return false;
}

cGroupDialog::cGroupDialog()
    : cFieldsDialog(IDD_FILTER_GROUP, {{IntRow(IDS_RADIUS_, 1, 100, 1), &cGroupFilter::radius}}) {}

// --- glows ---

cPortraitGlowDialog::cPortraitGlowDialog()
    : cFieldsDialog(IDD_FILTER_PORTRAIT_GLOW, {{IntRow(IDS_RADIUS_, 1, 30, 5), &cPortraitGlowFilter::radius},
                                               {IntRow(IDS_BRIGHTNESS_, -100, 100, 8), &cPortraitGlowFilter::brightness},
                                               {IntRow(IDS_CONTRAST_, -100, 100, 8), &cPortraitGlowFilter::contrast},
                                               {IntRow(IDS_DEPTH_, 1, 100, 100), &cPortraitGlowFilter::depth}}) {}

cGlowDialog::cGlowDialog()
    : cFieldsDialog(IDD_FILTER_GLOW, {{IntRow(IDS_AMOUNT_, 1, 100, 1), &cGlowFilter::amount},
                                      Truncated(IntRow(IDS_RADIUS_, 2, 250, 2), &cGlowFilter::radius)}) {}

// Darken and screen have the same range and start, so nothing but the member pointer tells the two
// rows apart; swapping the pointers would still compile.
cAdvancedGlowDialog::cAdvancedGlowDialog()
    : cFieldsDialog(IDD_FILTER_ADVANCED_GLOW, {Truncated(IntRow(IDS_RADIUS_, 2, 100, 2), &cAdvancedGlowFilter::radius),
                                               {IntRow(IDS_AMOUNT_DARKEN_, 1, 255, 1), &cAdvancedGlowFilter::darken},
                                               {IntRow(IDS_AMOUNT_SCREEN_, 1, 255, 1), &cAdvancedGlowFilter::screen}}) {}

// --- miniature and vintage ---

cMiniatureDialog::cMiniatureDialog()
    : cFieldsDialog(IDD_FILTER_MINIATURE, {{RangeRow(IDS_RADIUS_, 5, 100), &cMiniatureFilter::radius},
                                           {RangeRow(IDS_BLUR_, 1, 50), &cMiniatureFilter::blur},
                                           {IntRow(IDS_X_, 0, 100, 50), &cMiniatureFilter::centerX},
                                           {IntRow(IDS_Y_, 0, 100, 50), &cMiniatureFilter::centerY},
                                           {RangeRow(IDS_CONTRAST_, -25, 25), &cMiniatureFilter::contrast},
                                           {RangeRow(IDS_SATURATION_, -25, 25), &cMiniatureFilter::saturation},
                                           Angle(&cMiniatureFilter::angle)}) {}

// The Label entries have no filter member and serve as headings, so a row moved past one ends up
// under the wrong group. Opacity occurs four times, each with its own member: colorizing, fill,
// duotone and border. The number rows start at chosen values rather than at their minimum, such as
// hue at 53 in a range of 0 to 360.
cVintageDialog::cVintageDialog()
    : cFieldsDialog(IDD_FILTER_VINTAGE, {{IntRow(IDS_BRIGHTNESS_, -50, 50, 20), &cVintageFilter::brightness},
                                         {IntRow(IDS_CONTRAST_, -50, 50, 20), &cVintageFilter::contrast},
                                         Label(IDS_COLORIZATION),
                                         {IntRow(IDS_HUE_, 0, 360, 53), &cVintageFilter::hue},
                                         {IntRow(IDS_SATURATION_, 0, 100, 25), &cVintageFilter::saturation},
                                         {IntRow(IDS_OPACITY_, 0, 255, 64), &cVintageFilter::colorizeOpacity},
                                         Label(IDS_COLOR_FILL),
                                         Color(IDS_COLOR_, &cVintageFilter::fillColor, 0xFFFF0080u),
                                         {IntRow(IDS_FILL_OPACITY_, 0, 255, 12), &cVintageFilter::fillOpacity},
                                         Label(IDS_TOLERANCE),
                                         Color(IDS_HIGHLIGHT_, &cVintageFilter::duotoneHighlight, 0xFFFEF23Cu),
                                         Color(IDS_SHADOW_, &cVintageFilter::duotoneShadow, 0xFF3266B1u),
                                         {IntRow(IDS_TONE_OPACITY_, 0, 255, 76), &cVintageFilter::duotoneOpacity},
                                         Label(IDS_BORDER),
                                         {IntRow(IDS_BORDER_OPACITY_, 0, 255, 150), &cVintageFilter::borderOpacity}}) {}
