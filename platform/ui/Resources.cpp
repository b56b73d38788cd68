/*
 * Answers resource lookups by number from a process-wide, ordered list of registered modules. Each
 * Find call walks that list with a pointer to the wanted table and returns the first match.
 * MenuItem factories build menu entries, while SvgImage and SvgStrip return makers that render SVG
 * files only when an image is loaded. ResourceRegistration ties a module's place in the list to an
 * object's lifetime, and the string helpers wrap lookups and split "\n"-separated texts.
 */
#include "platform/ui/Resources.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace ui {

MenuItem MenuItem::Command(std::string text, unsigned id, unsigned flags) {
  MenuItem item;
  item.text = std::move(text);
  item.id = id;
  item.flags = flags;
  return item;
}

MenuItem MenuItem::Separator() {
  MenuItem item;
  // Text stays empty and id 0, so IsPopup is false for a separator.
  item.separator = true;
  return item;
}

MenuItem MenuItem::Popup(std::string text, std::vector<MenuItem> items) {
  MenuItem item;
  item.text = std::move(text);
  // The id stays 0, and with non-empty text that is what makes IsPopup true; a popup given empty
  // text would not count as one.
  item.popup = std::move(items);
  return item;
}

namespace {

QImage RenderSvg(const std::string& path, int width, int height) {
  QSvgRenderer svg(QString::fromStdString(path));
  if (!svg.isValid()) return {};
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // The fill is needed because the SVG may leave areas undrawn, and those must stay transparent.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter, QRectF(0, 0, width, height));
  return image;
}

std::vector<const ResourceModule*>& Modules() {
  // As a function-local static, the list is created on first use, so static ResourceRegistration
  // objects in other files can register before anything else here has run.
  static std::vector<const ResourceModule*> modules;
  return modules;
}

template <class Map>
const typename Map::mapped_type* Find(Map ResourceModule::*table, unsigned id) {
  // Modules are searched in list order, and a number found in an earlier module hides the same
  // number in later ones. The returned pointer points into that module's map.
  for (const ResourceModule* m : Modules()) {
    const Map& map = m->*table;
    if (auto it = map.find(id); it != map.end()) return &it->second;
  }
  return nullptr;
}

}  // namespace

void Resources::Register(const ResourceModule* module, bool first) {
  auto& modules = Modules();
  // Registering the same module again is ignored, so it keeps the place it got the first time.
  if (std::find(modules.begin(), modules.end(), module) != modules.end()) return;
  if (first)
    modules.insert(modules.begin(), module);
  else
    modules.push_back(module);
}

void Resources::Unregister(const ResourceModule* module) { std::erase(Modules(), module); }

const std::string* Resources::FindString(unsigned id) { return Find(&ResourceModule::strings, id); }
const MenuResource* Resources::FindMenu(unsigned id) { return Find(&ResourceModule::menus, id); }
const ToolBarResource* Resources::FindToolBar(unsigned id) { return Find(&ResourceModule::toolbars, id); }
const AcceleratorTable* Resources::FindAccelerators(unsigned id) {
  return Find(&ResourceModule::accelerators, id);
}
const DialogTemplate* Resources::FindDialog(unsigned id) { return Find(&ResourceModule::dialogs, id); }
const CursorResource* Resources::FindCursor(unsigned id) { return Find(&ResourceModule::cursors, id); }

QImage Resources::LoadImage(unsigned id) {
  const ImageMaker* maker = Find(&ResourceModule::images, id);
  // A registered but empty maker gives a null image, the same as a missing number.
  return maker && *maker ? (*maker)() : QImage();
}

bool Resources::HasImage(unsigned id) { return Find(&ResourceModule::images, id) != nullptr; }

QImage Resources::LoadIcon(unsigned id) {
  const ImageMaker* maker = Find(&ResourceModule::icons, id);
  return maker && *maker ? (*maker)() : QImage();
}

QImage Resources::LoadPicture(unsigned id) {
  const QImage icon = LoadIcon(id);
  // The bitmap is tried only when there is no icon or its maker gives a null image.
  return icon.isNull() ? LoadImage(id) : icon;
}

ImageMaker SvgImage(std::string path, int width, int height) {
  return [path = std::move(path), width, height] { return RenderSvg(path, width, height); };
}

ImageMaker SvgStrip(std::vector<std::string> paths, int width, int height) {
  return [paths = std::move(paths), width, height] {
    // The strip is `width` times the number of paths wide: three 16x15 images make a 48x15 strip,
    // with image i drawn at x = 16 * i.
    QImage strip(width * static_cast<int>(paths.size()), height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (size_t i = 0; i < paths.size(); ++i)
      if (!paths[i].empty()) painter.drawImage(static_cast<int>(i) * width, 0, RenderSvg(paths[i], width, height));
    return strip;
  };
}

ResourceRegistration::ResourceRegistration(const ResourceModule& module, bool first) : m_module(&module) {
  Resources::Register(m_module, first);
}

// The module stops being searched as soon as its registration object is destroyed.
ResourceRegistration::~ResourceRegistration() { Resources::Unregister(m_module); }

std::string loadString(unsigned id) {
  const std::string* s = Resources::FindString(id);
  // A missing string and a stored empty string both return "".
  return s ? *s : std::string();
}

bool LoadString(unsigned id, std::string& out) {
  const std::string* s = Resources::FindString(id);
  if (!s) return false;
  out = *s;
  return true;
}

std::string StringPart(const std::string& text, int index) {
  size_t begin = 0;
  // For "Create a file\nNew", index 1 skips one newline and returns "New", while index 2 finds no
  // second newline and returns "". A negative index skips the loop and returns part 0.
  for (int i = 0; i < index; ++i) {
    const size_t nl = text.find('\n', begin);
    if (nl == std::string::npos) return {};
    begin = nl + 1;
  }
  const size_t end = text.find('\n', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace ui
