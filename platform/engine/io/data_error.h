// The error that stops a start when the data folder, or a file in it, cannot
// be used safely: the folder is missing and cannot be made, is another user's
// or cannot be written, or a save or preferences file cannot be read. The
// message names the folder or file and what is wrong; nothing has been moved
// or rewritten when it is thrown.
#pragma once

#include <stdexcept>

namespace engine {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
