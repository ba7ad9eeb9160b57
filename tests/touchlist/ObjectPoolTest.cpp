/*
 * Checks how an object pool hands out, takes back, grows and purges its objects. Tokens carry
 * serial numbers from a counter in the fixture, so a test can tell a reused object from a new one
 * and see in which order the pool made them. Most cases fill the pool with allocate(), draw
 * objects with take() and compare size, usage and waste afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "touchlist/ObjectPool.h"

namespace {

/// A pooled object that knows the order in which it was made.
class Token : public rt::RefCounted {
  public:
    explicit Token(int serial) : serial(serial) {}
    int serial;
    int touched = 0;
};

class ObjectPoolTest : public testing::Test {
  protected:
    ObjectClass<Token> tokenClass() {
        // Counts before making, so serials start at 1 and `made` is both the last serial and the
        // number of tokens made through this class.
        return [this] { return rt::make<Token>(++made); };
    }
    std::vector<rt::Ref<Token>> take(ObjectPool<Token>& pool, int count) {
        std::vector<rt::Ref<Token>> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(pool.object());
        }
        return out;
    }
    int made = 0;
};

TEST_F(ObjectPoolTest, FixedPoolHandsOutItsObjectsNewestFirstThenIsExhausted) {
    ObjectPool<Token> pool;
    pool.allocate(3, tokenClass());
    EXPECT_EQ(made, 3);
    auto out = take(pool, 3);
    // Each new node goes in front of the head, so the last made comes out first.
    EXPECT_EQ(out[0]->serial, 3);
    EXPECT_EQ(out[1]->serial, 2);
    EXPECT_EQ(out[2]->serial, 1);
    EXPECT_EQ(pool.usageCount(), 3);
    EXPECT_EQ(pool.wasteCount(), 0);
    // Caught by hand rather than with EXPECT_THROW, because the message is checked as well as the
    // type.
    try {
        pool.object();
        FAIL() << "a full fixed pool handed out a fourth object";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "object pool exhausted.");
    }
    EXPECT_EQ(made, 3);
}

TEST_F(ObjectPoolTest, ReturnedObjectsComeOutAgainWithoutNewOnes) {
    ObjectPool<Token> pool;
    pool.allocate(2, tokenClass());
    auto out = take(pool, 2);
    pool.setObject(out[1]);
    pool.setObject(out[0]);
    EXPECT_EQ(pool.usageCount(), 0);
    // Compared as a set of addresses: the same two objects must come back, in whichever order.
    std::set<Token*> again{pool.object().get(), pool.object().get()};
    EXPECT_EQ(again, (std::set<Token*>{out[0].get(), out[1].get()}));
    EXPECT_EQ(made, 2);
}

TEST_F(ObjectPoolTest, GrowablePoolGrowsByItsInitialSize) {
    ObjectPool<Token> pool(true);
    pool.allocate(3, tokenClass());
    // The fourth request finds the first three slots used up, so three more are made: size 6, of
    // which 4 are out and 2 are waste.
    auto out = take(pool, 4);
    EXPECT_EQ(pool.size(), 6);
    EXPECT_EQ(pool.usageCount(), 4);
    EXPECT_EQ(pool.wasteCount(), 2);
    EXPECT_EQ(made, 6);
    EXPECT_EQ(out[3]->serial, 4);  // the first of the new nodes
    auto rest = take(pool, 3);     // the seventh grows again
    EXPECT_EQ(pool.size(), 9);
}

TEST_F(ObjectPoolTest, ReturnWithNothingOutIsIgnored) {
    ObjectPool<Token> pool;
    pool.allocate(2, tokenClass());
    // Made directly and not through tokenClass(), so `made` stays as it is and 99 marks a
    // stranger. With a usage count of 0 the pool has no slot to put it in and drops it.
    pool.setObject(rt::make<Token>(99));
    EXPECT_EQ(pool.usageCount(), 0);
    EXPECT_EQ(pool.size(), 2);
    auto out = take(pool, 2);
    for (auto& token : out) {
        EXPECT_NE(token->serial, 99);
    }
}

TEST_F(ObjectPoolTest, PurgeWithNothingOutShrinksAGrownPoolBack) {
    ObjectPool<Token> pool(true);
    pool.allocate(3, tokenClass());
    // Five objects force one growth from 3 to 6; all are returned so that the purge finds a usage
    // count of 0.
    auto out = take(pool, 5);
    for (auto& token : out) {
        pool.setObject(token);
    }
    ASSERT_EQ(pool.size(), 6);
    pool.purge();
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.usageCount(), 0);
    auto again = take(pool, 3);
    EXPECT_EQ(pool.size(), 3);
    // The fourth object out after the purge adds 3 again: the growth step is still the initial
    // size.
    pool.object();  // and it still grows
    EXPECT_EQ(pool.size(), 6);
}

TEST_F(ObjectPoolTest, PurgeWithObjectsOutKeepsOnlyTheEmptiedSlots) {
    ObjectPool<Token> pool(true);
    pool.allocate(3, tokenClass());
    auto out = take(pool, 4);  // grown to 6, two still held
    pool.purge();
    EXPECT_EQ(pool.size(), 4);
    EXPECT_EQ(pool.usageCount(), 4);
    int counted = 0;
    // Visits just the objects the pool holds at the moment, so slots whose object is out are
    // passed over.
    pool.initialze([&](Token&) { ++counted; });
    EXPECT_EQ(counted, 0);  // the two held objects were dropped
    // An emptied slot that survived the purge can still take an object back and hand it out again.
    pool.setObject(out[0]);
    EXPECT_EQ(pool.object(), out[0]);
}

TEST_F(ObjectPoolTest, PurgeWithFewerOutThanTheInitialSizeTopsUpWithNewObjects) {
    ObjectPool<Token> pool;
    pool.allocate(3, tokenClass());
    auto first = pool.object();
    // One object (serial 3) is out and two are held. The purge drops serials 2 and 1, keeps the
    // emptied slot and makes two new objects to reach the initial 3, so `made` goes from 3 to 5.
    pool.purge();
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.usageCount(), 1);
    EXPECT_EQ(made, 5);
    auto out = take(pool, 2);
    // The replacements come out in the order they were made, unlike the objects of a first
    // allocation.
    EXPECT_EQ(out[0]->serial, 4);
    EXPECT_EQ(out[1]->serial, 5);
    EXPECT_THROW(pool.object(), std::logic_error);
    // All three slots are empty by now, so the returned object is the one candidate for the next
    // request.
    pool.setObject(first);
    EXPECT_EQ(pool.object(), first);
}

TEST_F(ObjectPoolTest, AllocateWithoutAnyClassFails) {
    ObjectPool<Token> pool(true);
    try {
        pool.allocate(3);
        FAIL() << "allocated without a class";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "nothing to instantiate.");
    }
}

TEST_F(ObjectPoolTest, AllocateKeepsTheFactorySetBefore) {
    struct Counter : ObjectPoolFactory<Token> {
        int calls = 0;
        // Numbers its tokens from 101, which sets them apart from those of tokenClass().
        rt::Ref<Token> create() override { return rt::make<Token>(100 + ++calls); }
    };
    auto factory = std::make_shared<Counter>();
    ObjectPool<Token> pool;
    pool.setFactory(factory);
    pool.allocate(2);
    EXPECT_EQ(factory->calls, 2);
    // Allocating again replaces the old content instead of adding to it: the third call makes
    // serial 103, the sole object in a pool of size 1.
    pool.allocate(1);
    EXPECT_EQ(factory->calls, 3);
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.object()->serial, 103);
}

TEST_F(ObjectPoolTest, ZeroSizedPoolHasNothingToGrowBy) {
    ObjectPool<Token> pool(true);
    pool.allocate(0, tokenClass());
    // Growing adds the initial size, which is 0 here, so even a growable pool has nothing to give.
    EXPECT_THROW(pool.object(), std::logic_error);
    EXPECT_EQ(made, 0);
}

TEST_F(ObjectPoolTest, InitialzeVisitsEveryHeldObjectAndDeconstructForgetsThem) {
    ObjectPool<Token> pool;
    pool.allocate(3, tokenClass());
    // Takes serial 3 out, which leaves 2 and 1 to be visited.
    auto out = pool.object();
    std::vector<int> seen;
    pool.initialze([&](Token& token) { seen.push_back(token.serial); });
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    pool.deconstruct();
    EXPECT_EQ(pool.size(), 0);
    EXPECT_THROW(pool.object(), std::logic_error);
    pool.allocate(2);  // the class given before still makes the objects
    EXPECT_EQ(pool.size(), 2);
}

}  // namespace
