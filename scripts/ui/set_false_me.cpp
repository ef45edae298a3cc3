#include "scripts/ui/set_false_me.h"

#include "platform/core/describe.h"
#include "platform/core/object.h"

void SetFalseMe::describe(eng::Describer& d) {
  d.field("timer", timer);
  d.op("SetFalse", &SetFalseMe::SetFalse);
}

void SetFalseMe::enabled() { invoke("SetFalse", timer); }

void SetFalseMe::SetFalse() { object().setActive(false); }
