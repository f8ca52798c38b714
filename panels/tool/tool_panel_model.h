#pragma once
// The tool panel's decisions as plain functions of a record, so the program and the
// native tests share them: which sections show for a tool and a selection, which
// sub-tool groups a tool has, which pages a document change refreshes, and the tool
// attribute bar's page kinds with their size groups.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/frame_states.h"
#include "panels/tool/tool_page_registry.h"

namespace Morlaven {
class cMvObject;
}

namespace ToolPanelModel {

// The current object as the pages tell it apart (tested in this order: a path is a
// shape, a stock shape is a shape).
enum class ObjectKind : std::int32_t { None, Root, Path, StockShape, Shape, Text, Background, Group, Image };

// The kind of an object (null: None; the scene's root group: Root); a stock shape's
// kind goes to stockKind when asked.
ObjectKind ObjectKindOf(const Morlaven::cMvObject* object, const Morlaven::cMvObject* root,
                        std::int32_t* stockKind = nullptr);

// Layer-style item kinds (1 outline .. 13 border); 0 none.
enum StyleKind : std::int32_t {
  kStyleNone = 0, kStyleOutline = 1, kStyleDropShadow, kStyleInnerShadow, kStyleOuterGlow, kStyleInnerGlow,
  kStyleBevel, kStyleGlassShadow, kStyleFrame, kStyleColorFill, kStyleGradationFill, kStyleTexture, kStyleRound,
  kStyleBorder
};

// Category header pages: 0 Layer tab, 2 Style tab; the Object tab by the kind.
enum CategoryPage : std::int32_t {
  kCategoryLayer = 0, kCategoryDefault = 1, kCategoryStyle = 2, kCategoryShape = 3, kCategoryText = 4,
  kCategoryImage = 5, kCategoryGroup = 6, kCategoryPath = 7, kCategoryBackground = 8, kCategoryScene = 9
};

struct cPanelState {
  std::int32_t tool = -1;
  cToolModes modes;              // shapeKind is the shape template's kind
  bool hasDocument = false;
  bool hasRegion = false;        // the active document has a region
  ObjectKind object = ObjectKind::None;
  std::int32_t stockShapeKind = -1;  // for ObjectKind::StockShape
  std::int32_t headerPage = kCategoryDefault;  // the header's current page when shown
  std::int32_t styleKind = kStyleNone;         // the style list's selected item
  std::int32_t outlineFillKind = -1;           // of a selected outline
  // The advanced-options checks of the image, rotation, scaling, scattering, colour
  // effects and opacity pages.
  std::array<bool, 6> dynamics{};
};

struct cPanelPlan {
  bool preview = false;
  bool header = false;
  bool tree = false;
  bool clips = false;
  bool characters = false;
  bool styleMode = false;
  std::int32_t categoryPage = -1;  // v: the header's page, -1 without the header
  bool strokeHeaderCheck = true;
  bool innerGradation = false;     // the gradation fill style page's inner page
  std::array<bool, kPageCount> pages{};
};

bool IsBrushTool(std::int32_t tool);
bool IsRegionTool(std::int32_t tool);
cPanelPlan PlanPanel(const cPanelState& state);

// The Object tab's text id and page for the current object.
struct cCategoryKind {
  std::int32_t textId;
  std::int32_t page;
};
cCategoryKind CategoryKindOf(ObjectKind kind);
// GetCurrentPage: the tab when 0 or 2; for tab 1 the page of its text id (1 for none).
std::int32_t CategoryPageOf(std::int32_t selectedTab, std::int32_t objectTabTextId);

// The sub tool bar's eleven groups in creation order.
struct cSubToolGroup {
  std::int32_t bitmap;
  std::vector<std::int32_t> commands;
  std::vector<std::int32_t> tools;  // the tools the group shows for
};
const std::vector<cSubToolGroup>& SubToolGroups();
// Bit i set: group i shows for the tool.
std::uint32_t SubToolGroupsForTool(std::int32_t tool);

// What a document change refreshes (the sender is skipped page by page).
struct cAttributeRoute {
  bool objectTab = true;        // UpdateObjectTab (it filters 0x430 itself)
  bool shapeToolValues = false; // 0x1000
  bool shapePages = true;       // fill, stroke, polygon, rectangle filter themselves
  bool objectColorsAndStyle = false;  // 0x430 with a document
  bool canvasSize = false;      // 0x400 with a document
  bool cropValues = false;      // 0x400 while the crop tool is current
  bool objectAndTransform = false;    // 0x30 with a document
  bool updateForTool = false;   // 0x21 unless the main frame sent it
};
cAttributeRoute RouteAttributeUpdate(std::uint32_t flags, bool hasDocument, std::int32_t tool, bool senderIsMainFrame);
// The rows a route refreshes from the document, in the order they refresh.
std::vector<std::int32_t> RowsOfRoute(const cAttributeRoute& route);

// Document notices merged for a panel that was hidden when they came. When it shows, the
// object tab, the shape tool's values, each row and the tool's layout refresh once, the tab
// and a row with the flags of every notice that would have refreshed them; rows in the order
// they were first named. One notice gives the refreshes of that notice alone.
struct cMissedAttributeNotices {
  bool any = false;
  bool objectTab = false;
  std::uint32_t objectTabFlags = 0;
  bool shapeToolValues = false;
  bool updateForTool = false;
  std::vector<std::int32_t> rows;
  std::array<std::uint32_t, kPageCount> rowFlags{};
  // `tabSent`: the object tab sent the notice; `sent(row)`: the row's page did (neither
  // refreshes for its own notice).
  void Add(const cAttributeRoute& route, std::uint32_t flags, bool tabSent, const std::function<bool(std::int32_t)>& sent);
  // Another record's notices added to these.
  void Merge(const cMissedAttributeNotices& other);
};

// --- tool attribute bar ---
enum class BarPage : std::int32_t { None, Browse, Tools, Filters, Batch };
enum class SizeGroup : std::int32_t { None, BrowseAndView, Edit, Batch };
constexpr std::int32_t kViewerTool = 33252;
BarPage PageOfKind(std::int32_t kind);
SizeGroup SizeGroupOfKind(std::int32_t kind);
// The three activity buttons show for kinds 2 to 6.
bool KindHasActivityButtons(std::int32_t kind);
// ShowPageForCommand's kind for a command (2 for a tool).
std::int32_t KindForCommand(std::int32_t command);
// A switch to anything but the filter list cancels a running preview.
bool CommandCancelsPreview(std::int32_t command);

// The characters page: codes 32..255 as single characters with their code.
struct cCharacterItem {
  std::u16string text;
  std::int32_t code;
};
std::vector<cCharacterItem> CharacterItems();

}  // namespace ToolPanelModel
