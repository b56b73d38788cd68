/*
 * Builds and edits the text of the output-variable script. It finds the next free numbered name
 * for a script variable or a submodel, appends statements with the right separator, and writes
 * coefficients, lag statements and composite definitions as script text. MakeLagRequests gathers
 * each covariate's highest existing lag numbers; the caller then sets `requested`. NewLagNames and
 * LagStatements both walk ForEachNewLag, so names and statements come out in the same order, one
 * for one. CompositeDefinition builds on Combination, which formats every coefficient through
 * CoefficientText.
 */
#include "app/shell/DerivedCovariates.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include "corelib/data/ModelTableSupport.h"
#include "corelib/views/CorelibResources.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Resources.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The lines of a text, split at LF (the last one included).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
    lines.push_back(text.substr(start, lf - start + 1));
  // The piece after the last LF is always pushed, so a text ending in LF yields a final empty line
  // and an empty text yields one empty line.
  lines.push_back(text.substr(start));
  return lines;
}

bool IsStatementLine(const std::string& line) {
  // Only the first '=' or ';' matters: "a // x=1" has its "//" before the '=' and is no statement,
  // while "a=1 // c" is one.
  const size_t first = line.find_first_of("=;");
  if (first == std::string::npos) return false;
  const size_t comment = line.find("//");
  return comment == std::string::npos || comment > first;
}

// The number the leading digits of `text` spell, when a counter can go
// one above it: a number that does not fit (Z__2147483647, a submodel
// Z__9223372036854775807) counts for nothing rather than wrapping round.
bool CounterNumber(std::string_view text, int& number) {
  if (text.empty() || !IsDigit(text.front())) return false;
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so "12abc" reads 12. A value too large for an int
  // fails here, and INT_MAX itself is refused so that a caller's highest + 1 cannot overflow.
  if (error != std::errc() || value == INT_MAX) return false;
  number = value;
  return true;
}

// The number of `name` when it is `prefix` followed by digits only.
bool NumberedName(const std::string& name, const std::string& prefix, int& number) {
  // The name must be longer than the prefix, so the prefix alone gives no number. Everything after
  // the prefix must be digits, so "Z__3a" is skipped.
  if (name.size() <= prefix.size() || !SameText(name.substr(0, prefix.size()), prefix)) return false;
  const std::string_view digits = std::string_view(name).substr(prefix.size());
  return std::all_of(digits.begin(), digits.end(), IsDigit) && CounterNumber(digits, number);
}

}  // namespace

bool ScriptHasStatement(const std::string& script) {
  for (const std::string& line : Lines(script))
    if (IsStatementLine(line)) return true;
  return false;
}

bool NextScriptVariableName(const std::string& script, std::string& prefix) {
  int highest = -1;
  for (std::string line : Lines(script)) {
    // Cutting the comment off first keeps an assignment written inside a "//" comment from
    // counting.
    if (const size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);
    // Every statement of the line: the name left of its first "=".
    size_t start = 0;
    // Testing `start <= line.size()` lets the piece after the last ';' be examined, including a
    // whole line with no ';'. After that piece, start becomes size + 1 and the loop ends.
    while (start <= line.size()) {
      const size_t end = std::min(line.find(';', start), line.size());
      const std::string statement = line.substr(start, end - start);
      const size_t equals = statement.find('=');
      // An '=' followed by another '=' is a comparison: "Z__04==1" assigns nothing, while
      // "Z__04=1" gives 4. An '=' at the very end of the statement still counts as an assignment.
      const bool assigns = equals != std::string::npos && (equals + 1 >= statement.size() || statement[equals + 1] != '=');
      int number = 0;
      if (assigns && NumberedName(TrimmedName(statement.substr(0, equals)), prefix, number)) highest = std::max(highest, number);
      start = end + 1;
    }
  }
  // With Z__03 and Z__11 assigned, highest is 11 and the prefix becomes "Z__12". With none, -1 + 1
  // gives "Z__00". %02d pads to two digits only, so 100 stays "100".
  prefix += sys::strprintf("%02d", highest + 1);
  return ScriptHasStatement(script);
}

void AppendScriptStatement(std::string& script, const std::string& text, bool hasStatement) {
  const size_t first = script.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    script = text;
    return;
  }
  // The trailing trim also removes slashes, so a bare trailing "//" is dropped before the
  // separator is chosen.
  script = script.substr(first, script.find_last_not_of(" \t/\r\n") + 1 - first);
  const size_t lastLf = script.rfind('\n');
  std::string separator;
  if (lastLf == std::string::npos) {
    // A single line starting with "//" holds no statement to end, so only a line break follows it.
    // Any other single line is taken as a statement and gets "; ".
    separator = script.rfind("//", 0) == 0 ? "\r\n" : "\r\n; ";
  } else if (script.compare(lastLf + 1, 2, "//") == 0) {
    // A comment ends the script: a statement before it still wants the semicolon.
    separator = "\r\n";
    // The first line whose first '=' comes before any '/' shows a statement somewhere above the
    // closing comment.
    for (const std::string& line : Lines(script)) {
      const size_t mark = line.find_first_of("=/");
      if (mark != std::string::npos && line[mark] == '=') {
        separator = "\r\n; ";
        break;
      }
    }
  } else {
    // Here the last line is not a comment, so the caller's hasStatement alone chooses between the
    // two separators.
    separator = hasStatement ? "\r\n; " : "\r\n";
  }
  script += separator + text;
}

std::string TrimmedName(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool AcceptSubmodelName(const std::string& typed, const std::vector<std::string>& listed) {
  if (typed.empty()) {
    sys::MessageBox("Please enter the name of the submodel.", sys::MB_OK);
    return false;
  }
  const bool exists = std::any_of(listed.begin(), listed.end(), [&](const std::string& s) { return SameText(s, typed); });
  // An existing name is accepted unless the answer is No, so any other result of the yes/no box
  // counts as overwriting.
  return !exists || sys::MessageBox(ui::loadString(kIdsSubmodelExists), sys::MB_YESNO | sys::MB_ICONQUESTION) != sys::IDNO;
}

bool IsScriptName(const std::string& name) {
  if (name.empty() || !(IsLetter(name[0]) || name[0] == '_')) return false;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; })) return false;
  // AND, OR and NOT pass the character test above, so they are refused separately.
  return !SameText(name, "AND") && !SameText(name, "OR") && !SameText(name, "NOT");
}

std::string NextSubmodelName(const std::vector<std::string>& submodels, const std::string& stem) {
  int highest = -1;
  for (const std::string& name : submodels) {
    if (name.compare(0, stem.size(), stem) != 0) continue;
    // find_first_not_of and find_first_of take the stem as a set of characters. With stem "Sub",
    // the name "Sub07b" starts its number at '0' and stops at 'b', since 'b' is in the set, giving
    // "07", that is 7.
    size_t begin = name.find_first_not_of(stem);
    // A name made only of stem characters holds no number.
    if (begin == std::string::npos) continue;
    const size_t end = name.find_first_of(stem, begin);
    const std::string_view text =
        std::string_view(name).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    int number = 0;
    // A text that does not begin with a digit, such as "x12", gives no number.
    if (CounterNumber(text, number)) highest = std::max(highest, number);
  }
  return stem + sys::strprintf("%02d", highest + 1);
}

std::string CoefficientText(double x, bool first) {
  // The language reads numbers without an exponent only: the shortest
  // plain decimal that reads back as x (the smallest double takes 326
  // characters).  Zero is written without a sign.
  char buffer[512];
  // Fixed format with no precision gives the shortest text that reads back exactly, so 0.1 gives
  // "0.1" and 1e-5 gives "0.00001". Because -0.0 equals 0, it is replaced by 0.0 and "-0" never
  // appears.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x == 0 ? 0.0 : x, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  // The test !(x < 0) holds for zero too, so a later zero term reads "+0".
  return (!first && !(x < 0)) ? "+" + text : text;
}

// --- Lags ---

std::vector<LagRequest> MakeLagRequests(const std::vector<std::string>& columns) {
  std::vector<LagRequest> requests;
  for (const std::string& column : columns) requests.push_back({column});
  // The stable sort keeps columns whose names differ only in case in their incoming order.
  std::stable_sort(requests.begin(), requests.end(), [](const LagRequest& a, const LagRequest& b) {
    return sys::AsciiLower(a.name) < sys::AsciiLower(b.name);
  });
  // Every column is checked against every other, so the work grows with the square of the column
  // count. A column "X_Lag_03" raises X's existingLag to 3; "X_Lag_3a" does not.
  for (LagRequest& p : requests)
    for (const LagRequest& q : requests) {
      if (&p == &q) continue;
      int number = 0;
      if (NumberedName(q.name, p.name + "_Lag_", number)) p.existingLag = std::max(p.existingLag, number);
      if (NumberedName(q.name, p.name + "_LagD_", number)) p.existingLagD = std::max(p.existingLagD, number);
    }
  return requests;
}

int ExistingLags(const LagRequest& request, int mode) {
  switch (mode) {
    case kLagIgnoreDefaults: return request.existingLag;
    case kLagUseDefaults: return request.existingLagD;
    // kLagUseBoth takes the smaller count, so AddsLags is true while either series is shorter than
    // requested.
    default: return std::min(request.existingLag, request.existingLagD);
  }
}

bool AddsLags(const LagRequest& request, int mode) { return request.requested > ExistingLags(request, mode); }

namespace {

// Calls `write(name, previous, defaultsOnly)` for every new lag, in order.
template <typename Write>
void ForEachNewLag(const std::vector<LagRequest>& requests, int mode, Write write) {
  const auto series = [&](const LagRequest& r, int existing, const char* stem, bool defaultsOnly) {
    // k starts one past the existing number: with existing 2 and requested 4, the names are _03
    // and _04. A request at or below the existing number writes nothing.
    for (int k = existing + 1; k <= r.requested; ++k) {
      const std::string name = r.name + sys::strprintf("%s%02d", stem, k);
      // The first lag refers to the covariate itself and each later one to the lag before it, so
      // X_Lag_03 refers to X_Lag_02.
      const std::string previous = k == 1 ? r.name : r.name + sys::strprintf("%s%02d", stem, k - 1);
      write(name, previous, defaultsOnly);
    }
  };
  for (const LagRequest& r : requests) {
    // In kLagUseBoth each series starts from its own existing number, not from the smaller one
    // that ExistingLags gives.
    if (mode != kLagUseDefaults) series(r, r.existingLag, "_Lag_", false);
    if (mode != kLagIgnoreDefaults) series(r, r.existingLagD, "_LagD_", true);
  }
}

}  // namespace

std::vector<std::string> NewLagNames(const std::vector<LagRequest>& requests, int mode) {
  std::vector<std::string> names;
  ForEachNewLag(requests, mode, [&](const std::string& name, const std::string&, bool) { names.push_back(name); });
  return names;
}

std::string LagStatements(const std::vector<LagRequest>& requests, int mode) {
  std::string text;
  ForEachNewLag(requests, mode, [&](const std::string& name, const std::string& previous, bool defaultsOnly) {
    // For covariate X with nothing existing, the first lag reads "X_Lag_01=X-Diff(X)", or
    // "X_LagD_01=X-(Precedence=0)*Diff(X)" in the defaults series.
    const char* format = defaultsOnly ? "%s=%s-(Precedence=0)*Diff(%s)\r\n" : "%s=%s-Diff(%s)\r\n";
    // Each statement already ends in CR LF, and every one after the first is preceded by "; ".
    text += (text.empty() ? "" : "; ") + sys::strprintf(format, name.c_str(), previous.c_str(), previous.c_str());
  });
  return text;
}

// --- Composite covariates ---

std::string Combination(const std::vector<PartitionTerm>& terms) {
  std::string text = "=";
  // The first term gets no "+": coefficients 1.5 on A and -2 on B read "=1.5*A-2*B".
  for (size_t i = 0; i < terms.size(); ++i) text += CoefficientText(terms[i].gamma, i == 0) + "*" + terms[i].name;
  return text;
}

std::string CompositeDefinition(const std::string& name, const std::vector<PartitionTerm>& terms, bool partition) {
  std::string text = name + Combination(terms);
  if (!partition) return text;
  std::vector<std::string> written;
  for (const PartitionTerm& term : terms) {
    // A term without a group appears only in the main definition.
    if (term.group.empty()) continue;
    // A group is written once, at its first term; later terms of the same group, matched through
    // SameText, skip it here.
    if (std::any_of(written.begin(), written.end(), [&](const std::string& g) { return SameText(g, term.group); }))
      continue;
    written.push_back(term.group);
    std::vector<PartitionTerm> members;
    // The members keep their order among the terms.
    for (const PartitionTerm& t : terms)
      if (SameText(t.group, term.group)) members.push_back(t);
    // Each group's line begins with ";\r\n", so it follows the main definition as a statement of
    // its own.
    text += ";\r\n" + term.group + Combination(members);
  }
  return text;
}
