#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "treelib/TransferFields.h"

namespace {

using Names = std::vector<std::string>;

TEST(ScriptAssignmentNames, TakesTheLeftHandSidesInOrder) {
  const struct {
    const char* script;
    Names names;
  } cases[] = {
      {"a = x + 1; // the first\r\nb = y;", {"a", "b"}},
      {"a = 1;\nb = 2", {"a", "b"}},               // the last needs no semicolon
      {"  \tOil Ratio\r\n = Fe / Cu;", {"Oil Ratio"}},  // trimmed at both ends
      // A statement without "=" joins the next name; only its own ";" is dropped.
      {"x;\ny = 2;", {"x;\ny", "y"}},
      {"= 5; c = 1;", {"", "c"}},                  // an empty name is kept
      {"// a = 1;\n// b = 2", {}},                 // comments go first, the last line too
      {"a = 1 // c; d = 2\n;e=3;", {"a", "e"}},
      {"", {}},
      {"no assignment at all", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(treelib::ScriptAssignmentNames(c.script), c.names) << c.script;
}

}  // namespace
