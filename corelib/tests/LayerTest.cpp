// The layers of the modelling library, checked on its sources:
//
//   data < stat < decision < views
//
// A file of a layer includes no header of a layer above its own; a file of
// data, stat or decision includes neither the window framework
// (platform/ui), nor a Qt Widgets header, nor SQLite's header, not even
// through the headers of other libraries that it includes.  The tests of
// each folder may use the layers above (they install the windows' side).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kLayers = {"data", "stat", "decision", "views"};
constexpr int kFirstWindowLayer = 3;  // views

int LayerIndex(const std::string& name) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == name) return static_cast<int>(i);
  return -1;
}

struct Include {
  std::string target;
  bool angled;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  std::smatch m;
  while (std::getline(in, text))
    if (std::regex_search(text, m, line)) out.push_back({m[2], m[1] == "<"});
  return out;
}

// Checks the include graph of corelib/ below `root` against the layers.
class LayerCheck {
 public:
  // `widgetHeaders`: the class headers of Qt Widgets ("QDialog", ...).
  LayerCheck(fs::path root, std::set<std::string> widgetHeaders)
      : m_root(std::move(root)), m_widgets(std::move(widgetHeaders)) {}

  // One line per offending include: "<file>: <include> (<why>)", with the
  // chain of headers when the include is indirect.
  std::vector<std::string> Violations() {
    std::vector<std::string> found;
    for (const std::string& layer : kLayers) {
      const fs::path folder = m_root / "corelib" / layer;
      if (!fs::exists(folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!IsSource(entry.path()) || InTests(entry.path())) continue;
        std::set<fs::path> seen;
        Walk(entry.path(), LayerIndex(layer), Relative(entry.path()), seen, found);
      }
    }
    return found;
  }

 private:
  static bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp";
  }
  bool InTests(const fs::path& p) const {
    for (const auto& part : fs::relative(p, m_root))
      if (part == "tests") return true;
    return false;
  }
  std::string Relative(const fs::path& p) const { return fs::relative(p, m_root).generic_string(); }

  // The project file an include names, if any: a path from the project's
  // root, or one relative to the including file.
  std::optional<fs::path> Resolve(const fs::path& from, const Include& inc) const {
    for (const fs::path& candidate : {m_root / inc.target, from.parent_path() / inc.target})
      if (fs::is_regular_file(candidate)) return fs::weakly_canonical(candidate);
    return std::nullopt;
  }

  // The corelib layer of a project file; -1 outside corelib's layers.
  int LayerOf(const fs::path& file) const {
    const fs::path rel = fs::relative(file, m_root);
    auto part = rel.begin();
    if (part == rel.end() || *part != "corelib" || ++part == rel.end()) return -1;
    return LayerIndex(part->string());
  }

  // Why layer `layer` may not include `inc` (resolved to `file`), or "".
  std::string Refusal(int layer, const Include& inc, const std::optional<fs::path>& file) const {
    if (file) {
      const int target = LayerOf(*file);
      if (target > layer) return "layer " + kLayers[layer] + " includes layer " + kLayers[target];
    }
    if (layer >= kFirstWindowLayer) return {};
    const fs::path rel = file ? fs::relative(*file, m_root) : fs::path();
    if (rel.generic_string().rfind("platform/ui/", 0) == 0) return "the window framework";
    const std::string name = fs::path(inc.target).filename().string();
    if (name == "sqlite3.h") return "SQLite's header";
    if (inc.angled && (inc.target.rfind("QtWidgets", 0) == 0 || m_widgets.count(inc.target)))
      return "a Qt Widgets header";
    return {};
  }

  const std::vector<Include>& Includes(const fs::path& file) {
    const auto known = m_includes.find(file);
    if (known != m_includes.end()) return known->second;
    return m_includes[file] = IncludesOf(file);
  }

  void Walk(const fs::path& file, int layer, const std::string& chain, std::set<fs::path>& seen,
            std::vector<std::string>& found) {
    for (const Include& inc : Includes(file)) {
      const std::optional<fs::path> target = Resolve(file, inc);
      const std::string why = Refusal(layer, inc, target);
      if (!why.empty()) {
        found.push_back(chain + ": " + inc.target + " (" + why + ")");
        continue;
      }
      // A header of the modelling library is checked on its own.
      if (target && LayerOf(*target) < 0 && seen.insert(*target).second)
        Walk(*target, layer, chain + " > " + Relative(*target), seen, found);
    }
  }

  fs::path m_root;
  std::set<std::string> m_widgets;
  std::map<fs::path, std::vector<Include>> m_includes;
};

std::set<std::string> WidgetHeaders() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(TALVO_QT_WIDGETS_DIR))
    if (!entry.path().has_extension()) names.insert(entry.path().filename().string());
  return names;
}

// A source tree of a few files in a fresh folder.
struct Tree {
  fs::path root = fs::temp_directory_path() / "layer-test";
  explicit Tree(const std::map<std::string, std::string>& files) {
    fs::remove_all(root);
    for (const auto& [name, text] : files) {
      fs::create_directories((root / name).parent_path());
      std::ofstream(root / name) << text;
    }
  }
  ~Tree() { fs::remove_all(root); }
  std::vector<std::string> Violations() const { return LayerCheck(root, WidgetHeaders()).Violations(); }
};

}  // namespace

TEST(Layers, TheModellingLibraryKeepsItsLayers) {
  const char* source = std::getenv("TALVO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(fs::exists(fs::path(source) / "corelib" / "data"));
  const std::vector<std::string> found = LayerCheck(source, WidgetHeaders()).Violations();
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(Layers, EachKindOfOffendingIncludeIsFound) {
  const struct {
    std::string file, include;
    std::vector<std::string> found;
  } cases[] = {
      {"corelib/data/A.cpp", "#include \"corelib/stat/S.h\"",
       {"corelib/data/A.cpp: corelib/stat/S.h (layer data includes layer stat)"}},
      {"corelib/stat/A.h", "#include \"corelib/views/V.h\"",
       {"corelib/stat/A.h: corelib/views/V.h (layer stat includes layer views)"}},
      {"corelib/decision/A.cpp", "#include \"platform/ui/Dialog.h\"",
       {"corelib/decision/A.cpp: platform/ui/Dialog.h (the window framework)"}},
      {"corelib/data/A.cpp", "#include <QDialog>", {"corelib/data/A.cpp: QDialog (a Qt Widgets header)"}},
      {"corelib/stat/A.cpp", "#include <QtWidgets/QWidget>",
       {"corelib/stat/A.cpp: QtWidgets/QWidget (a Qt Widgets header)"}},
      {"corelib/data/A.cpp", "#include <sqlite3.h>", {"corelib/data/A.cpp: sqlite3.h (SQLite's header)"}},
      // Relative to the file, and through a project header.
      {"corelib/data/A.cpp", "#include \"../views/V.h\"",
       {"corelib/data/A.cpp: ../views/V.h (layer data includes layer views)"}},
      {"corelib/data/A.cpp", "#include \"platform/sys/Wrap.h\"",
       {"corelib/data/A.cpp > platform/sys/Wrap.h: QWidget (a Qt Widgets header)"}},
      // What each layer may use.
      {"corelib/views/A.cpp",
       "#include <QDialog>\n#include \"platform/ui/Dialog.h\"\n#include \"corelib/stat/S.h\"",
       {}},
      {"corelib/decision/A.cpp",
       "#include \"corelib/stat/S.h\"\n#include <QString>\n#include \"corelib/data/D.h\"",
       {}},
      {"corelib/data/tests/ATest.cpp", "#include \"corelib/views/V.h\"\n#include <QWidget>", {}},
  };
  for (const auto& c : cases) {
    Tree tree({{c.file, c.include + "\n"},
               {"corelib/data/D.h", ""},
               {"corelib/stat/S.h", "#include \"corelib/data/D.h\"\n"},
               {"corelib/views/V.h", "#include \"corelib/stat/S.h\"\n"},
               {"platform/ui/Dialog.h", "#include <QDialog>\n"},
               {"platform/sys/Wrap.h", "#include <QWidget>\n"}});
    EXPECT_EQ(tree.Violations(), c.found) << c.file << " with " << c.include;
  }
}
