#include "MyUtils.Prefetch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A hint never reads through what it is given: empty slots, the list's end
// and ranges past an object's end are all asked for without a fault.
TEST(PrefetchTest, AsksSafelyForEmptySlotsAndPastTheEnd)
{
    std::vector<std::unique_ptr<int>> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(i % 3 ? std::make_unique<int>(i) : nullptr);
    const std::vector<const int*> raw{items[1].get(), nullptr, items[2].get()};
    int sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Memory_PrefetchAhead(items, i, 0, 1024);
        Memory_PrefetchAhead(raw, i);
        sum += items[i] ? *items[i] : 0;
    }
    Memory_Prefetch(nullptr, 64, 256);
    EXPECT_EQ(sum, 1 + 2 + 4 + 5 + 7 + 8 + 10 + 11 + 13 + 14 + 16 + 17 + 19);
}

} // namespace
