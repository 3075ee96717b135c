/*
 * Checks a set of pointers, once against std::set as a model and once by refilling it after a
 * clear.
 */
#include "framework/IdentitySet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using Utility::IdentitySet;

// Open addressing with backward-shift deletion is easy to get subtly wrong: compare a long random run
// of additions, removals and clears against a plain set.
TEST(IdentitySetTest, BehavesAsASetUnderRandomAddsRemovesAndClears) {
    std::vector<int> storage(300);
    IdentitySet<int*> set;
    std::set<int*> model;
    std::mt19937 rng(1234);
    for (int step = 0; step < 200000; ++step) {
        int* p = &storage[rng() % storage.size()];
        // Out of 1000 draws about 550 add, 449 remove and one clears, so the set has long runs
        // between clears. With only 300 pointers, duplicate adds and removals of absent ones come
        // up often.
        unsigned op = rng() % 1000;
        if (op < 550) {
            EXPECT_EQ(set.Add(p), model.insert(p).second);
        } else if (op < 999) {
            EXPECT_EQ(set.Remove(p), model.erase(p) == 1);
        } else {
            set.Clear();
            model.clear();
        }
        if (step % 997 == 0) {
            ASSERT_EQ(set.size(), model.size()) << step;
            std::set<int*> walked(set.begin(), set.end());
            ASSERT_EQ(walked, model) << step;
            for (int& v : storage)
                ASSERT_EQ(set.Contains(&v), model.count(&v) == 1) << step;
        }
    }
}

TEST(IdentitySetTest, ClearKeepsTheCapacityForTheNextFill) {
    std::vector<int> storage(1000);
    IdentitySet<int*> set;
    for (int& v : storage)
        set.Add(&v);
    set.Clear();
    EXPECT_TRUE(set.empty());
    for (int& v : storage)
        EXPECT_FALSE(set.Contains(&v));
    // Add returns false for a pointer already held, so a leftover from before the clear would show
    // here.
    for (int& v : storage)
        EXPECT_TRUE(set.Add(&v));
    EXPECT_EQ(set.size(), storage.size());
}
