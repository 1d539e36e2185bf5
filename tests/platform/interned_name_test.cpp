#include "platform/engine/base/interned_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// More names than the fixed table and arena hold, each made in a buffer that
// is gone before it is asked for again: every name keeps one copy, equal
// names share it, and the views outlive the buffers they came from.
TEST(InternedName, EveryNameKeepsOneLastingCopyAlsoPastTheFixedRoom) {
  constexpr int kNames = 3000;
  auto nameOf = [](int i) { return "operation-" + std::to_string(i) + std::string(static_cast<size_t>(i % 23), 'x'); };
  std::vector<std::string_view> first;
  for (int i = 0; i < kNames; ++i) first.push_back(engine::InternedName(nameOf(i)));
  for (int i = kNames - 1; i >= 0; --i) {
    const std::string name = nameOf(i);
    const std::string_view again = engine::InternedName(name);
    ASSERT_EQ(again, name) << i;
    ASSERT_EQ(again.data(), first[static_cast<size_t>(i)].data()) << i;
    ASSERT_EQ(first[static_cast<size_t>(i)], name) << i;
  }
  EXPECT_TRUE(engine::InternedName("").empty());
}
