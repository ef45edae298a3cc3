/*
 * Exercises access by name to fields, operations and class statics, and the comparison of the
 * values they yield. Fields and Keeper list their members through a Describer; the tests then look
 * them up by string, parse text into a Value, write it and read it back. Keeper's statics are
 * shared by the whole process, so the test that changes them also resets them.
 */
#include <gtest/gtest.h>

#include "platform/core/describe.h"
#include "platform/core/testing.h"

namespace {
// A class with statics kept across scenes, as the game's classes have.
struct Keeper {
  static bool st;
  static int level;
};
bool Keeper::st = false;
int Keeper::level = 0;
ENG_STATICS(Keeper, [](eng::Describer& d) {
  d.field("st", Keeper::st);
  d.field("level", Keeper::level);
});

struct Fields : eng::Behaviour {
  ENG_BEHAVIOUR(Fields)
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "hi";
  glm::vec3 where{1, 2, 3};
  int fired = 0;
  void describe(eng::Describer& d) override {
    d.field("flag", flag);
    d.field("count", count);
    d.field("speed", speed);
    d.field("label", label);
    d.field("where", where);
    // Registered as an operation, so findOp reaches it, while fieldNames leaves it out.
    d.op("fire", &Fields::fire);
  }
  void fire() { ++fired; }
};
}  // namespace

namespace eng {
namespace {

class DescribeTest : public EngineTest {};

TEST_F(DescribeTest, FieldsReadAndWriteThroughTheirTypes) {
  auto& f = engine().createObject("F").add<Fields>();
  // The names come back in the order describe lists them.
  EXPECT_EQ(fieldNames(f), (std::vector<std::string>{"flag", "count", "speed", "label", "where"}));
  struct Case {
    const char* field;
    const char* text;
    bool ok;
    const char* readBack;
  };
  // The cases share one object and run in order: after count takes 12, the refused "1.5" and "x"
  // must leave that 12 in place.
  for (Case c : {Case{"flag", "true", true, "true"}, Case{"count", "12", true, "12"}, Case{"count", "1.5", false, "12"},
                 Case{"count", "x", false, "12"}, Case{"speed", "0.25", true, "0.25"},
                 Case{"label", "two words", true, "two words"}, Case{"where", "(4, 5, 6)", true, "(4, 5, 6)"}}) {
    auto ref = findField(f, c.field);
    ASSERT_TRUE(ref) << c.field;
    Value v;
    // The current value tells parseAs which type to read. If parsing fails, && skips set, so the
    // field isn't touched.
    bool parsed = parseAs(ref->get(), c.text, v) && ref->set(v);
    EXPECT_EQ(parsed, c.ok) << c.field << " <- " << c.text;
    EXPECT_EQ(toString(ref->get()), c.readBack) << c.field;
  }
  EXPECT_FALSE(findField(f, "Count")) << "names are exact";
  auto op = findOp(f, "fire");
  ASSERT_TRUE(op);
  // The operation found is already bound to f, so it is called without an object.
  op();
  EXPECT_EQ(f.fired, 1);
}

TEST_F(DescribeTest, StaticsAreFoundByClassAndResetToTheirStartValues) {
  // Both statics are moved off their start values first; otherwise the checks after resetAll would
  // pass even if it did nothing.
  Keeper::st = true;
  Keeper::level = 6;
  auto st = Statics::find("Keeper", "st");
  ASSERT_TRUE(st);
  EXPECT_EQ(toString(st->get()), "true");
  Statics::resetAll();
  EXPECT_FALSE(Keeper::st);
  EXPECT_EQ(Keeper::level, 0);
  EXPECT_FALSE(Statics::find("Keeper", "nope"));
  EXPECT_FALSE(Statics::hasClass("Nobody"));
}

// The result is a sign: -1, 0 or 1. Ints, floats and bools compare as numbers, so true equals 1,
// and strings compare alphabetically.
TEST(ValueCompare, NumbersMixAndFloatsCompareToSixDigits) {
  EXPECT_EQ(compareValues(Value{5}, Value{5.0f}), 0);
  EXPECT_EQ(compareValues(Value{0.1f + 0.2f}, Value{0.3f}), 0);
  EXPECT_EQ(compareValues(Value{1}, Value{2}), -1);
  EXPECT_EQ(compareValues(Value{true}, Value{1}), 0);
  EXPECT_EQ(compareValues(Value{std::string("b")}, Value{std::string("a")}), 1);
}

}  // namespace
}  // namespace eng
