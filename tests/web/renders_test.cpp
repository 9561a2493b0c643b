// The bounds of the web program's renders: the same render made once for
// all who ask while it is made, at most two at once on threads below the
// sign's priority, a waiting live picture replaced by the newer one of its
// session, the cache bounded in bytes, and each render stopped at a bound
// of work, saying how far it goes.
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "message/message_file.h"
#include "platform/background_threads.h"
#include "web/message_json.h"
#include "web/preview_gif.h"
#include "web/render_queue.h"
#include "web/web_fixture.h"
#include "web/web_process.h"

namespace glowtype {
namespace {

using namespace std::chrono_literals;

// Holds renders until opened.
class Gate {
 public:
  void wait() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return open_; });
  }
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

TEST(WebRenders, TheSameRenderAskedForMeanwhileIsMadeOnce) {
  RenderQueue queue;
  std::atomic<int> made{0};
  Gate gate;
  std::vector<std::future<std::string>> asked;
  for (int i = 0; i < 6; ++i)
    asked.push_back(std::async(std::launch::async, [&] {
      return queue.get("same", "", [&] {
                    ++made;
                    gate.wait();
                    return Rendered{"picture", ""};
                  })
          ->bytes;
    }));
  std::this_thread::sleep_for(50ms);
  gate.open();
  for (auto& a : asked) EXPECT_EQ(a.get(), "picture");
  EXPECT_EQ(made, 1);
  // Kept: asked again, not made again.
  queue.get("same", "", [&] { ++made; return Rendered{"again", ""}; });
  EXPECT_EQ(made, 1);
}

// Waits (a bounded while) until the condition holds.
template <typename Condition>
void Await(Condition c) {
  for (int i = 0; i < 10000 && !c(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(c());
}

// Fills every render thread with a render that waits for the gate.
std::vector<std::future<void>> Occupy(RenderQueue& queue, Gate& gate) {
  std::vector<std::future<void>> busy;
  auto started = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < RenderQueue::kRenderThreads; ++i)
    busy.push_back(std::async(std::launch::async, [&queue, &gate, started, i] {
      queue.get("busy " + std::to_string(i), "", [&] {
        ++*started;
        gate.wait();
        return Rendered{"", ""};
      });
    }));
  Await([&] { return *started == RenderQueue::kRenderThreads; });
  return busy;
}

TEST(WebRenders, AtMostTwoAtOnceOnThreadsBelowTheSign) {
  RenderQueue queue;
  Gate gate;
  std::atomic<int> running{0}, most{0};
  std::mutex m;
  std::vector<int> nices;
  std::vector<std::future<void>> asked;
  for (int i = 0; i < 8; ++i)
    asked.push_back(std::async(std::launch::async, [&, i] {
      queue.get("render " + std::to_string(i), "", [&] {
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        {
          std::lock_guard lock(m);
          nices.push_back(ThreadNice());
        }
        gate.wait();
        --running;
        return Rendered{"x", ""};
      });
    }));
  Await([&] { return running == RenderQueue::kRenderThreads && queue.waiting() == 6; });
  std::this_thread::sleep_for(50ms);  // no third one starts meanwhile
  EXPECT_EQ(running, RenderQueue::kRenderThreads);
  gate.open();
  for (auto& a : asked) a.get();
  EXPECT_EQ(most, RenderQueue::kRenderThreads);
  for (int nice : nices) EXPECT_EQ(nice, std::min(ThreadNice() + RenderQueue::kRenderNice, 19));
}

TEST(WebRenders, AWaitingLivePictureIsReplacedByTheNewerOneOfItsSession) {
  RenderQueue queue;
  Gate gate;
  auto busy = Occupy(queue, gate);
  std::atomic<int> made{0};
  auto older = std::async(std::launch::async, [&] {
    return queue.get("typed A", "session 1", [&] { ++made; return Rendered{"A", ""}; })->bytes;
  });
  Await([&] { return queue.waiting() == 1; });
  auto other = std::async(std::launch::async, [&] {
    return queue.get("typed X", "session 2", [&] { ++made; return Rendered{"X", ""}; })->bytes;
  });
  Await([&] { return queue.waiting() == 2; });
  auto newer = std::async(std::launch::async, [&] {
    return queue.get("typed AB", "session 1", [&] { ++made; return Rendered{"AB", ""}; })->bytes;
  });
  EXPECT_THROW(older.get(), RenderReplaced);
  gate.open();
  EXPECT_EQ(newer.get(), "AB");
  EXPECT_EQ(other.get(), "X");  // another session's is not touched
  EXPECT_EQ(made, 2);
  for (auto& b : busy) b.get();
}

TEST(WebRenders, TooManyWaitingIsRefusedAsBusy) {
  RenderQueue queue;
  Gate gate;
  auto asked = Occupy(queue, gate);
  for (size_t i = 0; i < RenderQueue::kMaxWaiting; ++i)
    asked.push_back(std::async(std::launch::async, [&, i] {
      queue.get("r" + std::to_string(i), "", [&] { return Rendered{"", ""}; });
    }));
  Await([&] { return queue.waiting() == RenderQueue::kMaxWaiting; });
  EXPECT_THROW(queue.get("one more", "", [] { return Rendered{"", ""}; }), RenderBusy);
  gate.open();
  for (auto& a : asked) a.get();
}

TEST(WebRenders, TheCacheIsBoundedInBytes) {
  const size_t limit = 1 << 20;
  RenderQueue queue(limit);
  int made = 0;
  for (int i = 0; i < 10; ++i)
    queue.get("big " + std::to_string(i), "", [&] { ++made; return Rendered{std::string(300 << 10, 'x'), ""}; });
  EXPECT_LE(queue.cachedBytes(), limit);
  EXPECT_GT(queue.cachedBytes(), limit / 2);
  queue.get("big 9", "", [&] { ++made; return Rendered{"", ""}; });  // the newest is kept
  EXPECT_EQ(made, 10);
  queue.get("big 0", "", [&] { ++made; return Rendered{"", ""}; });  // the oldest went
  EXPECT_EQ(made, 11);
  queue.get("huge", "", [&] { return Rendered{std::string(limit + 1, 'x'), ""}; });  // never kept
  EXPECT_LE(queue.cachedBytes(), limit);
}

// A message of effect lines that plays for minutes.
json LongEffects(int lines) {
  json all = json::array();
  for (int i = 0; i < lines; ++i)
    all.push_back(i % 2 ? json{{"kind", "text"}, {"text", "LINE " + std::to_string(i)}, {"justify", 2},
                               {"textColor", 15}, {"screenColor", 1}, {"speed", 1}, {"font", 1}}
                        : json{{"kind", "effect"}, {"effect", 1 + (i / 2) % 7}, {"seconds", 5}});
  return {{"lines", all}};
}

// A one-line message that plays in a moment.
std::string HiMessage() {
  const json line = {{"kind", "text"}, {"text", "HI"}, {"justify", 1}, {"textColor", 15},
                     {"screenColor", 1}, {"speed", 1}, {"font", 1}};
  return formatMessageFile(*MessageFromJson({{"lines", {line}}}));
}

// Each bound of the animated preview stops it and says so.
TEST(WebRenders, APreviewStopsAtItsFirstBound) {
  SimFolder folder;
  folder.writeFile("LONG.MES", formatMessageFile(*MessageFromJson(LongEffects(40))));
  folder.writeFile("HI.MES", HiMessage());
  struct Case {
    const char* what;
    PreviewBounds bounds;
    bool cut;
  };
  const Case cases[] = {
      {"film", {10, 2, 1000, 1u << 30}, true},
      {"processor time", {10, 60, 0, 1u << 30}, true},
      {"bytes", {10, 60, 1000, 1}, true},
  };
  for (const Case& c : cases) {
    const MessagePreview p = MessagePreviewGif(folder.dir(), GLOWTYPE_DATA_DIR, "LONG.MES", c.bounds);
    EXPECT_TRUE(p.cut) << c.what;
    EXPECT_EQ(p.gif.substr(0, 6), "GIF89a") << c.what;
    EXPECT_LE(p.seconds, c.bounds.filmSeconds) << c.what;
    EXPECT_LT(p.seconds, 2.01) << c.what;
  }
  const MessagePreview whole = MessagePreviewGif(folder.dir(), GLOWTYPE_DATA_DIR, "HI.MES", {});
  EXPECT_FALSE(whole.cut);
  EXPECT_GT(whole.seconds, 1);
}

// Over the API: a render stopped by its bound of work says how far it
// goes; a whole one says nothing.
TEST(WebRenders, ARenderCutByItsBoundOfWorkSaysHowFarItGoes) {
  SimFolder folder;
  folder.writeFile("LONG.MES", formatMessageFile(*MessageFromJson(LongEffects(200))));
  folder.writeFile("HI.MES", HiMessage());
  WebServer server(folder.dir(), "", WebLimits(), "", GLOWTYPE_DATA_DIR,
                   [](WebConfig& c) { c.renderCpuSeconds = 0.01; });
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  auto still = user.get("/api/messages/LONG/thumbnail.png");
  ASSERT_EQ(StatusOf(still), 200) << ReasonOf(still);
  EXPECT_TRUE(still->get_header_value("X-Glowtype-Cut").starts_with("the picture is the one held longest in the first "))
      << still->get_header_value("X-Glowtype-Cut");
  auto gif = user.get("/api/messages/LONG/preview.gif");
  ASSERT_EQ(StatusOf(gif), 200) << ReasonOf(gif);
  EXPECT_TRUE(gif->get_header_value("X-Glowtype-Cut").starts_with("the preview shows the first "))
      << gif->get_header_value("X-Glowtype-Cut");
  EXPECT_EQ(gif->body.substr(0, 6), "GIF89a");
  auto live = user.post("/api/thumbnail", LongEffects(200).dump());
  ASSERT_EQ(StatusOf(live), 200) << ReasonOf(live);
  EXPECT_TRUE(live->has_header("X-Glowtype-Cut"));

  WebServer roomy(folder.dir());
  WebUser other(roomy);
  ASSERT_EQ(other.start(), 200);
  auto whole = other.get("/api/messages/HI/thumbnail.png");
  ASSERT_EQ(StatusOf(whole), 200);
  EXPECT_FALSE(whole->has_header("X-Glowtype-Cut"));
}

}  // namespace
}  // namespace glowtype

namespace glowtype {
namespace {

// Renders wait on the workers that ask for them: as many as the queue
// admits at once (those made and those waiting) leave the page's other
// routes workers to answer with.
TEST(WebRenders, RendersTheQueueAdmitsLeaveWorkersForThePage) {
  SimFolder folder;
  const std::string slow = formatMessageFile(*MessageFromJson(LongEffects(200)));
  const size_t admitted = RenderQueue::kMaxWaiting + RenderQueue::kRenderThreads;
  for (size_t i = 0; i < admitted; ++i) folder.writeFile("SLOW" + std::to_string(i) + ".MES", slow);
  WebServer server(folder.dir(), "", WebLimits(), "", GLOWTYPE_DATA_DIR,
                   [](WebConfig& c) { c.renderCpuSeconds = 0.3; });
  std::vector<std::unique_ptr<RawClient>> asking;
  for (size_t i = 0; i < admitted; ++i) {
    asking.push_back(std::make_unique<RawClient>(server.port()));
    asking.back()->send("GET /api/messages/SLOW" + std::to_string(i) + "/preview.gif HTTP/1.1\r\nHost: 127.0.0.1:" +
                        std::to_string(server.port()) + "\r\n\r\n");
  }
  std::this_thread::sleep_for(300ms);
  RawClient page(server.port());
  page.send("GET /api/messages HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
  EXPECT_EQ(StatusOfAnswer(page.read(1000)), 200) << "the renders held every worker";
}

}  // namespace
}  // namespace glowtype
