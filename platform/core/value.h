#pragma once
// Value: what a reflected field reads as, for the automation script, the scene
// dump and control bindings.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <variant>

namespace eng {

class Object;

struct ObjectValue {
  std::weak_ptr<Object> object;
};

using Value = std::variant<std::monostate, bool, int, float, std::string, glm::vec3, ObjectValue>;

// "5", "0.25", "true", "hello", "(1, 2, 3)", the object's name, "missing".
std::string toString(const Value& v);
// Reads text into the type of `like` (an int field takes "5"); false when the
// text does not fit the type.
bool parseAs(const Value& like, const std::string& text, Value& out);
// Numbers compare as numbers (ints and floats mix), the rest as text.
// Returns -1, 0, 1, or 2 when the two cannot be ordered.
int compareValues(const Value& a, const Value& b);

}  // namespace eng
