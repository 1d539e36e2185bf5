/*
 * Demangles a type's name, falling back to the raw name on failure, and strips its leading
 * namespaces.
 */
#include "platform/engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  const size_t template_start = full.find('<');
  // Searching back from the first '<' leaves template arguments alone: "engine::Box<engine::Item>"
  // gives "Box<engine::Item>".
  const size_t colon = full.rfind("::", template_start);
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
