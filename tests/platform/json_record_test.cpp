/*
 * Checks that records survive writing to JSON and reading back, and that bad input changes
 * nothing. Each record lists its fields once in a template, and the same list serves write(),
 * read() and readInto(). read() makes a new record and returns it or an error, while readInto()
 * updates one that already has values and returns the error text, empty on success. The tables
 * below pair a short input with the text or state it must lead to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/json/json_record.h"

namespace {
enum class Kind { NONE = -1, A = 0, B = 1 };
struct Inner {
  int n = 0;
  std::string s;
  // The visitor receives each key with a reference to its member, so it can either write the value
  // out or fill it in.
  template <class V> void fields(V& v) { v("n", n); v("s", s); }
  // Compares all members, so the tests can check a whole record in one step.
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
  std::vector<int> nums;
  std::vector<std::string> texts;
  std::optional<std::string> note;
  bool flag = false;
  std::int64_t big = 0;
  // The order of these calls is the order of the keys in the text. A member left out here would be
  // neither written nor read, though the comparison below would still look at it.
  template <class V> void fields(V& v) {
    v("coins", coins); v("ratio", ratio); v("when", when); v("kind", kind);
    v("list", list); v("maybe", maybe); v("inner", inner);
    v("nums", nums); v("texts", texts); v("note", note); v("flag", flag); v("big", big);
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
  // Position 0 is the opening brace, so coins must be the first key with no space before it.
  EXPECT_EQ(text.find("\"coins\""), 1u);
  // The float is written with the few digits that identify it, not with the longer expansion it
  // has as a double.
  EXPECT_NE(text.find("\"ratio\":0.3,"), std::string::npos);
  auto back = read<Outer>(text);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(*back, o);
}

TEST(JsonRecord, RoundTripTable) {
  struct Case {
    const char* name;
    std::function<void(Outer&)> set;
    std::string written;  // must appear in the text
  };
  // Doubles and floats keep a fraction even when whole, so -1 becomes -1.0. The comma in the float
  // rows is part of the match: without it, 0.1 would also be found at the start of 0.10000000149.
  // An empty nullable text is written as "" and so stays distinct from null.
  const Case cases[] = {
      {"Unix milliseconds stay exact", [](Outer& o) { o.when = 1767225600123.0; }, "\"when\":1767225600123.0"},
      {"fractional milliseconds", [](Outer& o) { o.when = 1767225600123.25; }, "\"when\":1767225600123.25"},
      {"a whole double keeps its fraction", [](Outer& o) { o.when = -1; }, "\"when\":-1.0"},
      {"far-future milliseconds", [](Outer& o) { o.when = 253402300799999.0; }, "\"when\":253402300799999.0"},
      {"float through its shortest text", [](Outer& o) { o.ratio = 0.1f; }, "\"ratio\":0.1,"},
      {"float third", [](Outer& o) { o.ratio = 1.0f / 3.0f; }, "\"ratio\":0.33333334,"},
      {"whole float", [](Outer& o) { o.ratio = 2.0f; }, "\"ratio\":2.0,"},
      {"enum as its integer", [](Outer& o) { o.kind = Kind::B; }, "\"kind\":1"},
      {"negative enum", [](Outer& o) { o.kind = Kind::NONE; }, "\"kind\":-1"},
      {"empty nullable is null", [](Outer& o) { o.maybe.reset(); }, "\"maybe\":null"},
      {"nullable record", [](Outer& o) { o.maybe = Inner{3, "c"}; }, "\"maybe\":{\"n\":3,\"s\":\"c\"}"},
      {"nullable text", [](Outer& o) { o.note = ""; }, "\"note\":\"\""},
      {"list of records", [](Outer& o) { o.list = {{1, "a"}, {2, ""}}; },
       "\"list\":[{\"n\":1,\"s\":\"a\"},{\"n\":2,\"s\":\"\"}]"},
      {"list of numbers", [](Outer& o) { o.nums = {1, -2, 2147483647}; }, "\"nums\":[1,-2,2147483647]"},
      {"list of texts", [](Outer& o) { o.texts = {"a", "caf\xC3\xA9", "\"q\"{}"}; },
       "\"texts\":[\"a\",\"caf\xC3\xA9\",\"\\\"q\\\"{}\"]"},
      {"empty list", [](Outer& o) { o.nums.clear(); }, "\"nums\":[]"},
      {"64-bit extremes", [](Outer& o) { o.big = INT64_MIN; }, "\"big\":-9223372036854775808"},
      {"boolean", [](Outer& o) { o.flag = true; }, "\"flag\":true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outer o;
    c.set(o);
    const std::string text = write(o);
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
    auto back = read<Outer>(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, o);
    // Writing the record that was read must give the identical text, so no value drifts over
    // repeated saves.
    EXPECT_EQ(write(*back), text);
  }
}

TEST(JsonRecord, ReadIntoOverwritesOnlyWhatTheJsonHolds) {
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const Outer&)> check;
  };
  // Null leaves a plain field alone but empties a nullable one. A nested record is merged: maybe
  // starts as 9 and "old", the input names only s, and the result is 9 and "new". A list is not
  // merged, so 1, 2 becomes just 4.
  const Case cases[] = {
      {"absent keys keep their values", R"({"inner":{"n":1}})",
       [](const Outer& o) { EXPECT_EQ(o.coins, 7); EXPECT_EQ(o.inner, (Inner{1, "keep"})); }},
      {"null keeps a plain field", R"({"coins":null,"inner":null})",
       [](const Outer& o) { EXPECT_EQ(o.coins, 7); EXPECT_EQ(o.inner.s, "keep"); }},
      {"null empties a nullable field", R"({"maybe":null,"note":null})",
       [](const Outer& o) { EXPECT_FALSE(o.maybe); EXPECT_FALSE(o.note); }},
      {"a nullable record is read over what it holds", R"({"maybe":{"s":"new"}})",
       [](const Outer& o) { EXPECT_EQ(o.maybe, (Inner{9, "new"})); }},
      {"a list is replaced whole", R"({"nums":[4]})", [](const Outer& o) { EXPECT_EQ(o.nums, std::vector<int>{4}); }},
      {"unknown keys are ignored", R"({"zzz":[1,{}],"coins":8})", [](const Outer& o) { EXPECT_EQ(o.coins, 8); }},
      {"a whole number written with a fraction reads as an integer", R"({"coins":8.0,"big":1767225600123.0})",
       [](const Outer& o) { EXPECT_EQ(o.coins, 8); EXPECT_EQ(o.big, 1767225600123); }},
      {"an integer reads as a double", R"({"when":1767225600123})",
       [](const Outer& o) { EXPECT_EQ(o.when, 1767225600123.0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outer o;
    // The starting values differ from the defaults, for example 7 coins against 5, so a field that
    // was reset can be told from one that was kept.
    o.coins = 7; o.inner = {9, "keep"}; o.maybe = Inner{9, "old"}; o.note = "n"; o.nums = {1, 2};
    EXPECT_EQ(readInto(o, c.json), "");
    c.check(o);
  }
}

TEST(JsonRecord, BadInputIsAnErrorAndLeavesTheRecordUntouched) {
  struct Case {
    const char* name;
    std::string json;
    const char* errorMentions;
  };
  // Errors name the place as a path from the root, such as $.list[1].n for the second element. An
  // empty expectation matches any text, so those rows only require that there is an error.
  // 3000000000 fails because it exceeds the int maximum of 2147483647.
  const Case cases[] = {
      {"not JSON", "{not json", "parse error"},
      {"empty text", "", ""},
      {"cut short", R"({"coins":5)", ""},
      {"not an object", "[1,2]", "object"},
      {"text for an integer", R"({"coins":"5"})", "$.coins"},
      {"fraction for an integer", R"({"coins":5.5})", "$.coins"},
      {"integer out of range", R"({"coins":3000000000})", "$.coins"},
      {"text for an enum", R"({"kind":"B"})", "$.kind"},
      {"number for a boolean", R"({"flag":1})", "$.flag"},
      {"text for a double", R"({"when":"soon"})", "$.when"},
      {"object for a list", R"({"list":{}})", "$.list"},
      {"mistyped field deep in a list", R"({"coins":8,"list":[{"n":1},{"n":"x"}]})", "$.list[1].n"},
      {"mistyped list element", R"({"nums":[1,"2"]})", "$.nums[1]"},
      {"number for a nullable record", R"({"maybe":5})", "$.maybe"},
      {"invalid UTF-8 in a text", "{\"texts\":[\"\xff\xfe\"]}", "UTF-8"},
      {"truncated UTF-8 sequence", "{\"note\":\"caf\xc3\"}", ""},
      {"overlong UTF-8 encoding", "{\"note\":\"\xc0\xaf\"}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outer o;
    o.coins = 7; o.inner = {9, "keep"}; o.list = {{1, "x"}};
    const Outer before = o;
    const std::string error = readInto(o, c.json);
    EXPECT_NE(error, "");
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    // Reading is all or nothing. In the row with the deep list error, coins is given a valid 8
    // before the bad element, yet it must still be 7 here.
    EXPECT_EQ(o, before);
    auto fresh = read<Outer>(c.json);
    // The same input must also fail for a new record, with the reason in its error text.
    EXPECT_FALSE(fresh);
    EXPECT_FALSE(fresh.error.empty());
  }
}
