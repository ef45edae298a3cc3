#pragma once
// Money is added in one place so that a huge balance never wraps round: a
// stored "cash" near the int limit plus a reward stays at the limit instead of
// turning into a large debt. Every payment (race rewards, the rewarded video,
// the daily reward) goes through addCash.
#include <climits>
#include <string_view>

#include "platform/prefs/prefs.h"

namespace cash {

// a + b, held inside the int range.
constexpr int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// Adds amount to the int stored under key (default "cash"), saturating.
inline void addCash(eng::Prefs& prefs, int amount, std::string_view key = "cash") {
  prefs.setInt(key, saturatingAdd(prefs.getInt(key), amount));
}

}  // namespace cash
