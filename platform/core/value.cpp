#include "platform/core/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/object.h"

namespace eng {
namespace {
std::string formatFloat(float f) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
  return buf;
}
bool isNumber(const Value& v) { return std::holds_alternative<int>(v) || std::holds_alternative<float>(v); }
double number(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}
bool parseDouble(const std::string& t, double& out) {
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

std::string toString(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return formatFloat(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const glm::vec3& p) const {
      return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ")";
    }
    std::string operator()(const ObjectValue& o) const {
      auto p = o.object.lock();
      return p && !p->isDestroyed() ? p->name : "missing";
    }
  };
  return std::visit(V{}, v);
}

bool parseAs(const Value& like, const std::string& text, Value& out) {
  double d = 0;
  if (std::holds_alternative<bool>(like)) {
    if (text == "true" || text == "1") out = true;
    else if (text == "false" || text == "0") out = false;
    else return false;
    return true;
  }
  if (std::holds_alternative<int>(like)) {
    if (!parseDouble(text, d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return false;
    out = static_cast<int>(d);
    return true;
  }
  if (std::holds_alternative<float>(like)) {
    if (!parseDouble(text, d)) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (std::holds_alternative<glm::vec3>(like)) {
    glm::vec3 p;
    if (std::sscanf(text.c_str(), " (%f ,%f ,%f )", &p.x, &p.y, &p.z) != 3 &&
        std::sscanf(text.c_str(), "%f,%f,%f", &p.x, &p.y, &p.z) != 3)
      return false;
    out = p;
    return true;
  }
  out = text;
  return true;
}

int compareValues(const Value& a, const Value& b) {
  if ((isNumber(a) || std::holds_alternative<bool>(a)) && (isNumber(b) || std::holds_alternative<bool>(b))) {
    double x = number(a), y = number(b);
    // Floats pass through text in scripts; compare them to 6 significant digits.
    double tol = (std::holds_alternative<float>(a) || std::holds_alternative<float>(b))
                     ? 1e-5 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)))
                     : 0.0;
    if (std::fabs(x - y) <= tol) return 0;
    return x < y ? -1 : 1;
  }
  if (std::holds_alternative<glm::vec3>(a) && std::holds_alternative<glm::vec3>(b)) {
    glm::vec3 d = std::get<glm::vec3>(a) - std::get<glm::vec3>(b);
    return std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) < 1e-4f ? 0 : 2;
  }
  std::string x = toString(a), y = toString(b);
  return x == y ? 0 : (x < y ? -1 : 1);
}

}  // namespace eng
