#pragma once
// The error of the drawing layer: a recording that cannot be read, a file
// that cannot be written.

#include <stdexcept>
#include <string>

namespace draw {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace draw
