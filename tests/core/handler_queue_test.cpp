// The queue every handler runs through: one at a time in the order they came;
// a pause hands the turn on and the paused handler resumes after the one that
// ran meanwhile has ended, beside it rather than inside it; a handler whose
// window went meanwhile is dropped; and closing the queue runs nothing more
// and destroys the frames of the handlers that wait.

#include "core/handler_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/memory_controls.h"
#include "support/parked_chain.h"

namespace tesmira {
namespace {

class HandlerQueueTest : public testing::Test {
public:  // the handlers below are coroutines of their own that reach in
    test::EventLoop loop{localTimeOf(2026, 12, 11, 9, 0, 0)};
    HandlerQueue handlers{loop};
    std::vector<std::string> ran;
    int depth = 0;  // how many handlers are on the stack at once
    int deepest = 0;

    // A handler that notes its steps, pausing `pauses` times in between.
    Task<void> steps(std::string name, int pauses, int pauseMs = 1000) {
        enter();
        ran.push_back(name + " begins");
        for (int n = 0; n < pauses; ++n) {
            leave();
            co_await handlers.pause(pauseMs);
            enter();
            ran.push_back(name + " goes on");
        }
        ran.push_back(name + " ends");
        leave();
    }
    void enter() { deepest = std::max(deepest, ++depth); }
    void leave() { --depth; }
};

// What comes while a handler holds the turn waits for it, in arrival order,
// and for a handler given while others wait.
TEST_F(HandlerQueueTest, HandlersRunOneAtATimeInTheOrderTheyCame) {
    handlers.run([&] { return steps("lookup", 0); });
    // The lookup ended at once; these come while a tick holds the turn.
    bool tickRunning = false;
    handlers.run([&]() -> Task<void> {
        return [](HandlerQueueTest& t, bool& running) -> Task<void> {
            running = true;
            t.handlers.run([&t] { return t.steps("click", 0); });
            t.handlers.run([&t] { return t.steps("refresh", 0); });
            t.ran.push_back("tick ends");
            running = false;
            co_return;
        }(*this, tickRunning);
    });
    EXPECT_FALSE(handlers.idle()) << "the two wait for the event loop";
    loop.runEvents();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"lookup begins", "lookup ends", "tick ends", "click begins",
                                        "click ends", "refresh begins", "refresh ends"}));
    EXPECT_TRUE(handlers.idle());
    EXPECT_EQ(handlers.chains(), 0u) << "every frame went at its end";
}

// Input that comes in a pause runs then, to its end, and the paused handler
// goes on after it: a sibling, never inside the paused one's stack.
TEST_F(HandlerQueueTest, APauseLetsOthersRunBesideItAndItResumesAfterThem) {
    handlers.run([&] { return steps("lookup", 2); });
    EXPECT_TRUE(handlers.idle()) << "paused, it holds no turn";
    handlers.run([&] { return steps("double click", 1, 1500); });
    loop.runEvents();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"lookup begins", "double click begins", "lookup goes on",
                                        "double click goes on", "double click ends",
                                        "lookup goes on", "lookup ends"}));
    EXPECT_EQ(deepest, 1) << "no handler ever ran inside another";
    EXPECT_EQ(loop.pauses, (std::vector<int>{1000, 1500, 1000}));
}

TEST_F(HandlerQueueTest, APausedHandlerWaitsItsTurnBehindOneThatHoldsIt) {
    handlers.run([&] { return steps("lookup", 1, 10); });
    // A handler that holds the turn past the lookup's pause: its own
    // exchange, which the lookup must not interrupt.
    std::coroutine_handle<> exchange;
    handlers.run([&]() -> Task<void> {
        return [](HandlerQueueTest& t, std::coroutine_handle<>& parked) -> Task<void> {
            t.ran.push_back("rating posts");
            co_await test::Park{parked};
            t.ran.push_back("rating answered");
        }(*this, exchange);
    });
    loop.advance(100);  // the lookup's pause is long over
    EXPECT_EQ(ran.back(), "rating posts") << "the lookup waits for the exchange";
    handlers.continueChain(exchange);
    loop.runEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"lookup begins", "rating posts", "rating answered",
                                             "lookup goes on", "lookup ends"}));
}

TEST_F(HandlerQueueTest, AHandlerWhoseWindowWentMeanwhileIsDropped) {
    handlers.run([&] { return steps("lookup", 1); });
    handlers.run([&] { return steps("tick", 0); });  // runs in the pause
    handlers.run(handlerOf([&] { ran.push_back("busy"); }));
    EXPECT_EQ(ran.back(), "busy") << "idle in the pause: at once";

    // Queued behind a handler that holds the turn.
    handlers.run([&]() -> Task<void> {
        return [](HandlerQueueTest& t) -> Task<void> {
            t.handlers.run(handlerOf([&t] { t.ran.push_back("settings save"); }),
                           [] { return false; });
            t.handlers.run(handlerOf([&t] { t.ran.push_back("kept"); }), [] { return true; });
            co_return;
        }(*this);
    });
    loop.runEvents();
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "settings save"), 0);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "kept"), 1);
}

// A window the handler opened: the turn passes until the seller closes it.
TEST_F(HandlerQueueTest, AWindowTheHandlerWaitsOnPassesTheTurnUntilItCloses) {
    std::function<void()> closeWindow;
    handlers.run([&]() -> Task<void> {
        return [](HandlerQueueTest& t, std::function<void()>& close) -> Task<void> {
            t.ran.push_back("popup opens");
            co_await t.handlers.waitFor([&close](std::function<void()> over) { close = over; });
            t.ran.push_back("row removed");
        }(*this, closeWindow);
    });
    ASSERT_TRUE(closeWindow);
    handlers.run(handlerOf([&] { ran.push_back("tick"); }));
    loop.runEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"popup opens", "tick"}));
    closeWindow();
    loop.runEvents();
    EXPECT_EQ(ran.back(), "row removed");
}

// The program ends: what waits never runs, what paused never resumes, and
// the frames go (with whatever they hold).
TEST_F(HandlerQueueTest, ClosingRunsNothingMoreAndDestroysTheWaitingFrames) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    handlers.run([&, held = std::move(held)]() -> Task<void> {
        return [](HandlerQueueTest& t, std::shared_ptr<int> inFrame) -> Task<void> {
            t.ran.push_back("resync begins");
            co_await t.handlers.pause(1000);
            t.ran.push_back("resync goes on");
            (void)inFrame;
        }(*this, held);
    });
    std::coroutine_handle<> exchange;
    handlers.run([&]() -> Task<void> {
        return [](HandlerQueueTest& t, std::coroutine_handle<>& parked) -> Task<void> {
            co_await test::Park{parked};
            t.ran.push_back("answer taken");
        }(*this, exchange);
    });
    handlers.run(handlerOf([&] { ran.push_back("queued save"); }));
    EXPECT_EQ(handlers.chains(), 2u);

    handlers.close();
    EXPECT_TRUE(watch.expired()) << "the paused frame is gone";
    EXPECT_EQ(handlers.chains(), 0u);
    handlers.continueChain(exchange);  // the transfer's end, delivered late
    loop.runEvents();
    EXPECT_FALSE(handlers.run(handlerOf([&] { ran.push_back("after the end"); })));
    loop.runEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"resync begins"});
}

// A handler that ends the program from inside itself (the marketplace's
// error page): its own frame goes once it has handed the thread back.
TEST_F(HandlerQueueTest, AHandlerThatClosesTheQueueEndsItsOwnStepFirst) {
    handlers.run(handlerOf([&] {
        handlers.close();
        ran.push_back("the handler finishes its step");
    }));
    EXPECT_EQ(ran, std::vector<std::string>{"the handler finishes its step"});
    EXPECT_EQ(handlers.chains(), 0u);
    EXPECT_TRUE(handlers.closed());
}

}  // namespace
}  // namespace tesmira
