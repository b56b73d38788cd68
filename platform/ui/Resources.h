#pragma once
// Resource tables keyed by number: strings, menus, toolbars, accelerators,
// dialog templates and images.  Each library (and the program) describes
// its resources in one ResourceModule, a plain C++ table, and registers it
// when it is loaded (a static ResourceRegistration next to the table).
// A lookup searches every registered module: the program's module, which
// registers itself as the first, then the libraries in the order they were
// loaded; the first module that has the number wins.  So a string, menu or
// dialog of a library is found by its number from any deliverable.
//
// String resources keep the system's texts exactly; a command's string is
// its status-bar prompt, then "\n" and its tool tip.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace ui {

// One item of a menu: a command, a separator or a popup.
struct MenuItem {
  enum Flags : unsigned { kGrayed = 0x1, kChecked = 0x8 };
  std::string text;               // "&New\tCtrl+N"; empty for a separator
  unsigned id = 0;                // command id; 0 for separators and popups
  std::vector<MenuItem> popup;    // the items of a popup
  unsigned flags = 0;
  bool separator = false;

  static MenuItem Command(std::string text, unsigned id, unsigned flags = 0);
  static MenuItem Separator();
  static MenuItem Popup(std::string text, std::vector<MenuItem> items);
  bool IsPopup() const { return !separator && id == 0 && !text.empty(); }
};
// A menu bar (or a popup menu resource): its top-level items.
using MenuResource = std::vector<MenuItem>;

// A toolbar: buttons by command id (0 = separator), images from the bitmap
// of the same number when the program has one (a strip of buttonWidth-wide
// images, one per non-separator button, in order).
struct ToolBarResource {
  int buttonWidth = 16;
  int buttonHeight = 15;
  std::vector<unsigned> buttons;
};

// One accelerator: a key in Qt's portable text ("Ctrl+N", "Del",
// "PgDown", "Ctrl+Home", "Shift+F1") and the command it issues.
struct Accelerator {
  std::string key;
  unsigned id = 0;
};
using AcceleratorTable = std::vector<Accelerator>;

// Kinds of controls in a dialog template.
enum class ControlKind {
  Static,     // a text label
  GroupBox,
  Frame,      // a plain (black or etched) rectangle with no text
  Picture,    // an icon or bitmap (image = its resource number)
  Button,
  DefButton,  // the default push button
  CheckBox,
  Radio,
  Edit,
  ComboBox,
  ListBox,
  ListView,
  TreeView,
  Progress,
  Spin,       // up-down control
  Custom,     // a control class registered by name (className)
};

// Style bits of a control.  Bits below 0x100 hold for every kind; the rest
// are read per kind.
namespace cs {
inline constexpr unsigned kHidden = 0x1;
inline constexpr unsigned kDisabled = 0x2;
inline constexpr unsigned kGroup = 0x4;      // begins a group (radio buttons)
inline constexpr unsigned kBorder = 0x8;
inline constexpr unsigned kVScroll = 0x10;
inline constexpr unsigned kHScroll = 0x20;
// Static
inline constexpr unsigned kCenter = 0x100;
inline constexpr unsigned kRight = 0x200;
inline constexpr unsigned kSunken = 0x400;
// Button
inline constexpr unsigned kTriState = 0x100;
inline constexpr unsigned kIconButton = 0x200;   // shows the image of `image`
inline constexpr unsigned kPushLike = 0x400;
// Edit
inline constexpr unsigned kMultiLine = 0x100;
inline constexpr unsigned kReadOnly = 0x200;
inline constexpr unsigned kPassword = 0x400;
inline constexpr unsigned kNumber = 0x800;
inline constexpr unsigned kWantReturn = 0x1000;
// ComboBox (the default is a drop-down with an edit field)
inline constexpr unsigned kDropDownList = 0x100;
inline constexpr unsigned kSimple = 0x200;        // an edit field over an always-open list (SimpleComboBox)
// ComboBox, ListBox
inline constexpr unsigned kSort = 0x2000;
// ListBox (the default is single selection)
inline constexpr unsigned kMultipleSel = 0x100;
inline constexpr unsigned kExtendedSel = 0x200;
inline constexpr unsigned kMultiColumn = 0x400;   // items in columns, scrolled sideways
inline constexpr unsigned kUseTabStops = 0x800;   // tabs in item texts go to the tab stops
// ListView (the default view is large icons)
inline constexpr unsigned kReport = 0x100;
inline constexpr unsigned kSmallIcon = 0x200;
inline constexpr unsigned kList = 0x400;
inline constexpr unsigned kSingleSel = 0x800;
inline constexpr unsigned kNoColumnHeader = 0x4000;
// ListView, TreeView
inline constexpr unsigned kEditLabels = 0x1000;
inline constexpr unsigned kShowSelAlways = 0x2000;
// TreeView
inline constexpr unsigned kHasButtons = 0x100;
inline constexpr unsigned kHasLines = 0x200;
inline constexpr unsigned kLinesAtRoot = 0x400;
// Spin
inline constexpr unsigned kSetBuddyInt = 0x100;
inline constexpr unsigned kArrowKeys = 0x200;
inline constexpr unsigned kAutoBuddy = 0x400;   // the control before it is its buddy
// Progress
inline constexpr unsigned kSmooth = 0x100;
}  // namespace cs

// One control of a dialog template; positions and sizes in dialog units.
struct ControlTemplate {
  ControlTemplate() = default;
  ControlTemplate(ControlKind kind_, unsigned id_, std::string text_, int x_, int y_, int cx_, int cy_,
                  unsigned style_ = 0, std::string className_ = {}, unsigned image_ = 0)
      : kind(kind_), id(id_), text(std::move(text_)), x(x_), y(y_), cx(cx_), cy(cy_), style(style_),
        className(std::move(className_)), image(image_) {}

  ControlKind kind = ControlKind::Static;
  unsigned id = 0;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;
  unsigned style = 0;
  std::string className;  // Custom: the registered control class
  unsigned image = 0;     // Picture, icon buttons: icon (else bitmap) resource number
  // Custom: the control's stored properties (name -> value), which a
  // factory registered with the template reads when it makes the control.
  std::map<std::string, std::string> properties;
};

// Dialog styles.
namespace ds {
inline constexpr unsigned kResizable = 0x1;   // thick frame
inline constexpr unsigned kNoCaption = 0x2;   // popup without caption or border
inline constexpr unsigned kChild = 0x4;       // a form for a view
}  // namespace ds

struct DialogTemplate {
  std::string caption;
  int cx = 0, cy = 0;  // dialog units
  unsigned style = 0;
  std::string font;    // face (drawn by the drawing layer's face table); empty: the application font
  int pointSize = 8;   // the font's size in points
  std::vector<ControlTemplate> controls;
};

// An image resource (bitmap or icon) is made on demand.
using ImageMaker = std::function<QImage()>;
// An image drawn from the SVG file `path` (a Qt resource such as
// ":/talvo/toolbar/new.svg") at `width` x `height` pixels, transparent
// where nothing is drawn; a null image when the file cannot be read.
ImageMaker SvgImage(std::string path, int width, int height);
// A strip of such images side by side (a toolbar's or an image list's
// bitmap), each `width` x `height`; an empty path leaves its place blank.
ImageMaker SvgStrip(std::vector<std::string> paths, int width, int height);

// A cursor: its image and hot spot.
struct CursorResource {
  ImageMaker image;
  int hotX = 0, hotY = 0;
};

struct ResourceModule {
  std::string name;
  std::map<unsigned, std::string> strings;
  std::map<unsigned, MenuResource> menus;
  std::map<unsigned, ToolBarResource> toolbars;
  std::map<unsigned, AcceleratorTable> accelerators;
  std::map<unsigned, DialogTemplate> dialogs;
  std::map<unsigned, ImageMaker> images;  // bitmaps: toolbar strips, image lists, pictures
  std::map<unsigned, ImageMaker> icons;   // icons: of windows, buttons, image lists
  std::map<unsigned, CursorResource> cursors;
};

class Resources {
 public:
  // Adds a module (not owned; it must outlive its registration).  The
  // program registers its own module with `first`, so it is searched first.
  static void Register(const ResourceModule* module, bool first = false);
  static void Unregister(const ResourceModule* module);

  static const std::string* FindString(unsigned id);
  static const MenuResource* FindMenu(unsigned id);
  static const ToolBarResource* FindToolBar(unsigned id);
  static const AcceleratorTable* FindAccelerators(unsigned id);
  static const DialogTemplate* FindDialog(unsigned id);
  static const CursorResource* FindCursor(unsigned id);
  // The bitmap `id`, or a null image when no module has it.
  static QImage LoadImage(unsigned id);
  static bool HasImage(unsigned id);
  // The icon `id`, or a null image when no module has it.  Bitmaps and
  // icons are numbered apart: a toolbar's bitmap and a window's icon may
  // share the toolbar's number.
  static QImage LoadIcon(unsigned id);
  // The icon `id`, else the bitmap `id` (the picture of a dialog control).
  static QImage LoadPicture(unsigned id);
};

// Registers a module for the lifetime of the object (a static next to the table).
class ResourceRegistration {
 public:
  explicit ResourceRegistration(const ResourceModule& module, bool first = false);
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

 private:
  const ResourceModule* m_module;
};

// The string resource `id`, or "" when no module has it.
std::string loadString(unsigned id);
// Sets `out` to string `id`; false (out unchanged) when there is none.
bool LoadString(unsigned id, std::string& out);
// Part `index` of a "\n"-separated resource string ("" when missing): the
// status-bar prompt of a command is part 0, its tool tip part 1.
std::string StringPart(const std::string& text, int index);

}  // namespace ui
