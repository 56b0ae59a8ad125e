#include <gtest/gtest.h>

#include "platform/json/json_record.h"

namespace {
enum class Kind { NONE = -1, A = 0, B = 1 };
struct Inner {
  int n = 0;
  std::string s;
  template <class V> void fields(V& v) { v("n", n); v("s", s); }
  bool operator==(const Inner&) const = default;
};
struct Outer {
  int coins = 5;
  float ratio = 0.1f;
  double when = 0;
  Kind kind = Kind::NONE;
  std::vector<Inner> list;
  std::optional<Inner> maybe;
  Inner inner;
  template <class V> void fields(V& v) {
    v("coins", coins); v("ratio", ratio); v("when", when); v("kind", kind);
    v("list", list); v("maybe", maybe); v("inner", inner);
  }
  bool operator==(const Outer&) const = default;
};
}  // namespace

using platform::json::read;
using platform::json::readInto;
using platform::json::write;

TEST(JsonRecord, RoundTripKeepsEveryFieldAndOrder) {
  Outer o;
  o.coins = 42; o.ratio = 0.3f; o.when = 1767225600123.0; o.kind = Kind::B;
  o.list = {{1, "a"}, {2, "b"}}; o.maybe = Inner{3, "c"}; o.inner = {4, "d"};
  std::string text = write(o);
  EXPECT_EQ(text.find("\"coins\""), 1u);
  EXPECT_NE(text.find("\"ratio\":0.3,"), std::string::npos);
  auto back = read<Outer>(text);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(*back, o);
}

TEST(JsonRecord, ReadIntoKeepsAbsentFieldsAndFailsWithoutTouching) {
  Outer o;
  o.coins = 7; o.inner = {9, "keep"};
  EXPECT_EQ(readInto(o, R"({"inner":{"n":1}})"), "");
  EXPECT_EQ(o.coins, 7);
  EXPECT_EQ(o.inner, (Inner{1, "keep"}));
  Outer before = o;
  EXPECT_NE(readInto(o, R"({"coins":8,"inner":{"n":"x"}})"), "");
  EXPECT_EQ(o, before);
  EXPECT_NE(readInto(o, "{not json"), "");
  EXPECT_EQ(o, before);
}
